/*
 * Queues touch and key input and delivers it to the registered listeners. Injection only appends
 * to the queue; dispatchQueued takes the whole batch and sends each entry down the key path or the
 * touch path. When listeners have to be ranked, the list is sorted afresh from numbers stamped on
 * the nodes of the running scene. A touch stays in active_ from its began to its end or cancel,
 * together with the listeners that claimed it, and they get its later events directly. Listeners
 * removed during a dispatch are only marked, and the list is compacted when the batch is done.
 */
#include "engine/scene/EventDispatcher.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace engine {

using detail::autoreleased;

TouchListener* TouchListener::create() { return autoreleased<TouchListener>(); }
MultiTouchListener* MultiTouchListener::create() { return autoreleased<MultiTouchListener>(); }
KeyListener* KeyListener::create() { return autoreleased<KeyListener>(); }

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() = default;

void EventDispatcher::add(EventListener* l) {
    l->registered_ = true;
    // A new number at each registration places a listener that was removed and added again behind
    // others of equal rank.
    l->order_ = ++order_;
    // Removed during a dispatch and added again before the list was compacted: it is
    // still in the list and must not be there twice.
    for (auto& existing : listeners_) {
        if (existing.get() == l) return;
    }
    listeners_.emplace_back(l);
}

void EventDispatcher::addListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) return;
    // A listener has room for one node or one priority, so it must be removed before it can be
    // registered elsewhere.
    if (listener->registered_) {
        log("EventDispatcher: listener is already registered");
        return;
    }
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    // Balanced by removeListener; the count lets removeListenersForNode skip the search for nodes
    // that have no listeners.
    ++node->listenerCount_;
    add(listener);
}

void EventDispatcher::addListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener) return;
    if (listener->registered_) {
        log("EventDispatcher: listener is already registered");
        return;
    }
    if (priority == 0) {
        log("EventDispatcher: fixed priority 0 is reserved for the scene graph; using 1");
        priority = 1;
    }
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    add(listener);
}

void EventDispatcher::removeListener(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    // Takes effect at once: live() now refuses the listener even in a list that was built before
    // the removal.
    listener->registered_ = false;
    if (listener->node_) {
        --listener->node_->listenerCount_;
        listener->node_ = nullptr;
    }
    hasHoles_ = true;
    // Comes last because compact may release the last reference to the listener.
    compact();
}

void EventDispatcher::removeListenersForNode(Node* node, bool recursive) {
    if (!node) return;
    if (node->listenerCount_ > 0) {
        // Collected first, since removeListener can compact listeners_ and would upset a loop
        // running over it. The copies also keep the listeners alive meanwhile.
        std::vector<RefPtr<EventListener>> doomed;
        for (auto& l : listeners_) {
            if (l && l->registered_ && l->node_ == node) doomed.push_back(l);
        }
        for (auto& l : doomed) removeListener(l.get());
    }
    if (recursive) {
        for (Node* c : node->children_) removeListenersForNode(c, true);
    }
}

void EventDispatcher::removeAllListeners() {
    // A copy is walked because each removal may erase from listeners_.
    std::vector<RefPtr<EventListener>> all = listeners_;
    for (auto& l : all) {
        if (l) removeListener(l.get());
    }
}

std::size_t EventDispatcher::listenerCount() const {
    return static_cast<std::size_t>(
        std::count_if(listeners_.begin(), listeners_.end(), [](const RefPtr<EventListener>& l) { return l && l->registered_; }));
}

void EventDispatcher::compact() {
    // During a dispatch the marked entries stay, still holding their references, until the
    // outermost dispatchQueued has finished. hasHoles_ spares the scan when nothing was removed.
    if (dispatching_ > 0 || !hasHoles_) return;
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [](const RefPtr<EventListener>& l) { return !l || !l->registered_; }),
                     listeners_.end());
    hasHoles_ = false;
}

bool EventDispatcher::live(const EventListener* l) const {
    // Tested when a list is built and again right before each call, as an earlier handler may have
    // disabled or removed the listener or stopped its node.
    if (!l->registered_ || !l->enabled_) return false;
    return !l->node_ || l->node_->isRunning();
}

// ---------------------------------------------------------------- ordering

void EventDispatcher::stamp(Node* node, std::uint64_t epoch, std::uint64_t& counter) {
    const auto& children = node->getChildren();
    std::size_t i = 0;
    // Children with negative z are drawn behind their parent and so get lower numbers. This relies
    // on children being sorted by z: a node with leaf children at z -1, 0 and 2 gives the first 1,
    // itself 2, and the others 3 and 4.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) stamp(children[i], epoch, counter);
    node->eventOrderEpoch_ = epoch;
    node->eventOrder_ = ++counter;
    for (; i < children.size(); ++i) stamp(children[i], epoch, counter);
}

std::vector<RefPtr<EventListener>> EventDispatcher::ordered(EventListener::Kind kind) {
    // A new epoch makes all earlier stamps stale at once, so nodes that have left the scene need
    // no clearing.
    ++epoch_;
    std::uint64_t counter = 0;
    if (Scene* scene = Director::instance().getRunningScene()) stamp(scene, epoch_, counter);

    struct Item {
        EventListener* l;
        int band;             // 0 negative fixed, 1 scene graph, 2 positive fixed
        std::int64_t rank;    // within the band, smaller first
    };
    std::vector<Item> items;
    for (auto& l : listeners_) {
        if (!l || l->kind_ != kind || !live(l.get())) continue;
        Item it{l.get(), 1, 0};
        if (l->node_) {
            // Nodes outside the running scene (entered by hand) come after all scene nodes.
            std::uint64_t order = l->node_->eventOrderEpoch_ == epoch_ ? l->node_->eventOrder_ : 0;
            // Negated so that the topmost node sorts first: stamps 4 and 2 become -4 and -2.
            // Stamps start at 1, which leaves 0 to sort last.
            it.rank = -static_cast<std::int64_t>(order);
        } else {
            it.band = l->fixedPriority_ < 0 ? 0 : 2;
            it.rank = l->fixedPriority_;
        }
        items.push_back(it);
    }
    // Fixed priorities -5 and 3 and nodes stamped 2 and 4 come out as -5, node 4, node 2, 3. Equal
    // ranks, such as two listeners on one node, go by order of registration.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.band != b.band) return a.band < b.band;
        if (a.rank != b.rank) return a.rank < b.rank;
        return a.l->order_ < b.l->order_;
    });
    // The result holds references, so a listener removed by a handler outlives the loop that is
    // calling it. Listeners added by a handler are not in it.
    std::vector<RefPtr<EventListener>> out;
    out.reserve(items.size());
    for (auto& it : items) out.emplace_back(it.l);
    return out;
}

// ---------------------------------------------------------------- injection

void EventDispatcher::injectTouchBegan(int id, const Vec2& p) { queue_.push_back({Input::Kind::Began, id, p, KeyCode::None}); }
void EventDispatcher::injectTouchMoved(int id, const Vec2& p) { queue_.push_back({Input::Kind::Moved, id, p, KeyCode::None}); }
void EventDispatcher::injectTouchEnded(int id, const Vec2& p) { queue_.push_back({Input::Kind::Ended, id, p, KeyCode::None}); }
void EventDispatcher::injectTouchCancelled(int id, const Vec2& p) {
    queue_.push_back({Input::Kind::Cancelled, id, p, KeyCode::None});
}
void EventDispatcher::injectTap(const Vec2& p) {
    // Id 0 is an ordinary finger id, so a tap while touch 0 is down cancels that touch first.
    injectTouchBegan(0, p);
    injectTouchEnded(0, p);
}
void EventDispatcher::injectKeyPressed(KeyCode key) { queue_.push_back({Input::Kind::KeyPressed, 0, Vec2(), key}); }
void EventDispatcher::injectKeyReleased(KeyCode key) { queue_.push_back({Input::Kind::KeyReleased, 0, Vec2(), key}); }

void EventDispatcher::clearInput() {
    queue_.clear();
    // Touches that were down get no cancelled call; later moves or ends for their ids find no
    // entry and are ignored.
    active_.clear();
}

void EventDispatcher::dispatchQueued() {
    if (queue_.empty()) return;
    std::vector<Input> batch;
    // Swapping leaves queue_ empty for input injected by handlers, so the batch does not change
    // while it is being walked.
    batch.swap(queue_);
    // A count rather than a flag, so a handler that calls dispatchQueued itself does not cause
    // compacting before the outer batch is done.
    ++dispatching_;
    for (const Input& in : batch) {
        if (in.kind == Input::Kind::KeyPressed || in.kind == Input::Kind::KeyReleased) {
            dispatchKey(in);
        } else {
            dispatchTouch(in);
        }
    }
    --dispatching_;
    compact();
}

// ---------------------------------------------------------------- touches

void EventDispatcher::forAllAtOnce(Input::Kind kind, Touch* touch) {
    // The vector holds just the touch that changed, even when several fingers are down.
    std::vector<Touch*> touches{touch};
    Event event(Event::Type::Touch);
    for (auto& l : ordered(EventListener::Kind::TouchAllAtOnce)) {
        if (!live(l.get())) continue;
        auto* m = static_cast<MultiTouchListener*>(l.get());
        // Handlers may release their node, while the event carries only a raw pointer to it; this
        // reference keeps it valid for the call.
        RefPtr<Node> keepNode(m->node_);
        event.setCurrentTarget(m->node_);
        const MultiTouchListener::Handler* h = nullptr;
        switch (kind) {
            case Input::Kind::Began: h = &m->onTouchesBegan; break;
            case Input::Kind::Moved: h = &m->onTouchesMoved; break;
            case Input::Kind::Ended: h = &m->onTouchesEnded; break;
            default: h = &m->onTouchesCancelled; break;
        }
        if (*h) {
            auto fn = *h;  // the handler may replace itself
            fn(touches, &event);
        }
        if (event.isStopped()) break;
    }
}

void EventDispatcher::dispatchTouch(const Input& in) {
    if (in.kind == Input::Kind::Began) {
        if (active_.count(in.id)) {
            // A second began for a finger that is down: the old touch is cancelled first.
            Input cancel{Input::Kind::Cancelled, in.id, active_[in.id].touch->getLocation(), KeyCode::None};
            dispatchTouch(cancel);
        }
        ActiveTouch at;
        at.touch = RefPtr<Touch>::adopt(new Touch(in.id, in.point));
        // This reference keeps the touch alive if a handler clears active_, and identifies this
        // touch in the checks below.
        RefPtr<Touch> touch = at.touch;
        active_[in.id] = at;
        Event event(Event::Type::Touch);
        for (auto& l : ordered(EventListener::Kind::TouchOneByOne)) {
            if (!live(l.get())) continue;
            auto* t = static_cast<TouchListener*>(l.get());
            // Claiming happens only through this handler, so a listener without it gets no moves
            // or end either.
            if (!t->onTouchBegan) continue;
            RefPtr<Node> keepNode(t->node_);
            event.setCurrentTarget(t->node_);
            auto fn = t->onTouchBegan;
            bool claimed = fn(touch.get(), &event);
            if (claimed) {
                // Looked up again after each claim, because the handler may have changed the
                // table; comparing the touch tells this one from a newer touch with the same id.
                auto it = active_.find(in.id);
                if (it == active_.end() || it->second.touch != touch) return;  // cancelled by the handler
                // Without swallowing, the loop goes on and several listeners can claim the same
                // touch.
                it->second.claimers.emplace_back(t);
                if (t->isSwallowTouches()) {
                    // Stored with the touch, so the all-at-once listeners are also left out of its
                    // moves and its end.
                    it->second.swallowed = true;
                    break;
                }
            }
            if (event.isStopped()) break;
        }
        auto it = active_.find(in.id);
        if (it == active_.end() || it->second.touch != touch) return;
        if (!it->second.swallowed) forAllAtOnce(in.kind, touch.get());
        return;
    }

    auto it = active_.find(in.id);
    if (it == active_.end()) return;  // no such finger down
    ActiveTouch at = it->second;      // copy: handlers may change the table
    // Ended and cancelled touches leave the table before the handlers run, so activeTouchCount no
    // longer includes them there.
    if (in.kind != Input::Kind::Moved) active_.erase(it);
    // Runs once per event, before any handler, so all see the same delta. After a began at (10,
    // 10), a move to (15, 10) gives (5, 0), and an end at that point gives (0, 0).
    at.touch->moveTo(in.point);
    Event event(Event::Type::Touch);
    // Claimers are called in the order they claimed, with no new sorting, so later changes of
    // drawing order do not matter. One that is disabled, removed or on a stopped node is passed
    // over, for the end as well.
    for (auto& t : at.claimers) {
        if (!live(t.get())) continue;
        RefPtr<Node> keepNode(t->node_);
        event.setCurrentTarget(t->node_);
        std::function<void(Touch*, Event*)> fn;
        switch (in.kind) {
            case Input::Kind::Moved: fn = t->onTouchMoved; break;
            case Input::Kind::Ended: fn = t->onTouchEnded; break;
            default: fn = t->onTouchCancelled; break;
        }
        if (fn) fn(at.touch.get(), &event);
        if (event.isStopped()) break;
    }
    if (!at.swallowed) forAllAtOnce(in.kind, at.touch.get());
}

// ---------------------------------------------------------------- keys

void EventDispatcher::dispatchKey(const Input& in) {
    Event event(Event::Type::Keyboard);
    // Keys have no claims: a release is ranked and offered afresh, whichever listeners received
    // the press.
    for (auto& l : ordered(EventListener::Kind::Keyboard)) {
        if (!live(l.get())) continue;
        auto* k = static_cast<KeyListener*>(l.get());
        RefPtr<Node> keepNode(k->node_);
        event.setCurrentTarget(k->node_);
        // Copied before the call, so the handler may replace or clear itself while it runs.
        auto fn = in.kind == Input::Kind::KeyPressed ? k->onKeyPressed : k->onKeyReleased;
        if (fn) fn(in.key, &event);
        if (event.isStopped()) break;
    }
}

}  // namespace engine
