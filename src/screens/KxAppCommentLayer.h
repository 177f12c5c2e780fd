#pragma once
// The rate-the-app prompt.
#include "engine/scene/Scene.h"

class KxMatchScene;

class KxAppCommentLayer : public engine::Layer {
public:
    static KxAppCommentLayer* create();
    bool init() override;
    const char* getDescriptionKind() const override { return "AppCommentLayer"; }

protected:
    KxMatchScene* mMatchScene = nullptr;
};
