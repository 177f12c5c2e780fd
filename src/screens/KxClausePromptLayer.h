#pragma once
// The terms prompt.
#include "engine/scene/Scene.h"

class KxMatchScene;

class KxClausePromptLayer : public engine::Layer {
public:
    static KxClausePromptLayer* create();
    bool init() override;
    // Sets the lobby that this dialog reports to (not owned).
    void setMatchScene(KxMatchScene* owner) { mMatchScene = owner; }
    const char* getDescriptionKind() const override { return "ClausePromptLayer"; }

protected:
    KxMatchScene* mMatchScene = nullptr;
};
