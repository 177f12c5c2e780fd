/*
 * Checks when timers and per-frame updates fire, and what happens when a callback removes,
 * replaces or destroys the things being scheduled. Times are expressed as frame numbers: a test
 * notes getTotalFrames, schedules, steps at 60 frames a second and compares the difference. Timers
 * and updates are held back while their node is not running, so nodes outside a scene are entered
 * by hand first.
 */
#include "engine/scene/Scheduler.h"

#include "SceneFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>

namespace engine::test {
namespace {

using SchedulerTest = SceneTest;

// A node that is running (entered by hand) for schedule tests.
RefPtr<Node> runningNode() {
    // Returned in a RefPtr because no parent owns the node; the timers of a test last no longer
    // than this reference.
    RefPtr<Node> n = RefPtr<Node>::adopt(new Node());
    n->onEnter();
    n->onEnterTransitionDidFinish();
    return n;
}

TEST_F(SchedulerTest, IntervalFiresTenTimesInTenSecondsFirstAfterOneInterval) {
    RefPtr<Node> n = runningNode();
    std::vector<std::uint64_t> frames;
    const std::uint64_t s = director().getTotalFrames();
    n->schedule("tick", [&](float dt) {
        // The callback gets the time since its last call, a full second, and not the length of the
        // frame.
        EXPECT_FLOAT_EQ(dt, 1.f);
        frames.push_back(director().getTotalFrames() - s);
    }, 1.f);
    steps(600);
    ASSERT_EQ(frames.size(), 10u);
    for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i], 60 * (i + 1));
}

// A timer armed during frame 1 does not count that frame. Half a second is 30 frames, so it fires
// in frame 31.
TEST_F(SchedulerTest, TimeCountsFromTheFrameAfterScheduling) {
    RefPtr<Node> n = runningNode();
    std::uint64_t scheduledIn = 0, firedIn = 0;
    const std::uint64_t s = director().getTotalFrames();
    n->scheduleOnce("arm", [&](float) {
        scheduledIn = director().getTotalFrames() - s;
        n->scheduleOnce("fire", [&](float) { firedIn = director().getTotalFrames() - s; }, 0.5f);
    }, 0.f);
    steps(100);
    EXPECT_EQ(scheduledIn, 1u);
    EXPECT_EQ(firedIn, 31u);

    // The same from inside a per-frame update, which runs before the timers.
    struct Arming : Node {
        std::function<void()> onFirst;
        void update(float) override {
            // Empties the member before the call, so the function runs once and stays valid as a
            // temporary until it returns.
            if (onFirst) std::exchange(onFirst, nullptr)();
        }
    };
    RefPtr<Arming> u = RefPtr<Arming>::adopt(new Arming());
    u->onEnter();
    u->onEnterTransitionDidFinish();
    const std::uint64_t t = director().getTotalFrames();
    std::uint64_t armedIn = 0, doneIn = 0;
    u->onFirst = [&] {
        armedIn = director().getTotalFrames() - t;
        u->scheduleOnce("fire", [&](float) { doneIn = director().getTotalFrames() - t; }, 0.5);
    };
    u->scheduleUpdate();
    steps(100);
    EXPECT_EQ(armedIn, 1u);
    // The update arms the timer before the timers of the same frame are processed. If that frame
    // counted, the result would be 30.
    EXPECT_EQ(doneIn, 31u);
}

TEST_F(SchedulerTest, OnceFiresOnceAndRescheduleRestartsTheKey) {
    RefPtr<Node> n = runningNode();
    int a = 0, b = 0;
    n->scheduleOnce("k", [&](float) { ++a; }, 1.f);
    steps(30);
    // Same key again: the first never fires, the second counts from now.
    n->scheduleOnce("k", [&](float) { ++b; }, 1.f);
    steps(59);
    // By now 89 frames have passed since the first timer was set, which would have fired at frame
    // 60 had the key not been replaced.
    EXPECT_EQ(a + b, 0);
    steps(1);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    steps(200);
    EXPECT_EQ(b, 1);
    EXPECT_FALSE(n->isScheduled("k"));
}

TEST_F(SchedulerTest, CallsDelayAndCatchUp) {
    RefPtr<Node> n = runningNode();
    std::vector<float> dts;
    // Three calls: after 0.5 s, then every 0.25 s.
    n->schedule("k", [&](float dt) { dts.push_back(dt); }, 0.25f, 3, 0.5f);
    // One frame of 2 s covers all of them: all run in that frame.
    director().step(2.0);
    // The calls were due at 0.5, 0.75 and 1.0 s. Each gets its own share of time instead of the 2
    // s frame, and the limit of three ends the timer although another second is left.
    EXPECT_EQ(dts, (std::vector<float>{0.5f, 0.25f, 0.25f}));
    EXPECT_FALSE(n->isScheduled("k"));

    // Catch-up keeps the phase: 1 s interval, frames of 0.7 s fire at 1.4, 2.1, 3.5 ...
    int count = 0;
    n->schedule("p", [&](float) { ++count; }, 1.f);
    for (int i = 0; i < 10; ++i) director().step(0.7);  // 7.0 s
    // Starting a new interval at each late call would fire at 1.4, 2.8, 4.2, 5.6 and 7.0, five
    // times instead of seven.
    EXPECT_EQ(count, 7);
}

// Lower priorities update first and equal ones keep the order in which they were scheduled: b
// (-1), d (0), then a and c (5).
TEST_F(SchedulerTest, UpdatePriorityOrderAndPauseWithNode) {
    Scene* scene = runScene();
    std::string order;
    struct U : Node {
        std::string* out;
        char c;
        void update(float) override { *out += c; }
    };
    auto make = [&](char c, int prio) {
        U* u = new U();
        u->out = &order;
        u->c = c;
        u->autorelease();
        scene->addChild(u);
        u->scheduleUpdateWithPriority(prio);
        return u;
    };
    make('a', 5);
    U* b = make('b', -1);
    make('c', 5);
    make('d', 0);
    steps(1);
    EXPECT_EQ(order, "bdac");
    order.clear();
    b->pause();
    steps(1);
    EXPECT_EQ(order, "dac");
    order.clear();
    b->resume();
    b->removeFromParentAndCleanup(false);  // exit pauses
    steps(1);
    EXPECT_EQ(order, "dac");
}

TEST_F(SchedulerTest, RefTargetIsRetainedWhileScheduled) {
    struct Bridge : Ref {
        int frames = 0;
        bool* gone;
        explicit Bridge(bool* g) : gone(g) {}
        ~Bridge() override { *gone = true; }
    };
    bool gone = false;
    Bridge* b = new Bridge(&gone);
    Scheduler& s = director().getScheduler();
    s.scheduleUpdate(b, [b](float) { ++b->frames; }, 0, false);
    // After this the scheduler holds the sole reference. The callback's raw pointer stays valid
    // because of it.
    b->release();  // the scheduler keeps it
    steps(3);
    EXPECT_FALSE(gone);
    EXPECT_EQ(b->frames, 3);
    s.pauseTarget(b);
    steps(2);
    // Pausing stops the calls but keeps the reference, or the object could not be read here.
    EXPECT_EQ(b->frames, 3);
    s.resumeTarget(b);
    // Unscheduling from inside its own callback drops it at the end of that frame.
    s.scheduleUpdate(b, [&s, b](float) {
        ++b->frames;
        s.unscheduleUpdate(b);
        EXPECT_EQ(b->frames, 4);  // still alive here
    }, 0, false);
    steps(1);
    EXPECT_TRUE(gone);
}

TEST_F(SchedulerTest, CallbacksMayUnscheduleReleaseAndReschedule) {
    Scene* scene = runScene();
    // A timer that removes and releases its own node.
    bool destroyed = false;
    Probe* p = Probe::create(nullptr, "p");
    p->destroyed_ = &destroyed;
    scene->addChild(p);
    p->schedule("die", [p](float) {
        // The scene held the last lasting reference to the node, so without one kept for the call
        // this line would destroy the node whose timer is running.
        p->removeFromParent();
        EXPECT_EQ(p->getName(), "p");  // kept alive for the rest of the call
    }, 0.1f);
    // A timer that unschedules all of its node's other timers and reschedules itself.
    RefPtr<Node> n = runningNode();
    int self = 0, other = 0;
    n->schedule("other", [&](float) { ++other; }, 0.f);
    std::function<void(float)> renew = [&](float) {
        ++self;
        // Drops the running timer as well, so it goes on only if it is scheduled anew below.
        n->unscheduleAllCallbacks();
        if (self < 3) n->schedule("self", renew, 0.5f);
    };
    n->schedule("self", renew, 0.5f);
    steps(200);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(self, 3);
    // The first renewal comes in frame 30. "other" was scheduled earlier and still fires ahead of
    // it in that frame, which makes 30 calls.
    EXPECT_EQ(other, 30);
    EXPECT_EQ(director().getScheduler().timerCount(), 0u);
}

TEST_F(SchedulerTest, TimerReplacesTheSceneAndDiesWithIt) {
    Scene* scene = runScene();
    RefPtr<Scene> next = Scene::create();
    int fired = 0;
    scene->schedule("tick", [&](float) {
        ++fired;
        director().replaceScene(next.get());
    }, 0.5f);
    steps(30);
    EXPECT_EQ(fired, 1);
    steps(1);
    EXPECT_EQ(director().getRunningScene(), next.get());
    steps(100);
    // The timer repeats and would have fired again at frames 60, 90 and 120 if it had outlived its
    // scene.
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(director().getScheduler().timerCount(), 0u);
}

// Both timers are due after 6 frames and a's runs first. By then b has left the tree with its
// parent, so its call must be skipped even though it was already due in this frame.
TEST_F(SchedulerTest, TimerRemovesItsParentWhileSiblingsAreDue) {
    Scene* scene = runScene();
    Node* parent = Node::create();
    scene->addChild(parent);
    Node* a = Node::create();
    Node* b = Node::create();
    parent->addChild(a);
    parent->addChild(b);
    int bCalls = 0;
    a->scheduleOnce("kill", [parent](float) { parent->removeFromParent(); }, 0.1f);
    b->schedule("same frame", [&](float) { ++bCalls; }, 0.1f);  // due in the same frame, later in order
    steps(20);
    EXPECT_EQ(bCalls, 0);
}

// Unlike a plain Ref target, a node is not kept alive by the scheduler: it is destroyed when the
// RefPtr goes, and its entries must vanish with it.
TEST_F(SchedulerTest, ANodeScheduledDirectlyIsForgottenWhenItGoes) {
    struct Case {
        const char* how;
        // A plain function pointer accepts just lambdas without captures, so the counter is passed
        // in as an argument.
        void (*schedule)(Scheduler&, Node*, int*);
    } cases[] = {
        {"update", [](Scheduler& s, Node* n, int* c) { s.scheduleUpdate(n, [c](float) { ++*c; }, 0, false); }},
        {"timer", [](Scheduler& s, Node* n, int* c) {
             s.schedule(n, "t", [c](float) { ++*c; }, 0.0, Scheduler::kRepeatForever, 0.0, false);
         }},
        {"ticks", [](Scheduler& s, Node* n, int* c) {
             s.scheduleTicks(n, "t", [c](float) { ++*c; }, kTicksPerSecond / 60, Scheduler::kRepeatForever, 0, false);
         }},
    };
    Scheduler& s = director().getScheduler();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Counts taken beforehand let each case check that it leaves nothing behind, whatever was
        // scheduled already.
        const std::size_t updates = s.updateCount(), timers = s.timerCount();
        int calls = 0;
        {
            RefPtr<Node> n = runningNode();
            c.schedule(s, n.get(), &calls);
            steps(2);
            EXPECT_EQ(calls, 2);
        }  // the node is destroyed here
        steps(2);
        EXPECT_EQ(calls, 2);
        EXPECT_EQ(s.updateCount(), updates);
        EXPECT_EQ(s.timerCount(), timers);
    }
}

// At 1,000,000 ticks a frame, 0.3 s is 18,000,000 ticks. An interval even one tick too long would
// push the first call to frame 19.
TEST_F(SchedulerTest, IntervalsInSecondsAreExactInTicks) {
    RefPtr<Node> n = runningNode();
    const std::uint64_t start = director().getTotalFrames();
    std::vector<std::uint64_t> frames;
    // 0.3 s is 18 frames exactly: the calls come at 18, 36 and 54.
    n->schedule("k", [&](float) { frames.push_back(director().getTotalFrames() - start); }, 0.3, 3);
    std::uint64_t once = 0;
    n->scheduleOnce("o", [&](float) { once = director().getTotalFrames() - start; }, 0.3);
    steps(60);
    EXPECT_EQ(frames, (std::vector<std::uint64_t>{18, 36, 54}));
    EXPECT_EQ(once, 18u);
}

// A frame of 1/60 s is 1,000,000 ticks. As a float it comes out near 1,000,000.05, which rounding
// brings back to the same value. Negative and NaN times become 0, and huge ones stop at the value
// for kMaxSeconds instead of overflowing.
TEST(TicksTest, SecondsRoundToTicksAndClamp) {
    EXPECT_EQ(secondsToTicks(1.0 / 60), 1'000'000);
    EXPECT_EQ(secondsToTicks(static_cast<float>(1.0 / 60)), 1'000'000);
    EXPECT_EQ(secondsToTicks(0.05), 3'000'000);
    EXPECT_EQ(secondsToTicks(-1), 0);
    EXPECT_EQ(secondsToTicks(std::nan("")), 0);
    EXPECT_EQ(secondsToTicks(1e300), secondsToTicks(kMaxSeconds));
}

}  // namespace
}  // namespace engine::test
