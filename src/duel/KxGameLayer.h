#pragma once
// The duel scene's layer: it owns the duel controller and the back button,
// turns the controller's reports into duel messages for the peer, hands the
// peer's duel messages to the controller and, while shown, is the core
// module's listener (the opponent leaving, a server kick, being reported).
#include <string>

#include "engine/scene/Scene.h"
#include "src/core/GameServerLiserner.h"

namespace engine {
class Menu;
}
class KxBrindolay;

class KxGameLayer : public engine::Layer, public GameServerLiserner {
public:
    // The "cleartype" values the duel sends or reads.
    static constexpr int kPeerReport = 5;
    static constexpr int kPeerMask = 6;
    static constexpr int kPeerDuelStatus = 11;
    static constexpr int kPeerDuelResult = 12;
    static constexpr int kPeerSkillUsed = 13;

    // kind: -1 practice, 0 recorded opponent, 1 live opponent; characters 0..7.
    // Builds the scene and hands the duel layer back through outLayer; the
    // caller runs the scene.
    static engine::Scene* createScene(int kind, int ownCharacter, int peerCharacter, KxGameLayer** outLayer);
    static KxGameLayer* create(int kind, int ownCharacter, int peerCharacter);
    virtual bool init(int kind, int ownCharacter, int peerCharacter);

    // Hides the back button when the layer has one.
    void setBackInvisible();

    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

    // The controller's status and command operations.
    void brindolaySelfNotify(int kind, int value);
    void brindolayCommond(int code, void* data);

    void createBackMenu();
    void backMenuPressed(engine::Ref* sender);
    void messageboxCallbackBack(int tag);

    // GameServerLiserner.
    void onPeerQuit() override;
    void onPeerReady(int) override {}
    void onSelfReady(int) override {}
    void onAllReady() override {}
    void onPeerMessage(const std::string& message) override;
    void onServerKick() override;

    // The duel messages as sent.
    static std::string duelStatusMessage(int kind, int hearts);
    static std::string duelResultMessage(int win);
    static std::string skillUsedMessage();

    int getPlayerType() const { return mPlayerType; }
    int getOwnCharacter() const { return mSelfCharacter; }
    int getPeerCharacter() const { return mPeerCharacter; }
    KxBrindolay* getBrindolay() const { return mBrindolay; }
    engine::Menu* getBackMenu() const { return mBackMenu; }
    bool isDialogOpen() const { return mDialogOpen; }
    const char* getDescriptionKind() const override { return "GameLayer"; }

protected:
    // Leaves for a new lobby, once.
    void toNewLobby();
    // The player is logged out to the log-in scene with a message there.
    void toLoginScene(const std::string& textKey, bool longBox);
    void send(const std::string& message);

    int mPlayerType = -1;
    KxBrindolay* mBrindolay = nullptr;
    engine::Menu* mBackMenu = nullptr;
    int mSelfCharacter = 0;
    int mPeerCharacter = 0;
    bool mDialogOpen = false;
    bool mPeerGone = false;
    bool mLeaving = false;
};
