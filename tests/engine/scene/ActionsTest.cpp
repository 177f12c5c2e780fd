/*
 * Runs actions on nodes inside a live scene and checks what they did after an exact number of
 * frames. Time passes only when a test steps the director, at 60 frames to the second, so a
 * duration in seconds turns directly into a frame count: 0.5 s is 30 frames. The first half covers
 * values and timing: moves, fades, containers, eases, tags and frame animation. The second half is
 * about re-entrancy, where a callback stops actions, removes nodes or replaces the scene while the
 * actions are being walked. Those tests hold a reference to whatever they read afterwards, or have
 * the result written to a local variable that outlives the node.
 */
#include "engine/scene/Actions.h"

#include "SceneFixture.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

using ActionsTest = SceneTest;

class ActionsOnNode : public SceneTest {
protected:
    // The base SetUp has to run before runScene is used. The node is attached at once because the
    // scene's reference is what carries it through the following frames; both members are plain
    // pointers and keep nothing alive. A test that lets the node leave the scene must take its own
    // reference first.
    void SetUp() override {
        SceneTest::SetUp();
        scene = runScene();
        node = Node::create();
        scene->addChild(node);
    }
    Scene* scene = nullptr;
    Node* node = nullptr;
};

TEST_F(ActionsOnNode, DelayThenCallFiresOnTheFrameWhereFiveSecondsHavePassed) {
    std::uint64_t firedIn = 0;
    node->runAction(Sequence::create(Delay::create(5.0f), Call::create([&] { firedIn = director().getTotalFrames(); })));
    // No frame runs between starting the action and reading the counter, so start is the frame
    // before the first one that counts. At 60 frames a second 5 s is 300 frames: nothing after
    // 299, the call in start + 300.
    std::uint64_t start = director().getTotalFrames();
    steps(299);
    EXPECT_EQ(firedIn, 0u);
    steps(1);
    EXPECT_EQ(firedIn, start + 300);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsOnNode, MovesEndExactlyAndJumpComposesWithMove) {
    // These coordinates have no exact binary form, yet the comparison after 0.7 s (42 frames) is
    // exact. It holds only if the last update lands on the target itself, with no rounding left
    // over from the interpolation.
    node->setPosition(10.1f, 20.3f);
    node->runAction(MoveTo::create(0.7f, Vec2(300.7f, -11.9f)));
    steps(42);
    EXPECT_EQ(node->getPosition(), Vec2(300.7f, -11.9f));

    node->setPosition(0, 0);
    // Both actions change the position of the same node in the same frames, so each has to add its
    // own share and not overwrite the other's. Half-way the move gives x = 50 and the jump is at
    // its peak, y = 50; at the end the jump is back at 0 and x is 100.
    node->runAction(MoveBy::create(1.f, Vec2(100, 0)));
    node->runAction(JumpBy::create(1.f, Vec2(0, 0), 50, 1));
    steps(30);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 50, 1e-3);
    steps(30);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 0, 1e-3);

    // A jump to a point lands on it; two jumps touch the ground half-way.
    node->runAction(JumpTo::create(1.f, Vec2(200, 0), 40, 2));
    // The jump starts from (100, 0), where the previous part ended, so half of the way to x = 200
    // is 150.
    steps(30);
    EXPECT_NEAR(node->getPositionX(), 150, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 0, 1e-3);
    steps(30);
    EXPECT_EQ(node->getPosition(), Vec2(200, 0));
}

TEST_F(ActionsOnNode, BezierFollowsTheCurve) {
    node->setPosition(100, 100);
    // The points are absolute and stand in the order first control, second control, end; the start
    // is the node's current position, (100, 100).
    BezierConfig c{Vec2(100, 300), Vec2(300, 300), Vec2(300, 100)};
    node->runAction(BezierTo::create(1.f, c));
    steps(30);
    // Half-way: 1/8 p0 + 3/8 c1 + 3/8 c2 + 1/8 end.
    EXPECT_NEAR(node->getPositionX(), 200, 1e-3);
    // With the weights above, x is 12.5 + 37.5 + 112.5 + 37.5 = 200 and y is 12.5 + 112.5 + 112.5
    // + 12.5 = 250.
    EXPECT_NEAR(node->getPositionY(), 250, 1e-3);
    steps(30);
    EXPECT_EQ(node->getPosition(), Vec2(300, 100));
}

TEST_F(ActionsOnNode, PropertyActionsReachTheirEnds) {
    // A row holds a factory and not a finished action, so the action is made only when its row is
    // run, after the frames of the earlier rows have passed.
    struct Case {
        const char* name;
        std::function<FiniteTimeAction*()> make;
        std::function<void(Node*)> check;
    };
    // Expected values assume a new node that is white and fully visible. In tintBy, 255 - 300 is
    // held at 0 and does not wrap round, 255 - 20 gives 235, and blue stays at 255. A rotation of
    // 720 is kept as it is and not reduced to 0. Blink must leave the node visible whatever phase
    // it ends in. Hide and Place take no time and are long finished when the check runs.
    const Case cases[] = {
        {"scaleTo", [] { return ScaleTo::create(0.5f, 2.f, 3.f); },
         [](Node* n) { EXPECT_EQ(n->getScaleX(), 2.f); EXPECT_EQ(n->getScaleY(), 3.f); }},
        {"scaleBy", [] { return ScaleBy::create(0.5f, 2.f); }, [](Node* n) { EXPECT_EQ(n->getScale(), 2.f); }},
        {"rotateTo", [] { return RotateTo::create(0.5f, 270.f); }, [](Node* n) { EXPECT_EQ(n->getRotation(), 270.f); }},
        {"rotateBy", [] { return RotateBy::create(0.5f, 720.f); }, [](Node* n) { EXPECT_EQ(n->getRotation(), 720.f); }},
        {"fadeOut", [] { return FadeOut::create(0.5f); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"fadeTo", [] { return FadeTo::create(0.5f, 200); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 200); }},
        {"tintTo", [] { return TintTo::create(0.5f, 10, 20, 30); },
         [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(10, 20, 30)); }},
        {"tintBy", [] { return TintBy::create(0.5f, -300, -20, 0); },
         [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(0, 235, 255)); }},
        {"hide", [] { return Hide::create(); }, [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
        {"blink", [] { return Blink::create(0.5f, 3); }, [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
        {"place", [] { return Place::create(Vec2(7, 8)); }, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(7, 8)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new node for each row keeps the scale, colour or visibility left by one action out of
        // the next check.
        Node* n = Node::create();
        scene->addChild(n);
        n->runAction(c.make());
        // 30 frames are exactly the 0.5 s of the timed rows, so the end value must be set, and the
        // action removed from the node, in that very frame.
        steps(30);
        c.check(n);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionsOnNode, FadeInAndBlinkInBetween) {
    node->setOpacity(0);
    node->runAction(FadeIn::create(1.f));
    steps(30);
    // Half of 255 is 127.5 and opacity is a whole number, so the tolerance of 1 accepts either
    // rounding.
    EXPECT_NEAR(node->getOpacity(), 128, 1);
    // Blink 2 times in 1 s: hidden in the first half of each half-second.
    node->runAction(Blink::create(1.f, 2));
    // Six frames are 0.1 s, inside the hidden stretch from 0 to 0.25 s. Twelve more make 0.3 s,
    // inside the visible stretch from 0.25 to 0.5 s. Both samples stay clear of the switching
    // points.
    steps(6);
    EXPECT_FALSE(node->isVisible());
    steps(12);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionsOnNode, ContainersRepeatAndSpawn) {
    std::vector<std::uint64_t> at;
    auto mark = [&] { at.push_back(director().getTotalFrames()); };
    std::uint64_t s = director().getTotalFrames();
    // Each round is 30 frames and the next one starts without losing a frame, hence 30, 60 and 90.
    // The remaining 110 of the 200 frames would show a fourth round if there were one.
    node->runAction(Repeat::create(Sequence::create(Delay::create(0.5f), Call::create(mark)), 3));
    steps(200);
    EXPECT_EQ(at, (std::vector<std::uint64_t>{s + 30, s + 60, s + 90}));

    at.clear();
    s = director().getTotalFrames();
    node->runAction(RepeatForever::create(Sequence::create(Delay::create(1.f), Call::create(mark))));
    // 600 frames are ten rounds of 1 s, and the tenth call must fall in the last of them; any
    // drift between rounds would push it out and leave nine.
    steps(600);
    ASSERT_EQ(at.size(), 10u);
    EXPECT_EQ(at.back(), s + 600);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // An endless action never leaves the node by itself; without this it would go on marking
    // frames during the steps below.
    node->stopAllActions();

    // A spawn lasts as long as its longest part; calls inside a sequence run in order.
    node->setPosition(0, 0);
    std::string order;
    // The spawn lasts 60 frames although its first move is done after 30. Both calls take no time,
    // so they run one after the other in the frame where the spawn ends, and none of them runs at
    // frame 59. The two moves add up to (10, 10).
    node->runAction(Sequence::create(
        Spawn::create(MoveBy::create(0.5f, Vec2(10, 0)), MoveBy::create(1.f, Vec2(0, 10))),
        Call::create([&] { order += "a"; }), Call::create([&] { order += "b"; })));
    steps(59);
    EXPECT_EQ(order, "");
    steps(1);
    EXPECT_EQ(order, "ab");
    EXPECT_EQ(node->getPosition(), Vec2(10, 10));
}

TEST_F(ActionsOnNode, LongFrameRunsEveryPartWhoseTimeHasCome) {
    std::string order;
    node->runAction(Sequence::create(Delay::create(0.5f), Call::create([&] { order += "a"; }), Delay::create(0.5f),
                                     Call::create([&] { order += "b"; }), Delay::create(5.f),
                                     Call::create([&] { order += "c"; })));
    int cycles = 0;
    node->runAction(RepeatForever::create(Sequence::create(Delay::create(0.25f), Call::create([&] { ++cycles; }))));
    // One frame of 2 s passes several parts at once. The sequence has its calls at 0.5, 1.0 and
    // 6.0 s, so a and b run now and c in the next frame, which reaches 7.0 s. The endless one must
    // carry the time left over from one round into the next: 2 / 0.25 = 8 rounds, then 7 / 0.25 =
    // 28 in total.
    director().step(2.0);
    EXPECT_EQ(order, "ab");
    EXPECT_EQ(cycles, 8);
    director().step(5.0);
    EXPECT_EQ(order, "abc");
    EXPECT_EQ(cycles, 28);
}

TEST_F(ActionsOnNode, EasesShapeProgress) {
    struct Case {
        const char* name;
        FiniteTimeAction* (*make)(FiniteTimeAction*);
        int frames;
        float expected;
    };
    // Progress over 100 units shows the curve directly. In with rate 2: 0.5 squared is 0.25,
    // giving 25. Out: the square root of 0.25 is 0.5, giving 50. In-out at 0.25: half of 0.5
    // squared is 0.125, giving 12.5, and at 0.75 the mirror image gives 87.5. The last row checks
    // that the curve still ends at the full distance.
    const Case cases[] = {
        {"in2 half", [](FiniteTimeAction* a) -> FiniteTimeAction* { return EaseIn::create(a, 2); }, 30, 25.f},
        {"out2 quarter", [](FiniteTimeAction* a) -> FiniteTimeAction* { return EaseOut::create(a, 2); }, 15, 50.f},
        {"inout2 quarter", [](FiniteTimeAction* a) -> FiniteTimeAction* { return EaseInOut::create(a, 2); }, 15, 12.5f},
        {"inout2 3/4", [](FiniteTimeAction* a) -> FiniteTimeAction* { return EaseInOut::create(a, 2); }, 45, 87.5f},
        {"in3 end", [](FiniteTimeAction* a) -> FiniteTimeAction* { return EaseIn::create(a, 3); }, 60, 100.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = Node::create();
        scene->addChild(n);
        n->runAction(c.make(MoveBy::create(1.f, Vec2(100, 0))));
        steps(c.frames);
        EXPECT_NEAR(n->getPositionX(), c.expected, 1e-3);
    }
    // An eased sequence drives its children through the curve.
    int calls = 0;
    // The call sits at the middle of the inner sequence, so the eased progress has to reach 0.5.
    // That happens at the square root of 0.5, about 0.707 s or 42.4 frames, which makes frame 43
    // the first one past it.
    node->runAction(EaseIn::create(
        Sequence::create(Delay::create(0.5f), Call::create([&] { ++calls; }), Delay::create(0.5f)), 2));
    steps(42);  // t = 0.7, eased 0.49: not yet
    EXPECT_EQ(calls, 0);
    steps(1);  // t = 0.717, eased 0.514
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionsOnNode, StopByTagCountAndStaleStop) {
    Action* a = node->runAction(MoveBy::create(1.f, Vec2(1, 0)));
    Action* b = node->runAction(RotateBy::create(1.f, 90));
    // This pointer keeps nothing alive. After its six frames the action is gone, and from then on
    // the value may serve only as a key to look up, never to be dereferenced.
    Action* c = node->runAction(Delay::create(0.1f));
    a->setTag(4);
    b->setTag(4);
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
    EXPECT_EQ(node->getActionByTag(4), a);
    EXPECT_EQ(node->getNumberOfRunningActionsByTag(4), 2u);
    // Stops a single match although two actions carry the tag, so the count goes from 3 to 2; the
    // call for all matches then takes the other one and leaves the untagged delay.
    node->stopActionByTag(4);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    node->stopAllActionsByTag(4);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    steps(6);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    node->stopAction(c);  // ended and destroyed: looked up first, nothing happens
    // An action cannot run twice at once.
    LogCapture logs;
    // The test owns this action, so its pointer stays valid whatever the nodes do with it. The
    // refused second start returns null, which a caller that goes on to use the result has to
    // expect.
    RefPtr<Action> move = MoveBy::create(1.f, Vec2(1, 0));
    EXPECT_EQ(node->runAction(move.get()), move.get());
    EXPECT_EQ(scene->runAction(move.get()), nullptr);
    EXPECT_TRUE(logs.contains("already running"));
}

TEST_F(ActionsOnNode, CallWithNodeAndBoundData) {
    node->setTag(9);
    int seen = 0;
    std::string data;
    // Neither call takes any time, so a single frame runs the whole sequence. The explicit
    // template argument makes the bound value a std::string although a literal is passed in.
    node->runAction(Sequence::create(
        CallWithNode::create([&](Node* n) { seen = n->getTag(); }),
        CallWithNode::createWithData<std::string>([&](Node*, const std::string& s) { data = s; }, "hello")));
    steps(1);
    EXPECT_EQ(seen, 9);
    EXPECT_EQ(data, "hello");
}

// A frame animation hands its frames to the target.
struct FrameProbe : Node {
    // Plain pointers kept only to compare identity and order; the frames may be gone by the time
    // they are compared.
    std::vector<Ref*> shown;
    RefPtr<Ref> current;
    void setAnimationFrame(Ref* f) override {
        shown.push_back(f);
        current = f;
    }
    // Animate can learn from this what was shown before it began, which is the frame it puts back
    // when the animation asks for restoring.
    Ref* getAnimationFrame() const override { return current.get(); }
};

TEST_F(ActionsTest, AnimateShowsEachFrameOnTimeAndCanRestore) {
    Scene* scene = runScene();
    auto* probe = new FrameProbe();
    probe->autorelease();
    scene->addChild(probe);
    RefPtr<Ref> original = Node::create();
    // Has to be set before the animation starts, since this is the frame expected back at the end.
    // It is written directly and not through the setter, so it does not appear in shown.
    probe->current = original.get();
    std::vector<Ref*> frames{Node::create(), Node::create()};
    Animation* anim = Animation::create(frames, 1.f);
    anim->setRestoreOriginalFrame(true);
    probe->runAction(Animate::create(anim));
    // Each frame is shown for 1 s. The first appears with the first step, the second by step 60,
    // and at step 120 the animation ends and hands back the original.
    steps(1);
    EXPECT_EQ(probe->shown, (std::vector<Ref*>{frames[0]}));
    steps(59);
    EXPECT_EQ(probe->shown.size(), 2u);
    steps(60);
    EXPECT_EQ(probe->shown.back(), original.get());
}

// ---------------------------------------------------------------- re-entrancy

TEST_F(ActionsOnNode, CallbackStopsItsOwnNodesActions) {
    // The first call removes the very sequence that is running it as well as the delayed one.
    // Neither increment may happen, and 20 frames are well past the 6 the delay would need.
    int after = 0;
    node->runAction(Sequence::create(Call::create([&] { node->stopAllActions(); }),
                                     Call::create([&] { ++after; })));
    node->runAction(Sequence::create(Delay::create(0.1f), Call::create([&] { ++after; })));
    steps(20);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsOnNode, CallbackRemovesAndReleasesItsNode) {
    bool destroyed = false;
    auto* p = Probe::create(nullptr, "p");
    // The flag is a local variable, so the outcome can be read when the node itself no longer
    // exists; p must not be touched after the steps.
    p->destroyed_ = &destroyed;
    RefPtr<Node> held(p);  // the code that made it holds it ...
    scene->addChild(p);
    held = nullptr;        // ... and lets go: only the scene keeps it
    int after = 0;
    // The closure takes p as a plain pointer. An owning capture would be one more reference to the
    // node, held by the node's own action.
    p->runAction(Sequence::create(Delay::create(0.1f), Call::create([p] { p->removeFromParent(); }),
                                  Call::create([&] { ++after; })));
    // A second, endless action on the same node must also end with the removal and must not be
    // updated on a destroyed target.
    p->runAction(RepeatForever::create(RotateBy::create(0.1f, 10)));
    steps(6);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(after, 0);
}

TEST_F(ActionsOnNode, CallbackRemovesItsParent) {
    bool destroyed = false;
    auto* parent = Probe::create(nullptr, "parent");
    parent->destroyed_ = &destroyed;
    scene->addChild(parent);
    Node* child = Node::create();
    parent->addChild(child);
    child->runAction(Sequence::create(Delay::create(0.1f), Call::create([parent] { parent->removeFromParent(); })));
    // The parent has an action of its own, so removing it drops two targets at once: the child
    // whose call is running and the ancestor that owns it. The count of 0 shows that neither is
    // left behind.
    parent->runAction(RepeatForever::create(MoveBy::create(0.2f, Vec2(1, 1))));
    steps(10);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(director().getActionManager().targetCount(), 0u);
}

TEST_F(ActionsOnNode, CallbackStartsNewActions) {
    std::vector<std::uint64_t> at;
    std::function<void()> again = [&] {
        at.push_back(director().getTotalFrames());
        // Passes itself on as the next callback, which is why it is a named std::function captured
        // by reference. The size check ends the chain: the third call starts nothing, so the
        // remaining frames add no entry.
        if (at.size() < 3) node->runAction(Sequence::create(Delay::create(0.5f), Call::create(again)));
    };
    std::uint64_t s = director().getTotalFrames();
    node->runAction(Sequence::create(Delay::create(0.5f), Call::create(again)));
    steps(200);
    // Each new delay counts from the frame after it was started.
    EXPECT_EQ(at, (std::vector<std::uint64_t>{s + 30, s + 60, s + 90}));
}

TEST_F(ActionsOnNode, CallbackStopsAnotherNodesActionAndItself) {
    Node* other = Node::create();
    scene->addChild(other);
    Action* otherMove = other->runAction(MoveBy::create(1.f, Vec2(100, 0)));
    // The lambda is built before runAction returns, so self is declared first and captured by
    // reference. It has its value by the time the call runs, six frames later.
    Action* self = nullptr;
    self = node->runAction(RepeatForever::create(Sequence::create(Delay::create(0.1f), Call::create([&] {
        other->stopAction(otherMove);
        node->stopAction(self);
    }))));
    steps(30);
    // The call comes after 0.1 s, or six frames, and 6/60 of 100 is 10. The move was started first
    // and already had its update in the sixth frame when the call stopped it; with the opposite
    // order it would stand at about 8.3.
    EXPECT_NEAR(other->getPositionX(), 10, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsOnNode, CallbackReplacesTheScene) {
    std::vector<std::string> log;
    RefPtr<Node> keep(node);  // the old scene goes with the replacement
    // Held here because the closure refers to this variable and the scene is not entered until a
    // later frame.
    RefPtr<Scene> next = Scene::create();
    auto* probe = Probe::create(&log, "old");
    node->addChild(probe);
    // Drops the notices written when the probe entered, so that only the departure is compared
    // below.
    log.clear();
    node->runAction(Sequence::create(Delay::create(0.1f), Call::create([&] { director().replaceScene(next.get()); }),
                                     MoveBy::create(1.f, Vec2(5, 5))));
    // The sixth frame runs the call, but the request is only noted and the old scene stays in
    // place. The seventh frame swaps the scenes, and the cleanup of the old one also ends the move
    // that had begun after the call.
    steps(6);
    EXPECT_EQ(director().getRunningScene(), scene);
    steps(1);
    EXPECT_EQ(director().getRunningScene(), next.get());
    EXPECT_EQ(log, (std::vector<std::string>{"old:exitStart", "old:exit", "old:cleanup"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsOnNode, CallbackDropsTheLastReferenceToItsOwnClosure) {
    // The closure holds the only other reference to a helper node; stopping the
    // actions from inside the call must not destroy the closure while it runs.
    bool destroyed = false;
    auto* helper = Probe::create(nullptr, "helper");
    helper->destroyed_ = &destroyed;
    RefPtr<Node> held(helper);
    std::string seen;
    // Capturing held by value gives the closure its own reference; by reference it would find the
    // null assigned below.
    node->runAction(Sequence::create(Delay::create(0.1f), Call::create([this, held, &seen] {
        node->stopAllActions();
        seen = held->getName();  // the closure and its captures are still alive
    })));
    held = nullptr;
    steps(6);
    EXPECT_EQ(seen, "helper");
    EXPECT_TRUE(destroyed);  // released when the frame's action walk ended
}

TEST_F(ActionsOnNode, RemoveSelfEndsTheSequence) {
    // Needed because the removal takes away the scene's reference, and the node is still read
    // after the steps.
    RefPtr<Node> keep(node);
    int after = 0;
    node->runAction(Sequence::create(Delay::create(0.1f), RemoveSelf::create(), Call::create([&] { ++after; })));
    steps(10);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(after, 0);  // removal with cleanup stopped the sequence
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsOnNode, ClonesRunIndependently) {
    Node* other = Node::create();
    scene->addChild(other);
    auto* seq = Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), MoveBy::create(0.5f, Vec2(0, 10)));
    node->runAction(seq);
    // The copy must keep its own progress and start position. Both nodes reach (10, 0) after 30
    // frames; stopping one there must not keep the other from going on to (10, 10).
    other->runAction(seq->clone());
    steps(30);
    other->stopAllActions();
    steps(30);
    EXPECT_EQ(node->getPosition(), Vec2(10, 10));
    EXPECT_EQ(other->getPosition(), Vec2(10, 0));
}

}  // namespace
}  // namespace engine::test
