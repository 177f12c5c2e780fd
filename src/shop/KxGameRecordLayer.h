#pragma once
// The game-history list.
#include "engine/scene/Scene.h"

class KxMatchScene;

class KxGameRecordLayer : public engine::Layer {
public:
    static KxGameRecordLayer* create();
    bool init() override;
    const char* getDescriptionKind() const override { return "GameRecordLayer"; }

protected:
    KxMatchScene* mMatchScene = nullptr;
};
