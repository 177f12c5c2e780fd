// The lobby's start button, the ready handshake with a live or recorded
// opponent, the history record of the coming game and the duel's launch.
#include <cstdio>

#include "engine/scene/Director.h"
#include "src/core/PindrokeModule.h"
#include "src/data/KxClearData.h"
#include "src/data/KxGameRecord.h"
#include "src/data/KxPetTables.h"
#include "src/data/KxRecordMgr.h"
#include "src/data/KxUserAddressData.h"
#include "src/duel/KxGameLayer.h"
#include "src/lobby/KxLobbyPeerMessages.h"
#include "src/lobby/KxMatchScene.h"
#include "src/lobby/KxMatchSceneParts.h"
#include "src/lobby/KxMenuItemToggle.h"
#include "src/screens/KxConfigLayer.h"
#include "src/util/WallClock.h"

using namespace kxmatch;

namespace {

const char* const kLiveStartKey = "dd";
const char* const kBotStartKey = "startGame";
constexpr int kPracticeDuel = -1;
constexpr int kRecordedDuel = 0;
constexpr int kLiveDuel = 1;

}  // namespace

void KxMatchScene::menuReadyPressed(engine::Ref*) {
    if (mBusy || mBotStartPending) return;
    playClick();
    mCanQuit = false;
    setShown(mMatchSettingButton, false);
    if (mConfigLayer) mConfigLayer->setQuitEnable(false);
    if (clearData()->getOnlineGame()) {
        setItemEnabled(mStartButton, false);
        setShown(mReadyHighlight, false);
        setItemEnabled(mRandomToggle, false);
        setItemEnabled(mFriendToggle, false);
        mSelfReadyAsked = true;
        module()->selfReady();
        // The module reports nothing for a ready the network refused: undo the press.
        if (mSelfReadyAsked) {
            mSelfReadyAsked = false;
            restoreAfterReady();
        }
    } else if (mBotMatch) {
        mSelfReady = true;
        if (mPeerReady) {
            startBotDuel();
        } else {
            setItemEnabled(mStartButton, false);
            setShown(mReadyHighlight, false);
            setItemEnabled(mRandomToggle, false);
            setItemEnabled(mFriendToggle, false);
        }
        return;
    } else {
        startGame(kPracticeDuel, mSelfCharacter, mOpponentCharacter);
    }
    module()->gaEvent("按钮点击", "开始游戏按钮", "开始游戏按钮");
}

void KxMatchScene::restoreAfterReady() {
    setItemEnabled(mStartButton, true);
    setShown(mReadyHighlight, true);
    setItemEnabled(mRandomToggle, true);
    setItemEnabled(mFriendToggle, true);
    setQuitAllowed(true);
    resetAnimate();
}

void KxMatchScene::onSelfReady(int code) {
    if (code == 0) {
        mSelfReadyAsked = false;
        return;
    }
    if (code != 1) return;
    if (module()->hasPeer() && !isItemEnabled(mStartButton) && !isItemEnabled(mRandomToggle)) restoreAfterReady();
}

void KxMatchScene::onPeerReady(int code) {
    if (mMatchStatus != kMatchConnected || !module()->hasPeer()) return;
    setShown(mPeerReadyBadge, code == 0);
    mPeerReady = false;
    mSelfReady = false;
}

void KxMatchScene::onAllReady() {
    if (mMatchStatus != kMatchConnected || !module()->hasPeer() || mCharacterSent) return;
    mCharacterSent = true;
    if (!mPeerCharacterTaken) {
        mAllReadyPending = true;
        mBusyBeforeAllReady = mBusy;
    }
    mBusy = true;
    module()->sendGameServerMsgToPeer(kxPeerCharacterText(mSelfCharacter));
}

void KxMatchScene::launchFromPeer(std::int64_t character) {
    if (mMatchStatus != kMatchConnected || !module()->hasPeer() || mPeerCharacterTaken) return;
    mPeerCharacterTaken = true;
    mAllReadyPending = false;
    createGameRecord(kLiveDuel);
    mPeerCharacter = kxPetIndexOrZero(character);
    scheduleOnce(
        kLiveStartKey, [this](float) { startGame(kLiveDuel, mSelfCharacter, mPeerCharacter); }, kStartDelay);
}

void KxMatchScene::botIsReady() {
    mBotReadyAction = nullptr;
    if (!mBotMatch) return;
    mPeerReady = true;
    setShown(mPeerReadyBadge, true);
    if (mSelfReady) startBotDuel();
}

void KxMatchScene::startBotDuel() {
    createGameRecord(kRecordedDuel);
    // Until the duel starts nothing may move the start or end the match.
    mBotStartPending = true;
    setItemEnabled(mStartButton, false);
    setShown(mReadyHighlight, false);
    setItemEnabled(mRandomToggle, false);
    setItemEnabled(mFriendToggle, false);
    scheduleOnce(
        kBotStartKey, [this](float) { startGame(kRecordedDuel, mSelfCharacter, mOpponentCharacter); }, kStartDelay);
}

void KxMatchScene::createGameRecord(int kind) {
    KxRecordMgr* records = KxRecordMgr::getInstance();
    const std::string id = kind == kRecordedDuel ? clearData()->botVideoUrl : module()->getPeer().userId;
    if (id.empty()) {
        // No record of an earlier game may stand for this one.
        records->setCurrentRecord(nullptr);
        return;
    }
    KxGameRecord* record = KxGameRecord::create();
    record->id = id;
    const KxUserAddress card = KxUserAddressData::getInstance()->getPeerAddress();
    if (!card.headUrl.empty()) record->headUrl = card.headUrl;
    if (!card.userName.empty()) record->nickName = card.userName;
    record->sex = card.sex;
    record->socialType = card.socialType;
    record->socialId = card.socialId;
    record->lac = card.city.empty() ? card.country : card.city + "  " + card.country;
    record->distance = KxUserAddressData::distanceText(KxUserAddressData::getInstance()->getDistance());
    char date[32];
    std::snprintf(date, sizeof date, "%ld", static_cast<long>(KxWallClock::now()));
    record->date = date;
    record->makIndex = clearData()->getPeerMask();
    record->peerShotName = record->date + ".png";
    records->setCurrentRecord(record);
    records->getPeerShot(kind);
}

void KxMatchScene::startGame(int kind, int ownCharacter, int opponentCharacter) {
    KxGameLayer* layer = nullptr;
    engine::Scene* scene = KxGameLayer::createScene(kind, ownCharacter, opponentCharacter, &layer);
    if (mBotMatch && layer) layer->setBackInvisible();
    if (scene) engine::Director::instance().replaceScene(scene);
    const std::string action = std::string("使用") + kPetAnalyticsNames[kxPetIndexOrZero(ownCharacter)] + "开始游戏";
    module()->gaEvent("角色选择", action, std::string());
}
