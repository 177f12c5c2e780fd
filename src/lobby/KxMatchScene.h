#pragma once
// The match lobby: the player's and the opponent's cards and videos, coins,
// power, the lucky box, the match buttons and the side menus that open the
// dialogs. Dialogs are children at z-order 8 and report back through the
// closing operations below. A new lobby is built each time it is shown.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "src/core/GameServerLiserner.h"
#include "src/data/KxVideoMasks.h"

namespace engine {
class Action;
class Label;
class MenuItem;
class Sprite;
}  // namespace engine

class ChatVideoLayer;
class KxChooseLayer;
class KxClausePromptLayer;
class KxConfigLayer;
class KxCourseLayer;
class KxDigitLabel;
class KxFlyLayer;
class KxGetCurrentTimeRequest;
class KxMenuItemToggle;
class KxPerpareConnectVideoLayer;

// 0 idle, 1 matching, 2 connected to a live opponent.
using MatchStatus = std::int32_t;

// One decoration of the lobby.
class KxAnimate : public engine::Ref {
public:
    static KxAnimate* create() { return engine::createAutoreleased<KxAnimate>(); }
    bool init() { return true; }

    engine::Node* armature = nullptr;  // the scene's tree owns it
    std::vector<std::string> animationNames;
    bool riseOnEntry = false;
    bool appearOnEntry = true;
    bool stillOnReset = false;
};

class KxMatchScene : public engine::Layer, public GameServerLiserner {
public:
    static constexpr int kDialogZOrder = 8;
    static constexpr int kShopTag = 10001;
    static constexpr int kPowerHelpTag = 105;
    static constexpr int kDailyGiftTag = 104;
    // Children of a mask layer.
    static constexpr int kMaskScrollTag = 101;
    static constexpr int kMaskScrollNextTag = 102;
    static constexpr int kMaskOverlayTag = 103;
    static constexpr int kMaskCount = kVideoMaskCount;

    // A new scene holding a new lobby; the lobby rebuilds its state from the core module.
    static engine::Scene* createScene();
    static KxMatchScene* create();
    ~KxMatchScene() override;
    bool init() override;

    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    // Build steps of init.
    void initBackground();
    void initUserInfos();
    void initAnimate();
    void initMenus();
    // One mask layer at x, added at z 0.
    engine::Layer* addMask(float x);
    // Pictures of a mask layer for a mask from 1 to 3.
    void setMaskType(engine::Node* layer, int mask);
    void showPeerAddressInfo();
    void hidePeerAddressInfo();
    void runReadyMenuAnimation(float seconds);

    // Entry, idle animation and timed updates.
    void selfEnterMatch();
    void initBackgroundMusic();
    void onEnterAnimate();
    void afterEnterAnimate();
    void runAnimate(float seconds);
    void resetAnimate();
    void showDailyEvent();
    void menuDailyEventPressed(engine::Ref* sender);
    void updateRewardsStatus(float seconds);
    void menuAdsPowerPressed(engine::Ref* sender);
    void onGetTimeComplete(int result, const std::string& reply, void* request);
    void showRandomRewardsLayer();
    void addPower(int n);
    void addGlod(int n);
    void updateShopNew();
    void coinChanged();
    void onUserDataUpdate() override;

    // Side buttons.
    void menuPowerPressed(engine::Ref* sender);
    void menuMagicPressed(engine::Ref* sender);
    void menuShopPressed(engine::Ref* sender);
    void menuChoosePressed(engine::Ref* sender);
    void menuMatchSettingPressed(engine::Ref* sender);
    void menuGameRecordPressed(engine::Ref* sender);
    void menuSharePressed(engine::Ref* sender);
    void menuConfigPressed(engine::Ref* sender);
    void menuReportPressed(engine::Ref* sender);

    // Closing operations of the dialogs and dialog hosting.
    void topLayerQuit();
    void shopLayerQuit(bool bought);
    void chooseLayerQuit(int characterIndex);
    void showCourseLayer();
    void courseLayerQuit();
    void showClausePromptLayer();
    void ClausePromptLayerQuit(bool agreed);
    void removePerpareVideoLayer();
    void backScene();
    void messageboxCallbackQuitLogin(int button);
    void exitApplicationMessageboxCallback(int button);
    void onPowerLayerTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);

    // The scrolling video masks.
    void runMaskAnimate(engine::Node* layer);
    void stopMaskAnimate(engine::Node* layer);
    void selfMaskAnimateStep(float seconds);
    void peerMaskAnimateStep(float seconds);
    void maskAnimateStep(engine::Node* layer);

    // Peer messages the lobby sends itself.
    void sendMaskMessage(int mask);
    void sendSelfInfoToPeer();

    // Matching operations that the lobby's buttons and dialogs reach; the
    // matching sources define them.
    void menuRandPressed(engine::Ref* sender);
    void menuFRandPressed(engine::Ref* sender);
    void menuReadyPressed(engine::Ref* sender);
    void setRandomMenuIndex(int face);
    void reportLayerQuit(int button, const std::string& reason);
    // Hands the opponent's head picture to an open preparing-video panel.
    void updatePerpareVideoHead(const std::string& url);

    // Accessors.
    virtual MatchStatus getMatchStatus() const { return mMatchStatus; }
    virtual KxChooseLayer* getChooseLayer() const { return mChooseLayer; }
    virtual void setChooseLayer(KxChooseLayer* layer) { mChooseLayer = layer; }
    virtual KxConfigLayer* getConfigLayer() const { return mConfigLayer; }
    virtual void setConfigLayer(KxConfigLayer* layer) { mConfigLayer = layer; }
    virtual KxCourseLayer* getCourseLayer() const { return mCourseLayer; }
    virtual void setCourseLayer(KxCourseLayer* layer) { mCourseLayer = layer; }
    virtual KxClausePromptLayer* getClausePromptLayer() const { return mClausePromptLayer; }
    virtual void setClausePromptLayer(KxClausePromptLayer* layer) { mClausePromptLayer = layer; }

    bool isBusy() const { return mBusy; }
    bool canQuit() const { return mCanQuit; }
    int getSelfCharacter() const { return mSelfCharacter; }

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

    // What the opponent's card shows now: name, place, distance, coins, wins and level.
    std::string describePeerCard() const;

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
    KxGetCurrentTimeRequest* mTimeRequest = nullptr;
    MatchStatus mMatchStatus = 0;
    KxDigitLabel* mSelfGoldLabel = nullptr;
    KxDigitLabel* mPeerWinLabel = nullptr;
    KxDigitLabel* mPeerGoldLabel = nullptr;
    KxDigitLabel* mPeerLevelLabel = nullptr;
    engine::Layer* mSelfMaskLayer = nullptr;
    engine::Layer* mPeerMaskLayer = nullptr;
    KxDigitLabel* mPowerLabel = nullptr;  // null for a female player
    KxMenuItemToggle* mRandomToggle = nullptr;
    KxMenuItemToggle* mFriendToggle = nullptr;
    engine::MenuItem* mStartButton = nullptr;
    engine::MenuItem* mConfigButton = nullptr;
    engine::MenuItem* mMatchSettingButton = nullptr;
    engine::MenuItem* mShareButton = nullptr;
    engine::MenuItem* mLuckyBoxButton = nullptr;
    engine::MenuItem* mReportButton = nullptr;
    engine::Sprite* mLuckyBoxTimeBg = nullptr;
    engine::Label* mLuckyBoxTimeLabel = nullptr;
    engine::Sprite* mLuckyBoxWaiting = nullptr;
    engine::Sprite* mReadyHighlight = nullptr;
    std::int32_t mReadyBlinkCount = 0;
    engine::Sprite* mShopNewBadge = nullptr;
    bool mCanQuit = false;
    bool mBusy = false;
    bool mNoLogoutDialog = false;
    std::string mFriendCode;
    engine::Sprite* mPeerReadyBadge = nullptr;
    engine::Sprite* mDisconnectTip = nullptr;
    int mOpponentCharacter = 0;
    engine::Sprite* mDifficultyPicture = nullptr;
    engine::Sprite* mOpponentPicture = nullptr;
    std::vector<engine::Sprite*> mMatchDots;
    engine::Node* mMatchArmature = nullptr;
    int mSelfCharacter = 0;
    int mPeerCharacter = 0;
    ChatVideoLayer* mPeerVideoLayer = nullptr;
    engine::Sprite* mVideoWaitCaption = nullptr;
    std::vector<engine::Sprite*> mVideoWaitDots;
    std::vector<engine::RefPtr<KxAnimate>> mAnimates;
    KxFlyLayer* mFlyLayer = nullptr;
    bool mSelfReady = false;
    bool mPeerReady = false;
    engine::Label* mSelfNameLabel = nullptr;
    engine::Sprite* mSelfSexIcon = nullptr;
    engine::Label* mPeerNameLabel = nullptr;
    engine::Sprite* mPeerSexIcon = nullptr;
    engine::Label* mPeerPlaceLabel = nullptr;
    engine::Sprite* mDistanceIcon = nullptr;
    engine::Label* mDistanceLabel = nullptr;
    bool mBotMatch = false;
    bool mExitDialogShown = false;
    engine::Action* mBotFoundAction = nullptr;
    engine::Action* mBotReadyAction = nullptr;
    KxPerpareConnectVideoLayer* mPrepareVideoLayer = nullptr;
    std::int32_t mMatchStartTime = 0;
    KxChooseLayer* mChooseLayer = nullptr;
    KxConfigLayer* mConfigLayer = nullptr;
    KxCourseLayer* mCourseLayer = nullptr;
    KxClausePromptLayer* mClausePromptLayer = nullptr;
    // Set while the report dialog is open; its closing acts only then.
    bool mReportOpen = false;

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

private:
    // Each dialog's closing is acted on once.
    bool mShopOpen = false;
    bool mCourseOpen = false;
    bool mClausePromptOpen = false;
    engine::RefPtr<engine::EventListener> mPowerHelpListener;
};
