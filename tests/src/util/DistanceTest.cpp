#include "src/util/Distance.h"

#include <gtest/gtest.h>

namespace {

TEST(Distance, RadianUsesTheEightDigitPi) {
    EXPECT_DOUBLE_EQ(radian(180.0), 3.1415926);
    EXPECT_DOUBLE_EQ(radian(90.0), 3.1415926 / 2);
    EXPECT_EQ(radian(0.0), 0.0);
}

TEST(Distance, OneDegreeOfLatitudeIsTheDocumentedValue) {
    // 111.31948889... before rounding to the ten-thousandth.
    EXPECT_EQ(get_distance(10, 20, 11, 20), 111.3195);
    EXPECT_EQ(get_distance(11, 20, 10, 20), 111.3195);
}

TEST(Distance, IdenticalPlacesAndKnownRoutes) {
    EXPECT_EQ(get_distance(39.9, 116.4, 39.9, 116.4), 0.0);
    // Beijing to Shanghai, about 1070 km on this sphere.
    double d = get_distance(39.9042, 116.4074, 31.2304, 121.4737);
    EXPECT_NEAR(d, 1068.0, 5.0);
    // Antipodes: half the circumference.
    EXPECT_NEAR(get_distance(10, 20, -10, -160), 3.1415926 * 6378.137, 0.001);
}

}  // namespace
