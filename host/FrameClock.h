#pragma once
// Paces the phone's frames: at once (the default), or to the wall clock at
// 60 frames per second.
#include <chrono>

namespace phone {

class FrameClock {
public:
    explicit FrameClock(bool realtime) : realtime_(realtime), next_(std::chrono::steady_clock::now()) {}
    // Returns when the next frame is due.
    void waitForNextFrame();

private:
    bool realtime_;
    std::chrono::steady_clock::time_point next_;
};

}  // namespace phone
