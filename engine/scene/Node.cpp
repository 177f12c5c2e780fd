/*
 * Implements the scene tree: ownership of children, entering and leaving the running state,
 * transforms and drawing. A parent holds one reference per child, and enter, exit and cleanup pass
 * from parent to children. Geometry setters only mark transforms dirty; the local matrix is
 * rebuilt on the next query and the stored world matrix on the next visit. Schedules and actions
 * are registered with the Director's scheduler and action manager, and the destructor takes them
 * out again. Notices can change the tree, so the loops that send them run over copies and recheck
 * the parent.
 */
#include "engine/scene/Node.h"

#include "engine/base/Log.h"
#include "engine/scene/Action.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

#include <algorithm>

namespace engine {

namespace {
// One counter serves all nodes. It grows with each insertion or reorder, so no two siblings share
// a stamp and ties in z-order have a definite answer.
std::uint64_t g_arrival = 0;

Scheduler& scheduler() { return Director::instance().getScheduler(); }

// A copy of the children that keeps each alive while notices run; a notice may
// change the tree.
std::vector<RefPtr<Node>> snapshot(const std::vector<Node*>& children) {
    return std::vector<RefPtr<Node>>(children.begin(), children.end());
}
}  // namespace

Node::Node() = default;

// A running child gets its exit notices before it is released, since it may outlive this node. The
// guards further down keep a node that never had actions, schedules or listeners from touching the
// Director.
Node::~Node() {
    for (Node* child : children_) {
        if (child->running_) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    if (!actions_.empty() || actionSlot_ >= 0) {
        for (auto& a : actions_) {
            if (a) a->stop();
        }
        actions_.clear();
        Director::instance().getActionManager().removeTarget(this);
    }
    if (hasSchedules_) scheduler().unscheduleAllForTarget(this);
    if (listenerCount_ > 0) Director::instance().getEventDispatcher().removeListenersForNode(this);
}

Node* Node::create() { return createAutoreleased<Node>(); }

bool Node::init() { return true; }

// ---------------------------------------------------------------- geometry

void Node::setPosition(const Vec2& position) {
    if (position == position_) return;
    position_ = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    if (anchor == anchor_) return;
    anchor_ = anchor;
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (ignore == ignoreAnchorForPosition_) return;
    ignoreAnchorForPosition_ = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    if (size == contentSize_) return;
    contentSize_ = size;
    markTransformDirty();
}

void Node::setScale(float scale) {
    scaleX_ = scaleY_ = scale;
    markTransformDirty();
}

void Node::setScaleX(float sx) {
    scaleX_ = sx;
    markTransformDirty();
}

void Node::setScaleY(float sy) {
    scaleY_ = sy;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    markTransformDirty();
}

void Node::setVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    // visit() leaves a hidden node before updating its matrix, so a move of the parent can pass it
    // by. Marking it dirty here makes the first visit after showing compute a fresh world
    // transform.
    markTransformDirty();
}

void Node::setOpacity(std::uint8_t opacity) { opacity_ = opacity; }

std::uint8_t Node::getDisplayedOpacity() const {
    if (parent_ && parent_->cascadeOpacity_) {
        // Recurses upward for as long as each parent cascades. The product is truncated: 128 under
        // a displayed 128 gives 16384 / 255 = 64, while a parent at 255 changes nothing.
        return static_cast<std::uint8_t>(static_cast<unsigned>(opacity_) * parent_->getDisplayedOpacity() / 255u);
    }
    return opacity_;
}

void Node::setColor(const Color3B& color) { color_ = color; }

Color3B Node::getDisplayedColor() const {
    if (parent_ && parent_->cascadeColor_) {
        Color3B p = parent_->getDisplayedColor();
        return {static_cast<std::uint8_t>(color_.r * p.r / 255), static_cast<std::uint8_t>(color_.g * p.g / 255),
                static_cast<std::uint8_t>(color_.b * p.b / 255)};
    }
    return color_;
}

// ---------------------------------------------------------------- tree

void Node::addChild(Node* child) { addChild(child, child ? child->localZOrder_ : 0); }

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    child->tag_ = tag;
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) return;
    child->name_ = name;
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child) return;
    if (child->parent_) {
        log("Node::addChild: node already has a parent");
        return;
    }
    // Starting at this node also refuses adding a node to itself. A cycle would make walks along
    // parent_ endless.
    for (const Node* p = this; p; p = p->parent_) {
        if (p == child) {
            log("Node::addChild: node would become its own ancestor");
            return;
        }
    }
    insertChild(child, localZOrder);
    // While the parent is still entering, only onEnter is sent here; the child gets its second
    // notice when the parent's onEnterTransitionDidFinish reaches its children.
    if (running_) {
        child->onEnter();
        // The child may have been removed again by its own notice.
        if (child->parent_ == this && transitionFinished_ && child->running_) child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int z) {
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = z;
    child->orderOfArrival_ = ++g_arrival;
    // The stored world transform may come from an earlier parent. The local one does not depend on
    // the parent and stays valid.
    child->worldDirty_ = true;
    children_.push_back(child);
    // Sorting waits for the next ordered read, so adding many children in a row costs one sort.
    childrenDirty_ = true;
}

const std::vector<Node*>& Node::getChildren() {
    sortChildrenIfNeeded();
    return children_;
}

Node* Node::getChildByTag(int tag) {
    sortChildrenIfNeeded();
    for (Node* c : children_) {
        if (c->tag_ == tag) return c;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) {
    sortChildrenIfNeeded();
    for (Node* c : children_) {
        if (c->name_ == name) return c;
    }
    return nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    // The child must outlive its own notices and the release() below, which may drop the last
    // other reference. The notices run while it is still linked; if one of them removes the child,
    // that inner call has already released it and this one stops at the parent check.
    RefPtr<Node> keep(child);
    if (child->running_) {
        child->onExitTransitionDidStart();
        if (child->running_) child->onExit();
    }
    if (cleanup) child->cleanup();
    // A notice may already have removed it.
    if (child->parent_ != this) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* c = getChildByName(name)) removeChild(c, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    for (auto& c : snapshot(children_)) removeChild(c.get(), cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // The parent may have held the last reference, so this node may be gone when the call returns.
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::setLocalZOrder(int z) {
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        localZOrder_ = z;
    }
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) return;
    child->localZOrder_ = localZOrder;
    // The new stamp is given even when z is unchanged: of siblings A and B at z 0, reordering A to
    // 0 draws it after B.
    child->orderOfArrival_ = ++g_arrival;
    childrenDirty_ = true;
}

void Node::sortAllChildren() {
    // std::sort is not stable, so the arrival stamp is what keeps equals in order.
    std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenDirty_ = false;
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// ---------------------------------------------------------------- transforms

const AffineTransform& Node::getNodeToParentTransform() const {
    if (localDirty_) {
        // T(position) · R(rotation, clockwise) · S(scale) · T(-anchor), in closed form.
        if (rotation_ != trigRotation_) {
            // Only a changed angle costs a new sine and cosine; a node that just moves or scales
            // reuses them. The initial values match angle 0.
            AffineTransform r = AffineTransform::rotationDegrees(rotation_);
            cos_ = r.a;
            sin_ = r.c;
            trigRotation_ = rotation_;
        }
        Vec2 anchor = getAnchorPointInPoints();
        Vec2 pos = position_;
        if (ignoreAnchorForPosition_) pos += anchor;
        AffineTransform& t = localTransform_;
        t.a = cos_ * scaleX_;
        t.b = -sin_ * scaleX_;
        t.c = sin_ * scaleY_;
        t.d = cos_ * scaleY_;
        // Chosen so that the anchor lands on pos. For a 100 by 50 node with anchor (0.5, 0.5),
        // scale 2, no rotation and position (200, 100), tx = 200 - 2 * 50 = 100 and ty = 100 - 2 *
        // 25 = 50, which puts its centre at (200, 100).
        t.tx = pos.x - (t.a * anchor.x + t.c * anchor.y);
        t.ty = pos.y - (t.b * anchor.x + t.d * anchor.y);
        localDirty_ = false;
    }
    return localTransform_;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // The ancestor goes on the left because operator* applies its right operand first. The chain
    // uses local transforms, not worldTransform_, so it is current even before the next visit.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2();
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Rect Node::getWorldBoundingBox() const {
    return getNodeToWorldTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// Testing in node space follows the node's rotation, where the world bounding box would also
// accept the empty corners. Visibility is not considered.
bool Node::hitTest(const Vec2& worldPoint) const {
    Vec2 p = convertToNodeSpace(worldPoint);
    return Rect(0, 0, contentSize_.width, contentSize_.height).containsPoint(p);
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->visible_) return false;
    }
    return true;
}

// ---------------------------------------------------------------- lifecycle

void Node::onEnter() {
    if (running_) return;
    transitionFinished_ = false;
    // Set before the children enter: a child that one of their notices adds to this node is
    // missing from the copy below and is entered by addChild instead.
    running_ = true;
    resume();
    for (auto& c : snapshot(children_)) {
        if (c->parent_ == this && !c->running_ && running_) c->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    transitionFinished_ = true;
    for (auto& c : snapshot(children_)) {
        if (c->parent_ == this && c->running_) c->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    for (auto& c : snapshot(children_)) {
        if (c->parent_ == this && c->running_) c->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    if (!running_) return;
    pause();
    // Cleared before the children exit, so a child added by an exit notice does not enter a node
    // that is leaving.
    running_ = false;
    transitionFinished_ = false;
    for (auto& c : snapshot(children_)) {
        if (c->parent_ == this && c->running_) c->onExit();
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (auto& c : snapshot(children_)) {
        if (c->parent_ == this) c->cleanup();
    }
}

// ---------------------------------------------------------------- drawing

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty) {
    if (!visible_) return;
    // The flag is handed down, so a move recomputes the whole visible subtree while unchanged
    // branches reuse their stored matrices.
    bool dirty = parentDirty || worldDirty_;
    if (dirty) {
        worldTransform_ = parentTransform * getNodeToParentTransform();
        worldDirty_ = false;
    }
    renderer.noteVisit();
    sortChildrenIfNeeded();
    // Bounds re-read each time: a draw that changes the children must not run off the end.
    std::size_t i = 0;
    // Sorting has put negative z first, so i stops at the first child that belongs in front of
    // draw(), and the second loop goes on from there.
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) children_[i]->visit(renderer, worldTransform_, dirty);
    draw(renderer, worldTransform_);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, worldTransform_, dirty);
}

void Node::draw(Renderer&, const AffineTransform&) {}

// ---------------------------------------------------------------- schedules

void Node::update(float) {}

void Node::scheduleUpdateWithPriority(int priority) {
    hasSchedules_ = true;
    // paused_ is true until onEnter, so a schedule made earlier waits for resume(). The lambda
    // holds a bare this, which stays valid because the destructor unschedules the node.
    scheduler().scheduleUpdate(this, [this](float dt) { update(dt); }, priority, paused_);
}

void Node::unscheduleUpdate() {
    if (hasSchedules_) scheduler().unscheduleUpdate(this);
}

void Node::schedule(const std::string& key, ScheduleCallback callback, double interval, unsigned calls,
                    double delay) {
    hasSchedules_ = true;
    scheduler().schedule(this, key, std::move(callback), interval, calls, delay, paused_);
}

void Node::scheduleOnce(const std::string& key, ScheduleCallback callback, double delay) {
    hasSchedules_ = true;
    scheduler().scheduleOnce(this, key, std::move(callback), delay, paused_);
}

void Node::unschedule(const std::string& key) {
    if (hasSchedules_) scheduler().unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const {
    return hasSchedules_ && scheduler().isScheduled(const_cast<Node*>(this), key);
}

void Node::unscheduleAllCallbacks() {
    if (hasSchedules_) scheduler().unscheduleAllForTarget(this);
}

void Node::pause() {
    paused_ = true;
    if (hasSchedules_) scheduler().pauseTarget(this);
}

void Node::resume() {
    paused_ = false;
    if (hasSchedules_) scheduler().resumeTarget(this);
}

// ---------------------------------------------------------------- actions

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    if (action->target_ || action->managed_) {
        log("Node::runAction: action is already running");
        return nullptr;
    }
    // The action is listed and registered before it starts, so stopAction can find it even when it
    // is stopped during its own start.
    actions_.emplace_back(action);
    action->managed_ = true;
    action->startFrame_ = Director::instance().getTotalFrames();
    if (actionSlot_ < 0) Director::instance().getActionManager().addTarget(this);
    action->startWithTarget(this);
    return action;
}

// The pointer is only compared with the entries, not followed. A matching entry is nulled and not
// erased at once, because the manager may be stepping through the list.
void Node::stopAction(Action* action) {
    if (!action) return;
    for (auto& a : actions_) {
        if (a.get() == action) {
            RefPtr<Action> keep = std::move(a);
            a = nullptr;
            actionHoles_ = true;
            keep->managed_ = false;
            keep->stop();
            // An action stopped while the frame steps actions may be the one being
            // stepped: it is released after the walk.
            Director::instance().getActionManager().retire(std::move(keep));
            // Leaving the loop here is required: stop() may start another action and make actions_
            // reallocate under the iteration.
            break;
        }
    }
    compactActions();
}

void Node::stopAllActions() {
    if (actions_.empty()) return;
    // Moved out first: a stop() may start new actions on this node.
    std::vector<RefPtr<Action>> stopping;
    for (auto& a : actions_) {
        if (a) stopping.push_back(std::move(a));
        a = nullptr;
    }
    actionHoles_ = true;
    compactActions();
    ActionManager& manager = Director::instance().getActionManager();
    for (auto& a : stopping) {
        a->managed_ = false;
        a->stop();
        manager.retire(std::move(a));
    }
}

void Node::stopActionByTag(int tag) {
    if (Action* a = getActionByTag(tag)) stopAction(a);
}

// Looks the tag up afresh each round, as a stop() can change the list. An action with the same tag
// that a stop() starts is stopped too.
void Node::stopAllActionsByTag(int tag) {
    while (Action* a = getActionByTag(tag)) stopAction(a);
}

Action* Node::getActionByTag(int tag) const {
    for (const auto& a : actions_) {
        if (a && a->getTag() == tag) return a.get();
    }
    return nullptr;
}

std::size_t Node::getNumberOfRunningActions() const {
    std::size_t n = 0;
    for (const auto& a : actions_) {
        // Nulled and finished entries can still be in the list, so its size would count too many.
        if (a && !a->isDone()) ++n;
    }
    return n;
}

std::size_t Node::getNumberOfRunningActionsByTag(int tag) const {
    std::size_t n = 0;
    for (const auto& a : actions_) {
        if (a && a->getTag() == tag && !a->isDone()) ++n;
    }
    return n;
}

void Node::compactActions() {
    // During a step the holes stay, so the entries keep their places under the walk.
    if (actionsWalking_ > 0 || !actionHoles_) return;
    actionHoles_ = false;
    actions_.erase(std::remove_if(actions_.begin(), actions_.end(), [](const RefPtr<Action>& a) { return !a; }),
                   actions_.end());
    if (actions_.empty() && actionSlot_ >= 0) Director::instance().getActionManager().removeTarget(this);
}

void Node::setAnimationFrame(Ref*) {}

Ref* Node::getAnimationFrame() const { return nullptr; }

const char* Node::getDescriptionKind() const { return "Node"; }

std::string Node::getDescriptionDetail() const { return {}; }

}  // namespace engine
