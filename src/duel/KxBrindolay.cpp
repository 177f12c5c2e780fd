/*
 * Carries one duel from its furniture to the result overlay. startGame opens play, startPlay sets
 * the track, bar and simulated opponent going, and the hearts of both sides then move the runners
 * until a goal or a peer message settles mGameResult and mPeerResult. Both hold -1 while open,
 * then 0 for lost, 1 for even and 2 for won. Ending play clears mPlaying, the flag that guards the
 * hearts, skill and result paths, and two subLayerClean calls lead through the closing run to the
 * overlay.
 */
#include "src/duel/KxBrindolay.h"

#include "engine/scene/Actions.h"
#include "src/core/PindrokeModule.h"
#include "src/data/KxClearData.h"
#include "src/data/KxPetTables.h"
#include "src/data/KxRecordMgr.h"
#include "src/data/KxUserData.h"
#include "src/duel/KxBrindolayBar.h"
#include "src/duel/KxClearBox.h"
#include "src/duel/KxEndLayer.h"
#include "src/duel/KxRunnerLayer.h"
#include "src/media/KxAudioEngine.h"
#include "src/util/KxNodes.h"

namespace {
const char* const kRobotKey = "offlineStep";
const engine::Size kBoardBaseSize(640.f, 784.f);
const engine::Size kWarnSize(80.f, 784.f);
}  // namespace

KxBrindolay* KxBrindolay::create() { return engine::createAutoreleased<KxBrindolay>(); }

bool KxBrindolay::init() {
    if (!engine::Layer::init()) return false;
    mBoxLayer = engine::Layer::create();
    addChild(mBoxLayer, 1);
    // The base is created before the runner layer, which needs it as the parent of its signs, but
    // joins the scene after it.
    engine::Sprite* base = kxSprite("nk_db.png", kBoardBaseSize);
    base->setPosition(320, 392);
    mRunnerLayer = KxRunnerLayer::create();
    mRunnerLayer->setBrindolay(this);
    mRunnerLayer->setPosition(0, 671);
    mRunnerLayer->setSignParent(base);
    addChild(mRunnerLayer);
    addChild(base);
    mBar = KxBrindolayBar::create(this);
    mBar->setPosition(0, static_cast<float>(-KxClearData::instance()->getGameLayerPos()));
    mBar->setAnchorPoint(engine::Vec2(0, 0));
    addChild(mBar);
    // The box layer must exist by now. The box also gets this object as its owner, the interface
    // through which startPlay, selfHeartsAdd and subLayerClean are reached.
    mClearBox = KxClearBox::create(mBoxLayer, this);
    addChild(mClearBox);
    KxAudioEngine::getInstance()->playBackgroudMusic("play_background.mp3", 1.0f);
    mCleanCount = 0;
    mWaitPeerResult = false;
    mPeerEndTip = nullptr;
    mPeerEndTipShown = false;
    if (!KxClearData::instance()->getIsExplainShow()) addChild(KxExplainLayer::create(), 2);
    return true;
}

// The target is stored as a plain pointer without a retain, so the caller must keep it alive for
// as long as the duel can report to it.
void KxBrindolay::setSelfNotify(engine::Ref* target, StatusNotify status, CommandNotify command) {
    mNotifyTarget = target;
    mStatusNotify = status;
    mCommand = command;
}

void KxBrindolay::notifyStatus(int kind, int value) {
    if (mNotifyTarget && mStatusNotify) (mNotifyTarget->*mStatusNotify)(kind, value);
}

// The int pointers handed over here point at locals or parameters of the calling method, so the
// receiver must read them before it returns. The skill command carries null.
void KxBrindolay::command(int code, void* data) {
    if (mNotifyTarget && mCommand) (mNotifyTarget->*mCommand)(code, data);
}

// mStarted is never reset, so one object serves one duel and a second call does nothing. startPlay
// depends on the player type and characters stored here.
void KxBrindolay::startGame(int playerType, int selfCharacter, int peerCharacter) {
    if (mStarted) return;
    mStarted = true;
    mPlayerType = playerType;
    mPlaying = true;
    mGameResult = mPeerResult = -1;
    mClearBox->startGame();
    mSelfCharacter = kxPetIndexOrZero(selfCharacter);
    mPeerCharacter = kxPetIndexOrZero(peerCharacter);
    mRunnerLayer->setRunnerType(mSelfCharacter, mPeerCharacter);
}

void KxBrindolay::startPlay() {
    // A result that came during the countdown leaves the track, bar and opponent still.
    if (!mPlaying) return;
    mRunnerLayer->startRunner();
    mBar->startWithType(mSelfCharacter);
    // Practice and recorded-opponent duels have the simulated opponent.
    if (mPlayerType != 1) offlineInit();
}

// ---------------------------------------------------------------- hearts

void KxBrindolay::selfHeartsAdd(int count) {
    // The count is a gain and the runner layer keeps the total. Going from 214 to 217 brings the
    // near-goal tip, as does each later gain up to 249, while a jump from 215 to 250 goes straight
    // to the result.
    if (!mPlaying) return;
    mRunnerLayer->heartsAdd(count);
    const int total = mRunnerLayer->getSelfHearts();
    notifyStatus(0, total);
    if (total >= kNearGoalHearts && total < kGoalHearts) mBar->selfToWin();
    if (total >= kGoalHearts) {
        unschedule(kRobotKey);
        selfClearResult(true);
    }
}

// Here hearts is the opponent's total, not a gain. Reaching the goal does not end the duel in this
// method: offlineStep or the peer's claim in onPeerResult does that.
void KxBrindolay::otherStatusNotify(int, int hearts) {
    if (!mPlaying) return;
    mRunnerLayer->otherStatusNotify(hearts);
    if (hearts >= kNearGoalHearts && hearts < kGoalHearts) {
        mBar->peerToWin();
        if (!mPeerEndTipShown) showPeerEndTip();
    }
}

void KxBrindolay::showPeerEndTip() {
    mPeerEndTip = engine::Layer::create();
    const struct { float x, rotation; } sides[] = {{40.f, 0.f}, {600.f, 180.f}};
    for (const auto& side : sides) {
        engine::Node* warn = kxArmature("JJst.ExportJson", "JJst", kWarnSize);
        warn->setPosition(side.x, 392.f);
        warn->setRotation(side.rotation);
        mPeerEndTip->addChild(warn);
        kxPlayMovement(warn, "Animation1");
    }
    mBoxLayer->addChild(mPeerEndTip);
    // Both sequences run on the duel and not on the tip layer, so removing the layer does not cut
    // the sound off. The sound plays after 1, 2, 3 and 4 seconds, and the layer goes after 5.
    runAction(engine::Sequence::create(engine::Delay::create(5.f), engine::Call::create([this] { hidePeerEndTip(); })));
    runAction(engine::Repeat::create(engine::Sequence::create(engine::Delay::create(1.f), engine::Call::create([this] {
                                                                  play_approach_over_effect();
                                                              })),
                                     4));
    // Stays set once the tip is hidden, so the warning appears once in a duel.
    mPeerEndTipShown = true;
}

void KxBrindolay::hidePeerEndTip() {
    if (!mPeerEndTip) return;
    mPeerEndTip->removeFromParentAndCleanup(true);
    mPeerEndTip = nullptr;
}

void KxBrindolay::play_approach_over_effect() { KxAudioEngine::getInstance()->playEffect("approach_over.mp3", 0); }

// ---------------------------------------------------------------- simulated opponent

int KxBrindolay::robotRate(int peerCharacter) { return peerCharacter < 3 ? 2 : peerCharacter <= 5 ? 1 : 0; }

// A higher rate is a slower opponent. Against the goal of 250, rate 2 arrives at step 84 (3 * 84 =
// 252), rate 1 at step 79 (237 + 79 / 5 = 252, by whole division) and rate 0 at step 63 (4 * 63 =
// 252).
int KxBrindolay::robotHearts(int rate, int n) {
    if (rate == 2) return 3 * n;
    if (rate == 1) return 3 * n + n / 5;
    return 4 * n;
}

void KxBrindolay::offlineInit() {
    mRobotRate = robotRate(mPeerCharacter);
    mRobotSteps = 0;
    schedule(
        kRobotKey, [this](float dt) { offlineStep(dt); }, 1.0f);
}

bool KxBrindolay::isRobotRunning() const { return isScheduled(kRobotKey); }

// The total is worked out afresh from the step count, so no rounding builds up.
void KxBrindolay::offlineStep(float) {
    mRobotSteps += 1;
    const int hearts = robotHearts(mRobotRate, mRobotSteps);
    if (hearts < kGoalHearts) {
        otherStatusNotify(0, hearts);
        return;
    }
    // The last report is held to the goal: at rate 0, step 62 reports 248 and step 63 reports 250
    // instead of 252. It must come before the result, because otherStatusNotify ignores reports
    // once play has ended.
    otherStatusNotify(0, kGoalHearts);
    unschedule(kRobotKey);
    selfClearResult(false);
}

// ---------------------------------------------------------------- result

void KxBrindolay::selfClearResult(bool selfReached) {
    // The first result stands; a later one finds mPlaying cleared and changes nothing.
    if (!mPlaying) return;
    // Only the own goal in a live duel asks the peer; everything else decides here.
    if (!KxClearData::instance()->getOnlineGame() || !selfReached) {
        mGameResult = mPeerResult = selfReached ? 2 : 0;
    } else {
        // The win is provisional while a peer is asked: mPeerResult stays -1, which holds back the
        // closing run until the answer or the timeout.
        mGameResult = 2;
        if (PindrokeModule::getInstance()->hasPeer() && mNotifyTarget) {
            int claim = 0;
            command(kCommandResult, &claim);
            mWaitPeerResult = true;
            runAction(engine::Sequence::create(engine::Delay::create(kAnswerWait),
                                               engine::Call::create([this] { waitSigOutoftime(); })));
        } else {
            // With nobody to ask, the win is final at once.
            mPeerResult = 2;
        }
    }
    endBrindolay();
}

// Callers write the result fields first, since the ending that starts here reads them.
void KxBrindolay::endBrindolay() {
    if (!mPlaying) return;
    mPlaying = false;
    mClearBox->endGame();
    mBar->gameEnd();
}

// Waiting is entered only with mGameResult at 2, so silence is handled as an answer of 2 and the
// win stands. If an answer came earlier, the flag is clear and the timer does nothing.
void KxBrindolay::waitSigOutoftime() {
    if (mWaitPeerResult) onPeerResult(mGameResult);
}

void KxBrindolay::onPeerResult(int value) {
    if (mGameResult == -1) {
        // The peer reached the goal first; anything but a claim is not a peer's message.
        if (!mPlaying || value != 0) return;
        // A claim of 0 received before the own goal means this side lost, and the 2 sent back
        // confirms the peer's win.
        mGameResult = mPeerResult = 0;
        endBrindolay();
        int answer = 2;
        command(kCommandResult, &answer);
        return;
    }
    // When both sides claim at once, each receives a 0 while waiting and both settle on 1, an even
    // game.
    if (!mWaitPeerResult) return;
    // While waiting only an answer (2) or a crossed claim (0) counts; the wait ends the rest.
    if (value == 2)
        mGameResult = mPeerResult = 2;
    else if (value == 0)
        mGameResult = mPeerResult = 1;
    else
        return;
    mWaitPeerResult = false;
    // This has no effect if the board has not been cleaned yet; the first subLayerClean then makes
    // the same call again.
    showRunlayerResult();
}

void KxBrindolay::otherSkillUsedNotify() {
    if (mPlaying) mBar->peerSkillUsed();
}

void KxBrindolay::selfSkillUsed() {
    if (mPlaying) command(kCommandSkill, nullptr);
}

void KxBrindolay::runCharacterEffect(int effect) {
    if (mPlaying) mClearBox->runCharacterEffect(effect);
}

bool KxBrindolay::selfAhead() const { return mRunnerLayer->isAhead(); }

// ---------------------------------------------------------------- ending

void KxBrindolay::subLayerClean() {
    // The first call asks for the closing run and the second applies the result and shows the
    // overlay. Further calls fall through, which keeps the player data from being changed twice.
    mCleanCount += 1;
    if (mCleanCount == 1) {
        showRunlayerResult();
        return;
    }
    if (mCleanCount != 2) return;
    KxUserData* data = KxUserData::getInstance();
    if (mGameResult == 2)
        data->selfWin();
    else if (mGameResult == 0)
        data->selfLost();
    else
        data->selfEven();
    mResultsApplied += 1;
    showEndLayer(mGameResult);
}

void KxBrindolay::showRunlayerResult() {
    // The run needs the board cleaned and both results known, in whichever order they come, so the
    // method is called from both sides and the last one to arrive starts it.
    if (mCleanCount != 1 || mGameResult == -1 || mPeerResult == -1) return;
    // An even game, 1, is passed on as true just like a win.
    mRunnerLayer->runEnd(mGameResult > 0);
}

void KxBrindolay::showEndLayer(int result) {
    // A practice duel is recorded nowhere; a stale record must not outlive it either.
    if (mPlayerType != -1)
        KxRecordMgr::getInstance()->saveRecordWithResult(result);
    else
        KxRecordMgr::getInstance()->setCurrentRecord(nullptr);
    KxEndLayer* overlay = KxEndLayer::create(result);
    if (!overlay) return;
    overlay->setBrindolay(this);
    addChild(overlay, 15);
}

void KxBrindolay::quitGame(int value) { command(kCommandQuit, &value); }
