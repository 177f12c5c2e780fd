// Nine-slice sprites, clipping nodes and progress timers.
#include "../graphics/PictureFixtures.h"
#include "../scene/SceneFixture.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Scale9Sprite.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

class ShapesTest : public SceneTest {
protected:
    PictureFolder pics;
};

TEST_F(ShapesTest, NineSliceKeepsCornersAndStretchesTheRest) {
    EXPECT_EQ(Scale9Sprite::create("none.png"), nullptr);
    pics.png("edit.png", 30, 30);
    Scale9Sprite* s = Scale9Sprite::create("edit.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(30, 30));
    EXPECT_EQ(s->getCapInsets(), Rect(10, 10, 10, 10));  // middle third
    s->setPreferredSize(Size(200, 80));
    EXPECT_EQ(s->getContentSize(), Size(200, 80));
    EXPECT_EQ(s->getOriginalSize(), Size(30, 30));
    // Slices run row by row from the top left: 0 is top left, 4 the centre, 8 bottom right. dest
    // has y up from the bottom, so the top row starts at 80 - 10 = 70; source has y down from the
    // picture's top, so its bottom row starts at 20.
    auto slices = s->getSlices();
    EXPECT_EQ(slices[0].dest, Rect(0, 70, 10, 10));   // top left corner keeps its size
    EXPECT_EQ(slices[4].dest, Rect(10, 10, 180, 60));  // centre stretches
    EXPECT_EQ(slices[8].dest, Rect(190, 0, 10, 10));
    EXPECT_EQ(slices[8].source, Rect(20, 20, 10, 10));
    s->setPreferredSize(Size(10, 10));  // smaller than the corners: they shrink evenly
    EXPECT_EQ(s->getSlices()[0].dest.size, Size(5, 5));
}

TEST_F(ShapesTest, ClippingByStencilPictureAlpha) {
    // Left half transparent, right half opaque.
    Scene* scene = runScene();
    pics.png("mask.png", 20, 10, [](int x, int) { return x < 10 ? 0 : 255; });
    Sprite* stencil = Sprite::create("mask.png");
    ClippingNode* clip = ClippingNode::create(stencil);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->getAlphaThreshold(), 1.f);
    // The mask is 20 wide, so it covers x 90 to 110: 95 falls on the transparent half, 105 on the
    // opaque half and 150 outside.
    clip->setPosition(100, 100);  // the stencil is centred on the clipping node's origin
    EXPECT_TRUE(clip->isPointShown(Vec2(95, 100)));  // threshold 1: the whole rectangle
    clip->setAlphaThreshold(0.1f);
    EXPECT_FALSE(clip->isPointShown(Vec2(95, 100)));
    EXPECT_TRUE(clip->isPointShown(Vec2(105, 100)));
    EXPECT_FALSE(clip->isPointShown(Vec2(150, 100)));
    clip->setInverted(true);
    EXPECT_TRUE(clip->isPointShown(Vec2(95, 100)));
    EXPECT_FALSE(clip->isPointShown(Vec2(105, 100)));

    // The stencil enters and leaves with the node.
    scene->addChild(clip);
    EXPECT_TRUE(stencil->isRunning());
    // Nothing drains the autorelease pool before the stencil is set again, so the pool still keeps
    // it alive after the node lets it go.
    clip->setStencil(nullptr);
    EXPECT_FALSE(stencil->isRunning());
    clip->setStencil(stencil);
    EXPECT_TRUE(stencil->isRunning());
    clip->removeFromParent();
    EXPECT_FALSE(stencil->isRunning());
}

TEST_F(ShapesTest, ProgressTimerBarAndRadial) {
    Scene* scene = runScene();
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
    pics.png("bar.png", 200, 20);
    ProgressTimer* bar = ProgressTimer::create(Sprite::create("bar.png"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getContentSize(), Size(200, 20));
    bar->setType(ProgressTimerType::Bar);
    bar->setMidpoint(Vec2(0, 0));
    bar->setBarChangeRate(Vec2(1, 0));
    // A change rate of (1, 0) ties only the width to the percentage: 25% of 200 is 50. With the
    // midpoint's x at 1 the shown part starts at 200 - 50 = 150 instead.
    bar->setPercentage(25);
    EXPECT_EQ(bar->getShownRect(), Rect(0, 0, 50, 20));  // fills from the left
    bar->setMidpoint(Vec2(1, 0));
    EXPECT_EQ(bar->getShownRect(), Rect(150, 0, 50, 20));
    bar->setPercentage(140);
    EXPECT_EQ(bar->getPercentage(), 100);
    bar->setPercentage(-3);
    EXPECT_EQ(bar->getPercentage(), 0);

    ProgressTimer* cover = ProgressTimer::create(Sprite::create("bar.png"));
    cover->setType(ProgressTimerType::Radial);
    cover->setReverseDirection(true);
    cover->setPercentage(25);
    // A quarter of 360 degrees, negative because the direction is reversed.
    EXPECT_EQ(cover->getSweepDegrees(), -90);

    scene->addChild(cover);
    // Runs from the present 25 to 75, so half a second gives 50. The timer is in the running
    // scene, which lets steps() drive its actions.
    cover->runAction(ProgressTo::create(1.f, 75));
    steps(30);
    EXPECT_NEAR(cover->getPercentage(), 50, 0.01);
    steps(30);
    EXPECT_EQ(cover->getPercentage(), 75);
    // ProgressFromTo ignores the current 75 and starts at 100. The way down takes 30 steps, and
    // the first takes off 100 / 30, about 3.33.
    cover->runAction(ProgressFromTo::create(0.5f, 100, 0));
    steps(1);
    EXPECT_NEAR(cover->getPercentage(), 100 - 100 / 30.f, 0.01);
    steps(29);
    EXPECT_EQ(cover->getPercentage(), 0);
}

}  // namespace
}  // namespace engine::test
