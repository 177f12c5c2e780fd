#pragma once
// The log-in scene: the social log-in, then the lobby.
#include "engine/scene/Scene.h"

class KxMobileLoginScene : public engine::Layer {
public:
    // The lobby passes false after a log-out, a kick or a report.
    static engine::Scene* createScene(bool flag);
    static KxMobileLoginScene* create(bool flag);
    bool init(bool flag);
    const char* getDescriptionKind() const override { return "MobileLoginScene"; }

protected:
    bool mFlag = false;
};
