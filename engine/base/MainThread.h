#pragma once
// Work handed to the main thread from other threads (HTTP completions and the
// like). The director drains it once per frame; tasks run in posting order.
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThread {
public:
    static MainThread& instance();

    // Any thread. The task runs in the first drain of a frame numbered above
    // notBeforeFrame (pass frame() at the time a request was made to be sure it
    // completes "in a later frame").
    void post(std::function<void()> task, std::uint64_t notBeforeFrame = 0);

    // Main thread: frame counter, advanced by the director at the start of each frame.
    std::uint64_t frame() const;
    void beginFrame();

    // Main thread: runs the tasks that are due; tasks posted while draining wait for the next drain.
    std::size_t drain();
    std::size_t pending() const;

    // Marks the calling thread as the main thread (the first caller of instance() by default).
    void adoptCurrentThread();
    bool isMainThread() const;

private:
    MainThread();
    struct Task {
        std::function<void()> fn;
        std::uint64_t notBefore;
    };
    mutable std::mutex mutex_;
    std::vector<Task> tasks_;
    std::uint64_t frame_ = 0;
    std::size_t mainThreadHash_ = 0;
};

}  // namespace engine
