/*
 * Sleeps until absolute due times, so the work inside a frame does not add to its period.
 */
#include "host/FrameClock.h"

#include <thread>

namespace phone {

void FrameClock::waitForNextFrame() {
    if (!realtime_) return;
    std::this_thread::sleep_until(next_);
    next_ += period_;
}

}  // namespace phone
