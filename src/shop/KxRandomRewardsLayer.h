#pragma once
// The lucky-box prize dialog.
#include "engine/scene/Scene.h"

class KxMatchScene;

class KxRandomRewardsLayer : public engine::Layer {
public:
    static KxRandomRewardsLayer* create();
    bool init() override;
    // Sets the lobby that this dialog reports to (not owned).
    void setMatchScene(KxMatchScene* owner) { mMatchScene = owner; }
    const char* getDescriptionKind() const override { return "RandomRewardsLayer"; }

protected:
    KxMatchScene* mMatchScene = nullptr;
};
