/*
 * Checks when and in what order posted tasks run. The queue is one shared instance, so the first
 * test empties it before counting.
 */
#include "engine/base/MainThread.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(MainThread, TasksFromOtherThreadsRunOnDrainInOrder) {
    auto& m = engine::MainThread::instance();
    m.drain();
    std::vector<int> order;
    std::thread t([&] {
        for (int i = 0; i < 5; ++i) m.post([&order, i] { order.push_back(i); });
    });
    t.join();
    m.beginFrame();
    EXPECT_EQ(m.drain(), 5u);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(MainThread, NotBeforeFrameDefersToALaterFrame) {
    auto& m = engine::MainThread::instance();
    m.beginFrame();
    bool ran = false;
    // The bound is the current frame, so the task has to wait for a higher frame number.
    m.post([&] { ran = true; }, m.frame());
    m.drain();
    EXPECT_FALSE(ran);
    m.beginFrame();
    m.drain();
    EXPECT_TRUE(ran);
}

TEST(MainThread, TaskPostedWhileDrainingWaitsForNextDrain) {
    auto& m = engine::MainThread::instance();
    int second = 0;
    // The inner task is queued while the outer one runs; it must not extend the drain in progress.
    m.post([&] { m.post([&] { ++second; }); });
    m.beginFrame();
    m.drain();
    EXPECT_EQ(second, 0);
    m.beginFrame();
    m.drain();
    EXPECT_EQ(second, 1);
}
