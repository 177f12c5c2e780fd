#pragma once
// The duel controller: builds the duel's furniture (board base, race track,
// skill bar, board), counts the own hearts toward 250, runs the simulated
// opponent when there is no live one, decides the result (alone, or by a claim
// and answer with the live peer), applies it, records the game and shows the
// result overlay. It reports to its owner through a status operation (kind,
// value) and a command operation (code, data) and never touches the peer
// channel itself.
#include "engine/scene/Scene.h"
#include "src/duel/KxClearBoxOwner.h"

class KxBrindolayBar;
class KxClearBox;
class KxRunnerLayer;

class KxBrindolay : public engine::Layer, public KxClearBoxOwner {
public:
    using StatusNotify = void (engine::Ref::*)(int kind, int value);
    using CommandNotify = void (engine::Ref::*)(int code, void* data);

    static constexpr int kGoalHearts = 250;
    static constexpr int kNearGoalHearts = 216;
    static constexpr float kAnswerWait = 10.f;
    // Commands: leave the duel (data: int*), send a result (data: int*), the own skill was used.
    static constexpr int kCommandQuit = 0;
    static constexpr int kCommandResult = 3;
    static constexpr int kCommandSkill = 4;

    static KxBrindolay* create();
    bool init() override;

    void setSelfNotify(engine::Ref* target, StatusNotify status, CommandNotify command);
    void startGame(int playerType, int selfCharacter, int peerCharacter);

    // KxClearBoxOwner.
    void startPlay() override;
    void selfHeartsAdd(int count) override;
    void subLayerClean() override;

    void otherStatusNotify(int kind, int hearts);
    void onPeerResult(int value);
    void otherSkillUsedNotify();
    void selfSkillUsed();
    void runCharacterEffect(int effect);
    bool selfAhead() const;
    void quitGame(int value);

    // ---- inspection (tests, the headless phone)
    KxClearBox* getClearBox() const { return mClearBox; }
    KxRunnerLayer* getRunnerLayer() const { return mRunnerLayer; }
    KxBrindolayBar* getBar() const { return mBar; }
    engine::Layer* getBoxLayer() const { return mBoxLayer; }
    bool isPlaying() const { return mPlaying; }
    bool isWaitingPeerResult() const { return mWaitPeerResult; }
    int getGameResult() const { return mGameResult; }
    int getPeerResult() const { return mPeerResult; }
    int getCleanCount() const { return mCleanCount; }
    int getRobotSteps() const { return mRobotSteps; }
    int getRobotRate() const { return mRobotRate; }
    bool isRobotRunning() const;
    engine::Layer* getPeerEndTip() const { return mPeerEndTip; }
    bool isPeerEndTipShown() const { return mPeerEndTipShown; }
    // How many times a result was applied to the player data (at most once).
    int getResultsApplied() const { return mResultsApplied; }
    const char* getDescriptionKind() const override { return "Brindolay"; }

    // The simulated opponent's hearts after n seconds against a speed class.
    static int robotHearts(int rate, int steps);
    // The speed class of an opponent character: 2 for 0..2, 1 for 3..5, else 0.
    static int robotRate(int peerCharacter);

private:
    void offlineInit();
    void offlineStep(float dt);
    void selfClearResult(bool selfReached);
    void waitSigOutoftime();
    void endBrindolay();
    void showRunlayerResult();
    void showEndLayer(int result);
    void showPeerEndTip();
    void hidePeerEndTip();
    void play_approach_over_effect();
    void notifyStatus(int kind, int value);
    void command(int code, void* data);

    int mPlayerType = -1;
    KxClearBox* mClearBox = nullptr;
    engine::Layer* mBoxLayer = nullptr;
    KxRunnerLayer* mRunnerLayer = nullptr;
    KxBrindolayBar* mBar = nullptr;
    bool mPlaying = false;
    engine::Ref* mNotifyTarget = nullptr;
    StatusNotify mStatusNotify = nullptr;
    CommandNotify mCommand = nullptr;
    int mCleanCount = 0;
    int mSelfCharacter = 0;
    int mPeerCharacter = 0;
    int mGameResult = -1;
    int mPeerResult = -1;
    int mRobotSteps = 0;
    int mRobotRate = 0;
    bool mWaitPeerResult = false;
    engine::Layer* mPeerEndTip = nullptr;
    bool mPeerEndTipShown = false;
    bool mStarted = false;
    int mResultsApplied = 0;
};
