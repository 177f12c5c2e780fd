#pragma once
// The character chooser.
#include "engine/scene/Scene.h"

class KxMatchScene;

class KxChooseLayer : public engine::Layer {
public:
    static KxChooseLayer* create();
    bool init() override;
    // Sets the lobby that this dialog reports to (not owned).
    void setMatchScene(KxMatchScene* owner) { mMatchScene = owner; }
    const char* getDescriptionKind() const override { return "ChooseLayer"; }

protected:
    KxMatchScene* mMatchScene = nullptr;
};
