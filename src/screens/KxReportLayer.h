#pragma once
// The report-a-player dialog.
#include "engine/scene/Scene.h"

class KxMatchScene;

class KxReportLayer : public engine::Layer {
public:
    static KxReportLayer* create();
    bool init() override;
    // Sets the lobby that this dialog reports to (not owned).
    void setMatchScene(KxMatchScene* owner) { mMatchScene = owner; }
    const char* getDescriptionKind() const override { return "ReportLayer"; }

protected:
    KxMatchScene* mMatchScene = nullptr;
};
