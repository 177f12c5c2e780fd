#pragma once
// The engine log. Any thread may log; lines go to the sink (stderr by default).
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// printf-style; one call is one line (a trailing newline is not needed).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logText(std::string_view line);

using LogSink = std::function<void(std::string_view line)>;
// Replaces the sink; returns the previous one. An empty sink restores stderr.
LogSink setLogSink(LogSink sink);

// Test helper: collects every line logged while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::vector<std::string> lines() const;
    bool contains(std::string_view fragment) const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    LogSink previous_;
};

}  // namespace engine
