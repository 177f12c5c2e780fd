#pragma once
// The lobby's settings popup.
#include "engine/scene/Scene.h"

class KxMatchScene;

class KxConfigLayer : public engine::Layer {
public:
    static KxConfigLayer* create(KxMatchScene* owner);
    bool init() override;
    // Enables or disables the log-out button.
    void setQuitEnable(bool enable) { mQuitEnable = enable; }
    // Closes the popup as the peer left.
    void peerQuit();
    bool isQuitEnable() const { return mQuitEnable; }
    const char* getDescriptionKind() const override { return "ConfigLayer"; }

protected:
    KxMatchScene* mMatchScene = nullptr;
    bool mQuitEnable = true;
};
