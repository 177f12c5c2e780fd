#pragma once
// Paces the phone's frames: at once (the default), or to the wall clock at
// 60 frames per second (or a multiple of it).
#include <chrono>

namespace phone {

class FrameClock {
public:
    explicit FrameClock(bool realtime, double speed = 1.0)
        : realtime_(realtime),
          period_(std::chrono::microseconds(static_cast<long>(16667.0 / (speed > 0 ? speed : 1.0)))),
          next_(std::chrono::steady_clock::now()) {}
    // Returns when the next frame is due.
    void waitForNextFrame();

private:
    bool realtime_;
    std::chrono::microseconds period_;
    std::chrono::steady_clock::time_point next_;
};

}  // namespace phone
