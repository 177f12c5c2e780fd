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
    // Search states (mMatchStatus).
    static constexpr int kMatchIdle = 0;
    static constexpr int kMatchSearching = 1;
    static constexpr int kMatchConnected = 2;
    // Faces of the random button and of the friend button.
    static constexpr int kRandomFaceMatch = 0;
    static constexpr int kRandomFaceDisconnect = 1;
    static constexpr int kRandomFaceCancel = 2;
    static constexpr int kFriendFaceCode = 0;
    static constexpr int kFriendFaceBlock = 1;
    // The matching caption's tag.
    static constexpr int kMatchCaptionTag = 100;
    // A friend search that failed starts again no sooner than this after the last one started.
    static constexpr float kFriendRetrySpacing = 2.0f;
    static constexpr float kStartDelay = 0.5f;

    // The module's reports.
    void onMatchUserResult(int code, const std::string& text) override;
    void onMatchCanceled() override;
    void onPeerQuit() override;
    void onPeerReady(int code) override;
    void onSelfReady(int code) override;
    void onAllReady() override;
    void onPeerMessage(const std::string& message) override;
    void onVideoCallStarting() override;
    void onServerKick() override;
    void onPeerVideoDataComing() override;
    void onBotVideoDidEnd() override;

    // Searches and their endings.
    void matchStart();
    void matchUser(const std::string& word);
    void matchBot();
    // The friend-code dialog's report: a 4-byte code starts a friend search.
    void matchFirend(const std::string& code);
    void messageboxCallbackEndPeer(int button);
    void messageboxCallbackBlock(int button);
    void afterPeerQuit();
    void botMatchEnd();
    void clearSpBeforeVideo();
    void matchLoadingStart();
    void matchLoadingEnd(bool openPanel);
    void matchLoadingStep(float dt);
    void peerVideoLoadingStart();
    void peerVideoLoadingEnd();
    void peerVideoLoadingStep(float dt);
    void SendReportPeer(const std::string& reason);

    // Peer messages.
    void onMaskMessage(int value);
    void sendSelfAddressToPeer();

    // Start handshake and launch.
    void botIsReady();
    void createGameRecord(int kind);
    void startGame(int kind, int ownCharacter, int opponentCharacter);

    bool isBotMatch() const { return mBotMatch; }
    const std::string& getFriendCode() const { return mFriendCode; }
    std::int32_t getMatchStartTime() const { return mMatchStartTime; }
    bool isSelfReady() const { return mSelfReady; }
    bool isPeerReady() const { return mPeerReady; }
    bool isBotFoundPending() const { return mBotFoundAction != nullptr; }
    bool isBotReadyPending() const { return mBotReadyAction != nullptr; }
    // ---- end of matching (public) ----

    const char* getDescriptionKind() const override { return "MatchScene"; }

protected:
    bool mBusy = false;
    KxConfigLayer* mConfigLayer = nullptr;
    int mOwnCharacter = 0;

    // ---- matching: state machine, peer messages, start handshake (members) ----
    // Hangs up a live opponent, logs out and shows the log-in scene with the
    // kick's box or the report's box.
    void leaveForLogin(bool kicked);
    // The idle opponent portrait with a newly drawn character.
    void showIdlePortrait();
    // Counts a match that lasted more than 30 s; the elapsed seconds.
    std::int64_t countLongMatch(bool* counted);
    void setQuitAllowed(bool allowed);
    // The steps shared by a live and a recorded search's start.
    void enterMatching();
    // Removes a leftover matching caption and ends its animation.
    void commonEnding(int code);
    // One power point, for players who are not female.
    void spendPower();
    // The buttons after a ready that timed out or that the module refused.
    void restoreAfterReady();
    void scheduleFriendRetry();
    void launchFromPeer(std::int64_t character);
    void startBotDuel();

    // Engine time at which the current friend search started.
    std::int64_t mSearchStartTicks = 0;
    // Both sides were ready; the busy flag from before, for an opponent who leaves.
    bool mAllReadyPending = false;
    bool mBusyBeforeAllReady = false;
    // The own character was sent in this match.
    bool mCharacterSent = false;
    // The opponent's character was taken; a second one changes nothing.
    bool mPeerCharacterTaken = false;
    // A ready was asked of the module and its own-ready report has not come.
    bool mSelfReadyAsked = false;
    // A recorded opponent's duel is scheduled.
    bool mBotStartPending = false;
    // Who the open disconnect or block box is about.
    std::string mBoxPeerId;
    bool mBoxForBot = false;
    // ---- end of matching (members) ----
};
