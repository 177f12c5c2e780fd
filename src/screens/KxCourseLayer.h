#pragma once
// The first-run tutorial overlay.
#include "engine/scene/Scene.h"

class KxMatchScene;

class KxCourseLayer : public engine::Layer {
public:
    static KxCourseLayer* create();
    bool init() override;
    // Sets the lobby that this dialog reports to (not owned).
    void setMatchScene(KxMatchScene* owner) { mMatchScene = owner; }
    const char* getDescriptionKind() const override { return "CourseLayer"; }

protected:
    KxMatchScene* mMatchScene = nullptr;
};
