/*
 * Checks that the clock's source can be swapped for a fixed time and put back with a null source,
 * and that local time obeys TZ.
 */
#include "src/util/WallClock.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(WallClock, SourceCanBeReplacedAndRestored) {
    KxWallClock::setSource([] { return std::time_t{1700000000}; });
    EXPECT_EQ(KxWallClock::now(), 1700000000);
    KxWallClock::setSource(nullptr);
    std::time_t sys = std::time(nullptr);
    // The two clock reads happen at different moments, so a few seconds' difference is accepted.
    EXPECT_LE(std::abs(static_cast<long>(KxWallClock::now() - sys)), 5);
}

TEST(WallClock, LocalTimeFollowsTheTimeZone) {
    ::setenv("TZ", "XST-8", 1);
    ::tzset();
    // 2023-11-14 22:13:20 UTC is already the 15th eight hours east.
    std::tm t = KxWallClock::localTime(1700000000);
    EXPECT_EQ(t.tm_year + 1900, 2023);
    EXPECT_EQ(t.tm_mon + 1, 11);
    EXPECT_EQ(t.tm_mday, 15);
    // 22:13 plus eight hours is 30:13, which is 06:13 on the next day.
    EXPECT_EQ(t.tm_hour, 6);
}

}  // namespace
