#pragma once
// The scene-graph node: transform, tree, lifecycle, schedules and actions.
//
// Subclassing: override init() (call Node::init first), draw() to emit
// pictures, and the lifecycle notices (call the base first in onEnter and
// onEnterTransitionDidFinish, last in onExitTransitionDidStart and onExit).
// Make instances through a static create() that returns an autoreleased
// object (see createAutoreleased in engine/base/Ref.h).
//
// Lifecycle: a node is "running" between onEnter and onExit. Its schedules,
// actions and event listeners work only while it runs. A child added to a
// running parent enters at once (both enter notices when the parent's entry
// has finished). A node that belongs to no scene can be entered by hand by
// calling onEnter() (and onEnterTransitionDidFinish()) on it.
//
// Removal with cleanup (the default) stops the actions and schedules of the
// node and all its descendants. Destroying a node detaches its children: a
// child that others still hold has a null parent afterwards.
#include "engine/base/Ref.h"
#include "engine/scene/Geometry.h"
#include "engine/scene/Time.h"

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Action;
class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;
class Touch;

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;
    // Total number of calls of a schedule that never ends.
    static constexpr unsigned kRepeatForever = UINT_MAX;
    using ScheduleCallback = std::function<void(float dt)>;

    static Node* create();
    virtual bool init();

    // ---- identity
    int getTag() const { return tag_; }
    virtual void setTag(int tag) { tag_ = tag; }
    const std::string& getName() const { return name_; }
    virtual void setName(const std::string& name) { name_ = name; }
    void* getUserData() const { return userData_; }
    void setUserData(void* data) { userData_ = data; }
    // A retained object that travels with the node.
    Ref* getUserObject() const { return userObject_.get(); }
    void setUserObject(Ref* object) { userObject_ = object; }

    // ---- geometry (in the parent's space)
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }

    // Normalised: (0, 0) bottom left of the content, (0.5, 0.5) its centre (the default).
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const {
        return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    }
    // When set, the position is the bottom-left corner of the content; the anchor
    // still is the centre of scaling and rotation (scenes and layers work so).
    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    virtual void setScale(float scale);
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    void setScale(float sx, float sy) { setScaleX(sx); setScaleY(sy); }
    // X scale (the common scale when both are equal).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }

    // ---- colour and opacity. The displayed values include the parent's when the
    // parent cascades (off by default).
    virtual void setOpacity(std::uint8_t opacity);
    std::uint8_t getOpacity() const { return opacity_; }
    std::uint8_t getDisplayedOpacity() const;
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    Color3B getDisplayedColor() const;
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // ---- tree. Children are kept sorted by local z-order, then by insertion
    // (a z-order change puts the node last among its new equals).
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getParent() const { return parent_; }
    // In drawing order. The list itself changes when children are added or removed:
    // iterate over a copy when the loop may change the tree.
    const std::vector<Node*>& getChildren();
    std::size_t getChildrenCount() const { return children_.size(); }
    // First child with the tag / name, in drawing order; null when none.
    Node* getChildByTag(int tag);
    Node* getChildByName(const std::string& name);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeFromParent(bool cleanup = true) { removeFromParentAndCleanup(cleanup); }
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    void reorderChild(Node* child, int localZOrder);
    void sortAllChildren();
    // The scene at the root of this node's tree, or null.
    Scene* getScene() const;

    // ---- transforms
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    // Up to the root of the tree (the scene's space is the design space).
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Same, relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // The content rectangle in the parent's space (axis-aligned bounds).
    Rect getBoundingBox() const;
    // The content rectangle in world space (axis-aligned bounds).
    Rect getWorldBoundingBox() const;
    // Hit test for touch handling: true when the world point lies on this node.
    // Default: inside the content rectangle. Override for other shapes.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // True when this node and all its ancestors are visible.
    bool isVisibleInTree() const;

    // ---- lifecycle (virtual notices)
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and schedules of this node and all descendants.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // ---- drawing
    // Walks the subtree: children with z < 0, this node's draw, the other children.
    // Invisible nodes are skipped with their subtree.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty);
    // Emits this node's own picture; the default draws nothing.
    virtual void draw(Renderer& renderer, const AffineTransform& worldTransform);
    // The world transform computed in the last visit.
    const AffineTransform& getVisitedTransform() const { return worldTransform_; }
    // Drawing order across the whole frame: commands of a higher global z come later;
    // equals keep the tree order (default 0).
    void setGlobalZOrder(float z) { globalZOrder_ = z; }
    float getGlobalZOrder() const { return globalZOrder_; }

    // ---- schedules (run only while the node runs and is not paused)
    // Per-frame update(dt); a lower priority runs earlier, equals in order of scheduling.
    virtual void update(float dt);
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    // A keyed timer: the first call comes `delay` after scheduling (one interval when
    // delay is 0), later calls every `interval`; `calls` is the total number of calls.
    // Scheduling an existing key replaces that schedule and restarts its time.
    // Seconds are rounded to the nearest tick of the frame clock.
    void schedule(const std::string& key, ScheduleCallback callback, double interval,
                  unsigned calls = kRepeatForever, double delay = 0.0);
    // One call `delay` after now.
    void scheduleOnce(const std::string& key, ScheduleCallback callback, double delay);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();  // timers and the per-frame update
    // Pauses / resumes schedules and actions (onExit / onEnter do this).
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // ---- actions
    // Starts the action on this node at once; it advances from the next frame on
    // (the first step is the first frame that begins after this call), and only
    // while the node runs. Returns the action; an action already running is refused (null).
    Action* runAction(Action* action);
    // Stopping is safe with a pointer to an action that already ended (looked up first).
    void stopAction(Action* action);
    void stopAllActions();
    void stopActionByTag(int tag);        // the first with the tag
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;
    std::size_t getNumberOfRunningActionsByTag(int tag) const;

    // ---- frame animation hook: a frame animation hands each frame's object to its
    // target. Visual nodes override these to show the frame (the default ignores it).
    virtual void setAnimationFrame(Ref* frame);
    // The frame shown now, so an animation can restore it; null by default.
    virtual Ref* getAnimationFrame() const;

    // ---- description, for text dumps of a scene graph: the kind of node
    // ("Node", "Sprite", ...) and what it shows (picture, text), empty when nothing.
    virtual const char* getDescriptionKind() const;
    virtual std::string getDescriptionDetail() const;

    // Insertion stamp used for ordering equals.
    std::uint64_t getOrderOfArrival() const { return orderOfArrival_; }

    Node();
    ~Node() override;

protected:
    void markTransformDirty() { localDirty_ = true; worldDirty_ = true; }
    // Children must be sorted before iterating them in drawing order.
    void sortChildrenIfNeeded() { if (childrenDirty_) sortAllChildren(); }

private:
    friend class ActionManager;
    friend class Scheduler;
    friend class EventDispatcher;
    void insertChild(Node* child, int z);
    void compactActions();

    // Fields read every frame come first, so the action walk and the tree walk
    // touch few cache lines per node.
    bool paused_ = true;
    bool running_ = false;
    bool visible_ = true;
    bool worldDirty_ = true;
    mutable bool localDirty_ = true;
    bool childrenDirty_ = false;
    bool actionHoles_ = false;  // actions_ holds nulls
    bool hasSchedules_ = false;
    int localZOrder_ = 0;
    int actionsWalking_ = 0;    // > 0 while the action manager steps this node
    // Actions: stopped entries are nulled and compacted when no step walks them.
    std::vector<RefPtr<Action>> actions_;
    Node* parent_ = nullptr;

protected:
    std::vector<Node*> children_;  // each retained

private:
    AffineTransform worldTransform_;
    mutable AffineTransform localTransform_;
    Vec2 position_;
    Vec2 anchor_{0.5f, 0.5f};
    Size contentSize_;
    float scaleX_ = 1.f;
    float scaleY_ = 1.f;
    float rotation_ = 0.f;
    float globalZOrder_ = 0.f;
    // Sine and cosine of the rotation they were computed for.
    mutable float trigRotation_ = 0.f;
    mutable float sin_ = 0.f;
    mutable float cos_ = 1.f;
    bool ignoreAnchorForPosition_ = false;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;
    bool transitionFinished_ = false;
    std::uint8_t opacity_ = 255;
    Color3B color_;

    int actionSlot_ = -1;       // index in the action manager's list, -1 when absent
    int tag_ = kInvalidTag;
    std::uint64_t orderOfArrival_ = 0;
    std::string name_;
    void* userData_ = nullptr;
    RefPtr<Ref> userObject_;

    // Event listeners bound to this node (kept by the dispatcher).
    int listenerCount_ = 0;
    std::uint64_t eventOrderEpoch_ = 0;
    std::uint64_t eventOrder_ = 0;
};

}  // namespace engine
