#pragma once
// Engine time. Durations and elapsed times are kept in integer ticks so that
// summing frames never drifts: one second is 60,000,000 ticks, which makes a
// 1/60 s frame exactly 1,000,000 ticks and 300 such frames exactly 5.0 s.
// Seconds given as float or double are rounded to the nearest tick.
#include <cmath>
#include <cstdint>

namespace engine {

using Ticks = std::int64_t;

inline constexpr Ticks kTicksPerSecond = 60'000'000;

// Longest duration kept: about 3,170 years, far beyond any game timer, and far
// from overflowing when frames are added to it.
inline constexpr double kMaxSeconds = 1e11;

inline Ticks secondsToTicks(double seconds) {
    if (!(seconds > 0)) return 0;  // negative and NaN count as zero
    if (seconds > kMaxSeconds) seconds = kMaxSeconds;
    return static_cast<Ticks>(std::llround(seconds * static_cast<double>(kTicksPerSecond)));
}

inline constexpr double ticksToSeconds(Ticks t) {
    return static_cast<double>(t) / static_cast<double>(kTicksPerSecond);
}

}  // namespace engine
