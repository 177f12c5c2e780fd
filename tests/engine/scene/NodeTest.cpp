/*
 * Checks the node tree: child order, parent links, coordinate conversion, drawing, inherited
 * colour and the enter, exit and cleanup notices. Tests of plain structure or geometry build loose
 * trees and need no frame, while those about drawing, timers or actions put nodes under a running
 * scene and step. Nodes from create are autoreleased and last until the pool drains in a step, so
 * a root without a parent is held in a RefPtr wherever it must survive one.
 */
#include "engine/scene/Node.h"

#include "SceneFixture.h"
#include "engine/base/Log.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Renderer.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

using NodeTest = SceneTest;

// Sorting by z gives b (-1), d (0), then a and c (both 1) in the order they were added. The last
// argument of addChild is a name when it is text and a tag when it is a number.
TEST_F(NodeTest, ChildrenSortByZThenInsertion) {
    RefPtr<Node> root = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    root->addChild(a, 1, "a");
    root->addChild(b, -1, "b");
    root->addChild(c, 1, "c");
    root->addChild(d, 0, 7);
    EXPECT_EQ(root->getChildren(), (std::vector<Node*>{b, d, a, c}));
    // A z change puts the node last among its new equals.
    a->setLocalZOrder(1);
    // The z of a was 1 already, so even setting the same value moves it behind c.
    EXPECT_EQ(root->getChildren(), (std::vector<Node*>{b, d, c, a}));
    EXPECT_EQ(root->getChildByTag(7), d);
    EXPECT_EQ(root->getChildByName("c"), c);
    EXPECT_EQ(root->getChildByName("zz"), nullptr);
    root->removeChildByTag(7);
    EXPECT_EQ(d->getParent(), nullptr);  // autoreleased, still alive until the pool drains
    EXPECT_EQ(root->getChildrenCount(), 3u);
}

// A refused addChild logs a message and leaves both trees as they were. Adding p1 under its own
// child would close a loop in which each node is the other's ancestor, and p1 must stay without a
// parent.
TEST_F(NodeTest, AddChildRefusesSecondParentAndCycles) {
    LogCapture logs;
    RefPtr<Node> p1 = Node::create();
    RefPtr<Node> p2 = Node::create();
    Node* child = Node::create();
    p1->addChild(child);
    p2->addChild(child);
    EXPECT_EQ(child->getParent(), p1.get());
    EXPECT_EQ(p2->getChildrenCount(), 0u);
    child->addChild(p1.get());
    EXPECT_EQ(p1->getParent(), nullptr);
    EXPECT_TRUE(logs.contains("already has a parent"));
    EXPECT_TRUE(logs.contains("its own ancestor"));
}

TEST_F(NodeTest, TransformsAndConversions) {
    RefPtr<Node> parent = Node::create();
    parent->setContentSize(Size(100, 100));
    parent->setPosition(200, 300);  // anchor at the centre: content origin at (150, 250)
    parent->setScale(2);
    Node* child = Node::create();
    child->setContentSize(Size(10, 20));
    child->setAnchorPoint(Vec2(0, 0));
    child->setPosition(5, 5);
    parent->addChild(child);

    // Parent: world = (200, 300) + 2 * (local - (50, 50)).
    Vec2 w = child->convertToWorldSpace(Vec2(0, 0));
    // Worked out, the corner lands at (200 - 90, 300 - 90) = (110, 210), which is also the origin
    // of the world box below.
    EXPECT_FLOAT_EQ(w.x, 200 + 2 * (5 - 50));
    EXPECT_FLOAT_EQ(w.y, 300 + 2 * (5 - 50));
    Vec2 local = child->convertToNodeSpace(w);
    EXPECT_NEAR(local.x, 0, 1e-4);
    EXPECT_NEAR(local.y, 0, 1e-4);
    // The bounding box is in the parent's space and ignores the parent's scale; the world box
    // includes it, so 10 by 20 becomes 20 by 40.
    EXPECT_EQ(child->getBoundingBox(), Rect(5, 5, 10, 20));
    EXPECT_EQ(child->getWorldBoundingBox(), Rect(110, 210, 20, 40));
    EXPECT_TRUE(child->hitTest(Vec2(111, 211)));
    EXPECT_FALSE(child->hitTest(Vec2(109, 211)));

    // Rotation is clockwise: a quarter turn maps the top-right corner below the anchor line.
    RefPtr<Node> turned = Node::create();
    turned->setContentSize(Size(10, 10));
    turned->setAnchorPoint(Vec2(0, 0));
    turned->setRotation(90);
    Vec2 corner = turned->convertToWorldSpace(Vec2(10, 0));
    EXPECT_NEAR(corner.x, 0, 1e-5);
    EXPECT_NEAR(corner.y, -10, 1e-5);
    // The square's corners turn to (0, 0), (0, -10), (10, -10) and (10, 0), so the box around them
    // reaches down from the anchor instead of up.
    EXPECT_EQ(turned->getBoundingBox(), Rect(0, -10, 10, 10));
}

TEST_F(NodeTest, LayerPositionIsItsCorner) {
    // Has no parent and no holder; it stays valid because this test steps no frame, and so the
    // pool is not drained.
    Layer* layer = Layer::create();
    layer->setPosition(10, 20);
    EXPECT_EQ(layer->getBoundingBox(), Rect(10, 20, 640, 1136));
    // Scaling still pivots about the centre.
    layer->setScale(0.5f);
    // The unscaled centre is (10 + 320, 20 + 568) = (330, 588). Half of the 320 by 568 box lies on
    // each side of it, which puts the corner at (170, 304).
    EXPECT_EQ(layer->getBoundingBox(), Rect(10 + 160, 20 + 284, 320, 568));
}

// The visited transform is stored while the frame is drawn, so a new position shows up in it after
// the next step.
TEST_F(NodeTest, VisitedTransformFollowsChanges) {
    Scene* scene = runScene();
    Node* n = Node::create();
    n->setAnchorPoint(Vec2(0, 0));
    n->setPosition(10, 10);
    scene->addChild(n);
    steps(1);
    EXPECT_EQ(n->getVisitedTransform().apply(Vec2()), Vec2(10, 10));
    n->setPosition(30, 40);
    steps(1);
    EXPECT_EQ(n->getVisitedTransform().apply(Vec2()), Vec2(30, 40));
    EXPECT_EQ(n->getVisitedTransform(), n->getNodeToWorldTransform());
    // An invisible node and its subtree are not visited.
    n->addChild(Node::create());
    steps(1);
    // The count covers one frame and is not a running total, so two frames can be compared. Hiding
    // n takes away two visits: n itself and the child just added.
    auto before = director().getRenderer().stats().nodesVisited;
    n->setVisible(false);
    steps(1);
    EXPECT_EQ(director().getRenderer().stats().nodesVisited, before - 2);
}

// Records the order of draw calls and the transform each one gets.
struct DrawLog : Node {
    std::string* out = nullptr;
    Vec2 origin;
    void draw(Renderer&, const AffineTransform& t) override {
        *out += getName();
        // With the anchor at (0, 0) the node's own origin maps to its position in the world.
        origin = t.apply(Vec2());
    }
    static DrawLog* make(std::string* out, const char* name) {
        auto* d = new DrawLog();
        d->out = out;
        d->setName(name);
        d->setAnchorPoint(Vec2(0, 0));
        d->autorelease();
        return d;
    }
};

// Children with negative z are drawn before their parent, in the order they were added (b, d). A z
// of 0 already counts as in front, so c follows P, and a with z 1 comes last. The origin of a is
// its own (1, 2) moved by the parent's (100, 0).
TEST_F(NodeTest, DrawOrderIsNegativeZChildrenThenSelfThenTheRest) {
    Scene* scene = runScene();
    std::string order;
    DrawLog* p = DrawLog::make(&order, "P");
    p->setPosition(100, 0);
    scene->addChild(p);
    DrawLog* a = DrawLog::make(&order, "a");
    a->setPosition(1, 2);
    p->addChild(a, 1);
    p->addChild(DrawLog::make(&order, "b"), -1);
    p->addChild(DrawLog::make(&order, "c"), 0);
    p->addChild(DrawLog::make(&order, "d"), -1);
    steps(1);
    EXPECT_EQ(order, "bdPca");
    EXPECT_EQ(a->origin, Vec2(101, 2));
}

TEST_F(NodeTest, CascadedOpacityAndColour) {
    RefPtr<Node> parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    parent->setColor(Color3B(255, 0, 128));
    child->setOpacity(128);
    // Cascading is off until asked for, so the child shows just its own opacity.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    // The two opacities multiply as fractions of 255: 128 * 128 / 255 = 64.25, shown as 64. The
    // values were set before cascading was enabled and still take effect.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 128));
}

TEST_F(NodeTest, ChildAddedToRunningParentEntersAtOnce) {
    std::vector<std::string> log;
    Scene* scene = runScene();
    Probe* p = Probe::create(&log, "p");
    Probe* q = Probe::create(&log, "q");
    p->addChild(q);
    EXPECT_FALSE(p->isRunning());
    scene->addChild(p);
    EXPECT_TRUE(p->isRunning());
    EXPECT_TRUE(q->isRunning());
    // (A probe notes its entry after the base notice, which enters the children first.)
    EXPECT_EQ(log, (std::vector<std::string>{"q:enter", "p:enter", "q:enterDone", "p:enterDone"}));
    log.clear();
    p->removeFromParent();
    // On the way out a probe notes first and calls the base afterwards, so parents come before
    // children here. Each notice runs through the whole subtree before the next one starts, and
    // cleanup comes last because removeFromParent cleans up by default.
    EXPECT_EQ(log, (std::vector<std::string>{"p:exitStart", "q:exitStart", "p:exit", "q:exit", "p:cleanup",
                                             "q:cleanup"}));
    // No frame has been stepped since the removal, so the pool still keeps q alive for this check.
    EXPECT_FALSE(q->isRunning());
}

TEST_F(NodeTest, RemovalWithCleanupStopsDescendants) {
    Scene* scene = runScene();
    // Held across the removals below, since the scene drops its reference each time; the child
    // lives on through its parent.
    RefPtr<Node> parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    scene->addChild(parent.get());
    int ticks = 0;
    // An interval of 0 fires once in each frame, so ticks counts the frames in which the child was
    // running.
    child->schedule("t", [&](float) { ++ticks; }, 0.f);
    child->runAction(MoveBy::create(1.f, Vec2(100, 0)));
    steps(2);
    EXPECT_EQ(ticks, 2);
    parent->removeFromParent();
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(child->isScheduled("t"));

    // Without cleanup the node keeps them, paused, and they go on when it is back.
    child->schedule("t", [&](float) { ++ticks; }, 0.f);
    scene->addChild(parent.get());
    steps(1);
    EXPECT_EQ(ticks, 3);
    parent->removeFromParentAndCleanup(false);
    steps(5);
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(child->isScheduled("t"));
    scene->addChild(parent.get());
    steps(1);
    // One tick for one frame: the five frames spent outside the scene are not made up for.
    EXPECT_EQ(ticks, 4);
}

TEST_F(NodeTest, NodeOutsideAnySceneRunsOnlyOnceEnteredByHand) {
    int updates = 0;
    bool fired = false;
    struct Counter : Node {
        int* n = nullptr;
        void update(float) override { ++*n; }
    };
    // adopt takes over the reference that new created instead of adding another, so the RefPtr is
    // the sole owner.
    RefPtr<Counter> c = RefPtr<Counter>::adopt(new Counter());
    c->n = &updates;
    c->scheduleUpdate();
    c->runAction(Sequence::create(Delay::create(0.5f), Call::create([&] { fired = true; })));
    steps(60);
    EXPECT_EQ(updates, 0);
    EXPECT_FALSE(fired);
    c->onEnter();
    c->onEnterTransitionDidFinish();
    // The half-second delay starts counting at onEnter and not at runAction; the 60 frames before
    // did not use it up. It ends with the 30th frame, so 29 steps must not fire it.
    steps(29);
    EXPECT_EQ(updates, 29);
    EXPECT_FALSE(fired);
    steps(1);
    EXPECT_TRUE(fired);
    // Its children enter at once too.
    Node* timerNode = Node::create();
    c->addChild(timerNode);
    EXPECT_TRUE(timerNode->isRunning());
    // By hand the notices go in reverse: first the start of the exit transition, then the exit,
    // which stops the updates at 30.
    c->onExitTransitionDidStart();
    c->onExit();
    steps(10);
    EXPECT_EQ(updates, 30);
}

// The child outlives its parent because the test holds it. The dying parent must clear the child's
// parent pointer, which would dangle otherwise, and give back its own reference, so that the count
// is 1 again.
TEST_F(NodeTest, DestroyedParentLeavesHeldChildWithoutParent) {
    RefPtr<Node> child = RefPtr<Node>::adopt(new Node());
    {
        RefPtr<Node> parent = RefPtr<Node>::adopt(new Node());
        parent->addChild(child.get());
        EXPECT_EQ(child->getParent(), parent.get());
    }
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->referenceCount(), 1u);
}

// The scene is found through the chain of parents, here two levels up. A tree whose root is not a
// scene yields null.
TEST_F(NodeTest, GetSceneFindsTheRoot) {
    Scene* scene = runScene();
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    a->addChild(b);
    EXPECT_EQ(b->getScene(), scene);
    RefPtr<Node> loose = Node::create();
    EXPECT_EQ(loose->getScene(), nullptr);
}

}  // namespace
}  // namespace engine::test
