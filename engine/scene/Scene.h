#pragma once
// Scenes and plain layers. Both cover the design area: content size is the
// design resolution, the position is their bottom-left corner, and the centre
// is the anchor for scaling and rotation.
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Node.h"

namespace engine {

// The root of a shown tree; the director runs one at a time.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    const char* getDescriptionKind() const override { return "Scene"; }
};

// A full-screen container with optional touch and key handling bound to its
// own virtual handlers, at its scene-graph priority.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    const char* getDescriptionKind() const override { return "Layer"; }

    enum class TouchMode { OneByOne, AllAtOnce };
    // Registers (true) or removes (false) the layer's touch listener.
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchListener_.get() != nullptr; }
    // Takes effect at the next setTouchEnabled(true).
    void setTouchMode(TouchMode mode) { touchMode_ = mode; }
    void setSwallowsTouches(bool on);
    void setKeyboardEnabled(bool on);
    bool isKeyboardEnabled() const { return keyListener_.get() != nullptr; }

    // One-by-one handlers.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // All-at-once handlers.
    virtual void onTouchesBegan(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesMoved(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesEnded(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesCancelled(const std::vector<Touch*>& touches, Event* event);
    virtual void onKeyPressed(KeyCode key, Event* event);
    virtual void onKeyReleased(KeyCode key, Event* event);

private:
    RefPtr<EventListener> touchListener_;
    RefPtr<KeyListener> keyListener_;
    TouchMode touchMode_ = TouchMode::OneByOne;
    bool swallow_ = false;
};

}  // namespace engine
