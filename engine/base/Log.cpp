/*
 * Formats messages and passes each as one line to a process-wide sink, or to stderr when none is
 * set. log() ends in logText(), which holds the sink mutex during the whole call, so lines don't
 * mix and a sink can't be swapped while it runs. For the same reason a sink must not log or call
 * setLogSink() itself: the mutex isn't recursive.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>

namespace engine {
namespace {

// Built on first use, so logging works even from static constructors elsewhere.
std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}

LogSink& sinkRef() {
    static LogSink sink;
    return sink;
}

}  // namespace

void logText(std::string_view line) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (sinkRef()) {
        sinkRef()(line);
    } else {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
}

void log(const char* format, ...) {
    char stackBuf[512];
    va_list args;
    va_start(args, format);
    va_list copy;
    // The first vsnprintf uses up args, so a second pass needs its own copy.
    va_copy(copy, args);
    int n = std::vsnprintf(stackBuf, sizeof stackBuf, format, args);
    va_end(args);
    if (n < 0) {
        va_end(copy);
        return;
    }
    // n leaves out the terminator: 511 characters fit the buffer, 512 take the second pass.
    if (static_cast<size_t>(n) < sizeof stackBuf) {
        va_end(copy);
        logText(std::string_view(stackBuf, static_cast<size_t>(n)));
        return;
    }
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(big.data(), big.size(), format, copy);
    va_end(copy);
    big.resize(static_cast<size_t>(n));
    logText(big);
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    LogSink old = std::move(sinkRef());
    sinkRef() = std::move(sink);
    return old;
}

LogCapture::LogCapture() {
    // Readers don't hold the sink mutex, so lines_ needs its own.
    previous_ = setLogSink([this](std::string_view line) {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.emplace_back(line);
    });
}

// Nested captures must end in reverse order, since each puts back the sink it found.
LogCapture::~LogCapture() { setLogSink(std::move(previous_)); }

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

bool LogCapture::contains(std::string_view fragment) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& l : lines_)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
}

}  // namespace engine
