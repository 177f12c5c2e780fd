#include "engine/scene/Geometry.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(GeometryTest, TransformComposesAndInverts) {
    AffineTransform t = AffineTransform::translation(10, 20) * AffineTransform::rotationDegrees(90) *
                        AffineTransform::scaling(2, 3);
    // (1, 0) scaled to (2, 0), turned clockwise to (0, -2), moved to (10, 18).
    Vec2 p = t.apply(Vec2(1, 0));
    EXPECT_FLOAT_EQ(p.x, 10);
    EXPECT_FLOAT_EQ(p.y, 18);
    Vec2 back = t.inverse().apply(p);
    EXPECT_NEAR(back.x, 1, 1e-5);
    EXPECT_NEAR(back.y, 0, 1e-5);
    // A singular transform inverts to the identity rather than to infinities.
    EXPECT_EQ(AffineTransform::scaling(0, 1).inverse(), AffineTransform::identity());
}

TEST(GeometryTest, RectBoundsAndContainment) {
    Rect r(0, 0, 10, 20);
    EXPECT_TRUE(r.containsPoint(Vec2(10, 20)));  // edges count
    EXPECT_FALSE(r.containsPoint(Vec2(10.01f, 5)));
    EXPECT_TRUE(r.intersectsRect(Rect(10, 20, 5, 5)));
    EXPECT_FALSE(r.intersectsRect(Rect(11, 0, 5, 5)));
    EXPECT_EQ(r.unionWithRect(Rect(-5, 5, 2, 30)), Rect(-5, 0, 15, 35));
    Rect turned = AffineTransform::rotationDegrees(90).apply(r);
    EXPECT_EQ(turned, Rect(0, -10, 20, 10));
}

}  // namespace
}  // namespace engine
