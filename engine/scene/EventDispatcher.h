#pragma once
// Touch and keyboard input.
//
// Touches are in design coordinates (640 × 1136, origin bottom left). Input is
// injected (by a screen, a test or the simulated player) into a queue that the
// director dispatches once per frame, after actions.
//
// Order of listeners for an event: fixed priorities below 0 (lowest first),
// then listeners bound to nodes in reverse drawing order (what is drawn on top
// comes first), then fixed priorities above 0. Listeners of nodes that are not
// running get nothing; visibility is not looked at (hit tests do that).
//
// One-by-one touch listeners: a began that returns true claims the touch, and
// that listener then receives its moves and its end; a claiming listener that
// swallows stops the touch from going further. All-at-once listeners see the
// touches that no one-by-one listener swallowed.
//
// Keyboard listeners all receive every key event (events are not consumed
// unless a handler calls stopPropagation). The device back key is KeyCode::Back (6).
//
// Handlers may add or remove listeners (their own included), remove or release
// their node or its parent, or replace the scene: listeners and nodes are kept
// alive until the event has been dispatched.
#include "engine/base/Ref.h"
#include "engine/scene/Geometry.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace engine {

class Node;

class Touch : public Ref {
public:
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }

    Touch(int id, const Vec2& at) : id_(id), location_(at), previous_(at), start_(at) {}
    void moveTo(const Vec2& at) { previous_ = location_; location_ = at; }

private:
    int id_;
    Vec2 location_, previous_, start_;
};

enum class KeyCode : int {
    None = 0,
    Back = 6,  // the device back key (escape on a desktop)
    Menu = 15,
    Enter = 35,
    Space = 59,
};

class Event {
public:
    enum class Type { Touch, Keyboard };
    explicit Event(Type type) : type_(type) {}
    Type getType() const { return type_; }
    // The node of the listener being called (null for fixed-priority listeners).
    Node* getCurrentTarget() const { return currentTarget_; }
    // No further listener receives this event.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    void setCurrentTarget(Node* node) { currentTarget_ = node; }

private:
    Type type_;
    Node* currentTarget_ = nullptr;
    bool stopped_ = false;
};

class EventListener : public Ref {
public:
    enum class Kind { TouchOneByOne, TouchAllAtOnce, Keyboard };
    Kind getKind() const { return kind_; }
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    // The node whose drawing order gives the priority; null for fixed priority.
    Node* getAssociatedNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }
    bool isRegistered() const { return registered_; }

protected:
    explicit EventListener(Kind kind) : kind_(kind) {}

private:
    friend class EventDispatcher;
    Kind kind_;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    std::uint64_t order_ = 0;
};

class TouchListener : public EventListener {
public:
    static TouchListener* create();
    TouchListener() : EventListener(Kind::TouchOneByOne) {}
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;
    void setSwallowTouches(bool on) { swallow_ = on; }
    bool isSwallowTouches() const { return swallow_; }

private:
    bool swallow_ = false;
};

class MultiTouchListener : public EventListener {
public:
    static MultiTouchListener* create();
    MultiTouchListener() : EventListener(Kind::TouchAllAtOnce) {}
    using Handler = std::function<void(const std::vector<Touch*>&, Event*)>;
    Handler onTouchesBegan;
    Handler onTouchesMoved;
    Handler onTouchesEnded;
    Handler onTouchesCancelled;
};

class KeyListener : public EventListener {
public:
    static KeyListener* create();
    KeyListener() : EventListener(Kind::Keyboard) {}
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // The listener is retained until removed (or its node is destroyed).
    // A listener can be registered once.
    void addListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // priority must not be 0 (that place belongs to the scene graph).
    void addListenerWithFixedPriority(EventListener* listener, int priority);
    void removeListener(EventListener* listener);
    void removeListenersForNode(Node* node, bool recursive = false);
    void removeAllListeners();
    std::size_t listenerCount() const;

    // ---- injection (queued; dispatched in the next frame's input phase)
    void injectTouchBegan(int id, const Vec2& designPoint);
    void injectTouchMoved(int id, const Vec2& designPoint);
    void injectTouchEnded(int id, const Vec2& designPoint);
    void injectTouchCancelled(int id, const Vec2& designPoint);
    // Began and ended at the same point (touch id 0).
    void injectTap(const Vec2& designPoint);
    void injectKeyPressed(KeyCode key);
    void injectKeyReleased(KeyCode key);
    std::size_t pendingInput() const { return queue_.size(); }

    // Director: dispatches what was queued before this call; input injected while
    // dispatching waits for the next call.
    void dispatchQueued();
    // Drops queued input and forgets active touches (director reset).
    void clearInput();
    // Touches now down (claimed or not).
    std::size_t activeTouchCount() const { return active_.size(); }

private:
    struct Input {
        enum class Kind { Began, Moved, Ended, Cancelled, KeyPressed, KeyReleased } kind;
        int id;
        Vec2 point;
        KeyCode key;
    };
    struct ActiveTouch {
        RefPtr<Touch> touch;
        std::vector<RefPtr<TouchListener>> claimers;
        bool swallowed = false;
    };
    void add(EventListener* listener);
    void dispatchTouch(const Input& in);
    void dispatchKey(const Input& in);
    // Registered listeners of the kind whose nodes run, in dispatch order.
    std::vector<RefPtr<EventListener>> ordered(EventListener::Kind kind);
    void forAllAtOnce(Input::Kind kind, Touch* touch);
    bool live(const EventListener* l) const;
    // Stamps the tree's nodes in drawing order (later = drawn on top).
    static void stamp(Node* node, std::uint64_t epoch, std::uint64_t& counter);
    void compact();

    std::vector<RefPtr<EventListener>> listeners_;
    std::vector<Input> queue_;
    std::map<int, ActiveTouch> active_;
    std::uint64_t order_ = 0;
    std::uint64_t epoch_ = 0;
    int dispatching_ = 0;
    bool hasHoles_ = false;
};

}  // namespace engine
