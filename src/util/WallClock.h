#pragma once
// The wall clock (seconds since 1970) behind dates shown and stored by the game.
// Tests replace its source; local-time conversions follow the TZ environment.
#include <ctime>
#include <functional>

class KxWallClock {
public:
    using Source = std::function<std::time_t()>;

    // Seconds since 1970 from the current source (the system clock by default).
    static std::time_t now();
    // Replaces the source; an empty function restores the system clock.
    static void setSource(Source source);
    // The local calendar time of a moment (localtime_r).
    static std::tm localTime(std::time_t t);
};
