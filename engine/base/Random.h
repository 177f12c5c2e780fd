#pragma once
// The one seedable source behind every random draw of the system. It stands in
// for the C library's arc4random and lrand48, so a seed replays a run exactly.
#include <cstdint>
#include <mutex>

namespace engine {

class Random {
public:
    static Random& instance();

    // Restarts both streams from one seed.
    void seed(std::uint64_t seed);
    std::uint64_t currentSeed() const;

    // Uniform 32-bit value (arc4random's contract).
    std::uint32_t arc4random();
    // Uniform in [0, bound) without modulo bias; 0 when bound is 0.
    std::uint32_t arc4randomUniform(std::uint32_t bound);
    // Non-negative long in [0, 2^31): the 48-bit linear congruential stream of lrand48.
    long lrand48();

private:
    Random();
    mutable std::mutex mutex_;
    std::uint64_t seed_ = 0;
    std::uint64_t pcgState_ = 0;
    std::uint64_t pcgInc_ = 0;
    std::uint64_t lcg48_ = 0;
    std::uint32_t nextPcg();
};

// Shorthands for the system's code.
inline std::uint32_t arc4random() { return Random::instance().arc4random(); }
inline long lrand48() { return Random::instance().lrand48(); }

}  // namespace engine
