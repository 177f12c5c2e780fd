/*
 * Produces two repeatable number streams, a PCG32 and a 48-bit linear congruential one, both
 * restarted by seed(). They advance separately, but one mutex guards them, so the order in which
 * threads draw affects who gets which number.
 */
#include "engine/base/Random.h"

#include <cstdlib>

namespace engine {

Random& Random::instance() {
    static Random r;
    return r;
}

Random::Random() {
    std::uint64_t s = 0x5eed5eedULL;
    // Base 0 accepts decimal, 0x and octal forms; text that isn't a number gives seed 0.
    if (const char* env = std::getenv("TD_RANDOM_SEED")) s = std::strtoull(env, nullptr, 0);
    seed(s);
}

void Random::seed(std::uint64_t s) {
    std::lock_guard<std::mutex> lock(mutex_);
    seed_ = s;
    // PCG32 (O'Neill): state and stream both derived from the seed.
    pcgState_ = 0;
    // The increment must be odd for the generator to reach its full period.
    pcgInc_ = (s << 1u) | 1u;
    nextPcg();
    pcgState_ += s ^ 0x853c49e6748fea9bULL;
    nextPcg();
    // srand48: high 32 bits from the seed, low 16 bits 0x330E.
    lcg48_ = ((static_cast<std::uint64_t>(static_cast<std::uint32_t>(s)) << 16) | 0x330Eu) &
             ((1ULL << 48) - 1);
}

std::uint64_t Random::currentSeed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return seed_;
}

// The caller must hold mutex_.
std::uint32_t Random::nextPcg() {
    std::uint64_t old = pcgState_;
    pcgState_ = old * 6364136223846793005ULL + pcgInc_;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    // Rotates right by rot; the mask keeps the left shift below 32 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

std::uint32_t Random::arc4random() {
    std::lock_guard<std::mutex> lock(mutex_);
    return nextPcg();
}

std::uint32_t Random::arc4randomUniform(std::uint32_t bound) {
    if (bound < 2) return 0;
    std::lock_guard<std::mutex> lock(mutex_);
    // This is 2^32 mod bound. For bound 10 it is 6, so draws 0 to 5 are rejected and the
    // 4294967290 left divide evenly by 10.
    std::uint32_t threshold = (-bound) % bound;
    for (;;) {
        std::uint32_t r = nextPcg();
        if (r >= threshold) return r % bound;
    }
}

long Random::lrand48() {
    std::lock_guard<std::mutex> lock(mutex_);
    lcg48_ = (lcg48_ * 0x5DEECE66DULL + 0xBULL) & ((1ULL << 48) - 1);
    // Keeps the top 31 of the 48 bits.
    return static_cast<long>(lcg48_ >> 17);
}

}  // namespace engine
