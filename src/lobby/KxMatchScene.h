#pragma once
// The match lobby: the player's and the opponent's cards and videos, coins,
// power, the lucky box, the match buttons and the side menus that open the
// dialogs. Dialogs are children at z-order 8 and report back through the
// closing operations below.
#include <string>

#include "engine/scene/Scene.h"
#include "src/core/GameServerLiserner.h"

class KxConfigLayer;

class KxMatchScene : public engine::Layer, public GameServerLiserner {
public:
    static constexpr int kDialogZOrder = 8;
    static constexpr int kShopTag = 10001;

    // A new scene holding a new lobby; the lobby rebuilds its state from the core module.
    static engine::Scene* createScene();
    static KxMatchScene* create();
    bool init() override;

    // Closing operations of the dialogs.
    void topLayerQuit();
    void setConfigLayer(KxConfigLayer* layer);
    void backScene();
    void courseLayerQuit();
    void ClausePromptLayerQuit(bool agreed);
    void reportLayerQuit(int button, const std::string& reason);
    void shopLayerQuit(bool bought);
    void coinChanged();
    void addGlod(int n);
    void addPower(int n);
    void chooseLayerQuit(int characterIndex);
    void updateShopNew();
    void onUserDataUpdate() override;

    bool isBusy() const { return mBusy; }

    // ---- matching: state machine, peer messages, start handshake (public) ----
    // ---- end of matching (public) ----

    const char* getDescriptionKind() const override { return "MatchScene"; }

protected:
    bool mBusy = false;
    KxConfigLayer* mConfigLayer = nullptr;
    int mOwnCharacter = 0;

    // ---- matching: state machine, peer messages, start handshake (members) ----
    // ---- end of matching (members) ----
};
