/*
 * Answers the current time from a replaceable source, kept under a mutex.
 */
#include "src/util/WallClock.h"

#include <mutex>

namespace {
std::mutex gMutex;
KxWallClock::Source gSource;
}  // namespace

std::time_t KxWallClock::now() {
    Source source;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        source = gSource;
    }
    // Calls the copy with the lock released, so a source may itself call setSource() without
    // deadlock.
    return source ? source() : std::time(nullptr);
}

void KxWallClock::setSource(Source source) {
    std::lock_guard<std::mutex> lock(gMutex);
    gSource = std::move(source);
}

std::tm KxWallClock::localTime(std::time_t t) {
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}
