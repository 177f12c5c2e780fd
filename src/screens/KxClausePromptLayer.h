#pragma once
// The terms prompt: accept or refuse before the first random match. It takes
// no touches and no keys of its own (the lobby's busy flag keeps the lobby
// idle); the answer goes to the lobby, when still there, and the prompt goes.
#include "engine/nodes/LayerColor.h"

namespace engine {
class MenuItem;
}

class KxMatchScene;

class KxClausePromptLayer : public engine::LayerColor {
public:
    static KxClausePromptLayer* create();
    bool init() override;

    KxMatchScene* getMatchScene() const { return mMatchScene; }
    // Sets the lobby that this dialog reports to (not owned).
    void setMatchScene(KxMatchScene* owner) { mMatchScene = owner; }

    void menuAgressPressed(engine::Ref* sender);
    void menuRefusePressed(engine::Ref* sender);
    void quitClausePromptLayer(bool agreed);

    engine::MenuItem* getAgreeItem() const { return mAgreeItem; }
    engine::MenuItem* getRefuseItem() const { return mRefuseItem; }
    const char* getDescriptionKind() const override { return "ClausePromptLayer"; }

protected:
    KxMatchScene* mMatchScene = nullptr;
    engine::MenuItem* mAgreeItem = nullptr;
    engine::MenuItem* mRefuseItem = nullptr;
};
