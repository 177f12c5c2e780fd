#pragma once
// The purchase waiting spinner: a touch-blocking overlay with a rotating
// picture on the running scene. At most one is shown; the class holds a
// reference to it from showWaiting to removeWaiting, so a replaced scene
// leaves nothing dangling.
#include "engine/scene/Scene.h"

class KxBuyWaitingLayer : public engine::Layer {
public:
    static void showWaiting();
    static void removeWaiting();
    // The spinner shown, or null.
    static KxBuyWaitingLayer* shown() { return mButWaitingLayer; }

    static KxBuyWaitingLayer* create();
    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    const char* getDescriptionKind() const override { return "BuyWaitingLayer"; }

private:
    static KxBuyWaitingLayer* mButWaitingLayer;
};
