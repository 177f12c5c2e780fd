#pragma once
// Actions: timed changes of a node, run by Node::runAction and stepped once per
// frame by the ActionManager. Time is kept in integer ticks (engine/scene/Time.h),
// so an action of 5.0 s ends on exactly the 300th frame of 1/60 s.
//
// Writing an action: derive from FiniteTimeAction (or an ActionInstant /
// ActionInterval helper of engine/scene/Actions.h), give it a duration, and
// override update(t) with t running from 0 to 1; override startWithTarget to
// read the start state, clone() to copy it, and stop() to undo effects that must
// not outlive it. Containers drive their children through updateTicks.
//
// A frame whose dt spans several parts of an action runs them all in that frame:
// a sequence finishes every part whose time has come, in order (calls included),
// and a repeat runs every cycle that ended.
//
// Re-entrancy: while a frame steps an action, the action and its target are
// kept alive; the action may stop itself, stop all actions of its node, remove or
// release its node or parent, start new actions or replace the scene.
#include "engine/base/Ref.h"
#include "engine/scene/Time.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // An independent copy that has not started (autoreleased).
    virtual Action* clone() const = 0;
    virtual void startWithTarget(Node* target);
    // Ends the action early or after it is done; the target is forgotten.
    virtual void stop();
    // Advances by dt ticks.
    virtual void step(Ticks dt) = 0;
    virtual bool isDone() const = 0;
    // Applies the state at progress t in [0, 1].
    virtual void update(float t);

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // True between startWithTarget and stop.
    bool isRunning() const { return target_ != nullptr; }

protected:
    Action() = default;
    Node* target_ = nullptr;
    int tag_ = kInvalidTag;

private:
    friend class ActionManager;
    friend class Node;
    std::uint64_t startFrame_ = 0;
    bool managed_ = false;  // run by a node (not a child of a container)
};

// An action with a fixed duration (instant actions have 0).
class FiniteTimeAction : public Action {
public:
    Ticks getDurationTicks() const { return duration_; }
    float getDuration() const { return static_cast<float>(ticksToSeconds(duration_)); }
    Ticks getElapsedTicks() const { return elapsed_; }

    void startWithTarget(Node* target) override;
    void step(Ticks dt) override;
    bool isDone() const override { return stepped_ && elapsed_ >= duration_; }
    // Sets the state at `elapsed` ticks since the start (0..duration). The default
    // calls update(elapsed / duration); containers override it to stay exact.
    virtual void updateTicks(Ticks elapsed);

    FiniteTimeAction* clone() const override = 0;

protected:
    explicit FiniteTimeAction(Ticks duration) : duration_(duration < 0 ? 0 : duration) {}
    static float progress(Ticks elapsed, Ticks duration) {
        if (duration <= 0) return 1.f;
        if (elapsed >= duration) return 1.f;
        return static_cast<float>(static_cast<double>(elapsed) / static_cast<double>(duration));
    }
    Ticks duration_ = 0;
    Ticks elapsed_ = 0;
    bool stepped_ = false;
};

// The usual name for an action with a duration.
using ActionInterval = FiniteTimeAction;

// Steps the actions of all nodes once per frame, in the order the nodes first ran one.
class ActionManager {
public:
    // Director: steps every action of every running, unpaused node that was started
    // before this frame (frame is the number of the frame being run).
    void update(Ticks dt, std::uint64_t frame);
    // Stops every action of every node (used by a director reset).
    void removeAllActions();
    // Nodes that hold actions (running or paused).
    std::size_t targetCount() const;

private:
    friend class Node;
    // Keeps a stopped action until the walk over actions ends (released at once otherwise).
    void retire(RefPtr<Action> action) {
        if (walking_) graveyard_.push_back(std::move(action));
    }
    void addTarget(Node* node);
    void removeTarget(Node* node);
    void compactTargets();
    std::vector<Node*> targets_;
    std::vector<RefPtr<Action>> graveyard_;
    bool walking_ = false;
    bool hasHoles_ = false;
};

namespace detail {
template <class T, class... Args>
T* autoreleased(Args&&... args) {
    T* object = new T(std::forward<Args>(args)...);
    object->autorelease();
    return object;
}
}  // namespace detail

}  // namespace engine
