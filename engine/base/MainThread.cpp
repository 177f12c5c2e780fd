/*
 * Collects tasks from any thread under one mutex and runs the due ones in drain(), which the main
 * thread calls after beginFrame() has advanced the counter.
 */
#include "engine/base/MainThread.h"

#include <thread>

namespace engine {

MainThread& MainThread::instance() {
    static MainThread m;
    return m;
}

MainThread::MainThread() { adoptCurrentThread(); }

void MainThread::adoptCurrentThread() {
    std::lock_guard<std::mutex> lock(mutex_);
    mainThreadHash_ = std::hash<std::thread::id>()(std::this_thread::get_id());
}

bool MainThread::isMainThread() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return mainThreadHash_ == std::hash<std::thread::id>()(std::this_thread::get_id());
}

void MainThread::post(std::function<void()> task, std::uint64_t notBeforeFrame) {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.push_back(Task{std::move(task), notBeforeFrame});
}

std::uint64_t MainThread::frame() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return frame_;
}

void MainThread::beginFrame() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++frame_;
}

std::size_t MainThread::drain() {
    std::vector<Task> due;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<Task> later;
        for (auto& t : tasks_) {
            // The comparison is strict: a task posted with 5 waits while frame_ is 5 and runs at
            // 6. The default 0 therefore needs one beginFrame() first.
            if (t.notBefore < frame_) due.push_back(std::move(t));
            else later.push_back(std::move(t));
        }
        tasks_.swap(later);
    }
    // The tasks run with the mutex released, so one may call post() without deadlock; its new task
    // lands in tasks_ for the next drain.
    for (auto& t : due) t.fn();
    return due.size();
}

std::size_t MainThread::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tasks_.size();
}

}  // namespace engine
