#pragma once
// The welcome scene: the version check, then the stored user's automatic
// log-in into the lobby, or the log-in scene.
#include "engine/scene/Scene.h"

class KxWelcomeScene : public engine::Layer {
public:
    // mode 0: a cold start.
    static engine::Scene* createScene(int mode);
    static KxWelcomeScene* create(int mode);
    bool init(int mode);
    const char* getDescriptionKind() const override { return "WelcomeScene"; }

protected:
    int mMode = 0;
};
