#pragma once
// The duel scene's layer: it owns the duel controller, talks to the peer
// channel and, while shown, is the core module's listener.
#include "engine/scene/Scene.h"
#include "src/core/GameServerLiserner.h"

class KxGameLayer : public engine::Layer, public GameServerLiserner {
public:
    // kind: -1 practice, 0 recorded opponent, 1 live opponent; characters 0..7.
    // Builds the scene and hands the duel layer back through outLayer; the
    // caller runs the scene.
    static engine::Scene* createScene(int kind, int ownCharacter, int peerCharacter, KxGameLayer** outLayer);
    static KxGameLayer* create(int kind, int ownCharacter, int peerCharacter);
    bool init(int kind, int ownCharacter, int peerCharacter);

    // Hides the back button when the layer has one.
    void setBackInvisible();

    int getPlayerType() const { return mPlayerType; }
    int getOwnCharacter() const { return mOwnCharacter; }
    int getPeerCharacter() const { return mPeerCharacter; }
    const char* getDescriptionKind() const override { return "GameLayer"; }

protected:
    int mPlayerType = -1;
    int mOwnCharacter = 0;
    int mPeerCharacter = 0;
    bool mBackVisible = true;
};
