/*
 * Sends injected touches and keys through the dispatcher and checks which listeners hear them and
 * in what order. Injected input waits for the next frame, so a test registers its listeners,
 * injects, calls steps and then compares. Handlers mostly append short marks to a string local to
 * the test, which makes the order of the calls visible as text. The second half changes listeners,
 * nodes, scenes and actions from inside a handler, while the dispatch that called it is still
 * under way.
 */
#include "engine/scene/EventDispatcher.h"

#include "SceneFixture.h"
#include "engine/scene/Actions.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

using EventDispatcherTest = SceneTest;

// A one-by-one listener on a node that records what it sees into a shared log.
TouchListener* recorder(Node* node, std::string* log, const std::string& name, bool claim, bool swallow) {
    // The handlers capture by value, so each keeps its own copy of name and claim after this call
    // returns. The log is held as a bare pointer and must outlive the listener's last event.
    auto* l = TouchListener::create();
    l->setSwallowTouches(swallow);
    // The returned claim decides whether this listener hears the rest of the finger's touch;
    // without a claim it gets no move, end or cancel.
    l->onTouchBegan = [=](Touch*, Event*) { *log += name + "b "; return claim; };
    l->onTouchMoved = [=](Touch*, Event*) { *log += name + "m "; };
    l->onTouchEnded = [=](Touch*, Event*) { *log += name + "e "; };
    l->onTouchCancelled = [=](Touch*, Event*) { *log += name + "c "; };
    Director::instance().getEventDispatcher().addListenerWithSceneGraphPriority(l, node);
    return l;
}

TEST_F(EventDispatcherTest, TopmostDrawnGetsTheTouchFirstAndSwallowStopsIt) {
    Scene* scene = runScene();
    Node* low = Node::create();
    Node* high = Node::create();
    Node* highChild = Node::create();
    Node* behind = Node::create();
    scene->addChild(low, 1);
    scene->addChild(high, 2);
    high->addChild(highChild);        // drawn after its parent: on top of it
    high->addChild(behind, -1);       // drawn before its parent
    // Drawing order from back to front is low, behind, high, highChild, and touches are offered in
    // the reverse order. No node is given a size: listeners are called wherever the touch lands,
    // and testing the location is left to the handler.
    std::string log;
    recorder(low, &log, "low", true, false);
    recorder(high, &log, "high", false, false);
    recorder(highChild, &log, "child", true, false);
    recorder(behind, &log, "behind", true, true);
    input().injectTouchBegan(1, Vec2(10, 10));
    input().injectTouchMoved(1, Vec2(12, 10));
    input().injectTouchEnded(1, Vec2(12, 10));
    steps(1);
    // high did not claim: it gets no move or end; behind swallowed: low saw nothing.
    EXPECT_EQ(log, "childb highb behindb childm behindm childe behinde ");
}

// A tap is a began and an ended with no move between them, hence two marks per tap. Both listeners
// claim and swallow, so just the front one shows up in the log. Neither listener is registered
// again after the z change, so the dispatcher has to notice the new order by itself.
TEST_F(EventDispatcherTest, PriorityFollowsAChangeOfZOrder) {
    Scene* scene = runScene();
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a, 1);
    scene->addChild(b, 2);
    std::string log;
    recorder(a, &log, "a", true, true);
    recorder(b, &log, "b", true, true);
    input().injectTap(Vec2(1, 1));
    steps(1);
    a->setLocalZOrder(3);  // now drawn on top
    input().injectTap(Vec2(1, 1));
    steps(1);
    EXPECT_EQ(log, "bb be ab ae ");
}

// Negative priorities run before the scene graph listeners and positive ones after them, each
// group in ascending order whatever the order of registration: -10, -1, scene, 1, 5. Every handler
// refuses the touch, so it travels through the whole list and nobody hears the tap's end.
TEST_F(EventDispatcherTest, FixedPrioritiesSurroundTheSceneGraph) {
    Scene* scene = runScene();
    std::string log;
    recorder(scene, &log, "scene", false, false);
    auto fixed = [&](int prio, const std::string& name) {
        auto* l = TouchListener::create();
        // The name is captured by value because the parameter is gone by the time the touch
        // arrives; the log belongs to the test and may be captured by reference.
        l->onTouchBegan = [&log, name](Touch*, Event*) { log += name + " "; return false; };
        input().addListenerWithFixedPriority(l, prio);
    };
    fixed(5, "p5");
    fixed(-1, "m1");
    fixed(-10, "m10");
    fixed(1, "p1");
    input().injectTap(Vec2(1, 1));
    steps(1);
    EXPECT_EQ(log, "m10 m1 sceneb p1 p5 ");
}

// Finger 1 at x = 100 is claimed and swallowed by the button, so neither its began nor its ended
// reaches the all-at-once listener. Finger 2 at x = 500 is refused by the button and passes on
// with both phases. Swallowing therefore works per finger, not per frame.
TEST_F(EventDispatcherTest, AllAtOnceSeesOnlyUnswallowedTouches) {
    Scene* scene = runScene();
    std::string log;
    auto* multi = MultiTouchListener::create();
    multi->onTouchesBegan = [&](const std::vector<Touch*>& t, Event*) { log += "mb" + std::to_string(t[0]->getId()) + " "; };
    multi->onTouchesEnded = [&](const std::vector<Touch*>& t, Event*) { log += "me" + std::to_string(t[0]->getId()) + " "; };
    input().addListenerWithSceneGraphPriority(multi, scene);
    Node* button = Node::create();
    scene->addChild(button);
    auto* l = TouchListener::create();
    l->setSwallowTouches(true);
    // Claims touches in the left half only.
    l->onTouchBegan = [](Touch* t, Event*) { return t->getLocation().x < 320; };
    input().addListenerWithSceneGraphPriority(l, button);
    input().injectTouchBegan(1, Vec2(100, 500));
    input().injectTouchBegan(2, Vec2(500, 500));
    input().injectTouchEnded(1, Vec2(100, 500));
    input().injectTouchEnded(2, Vec2(500, 500));
    steps(1);
    EXPECT_EQ(log, "mb2 me2 ");
}

// After the two moves the handler has last seen start (10, 10), previous (20, 10) and current (25,
// 15): the start stays fixed while the previous location is that of the event before.
TEST_F(EventDispatcherTest, TouchCarriesLocationsAndUnknownFingersAreIgnored) {
    Scene* scene = runScene();
    Vec2 start, prev, now;
    auto* l = TouchListener::create();
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    l->onTouchMoved = [&](Touch* t, Event*) {
        start = t->getStartLocation();
        prev = t->getPreviousLocation();
        now = t->getLocation();
    };
    input().addListenerWithSceneGraphPriority(l, scene);
    input().injectTouchMoved(3, Vec2(1, 1));  // never began
    input().injectTouchBegan(3, Vec2(10, 10));
    input().injectTouchMoved(3, Vec2(20, 10));
    input().injectTouchMoved(3, Vec2(25, 15));
    steps(1);
    EXPECT_EQ(start, Vec2(10, 10));
    EXPECT_EQ(prev, Vec2(20, 10));
    EXPECT_EQ(now, Vec2(25, 15));
    // Finger 3 has not been lifted, so it still counts as active. The stray move before its began
    // left no entry of its own.
    EXPECT_EQ(input().activeTouchCount(), 1u);
    // A new began for a finger that is down cancels the old touch first.
    std::string log;
    // The handler is put on a listener that is already registered and still takes effect, since it
    // is looked up when the event is delivered.
    l->onTouchCancelled = [&](Touch*, Event*) { log += "c"; };
    input().injectTouchBegan(3, Vec2(0, 0));
    steps(1);
    EXPECT_EQ(log, "c");
}

TEST_F(EventDispatcherTest, ListenersOfNodesNotRunningGetNothing) {
    Scene* scene = runScene();
    std::string log;
    RefPtr<Node> loose = Node::create();
    recorder(loose.get(), &log, "loose", true, false);
    Node* removed = Node::create();
    scene->addChild(removed);
    recorder(removed, &log, "removed", true, false);
    // Keeps the node alive after its parent lets go. Otherwise the pool could destroy it during
    // the step, and the test would no longer cover a living node that is not running. The release
    // at the end balances this.
    removed->retain();
    removed->removeFromParent();
    auto* keys = KeyListener::create();
    keys->onKeyReleased = [&](KeyCode, Event*) { log += "key "; };
    input().addListenerWithSceneGraphPriority(keys, loose.get());
    input().injectTap(Vec2(5, 5));
    input().injectKeyReleased(KeyCode::Back);
    steps(1);
    EXPECT_EQ(log, "");
    // Entered by hand, the loose node listens.
    loose->onEnter();
    input().injectKeyReleased(KeyCode::Back);
    steps(1);
    EXPECT_EQ(log, "key ");
    // No parent will send the exit for a node entered by hand, so the test does it before the last
    // reference goes.
    loose->onExit();
    removed->release();
}

// Keys are not claimed or swallowed: the dialog at z 8 hears the key first and the lobby at z 0
// still hears it after. The 6 in the log is the integer value of KeyCode::Back.
TEST_F(EventDispatcherTest, KeyReleaseReachesEveryListenerTopFirst) {
    Scene* scene = runScene();
    std::string log;
    struct KeyLayer : Layer {
        // Has no initial value, so make must set it before the first key is delivered.
        std::string* log;
        std::string name;
        void onKeyReleased(KeyCode k, Event*) override { *log += name + std::to_string(static_cast<int>(k)) + " "; }
    };
    auto make = [&](const char* name, int z) {
        auto* k = new KeyLayer();
        k->init();
        k->autorelease();
        k->log = &log;
        k->name = name;
        k->setKeyboardEnabled(true);
        scene->addChild(k, z);
        return k;
    };
    make("lobby", 0);
    make("dialog", 8);
    input().injectKeyReleased(KeyCode::Back);
    steps(1);
    EXPECT_EQ(log, "dialog6 lobby6 ");
}

// ---------------------------------------------------------------- re-entrancy

TEST_F(EventDispatcherTest, HandlerRemovesItsOwnListenerAndNode) {
    Scene* scene = runScene();
    bool destroyed = false;
    auto* dialog = Probe::create(nullptr, "dialog");
    dialog->destroyed_ = &destroyed;
    scene->addChild(dialog);
    std::string log;
    auto* l = TouchListener::create();
    l->setSwallowTouches(true);
    // The listener unregisters itself and its node leaves the tree before the claim is returned.
    // The claim and the swallow must still count for this touch, or the scene below would receive
    // it.
    l->onTouchBegan = [&, l, dialog](Touch*, Event*) {
        input().removeListener(l);
        dialog->removeFromParent();
        log += "began ";
        return true;
    };
    l->onTouchEnded = [&](Touch*, Event*) { log += "ended "; };
    input().addListenerWithSceneGraphPriority(l, dialog);
    recorder(scene, &log, "scene", true, false);
    // Both halves of the tap are delivered in one frame, so the removal has to take effect between
    // two events of the same batch.
    input().injectTap(Vec2(1, 1));
    steps(1);
    EXPECT_TRUE(destroyed);
    // The removed listener gets no end; the swallowed touch never reaches the scene.
    EXPECT_EQ(log, "began ");
    input().injectTap(Vec2(1, 1));
    steps(1);
    EXPECT_EQ(log, "began sceneb scenee ");
}

// If the dispatch under way picked up the listener added again, the handler would be called anew
// each time it registered itself. Two keys must give two calls, and the final count of one shows
// that no stale entry stays behind.
TEST_F(EventDispatcherTest, ListenerRemovedAndAddedAgainDuringDispatchIsCalledOnce) {
    Scene* scene = runScene();
    int calls = 0;
    auto* keys = KeyListener::create();
    keys->onKeyReleased = [&, keys, scene](KeyCode, Event*) {
        ++calls;
        input().removeListener(keys);
        input().addListenerWithSceneGraphPriority(keys, scene);
    };
    input().addListenerWithSceneGraphPriority(keys, scene);
    input().injectKeyReleased(KeyCode::Back);
    steps(1);
    input().injectKeyReleased(KeyCode::Back);
    steps(1);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(input().listenerCount(), 1u);
}

TEST_F(EventDispatcherTest, HandlerRemovesParentAndReplacesScene) {
    Scene* scene = runScene();
    // Held here because nothing else owns the new scene until the director takes it over.
    RefPtr<Scene> next = Scene::create();
    auto* parent = Node::create();
    scene->addChild(parent);
    Node* button = Node::create();
    parent->addChild(button);
    std::string log;
    auto* l = TouchListener::create();
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    // The key queued behind the tap is still delivered to the old scene's listener in this frame,
    // so replaceScene must not tear the old scene down at once. The log would otherwise end after
    // "ended".
    l->onTouchEnded = [&, parent](Touch*, Event*) {
        parent->removeFromParent();
        director().replaceScene(next.get());
        log += "ended ";
    };
    input().addListenerWithSceneGraphPriority(l, button);
    auto* keys = KeyListener::create();
    keys->onKeyReleased = [&](KeyCode, Event*) {
        log += "key ";
        // Grows the listener list while it is being walked. The new listener has no handlers and
        // leaves no mark, but it must be gone with the scene when the listeners are counted.
        input().addListenerWithSceneGraphPriority(KeyListener::create(), scene);  // added mid-dispatch
    };
    input().addListenerWithSceneGraphPriority(keys, scene);
    input().injectTap(Vec2(3, 3));
    input().injectKeyReleased(KeyCode::Back);
    steps(1);
    EXPECT_EQ(log, "ended key ");
    steps(1);
    EXPECT_EQ(director().getRunningScene(), next.get());
    // The old scene's listeners went with it.
    EXPECT_EQ(input().listenerCount(), 0u);
}

TEST_F(EventDispatcherTest, TouchHandlerStopsAndStartsItsNodesActions) {
    Scene* scene = runScene();
    Node* piece = Node::create();
    scene->addChild(piece);
    // Moves 60 units a second, which is one unit per frame at the fixture's 60 frames a second.
    piece->runAction(RepeatForever::create(MoveBy::create(1.f, Vec2(60, 0))));
    auto* l = TouchListener::create();
    l->onTouchBegan = [piece](Touch*, Event*) {
        // The endless move has to be stopped first: it would go on pulling the piece away and keep
        // the count of running actions above zero.
        piece->stopAllActions();
        piece->runAction(MoveTo::create(0.5f, Vec2(0, 0)));
        return true;
    };
    input().addListenerWithSceneGraphPriority(l, piece);
    steps(30);
    input().injectTouchBegan(1, Vec2(5, 5));
    steps(1);  // the touch comes after the frame's actions
    // 30 frames moved the piece to 30 and this frame's action took it to 31 before the touch
    // stopped it. The new move starts from there and makes its first progress in the next frame,
    // so its 0.5 s are used up after 30 more steps.
    EXPECT_NEAR(piece->getPositionX(), 31, 1e-3);
    steps(30);
    EXPECT_EQ(piece->getPosition(), Vec2(0, 0));
    EXPECT_EQ(piece->getNumberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace engine::test
