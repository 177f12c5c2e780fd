// The lobby's matching: the random and friend buttons, the searches, the
// recorded opponent, the endings that return to idle, the animations and the
// server kick.
#include <array>
#include <cstdint>

#include "engine/base/Random.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "src/core/PindrokeModule.h"
#include "src/data/KxAdsConfig.h"
#include "src/data/KxClearData.h"
#include "src/data/KxLocalize.h"
#include "src/data/KxPetTables.h"
#include "src/data/KxUserAddressData.h"
#include "src/lobby/KxLobbyPeerMessages.h"
#include "src/lobby/KxMatchFriendLayer.h"
#include "src/lobby/KxMatchScene.h"
#include "src/lobby/KxMatchSceneParts.h"
#include "src/lobby/KxMenuItemToggle.h"
#include "src/lobby/KxPerpareConnectVideoLayer.h"
#include "src/media/ChatVideoLayer.h"
#include "src/media/KxAudioEngine.h"
#include "src/net/KxBlockRequest.h"
#include "src/net/KxReportRequest.h"
#include "src/screens/KxAppCommentLayer.h"
#include "src/screens/KxConfigLayer.h"
#include "src/screens/KxMessageBox.h"
#include "src/screens/KxMobileLoginScene.h"
#include "src/util/KxNodes.h"
#include "src/util/WallClock.h"

using namespace kxmatch;

namespace {

// Separate keys let one timer be stopped without the others: the dots of the search, the dots of
// the video wait and the pending friend retry.
const char* const kMatchStepKey = "matchLoadingStep";
const char* const kVideoStepKey = "peerVideoLoadingStep";
const char* const kFriendRetryKey = "friendRetry";
constexpr float kDotInterval = 0.5f;
constexpr float kDisconnectTipSeconds = 3.0f;
// The two limits are compared differently: a match of exactly 30 seconds is not counted by
// countLongMatch, while one of exactly 180 is long enough for the rating prompt.
constexpr std::int64_t kLongMatchSeconds = 30;
constexpr std::int64_t kRatingPromptSeconds = 180;
const std::array<const char*, 3> kDifficultyPictures = {"sp_jd", "sp_yb", "sp_kn"};

// Shows the first hidden dot; with none hidden, hides them all.
void stepDots(const std::vector<engine::Sprite*>& dots) {
    // With three dots the picture goes through one, two and three visible dots, then none. At half
    // a second per step a full round takes 2 seconds.
    for (engine::Sprite* dot : dots) {
        if (!dot->isVisible()) {
            dot->setVisible(true);
            return;
        }
    }
    for (engine::Sprite* dot : dots) dot->setVisible(false);
}

void removeDots(engine::Node* parent, std::vector<engine::Sprite*>& dots) {
    for (engine::Sprite* dot : dots) parent->removeChild(dot, true);
    // Emptied with the removal, so that no pointer to a removed sprite is left for stepDots to
    // use.
    dots.clear();
}

}  // namespace

// ---- buttons

void KxMatchScene::menuRandPressed(engine::Ref*) {
    if (mBusy) return;
    playClick();
    if (mDisconnectTip && mDisconnectTip->isVisible()) mDisconnectTip->setVisible(false);
    // The visible face of the toggle decides what a press means. Without a toggle the press counts
    // as a request to match.
    const int face = mRandomToggle ? static_cast<int>(mRandomToggle->getSelectedIndex()) : kRandomFaceMatch;
    if (face == kRandomFaceCancel) {
        // Both buttons stay disabled until the search has really ended; onMatchUserResult enables
        // them again.
        setItemEnabled(mRandomToggle, false);
        setItemEnabled(mFriendToggle, false);
        if (mBotMatch) {
            if (mBotFoundAction) {
                stopAction(mBotFoundAction);
                mBotFoundAction = nullptr;
                // The flag must be cleared before the call below, because onMatchUserResult
                // ignores results while a recorded search is running. With the flag still set, the
                // cancel would have no effect and the buttons would stay disabled.
                mBotMatch = false;
            }
            onMatchUserResult(-1, std::string());
        } else {
            // The module's own search is not ended here. Its cancellation comes back through
            // onMatchCanceled, which runs the same ending with -1.
            module()->cancelMatchPlayer();
        }
    } else if (face == kRandomFaceDisconnect) {
        if (mBotStartPending) return;
        mBoxPeerId = module()->getPeer().userId;
        mBoxForBot = mBotMatch;
        KxMessageBox::showMessage(
            this, KxLocalize::locString("disconnectComfirmTip"), true,
            [this](int button) { messageboxCallbackEndPeer(button); }, nullptr, nullptr, nullptr, nullptr, true);
        module()->gaEvent("按钮点击", "断开按钮", "断开按钮");
    } else {
        if (!clearData()->getIsAgreeClause()) {
            showClausePromptLayer();
            return;
        }
        // Power matters only when isSelfFemale is false, in line with spendPower, which takes
        // nothing otherwise.
        if (clearData()->getPower() == 0 && !clearData()->isSelfFemale()) {
            KxMessageBox::showMessage(this, KxLocalize::locString("noPowerTip"), false, nullptr, nullptr, nullptr,
                                      nullptr, nullptr, false);
        } else {
            matchStart();
        }
    }
    resetAnimate();
}

void KxMatchScene::setRandomMenuIndex(int face) {
    if (!mRandomToggle) return;
    mRandomToggle->setSelectedIndex(static_cast<unsigned>(face));
    // The faces for cancelling and disconnecting are always visible, since a running search or
    // match could not be left from this button if it were hidden.
    if (face != kRandomFaceMatch) {
        mRandomToggle->setVisible(true);
        return;
    }
    const KxRandomBtnConfig config = KxAdsConfig::getInstance()->getRandomBtnConfig();
    const KxUserAddress& self = KxUserAddressData::getInstance()->getSelfAddress();
    // Any one of the three conditions hides the button: the configuration is off, the player's
    // country is listed, or the player's sex equals the configured gender.
    const bool hidden =
        !config.on || KxAdsConfig::findCountry(self.country, config.countries) || self.sex == config.gender;
    mRandomToggle->setVisible(!hidden);
}

void KxMatchScene::menuFRandPressed(engine::Ref*) {
    if (mBusy) return;
    if (mDisconnectTip && mDisconnectTip->isVisible()) mDisconnectTip->setVisible(false);
    playClick();
    const int face = mFriendToggle ? static_cast<int>(mFriendToggle->getSelectedIndex()) : kFriendFaceCode;
    if (face == kFriendFaceCode) {
        // The lobby is locked only if the dialog was created; otherwise mBusy would stay set with
        // no dialog to close.
        if (KxMatchFriendLayer* dialog = KxMatchFriendLayer::createLayer(this)) {
            addChild(dialog, kDialogZOrder);
            mBusy = true;
        }
        module()->gaEvent("按钮点击", "挑战朋友按钮", "挑战朋友按钮");
    } else {
        if (mBotStartPending) return;
        // The opponent is noted as the box opens, because the match may be over by the time it is
        // answered. messageboxCallbackBlock works from these two values.
        mBoxPeerId = module()->getPeer().userId;
        mBoxForBot = mBotMatch;
        KxMessageBox::showMessage(
            this, KxLocalize::locString("blockTip"), true, [this](int button) { messageboxCallbackBlock(button); },
            nullptr, nullptr, nullptr, nullptr, false);
        module()->gaEvent("按钮点击", "屏蔽按钮", "屏蔽按钮");
        resetAnimate();
    }
}

// ---- searches

void KxMatchScene::matchFirend(const std::string& code) {
    topLayerQuit();
    // The dialog closes in any case, but a search starts only for a code of four bytes; any other
    // length just returns to the lobby.
    if (code.size() == 4) matchUser(code);
}

void KxMatchScene::matchStart() {
    clearData()->setRandTimes();
    const std::string url = module()->getBotVideoUrl();
    // A url from the module selects the recorded opponent. Otherwise matchUser gets an empty word,
    // which makes it a search without a friend code and so without retries.
    if (!url.empty()) {
        matchBot();
    } else {
        matchUser(std::string());
    }
    module()->gaEvent("按钮点击", "随机按钮", "随机按钮");
    resetAnimate();
}

// The state shared by live and recorded searches: cancelling is the one action left on the two
// match buttons, quitting is locked, and the last opponent's address is dropped so that it does
// not carry over to the next.
void KxMatchScene::enterMatching() {
    setRandomMenuIndex(kRandomFaceCancel);
    setItemEnabled(mFriendToggle, false);
    mMatchStatus = kMatchSearching;
    setItemEnabled(mStartButton, false);
    setShown(mReadyHighlight, false);
    setShown(mOpponentPicture, false);
    setShown(mDifficultyPicture, false);
    setQuitAllowed(false);
    matchLoadingStart();
    KxUserAddressData::getInstance()->clearPeerAddress();
}

void KxMatchScene::matchUser(const std::string& word) {
    enterMatching();
    // The word, the start time and the searching status are all in place before the module is
    // asked, so a result that comes back during the call is handled like a later one.
    mFriendCode = word;
    mSearchStartTicks = engine::Director::instance().getTotalTicks();
    module()->matchPlayer(word);
}

void KxMatchScene::matchBot() {
    // From here until botMatchEnd, this flag together with the searching status makes
    // onMatchUserResult, onMatchCanceled and the friend retry stand aside.
    mBotMatch = true;
    enterMatching();
    // A friend code of an earlier search must not bring back friend retries.
    mFriendCode.clear();
    // The mask gives 0 to 7, so the pretended search lasts a whole number of seconds from 3 to 10.
    const float delay = static_cast<float>((engine::arc4random() & 7u) + 3u);
    mBotFoundAction = runAction(
        engine::Sequence::create(engine::Delay::create(delay), engine::Call::create([this] { botMatchEnd(); })));
}

void KxMatchScene::onMatchUserResult(int code, const std::string&) {
    // The module's results do not belong to a recorded search.
    if (mBotMatch && mMatchStatus == kMatchSearching) return;
    if (code == 0) {
        // A success that arrives when no search is running, for example after a cancel, is
        // dropped.
        if (mMatchStatus != kMatchSearching) return;
        mMatchStatus = kMatchConnected;
        setItemEnabled(mRandomToggle, true);
        setRandomMenuIndex(kRandomFaceDisconnect);
        setItemEnabled(mFriendToggle, true);
        if (mFriendToggle) mFriendToggle->setSelectedIndex(kFriendFaceBlock);
        setItemEnabled(mStartButton, true);
        setShown(mReadyHighlight, true);
        setShown(mReportButton, true);
        setShown(mPeerVideoLayer, true);
        module()->callPeer();
        module()->setLisernPeerVideo(true);
        peerVideoLoadingStart();
        clearData()->setOnlineGame(true);
        sendMaskMessage(clearData()->getMask());
        sendSelfInfoToPeer();
        sendSelfAddressToPeer();
        setQuitAllowed(false);
        // Power is spent when an opponent is found, not when the search begins, so a cancelled
        // search costs nothing.
        spendPower();
        // countLongMatch measures the length of the match from this moment.
        mMatchStartTime = static_cast<std::int32_t>(KxWallClock::now());
        mAllReadyPending = false;
        mCharacterSent = false;
        mSelfReadyAsked = false;
        commonEnding(code);
        return;
    }
    // An error outside a search must not reset the buttons of a running match. At most it removes
    // a search caption that is still showing.
    if (mMatchStatus != kMatchSearching) {
        commonEnding(code);
        return;
    }
    // Code 1 does not end a search with a friend code: the status stays searching and the same
    // code is tried again. Without a friend code the same result falls through to the return to
    // idle.
    if (code == 1 && !mFriendCode.empty()) {
        scheduleFriendRetry();
        return;
    }
    // A waiting retry is removed first, so that it does not outlive the search it belongs to.
    unschedule(kFriendRetryKey);
    clearData()->setOnlineGame(false);
    setItemEnabled(mStartButton, true);
    setShown(mReadyHighlight, true);
    mMatchStatus = kMatchIdle;
    setRandomMenuIndex(kRandomFaceMatch);
    setItemEnabled(mRandomToggle, true);
    if (mFriendToggle) mFriendToggle->setSelectedIndex(kFriendFaceCode);
    setItemEnabled(mFriendToggle, true);
    setQuitAllowed(true);
    mFriendCode.clear();
    showIdlePortrait();
    resetAnimate();
    commonEnding(code);
}

void KxMatchScene::scheduleFriendRetry() {
    const engine::Ticks now = engine::Director::instance().getTotalTicks();
    // The spacing runs from the start of the last attempt, not from its answer. If it were 5
    // seconds, an answer after 2 would wait 3 more, and one after 6 would be followed by a retry
    // at once.
    const engine::Ticks due = mSearchStartTicks + engine::secondsToTicks(kFriendRetrySpacing);
    auto retry = [this](float) {
        // While the timer waited, the search may have been cancelled or replaced by a recorded
        // one, so the conditions are tested again before the module is asked.
        if (mMatchStatus != kMatchSearching || mBotMatch || mFriendCode.empty()) return;
        mSearchStartTicks = engine::Director::instance().getTotalTicks();
        module()->matchPlayer(mFriendCode);
    };
    if (now >= due) {
        retry(0);
    } else {
        scheduleOnce(kFriendRetryKey, retry, static_cast<float>(engine::ticksToSeconds(due - now)));
    }
}

void KxMatchScene::commonEnding(int code) {
    // The caption marks a running search animation. Since it is removed here, a second ending
    // finds none and does not play the sound or open the panel again. The panel opens for code 0
    // alone.
    if (engine::Node* caption = getChildByTag(kMatchCaptionTag)) {
        removeChild(caption, true);
        matchLoadingEnd(code == 0);
    }
}

void KxMatchScene::onMatchCanceled() {
    if (mMatchStatus == kMatchSearching && !mBotMatch) onMatchUserResult(-1, std::string());
}

void KxMatchScene::onVideoCallStarting() { clearSpBeforeVideo(); }

void KxMatchScene::clearSpBeforeVideo() {
    setShown(mOpponentPicture, false);
    setShown(mDifficultyPicture, false);
    // This may run before or after commonEnding for the same match. Whichever comes first takes
    // the caption and opens the panel, and the other does nothing.
    if (engine::Node* caption = getChildByTag(kMatchCaptionTag)) {
        removeChild(caption, true);
        matchLoadingEnd(true);
    }
}

void KxMatchScene::onPeerVideoDataComing() {
    peerVideoLoadingEnd();
    // The panel covers the opponent's view: it goes with the first frame.
    removePerpareVideoLayer();
}

void KxMatchScene::botMatchEnd() {
    // The action has just run, so its pointer is dropped before anything can try to stop it.
    mBotFoundAction = nullptr;
    clearData()->setOnlineGame(false);
    // A recorded match is marked by the idle status together with mBotMatch, a live one by the
    // connected status. The disconnect and block callbacks and onBotVideoDidEnd rely on that pair.
    mMatchStatus = kMatchIdle;
    setItemEnabled(mRandomToggle, true);
    setRandomMenuIndex(kRandomFaceDisconnect);
    setItemEnabled(mFriendToggle, true);
    if (mFriendToggle) mFriendToggle->setSelectedIndex(kFriendFaceBlock);
    setItemEnabled(mStartButton, true);
    setShown(mReadyHighlight, true);
    setShown(mReportButton, false);
    setShown(mPeerVideoLayer, false);
    setQuitAllowed(false);
    spendPower();
    clearSpBeforeVideo();
    clearData()->disableSoundForBotVideo();

    const KxBotConfig config = KxAdsConfig::getInstance()->getBotConfig();
    const int index = KxClearData::mRandVideoIndex;
    // An index outside the list or an entry without a url skips the opponent's figures, the
    // address card and the video; the timer for the ready state further down starts regardless.
    if (index >= 0 && static_cast<std::size_t>(index) < config.videos.size() && !config.videos[index].url.empty()) {
        const KxBotVideo& video = config.videos[index];
        setNumber(mPeerGoldLabel, video.coin);
        setNumber(mPeerWinLabel, video.win);
        setNumber(mPeerLevelLabel, video.level);
        KxUserAddress& card = KxUserAddressData::getInstance()->getPeerAddress();
        card.userName = video.name;
        card.sex = video.gender;
        card.country = video.country;
        card.city = video.city;
        card.latitude = video.lat;
        card.longitude = video.lon;
        card.headUrl = video.avatar;
        showPeerAddressInfo();
        module()->playBotVideo(std::string());
        // The configuration's number is outside input: mask + 1 without overflow.
        onMaskMessage(static_cast<int>((static_cast<std::uint32_t>(video.mask) + 1u) % 4u));
    }
    mPeerReady = false;
    mSelfReady = false;
    // The recorded opponent becomes ready after 1, 1.5, 2, 2.5 or 3 seconds. The action is kept so
    // that afterPeerQuit can stop it if the match ends sooner.
    const float delay = 1.0f + 0.5f * static_cast<float>(engine::arc4random() % 5u);
    mBotReadyAction = runAction(
        engine::Sequence::create(engine::Delay::create(delay), engine::Call::create([this] { botIsReady(); })));
    mMatchStartTime = static_cast<std::int32_t>(KxWallClock::now());
}

// ---- endings

void KxMatchScene::afterPeerQuit() {
    setRandomMenuIndex(kRandomFaceMatch);
    setItemEnabled(mRandomToggle, true);
    if (mFriendToggle) mFriendToggle->setSelectedIndex(kFriendFaceCode);
    setItemEnabled(mFriendToggle, true);
    mMatchStatus = kMatchIdle;
    setQuitAllowed(true);
    setShown(mPeerReadyBadge, false);
    setItemEnabled(mStartButton, false);
    setShown(mReadyHighlight, false);
    setShown(mReportButton, false);
    setText(mPeerWinLabel, std::string());
    setText(mPeerGoldLabel, std::string());
    setText(mPeerLevelLabel, std::string());
    if (mPeerVideoLayer) {
        mPeerVideoLayer->clearVideoLayer();
        mPeerVideoLayer->setVisible(false);
    }
    mPeerReady = false;
    mSelfReady = false;
    if (mConfigLayer) mConfigLayer->peerQuit();
    peerVideoLoadingEnd();
    clearData()->setPeerMask(0);
    if (mPeerMaskLayer) {
        stopMaskAnimate(mPeerMaskLayer);
        mPeerMaskLayer->setVisible(false);
    }
    hidePeerAddressInfo();
    if (mBotMatch) {
        module()->stopBotVideo();
        mBotMatch = false;
        // Without this stop, botIsReady would still run after the opponent is gone. The sound that
        // botMatchEnd disabled is resumed below.
        if (mBotReadyAction) {
            stopAction(mBotReadyAction);
            mBotReadyAction = nullptr;
        }
        clearData()->resumeSoundForBotVideo();
    }
    removePerpareVideoLayer();
    // Both had pressed start but no character came: the lobby is usable again.
    if (mAllReadyPending) {
        // The earlier value is restored instead of false, so that a lock held before both pressed
        // start is kept.
        mBusy = mBusyBeforeAllReady;
    }
    mAllReadyPending = false;
    mCharacterSent = false;
    mSelfReadyAsked = false;
}

std::int64_t KxMatchScene::countLongMatch(bool* counted) {
    const std::int64_t elapsed = static_cast<std::int64_t>(KxWallClock::now()) - mMatchStartTime;
    if (counted) *counted = false;
    if (elapsed <= kLongMatchSeconds) return elapsed;
    int times = clearData()->getMatchTimes() + 1;
    const int frequency = KxAdsConfig::getInstance()->getInterstitialConfig().frequent;
    // The count stops at the configured frequency: with 3, successive long matches store 1, 2, 3
    // and 3 again. The counted flag is set even when the number no longer grows.
    if (times > frequency) times = frequency;
    clearData()->setMatchTimes(times);
    if (counted) *counted = true;
    return elapsed;
}

void KxMatchScene::messageboxCallbackEndPeer(int button) {
    if (button != 0) return;
    // The match may have ended while the box was open: nothing is left to end.
    const bool live = mMatchStatus == kMatchConnected;
    const bool recorded = mMatchStatus == kMatchIdle && mBotMatch;
    if (!live && !recorded) return;
    // A recorded opponent has no connection to cut; afterPeerQuit stops the video instead.
    if (!mBotMatch) module()->disconnectPeer();
    afterPeerQuit();
    bool counted = false;
    // afterPeerQuit leaves mMatchStartTime alone, so the length can still be measured after it.
    const std::int64_t elapsed = countLongMatch(&counted);
    // The advertisement is asked for only after a match that was counted. If it shows, the rating
    // prompt is left out, so the two do not appear together.
    const bool shown = counted && module()->showInterstitial(1, false);
    if (!shown && elapsed >= kRatingPromptSeconds && !clearData()->isAppCommet()) {
        if (KxAppCommentLayer* prompt = KxAppCommentLayer::create()) addChild(prompt, kDialogZOrder);
    }
}

void KxMatchScene::messageboxCallbackBlock(int button) {
    if (button != 0) return;
    // For a recorded opponent no block request is sent; the press ends the match just as the
    // disconnect button does.
    if (mBotMatch && mMatchStatus == kMatchIdle) {
        messageboxCallbackEndPeer(0);
        return;
    }
    // The opponent the box was opened for, even when that match has ended since.
    if (!mBoxPeerId.empty() && !mBoxForBot) {
        auto* request = new KxBlockRequest();
        request->block(mBoxPeerId);
        request->autorelease();
    }
    if (mMatchStatus != kMatchConnected) return;
    module()->disconnectPeer();
    afterPeerQuit();
}

namespace {

// Shows the opponent-left tip for a while.
void showDisconnectTip(engine::Node* tip) {
    if (!tip) return;
    tip->setVisible(true);
    // A tip that is already showing has its old timer stopped, or the earlier Hide would cut the
    // new three seconds short.
    tip->stopAllActions();
    tip->runAction(engine::Sequence::create(engine::Delay::create(kDisconnectTipSeconds), engine::Hide::create()));
}

}  // namespace

void KxMatchScene::onPeerQuit() {
    playClick();
    showDisconnectTip(mDisconnectTip);
    afterPeerQuit();
    resetAnimate();
    // The match still counts towards the frequency, but the result is not used: no advertisement
    // or rating prompt follows when the other side leaves.
    countLongMatch(nullptr);
}

void KxMatchScene::onBotVideoDidEnd() {
    // If the player has already left, afterPeerQuit has cleared mBotMatch and the end of the video
    // has no effect.
    if (!(mBotMatch && mMatchStatus == kMatchIdle)) return;
    playClick();
    showDisconnectTip(mDisconnectTip);
    afterPeerQuit();
    resetAnimate();
}

void KxMatchScene::reportLayerQuit(int button, const std::string& reason) {
    if (button == 0 && module()->hasPeer()) {
        // The report goes out before the disconnect, because it reads the peer's id from the
        // module and also sends the peer a message.
        SendReportPeer(reason);
        module()->disconnectPeer();
        afterPeerQuit();
    }
    // The lock is released for every button, including when the player backs out or the peer has
    // already gone.
    mBusy = false;
    resetAnimate();
}

void KxMatchScene::SendReportPeer(const std::string& reason) {
    auto* request = new KxReportRequest();
    request->report(module()->getPeer().userId, reason);
    request->autorelease();
    module()->sendGameServerMsgToPeer(kxPeerReportText());
}

void KxMatchScene::onServerKick() { leaveForLogin(true); }

// Both ways out drop the peer, log out and change to the login scene. A kick also releases the
// media, clears the stored user data and shows a different message.
void KxMatchScene::leaveForLogin(bool kicked) {
    unschedule(kFriendRetryKey);
    mBusy = true;
    PindrokeModule* m = module();
    if (m->hasPeer()) m->disconnectPeer();
    if (kicked) m->mediaRelease();
    m->userLoginout();
    engine::Scene* scene = KxMobileLoginScene::createScene(false);
    if (scene) engine::Director::instance().replaceScene(scene);
    if (kicked) {
        clearData()->clearUserData();
        // The message is attached to the new scene, as this one is being replaced and would take
        // the box with it.
        KxMessageBox::showMessage(scene, KxLocalize::locString("kickTip"), false, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, true);
    } else {
        KxMessageBox::showMessage1(scene, KxLocalize::locString("beReport"), false, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, false);
    }
}

// ---- shared steps

void KxMatchScene::setQuitAllowed(bool allowed) {
    mCanQuit = allowed;
    setShown(mMatchSettingButton, allowed);
    if (mConfigLayer) mConfigLayer->setQuitEnable(allowed);
}

void KxMatchScene::spendPower() {
    if (clearData()->isSelfFemale()) return;
    clearData()->reducePower();
    setNumber(mPowerLabel, clearData()->getPower());
}

void KxMatchScene::showIdlePortrait() {
    mOpponentCharacter = static_cast<int>(engine::arc4random() % kPetSmallPictures.size());
    if (mOpponentPicture) {
        kxSetSprite(mOpponentPicture, kPetSmallPictures[mOpponentCharacter]);
        mOpponentPicture->setVisible(true);
    }
    // Characters 0 to 2 get the first difficulty picture, 3 to 5 the second and the rest the
    // third; character 4, for example, shows sp_yb.
    const int difficulty = mOpponentCharacter < 3 ? 0 : mOpponentCharacter < 6 ? 1 : 2;
    if (mDifficultyPicture) {
        kxSetSprite(mDifficultyPicture, KxLocalize::locPictureFile(kDifficultyPictures[difficulty]));
        mDifficultyPicture->setVisible(true);
    }
}

// ---- animations

void KxMatchScene::matchLoadingStart() {
    // Remains of an earlier search are cleared first, otherwise its dots would stay in the list
    // and be stepped together with the new ones.
    if (engine::Node* caption = getChildByTag(kMatchCaptionTag)) {
        removeChild(caption, true);
        matchLoadingEnd(true);
    }
    engine::Sprite* caption = kxSprite(KxLocalize::locPictureFile("c3_pipeizhong"));
    caption->setPosition(480, 760);
    // commonEnding and clearSpBeforeVideo find the caption by this tag to learn whether the
    // animation is still running.
    addChild(caption, 0, kMatchCaptionTag);
    for (float x : {440.0f, 480.0f, 520.0f}) {
        engine::Sprite* dot = kxSprite("sp_match_dian.png");
        dot->setPosition(x, 670);
        dot->setVisible(false);
        addChild(dot, 1);
        mMatchDots.push_back(dot);
    }
    schedule(
        kMatchStepKey, [this](float dt) { matchLoadingStep(dt); }, kDotInterval);
    if (mMatchArmature) removeChild(mMatchArmature, true);
    mMatchArmature = kxArmature("sp_zt.ExportJson", "sp_zt");
    mMatchArmature->setPosition(480, 850);
    addChild(mMatchArmature, 7);
    kxPlayMovement(mMatchArmature, "zuoyoukan");
}

void KxMatchScene::matchLoadingStep(float) { stepDots(mMatchDots); }

void KxMatchScene::matchLoadingEnd(bool openPanel) {
    KxAudioEngine::getInstance()->playEffect("random_success.mp3", 0);
    unschedule(kMatchStepKey);
    removeDots(this, mMatchDots);
    if (mMatchArmature) {
        removeChild(mMatchArmature, true);
        mMatchArmature = nullptr;
    }
    // A search that ended without an opponent stops here, with its animation removed and no panel
    // opened.
    if (!openPanel) return;
    removePerpareVideoLayer();
    KxPerpareConnectVideoLayer* panel = KxPerpareConnectVideoLayer::create();
    if (!panel) return;
    panel->setPosition(313.5f, 556);
    addChild(panel, mPeerMaskLayer ? mPeerMaskLayer->getLocalZOrder() : 0);
    mPrepareVideoLayer = panel;
    panel->setMatchScene(this);
}

void KxMatchScene::peerVideoLoadingStart() {
    // The caption pointer doubles as the sign that the wait is showing, so a repeated start does
    // not add a second set of dots.
    if (mVideoWaitCaption) return;
    mVideoWaitCaption = kxSprite(KxLocalize::locPictureFile("ylj_zi"));
    mVideoWaitCaption->setPosition(440, 770);
    // One step below the panel, if there is one, so that the panel covers the waiting text.
    const int z = mPrepareVideoLayer ? mPrepareVideoLayer->getLocalZOrder() - 1 : 0;
    addChild(mVideoWaitCaption, z);
    for (float x : {540.0f, 563.0f, 586.0f}) {
        engine::Sprite* dot = kxSprite("ylj_dian.png");
        dot->setPosition(x, 770);
        dot->setVisible(false);
        addChild(dot, z);
        mVideoWaitDots.push_back(dot);
    }
    schedule(
        kVideoStepKey, [this](float dt) { peerVideoLoadingStep(dt); }, kDotInterval);
}

void KxMatchScene::peerVideoLoadingStep(float) { stepDots(mVideoWaitDots); }

void KxMatchScene::peerVideoLoadingEnd() {
    // The first video frame and the end of the match both lead here; the second call finds no
    // caption and returns.
    if (!mVideoWaitCaption) return;
    unschedule(kVideoStepKey);
    removeChild(mVideoWaitCaption, true);
    mVideoWaitCaption = nullptr;
    removeDots(this, mVideoWaitDots);
}

// ---- the preparing-video panel

void KxMatchScene::removePerpareVideoLayer() {
    if (!mPrepareVideoLayer) return;
    KxPerpareConnectVideoLayer* panel = mPrepareVideoLayer;
    // The member is cleared before removeSelf, so that a call back into this method during the
    // removal finds nothing left to remove.
    mPrepareVideoLayer = nullptr;
    panel->removeSelf();
}

void KxMatchScene::updatePerpareVideoHead(const std::string& url) {
    // A picture address that arrives when no panel is open is ignored.
    if (mPrepareVideoLayer) mPrepareVideoLayer->updateHeadImage(url);
}
