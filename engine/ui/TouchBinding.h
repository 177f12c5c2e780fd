#pragma once
// A swallowing one-by-one touch listener at a node's scene-graph priority that
// forwards to the node's own touchBegan / touchMoved / touchEnded / touchCancelled.
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"

namespace engine::detail {

template <class T>
RefPtr<TouchListener> bindSwallowingTouches(T* owner) {
    RefPtr<TouchListener> l = TouchListener::create();
    l->setSwallowTouches(true);
    l->onTouchBegan = [owner](Touch* t, Event*) { return owner->touchBegan(t); };
    l->onTouchMoved = [owner](Touch* t, Event*) { owner->touchMoved(t); };
    l->onTouchEnded = [owner](Touch* t, Event*) { owner->touchEnded(t); };
    l->onTouchCancelled = [owner](Touch*, Event*) { owner->touchCancelled(); };
    Director::instance().getEventDispatcher().addListenerWithSceneGraphPriority(l.get(), owner);
    return l;
}

inline void unbindTouches(RefPtr<TouchListener>& listener) {
    if (!listener) return;
    Director::instance().getEventDispatcher().removeListener(listener.get());
    listener.reset();
}

}  // namespace engine::detail
