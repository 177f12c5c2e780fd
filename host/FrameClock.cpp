#include "host/FrameClock.h"

#include <thread>

namespace phone {

void FrameClock::waitForNextFrame() {
    if (!realtime_) return;
    std::this_thread::sleep_until(next_);
    next_ += std::chrono::microseconds(16667);
}

}  // namespace phone
