/*
 * Sets up nodes that fill the design area and connects a layer's input to its own virtual
 * handlers. Both init methods run Node::init first and size the node only if that succeeds. The
 * touch and keyboard switches build a listener that forwards to the virtuals, register it with the
 * director's dispatcher against the layer, and keep a reference to it. That reference doubles as
 * the enabled state.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"

namespace engine {

namespace {
// The design resolution is read once, during init, so nothing here resizes the node if the
// resolution changes later.
void coverDesignArea(Node* n) {
    n->setIgnoreAnchorPointForPosition(true);
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setContentSize(Director::instance().getDesignResolutionSize());
}
}  // namespace

Scene* Scene::create() { return createAutoreleased<Scene>(); }

bool Scene::init() {
    if (!Node::init()) return false;
    coverDesignArea(this);
    return true;
}

Layer* Layer::create() { return createAutoreleased<Layer>(); }

bool Layer::init() {
    if (!Node::init()) return false;
    coverDesignArea(this);
    return true;
}

void Layer::setTouchEnabled(bool on) {
    EventDispatcher& d = Director::instance().getEventDispatcher();
    // The old listener goes first, so a repeated call with true does not register two. It also
    // rebuilds the listener with the current touch mode and swallow flag.
    if (touchListener_) {
        d.removeListener(touchListener_.get());
        touchListener_ = nullptr;
    }
    if (!on) return;
    if (touchMode_ == TouchMode::OneByOne) {
        auto* l = TouchListener::create();
        l->setSwallowTouches(swallow_);
        // The callbacks capture a bare this and take no reference, so the listener does not keep
        // its layer alive and must not fire once the layer is gone.
        l->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        l->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        l->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        l->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        touchListener_ = l;
    } else {
        auto* l = MultiTouchListener::create();
        l->onTouchesBegan = [this](const std::vector<Touch*>& t, Event* e) { onTouchesBegan(t, e); };
        l->onTouchesMoved = [this](const std::vector<Touch*>& t, Event* e) { onTouchesMoved(t, e); };
        l->onTouchesEnded = [this](const std::vector<Touch*>& t, Event* e) { onTouchesEnded(t, e); };
        l->onTouchesCancelled = [this](const std::vector<Touch*>& t, Event* e) { onTouchesCancelled(t, e); };
        touchListener_ = l;
    }
    d.addListenerWithSceneGraphPriority(touchListener_.get(), this);
}

void Layer::setSwallowsTouches(bool on) {
    swallow_ = on;
    // The kind check is what makes the static_cast valid. With no listener, or an all-at-once one,
    // the flag is only stored until setTouchEnabled builds a one-by-one listener.
    if (touchListener_ && touchListener_->getKind() == EventListener::Kind::TouchOneByOne) {
        static_cast<TouchListener*>(touchListener_.get())->setSwallowTouches(on);
    }
}

void Layer::setKeyboardEnabled(bool on) {
    EventDispatcher& d = Director::instance().getEventDispatcher();
    // Removing before adding keeps a second call with true from delivering each key twice.
    if (keyListener_) {
        d.removeListener(keyListener_.get());
        keyListener_ = nullptr;
    }
    if (!on) return;
    keyListener_ = KeyListener::create();
    keyListener_->onKeyPressed = [this](KeyCode k, Event* e) { onKeyPressed(k, e); };
    keyListener_->onKeyReleased = [this](KeyCode k, Event* e) { onKeyReleased(k, e); };
    d.addListenerWithSceneGraphPriority(keyListener_.get(), this);
}

// The listener callback returns this result to its caller, so an override's answer reaches the
// code that delivers the touch.
bool Layer::onTouchBegan(Touch*, Event*) { return false; }
void Layer::onTouchMoved(Touch*, Event*) {}
void Layer::onTouchEnded(Touch*, Event*) {}
void Layer::onTouchCancelled(Touch*, Event*) {}
void Layer::onTouchesBegan(const std::vector<Touch*>&, Event*) {}
void Layer::onTouchesMoved(const std::vector<Touch*>&, Event*) {}
void Layer::onTouchesEnded(const std::vector<Touch*>&, Event*) {}
void Layer::onTouchesCancelled(const std::vector<Touch*>&, Event*) {}
void Layer::onKeyPressed(KeyCode, Event*) {}
void Layer::onKeyReleased(KeyCode, Event*) {}

}  // namespace engine
