/*
 * Checks the shared random generator for replay by seed, agreement with the C library and coverage
 * of its range. Each test seeds it first, so results do not depend on which tests ran before.
 */
#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

TEST(Random, SameSeedReplaysBothStreams) {
    auto& r = engine::Random::instance();
    auto draw = [&] {
        std::vector<long> v;
        for (int i = 0; i < 50; ++i) {
            // Drawing from both streams in turn lets one comparison cover the two.
            v.push_back(r.arc4random());
            v.push_back(r.lrand48());
        }
        return v;
    };
    r.seed(42);
    auto a = draw();
    r.seed(42);
    EXPECT_EQ(a, draw());
    r.seed(43);
    EXPECT_NE(a, draw());
}

TEST(Random, Lrand48MatchesTheCLibraryStream) {
    // srand48(seed) then lrand48() follows the documented 48-bit recurrence, as glibc does.
    engine::Random::instance().seed(1234);
    srand48(1234);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(engine::Random::instance().lrand48(), ::lrand48());
}

TEST(Random, ModuloDrawsCoverEveryChoice) {
    auto& r = engine::Random::instance();
    r.seed(7);
    std::set<unsigned> seen;
    for (int i = 0; i < 600; ++i) seen.insert(r.arc4random() % 6);
    EXPECT_EQ(seen.size(), 6u);
    for (int i = 0; i < 1000; ++i) EXPECT_LT(r.arc4randomUniform(10), 10u);
    // A bound of zero is accepted and gives 0.
    EXPECT_EQ(r.arc4randomUniform(0), 0u);
    // Every one of the 32 bits takes both values, the top one included.
    std::uint32_t any = 0, all = ~0u, high = 0;
    for (int i = 0; i < 1000; ++i) {
        const std::uint32_t v = r.arc4random();
        // A bit missing from any was never 1, and a bit left in all was never 0.
        any |= v;
        all &= v;
        high = std::max(high, r.arc4randomUniform(0xF0000000u));
    }
    EXPECT_EQ(any, ~0u);
    EXPECT_EQ(all, 0u);
    // Nearly half of the range lies above this value, but draws of only 31 bits could never reach
    // it.
    EXPECT_GE(high, 0x80000000u);
}
