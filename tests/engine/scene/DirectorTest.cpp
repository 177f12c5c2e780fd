/*
 * Steps the director frame by frame and checks when things take effect within a frame and from one
 * frame to the next. Scene changes and the end of the loop are requests, applied by a later step,
 * so the tests look at the state both before and after it. Timers, actions, input, posted tasks
 * and hooks share one fixed order inside the frame. A stopped director leaves posted tasks and
 * input waiting, while a reset clears the scene, timers, actions and input. Notices go to a log
 * owned by the fixture, which lets entry and exit order be compared as plain strings.
 */
#include "engine/scene/Director.h"

#include "SceneFixture.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/scene/Actions.h"

#include <gtest/gtest.h>

#include <thread>

namespace engine::test {
namespace {

// The log outlives the scenes, which the fixture's reset exits after the test body.
class DirectorTest : public SceneTest {
protected:
    std::vector<std::string> log;
};

// A scene whose lifecycle notices go into a shared log.
class LogScene : public Scene {
public:
    // The way to make one of these: it sets the log, which the notices write to without a check,
    // so it must be set before the scene is entered. The log is not owned and has to outlive the
    // scene.
    static LogScene* create(std::vector<std::string>* log, const std::string& name) {
        auto* s = createAutoreleased<LogScene>();
        s->log_ = log;
        s->setName(name);
        return s;
    }
    // Entry notes are written after the base class has done its work and exit notes before it, so
    // an entry note means that the entering is complete and an exit note that the scene is still
    // intact.
    void onEnter() override { Scene::onEnter(); note("enter"); }
    void onEnterTransitionDidFinish() override { Scene::onEnterTransitionDidFinish(); note("enterDone"); }
    void onExitTransitionDidStart() override { note("exitStart"); Scene::onExitTransitionDidStart(); }
    void onExit() override { note("exit"); Scene::onExit(); }

private:
    void note(const char* what) { log_->push_back(getName() + ":" + what); }
    std::vector<std::string>* log_ = nullptr;
};

TEST_F(DirectorTest, ReplacementIsDeferredAndOldExitStartsBeforeNewEntryFinishes) {
    director().runWithScene(LogScene::create(&log, "a"));
    EXPECT_EQ(director().getRunningScene(), nullptr);
    steps(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:enter", "a:enterDone"}));
    log.clear();
    director().replaceScene(LogScene::create(&log, "skipped"));
    director().replaceScene(LogScene::create(&log, "b"));  // the later call wins
    EXPECT_EQ(director().getRunningScene()->getName(), "a");
    EXPECT_TRUE(log.empty());
    steps(1);
    // The old scene has left completely before the new one enters, and the replaced request leaves
    // no trace: it was never entered, so it has nothing to exit.
    EXPECT_EQ(log, (std::vector<std::string>{"a:exitStart", "a:exit", "b:enter", "b:enterDone"}));
    EXPECT_EQ(director().getRunningScene()->getName(), "b");
}

TEST_F(DirectorTest, SceneReplacedFromItsOwnEntryRunsNextFrame) {
    // Asks for its successor while the director is still in the middle of entering it. The request
    // must not be applied inside that same step, so after one step this scene is still the running
    // one.
    struct Hasty : Scene {
        std::vector<std::string>* log;
        void onEnterTransitionDidFinish() override {
            Scene::onEnterTransitionDidFinish();
            Director::instance().replaceScene(LogScene::create(log, "next"));
        }
    };
    auto* h = new Hasty();
    h->init();
    h->autorelease();
    // Set before the director gets the scene, since the entry callback passes it on to the next
    // one.
    h->log = &log;
    director().runWithScene(h);
    steps(1);
    EXPECT_EQ(director().getRunningScene(), h);
    steps(1);
    EXPECT_EQ(director().getRunningScene()->getName(), "next");
}

TEST_F(DirectorTest, EndIsDeferredAndStopsTheLoop) {
    director().runWithScene(LogScene::create(&log, "a"));
    steps(1);
    director().end();
    EXPECT_FALSE(director().isEnded());
    // The step that applies the end still counts as a frame and returns true. Steps after it
    // return false and leave the frame counter alone.
    EXPECT_TRUE(director().step(kFrame));
    EXPECT_TRUE(director().isEnded());
    EXPECT_EQ(director().getRunningScene(), nullptr);
    EXPECT_EQ(log.back(), "a:exit");
    auto frames = director().getTotalFrames();
    EXPECT_FALSE(director().step(kFrame));
    EXPECT_EQ(director().getTotalFrames(), frames);
}

TEST_F(DirectorTest, StoppedAnimationRunsNothingAndInputWaits) {
    Scene* scene = runScene();
    int updates = 0, tasks = 0, touches = 0;
    // An interval of 0 means once per frame, so the counter equals the number of frames that ran.
    scene->schedule("u", [&](float) { ++updates; }, 0.f);
    auto* l = TouchListener::create();
    l->onTouchBegan = [&](Touch*, Event*) { ++touches; return false; };
    input().addListenerWithSceneGraphPriority(l, scene);
    director().stopAnimation();
    MainThread::instance().post([&] { ++tasks; });
    input().injectTap(Vec2(1, 1));
    auto mainFrame = MainThread::instance().frame();
    // A stopped director refuses the step altogether; even the main thread's own frame number
    // stands still.
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(director().step(kFrame));
    EXPECT_EQ(updates + tasks + touches, 0);
    EXPECT_EQ(MainThread::instance().frame(), mainFrame);
    director().startAnimation();
    // One step delivers the waiting task and tap. The timer fires once and not eleven times, since
    // refused steps are not made up for.
    steps(1);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(tasks, 1);
    EXPECT_EQ(touches, 1);
}

TEST_F(DirectorTest, TasksPostedFromAnotherThreadArriveInALaterFrame) {
    int delivered = 0;
    std::uint64_t postedIn = MainThread::instance().frame();
    // The second argument says in which frame the task counts as posted, so it becomes due only
    // when the frame number has moved on. The task itself runs inside the step and not on the
    // worker, which is why a plain int is enough.
    std::thread worker([&] { MainThread::instance().post([&] { ++delivered; }, postedIn); });
    worker.join();
    EXPECT_EQ(delivered, 0);
    steps(1);
    EXPECT_EQ(delivered, 1);
}

TEST_F(DirectorTest, MainThreadTaskRemovesNodesAndReplacesTheScene) {
    // As an HTTP completion would: the task drops a node that runs actions and timers.
    Scene* scene = runScene();
    RefPtr<Scene> next = Scene::create();
    bool destroyed = false;
    auto* p = Probe::create(nullptr, "p");
    p->destroyed_ = &destroyed;
    scene->addChild(p);
    p->runAction(RepeatForever::create(RotateBy::create(1.f, 90)));
    p->schedule("t", [](float) {}, 0.f);
    MainThread::instance().post([&, p] {
        p->removeFromParent();
        director().replaceScene(next.get());
    });
    // This step runs the task: the node goes at once, together with its action and timer, while
    // the new scene is only requested. The second step applies the replacement.
    steps(1);
    EXPECT_TRUE(destroyed);
    steps(1);
    EXPECT_EQ(director().getRunningScene(), next.get());
    EXPECT_EQ(director().getScheduler().timerCount(), 0u);
}

TEST_F(DirectorTest, FramePhasesRunInOrder) {
    Scene* scene = runScene();
    std::string order;
    scene->scheduleOnce("timer", [&](float) { order += "timer "; }, 0.f);
    scene->runAction(Call::create([&] { order += "action "; }));
    auto* l = TouchListener::create();
    l->onTouchBegan = [&](Touch*, Event*) { order += "touch "; return false; };
    input().addListenerWithSceneGraphPriority(l, scene);
    input().injectTap(Vec2(1, 1));
    MainThread::instance().post([&] { order += "task "; });
    // The hooks are added in a different order from the one they run in; the phase decides.
    director().addFrameHook(FramePhase::End, [&] { order += "end "; });
    director().addFrameHook(FramePhase::BeforeDraw, [&] { order += "draw "; });
    director().addFrameHook(FramePhase::AfterInput, [&] { order += "input "; });
    int startId = director().addFrameHook(FramePhase::Start, [&] { order += "start "; });
    steps(1);
    EXPECT_EQ(order, "start timer action touch input task draw end ");
    order.clear();
    director().removeFrameHook(startId);
    // The timer, the action, the tap and the task were each good for one frame, and the start hook
    // was removed, so only the three remaining hooks are left.
    steps(1);
    EXPECT_EQ(order, "input draw end ");
}

TEST_F(DirectorTest, HooksAddedOrRemovedWhileHooksRun) {
    int a = 0, b = 0;
    int idA = 0;
    // The id is known only after the call returns, so the lambda captures idA by reference and
    // reads it when it runs. In frame 1 it removes itself and adds the second hook, which then
    // runs in frames 2 and 3, hence a = 1 and b = 2.
    idA = director().addFrameHook(FramePhase::Start, [&] {
        ++a;
        director().removeFrameHook(idA);
        director().addFrameHook(FramePhase::Start, [&] { ++b; });
    });
    steps(3);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);  // starts in the next frame
}

TEST_F(DirectorTest, AutoreleasedObjectsGoAtTheEndOfTheFrame) {
    bool destroyed = false;
    // Never added to a parent, so nothing but the pending autorelease keeps it until the frame
    // ends.
    auto* p = Probe::create(nullptr, "p");
    p->destroyed_ = &destroyed;
    EXPECT_FALSE(destroyed);
    steps(1);
    EXPECT_TRUE(destroyed);
}

TEST_F(DirectorTest, ThreeHundredFramesAreFiveSeconds) {
    const Ticks start = director().getTotalTicks();
    steps(300);
    // Compared exactly and in ticks: 300 separate frames must add up to the same value as one
    // conversion of 5 s, with no rounding error piling up.
    EXPECT_EQ(director().getTotalTicks() - start, secondsToTicks(5.0));
    EXPECT_EQ(ticksToSeconds(director().getTotalTicks() - start), 5.0);
}

TEST_F(DirectorTest, ShowAllFitsTheDesignAreaAndConvertsScreenPoints) {
    director().setDesignResolutionSize(640, 1136, ResolutionPolicy::ShowAll);
    director().setFrameSize(1200, 1920);  // wider than the design: bars at the sides
    Rect vp = director().getViewport();
    // The smaller of the two ratios is used: 1200 / 640 is 1.875 and 1920 / 1136 is about 1.69.
    // The height is therefore filled, the width comes to about 1081.7, and bars of about 59.2
    // remain at the left and right.
    float scale = 1920.f / 1136.f;
    EXPECT_FLOAT_EQ(vp.size.height, 1920);
    EXPECT_FLOAT_EQ(vp.size.width, 640 * scale);
    EXPECT_FLOAT_EQ(vp.origin.x, (1200 - 640 * scale) / 2);
    EXPECT_FLOAT_EQ(vp.origin.y, 0);
    EXPECT_EQ(director().getVisibleSize(), Size(640, 1136));
    // The screen's top-left pixel row is the design area's top.
    Vec2 top = director().convertToDesign(Vec2(600, 0));
    // Pixel 600 is the middle of the screen and so maps to 320, the middle of the design width.
    // Screen y counts downwards and design y upwards, which turns 0 into 1136.
    EXPECT_NEAR(top.x, 320, 1e-3);
    EXPECT_NEAR(top.y, 1136, 1e-3);
    director().setAnimationInterval(1.0 / 30);
    EXPECT_DOUBLE_EQ(director().getAnimationInterval(), 1.0 / 30);
}

TEST_F(DirectorTest, DisplayStatsLogEverySixtiethFrame) {
    runScene();
    LogCapture logs;
    steps(120);
    EXPECT_FALSE(logs.contains("frame stats"));
    director().setDisplayStats(true);
    EXPECT_TRUE(director().isDisplayStats());
    // Any 60 frames in a row contain one multiple of 60, so exactly one line appears whatever the
    // counter stood at. The single node counted is the scene itself.
    steps(60);
    EXPECT_EQ(logs.lines().size(), 1u);
    EXPECT_TRUE(logs.contains("1 nodes"));
}

TEST_F(DirectorTest, ResetDropsEverything) {
    Scene* scene = runScene();
    scene->schedule("t", [](float) {}, 1.f);
    scene->runAction(RepeatForever::create(RotateBy::create(1.f, 1)));
    director().addFrameHook(FramePhase::End, [] {});
    input().addListenerWithFixedPriority(KeyListener::create(), -1);
    input().injectTap(Vec2());
    // Stopped on purpose before the reset, which must not only clear things but also set the
    // director running again, as the last check shows.
    director().stopAnimation();
    director().reset();
    EXPECT_EQ(director().getRunningScene(), nullptr);
    EXPECT_EQ(director().getScheduler().timerCount(), 0u);
    EXPECT_EQ(director().getActionManager().targetCount(), 0u);
    EXPECT_EQ(input().listenerCount(), 0u);
    EXPECT_EQ(input().pendingInput(), 0u);
    EXPECT_TRUE(director().isAnimating());
}

}  // namespace
}  // namespace engine::test
