// The lobby's entry and exit, the decorations' animation, the daily power,
// the lucky box, the shop badge and the coin and power refreshes.
#include <algorithm>
#include <cstdio>

#include "engine/base/Random.h"
#include "engine/data/Json.h"
#include "engine/nodes/LayerColor.h"
#include "engine/scene/Actions.h"
#include "engine/text/Label.h"
#include "engine/ui/Menu.h"
#include "src/core/PindrokeModule.h"
#include "src/data/KxAdsConfig.h"
#include "src/data/KxClearData.h"
#include "src/data/KxLocalUserData.h"
#include "src/data/KxLocalize.h"
#include "src/data/KxUserData.h"
#include "src/lobby/KxFlyLayer.h"
#include "src/lobby/KxLobbyMessages.h"
#include "src/lobby/KxLuckyBoxText.h"
#include "src/lobby/KxMatchScene.h"
#include "src/media/KxAudioEngine.h"
#include "src/net/KxGetCurrentTimeRequest.h"
#include "src/screens/KxConfigLayer.h"
#include "src/screens/KxMessageBox.h"
#include "src/shop/KxRandomRewardsLayer.h"
#include "src/shop/KxShopLayer.h"
#include "src/util/KxNodes.h"
#include "src/util/WallClock.h"

namespace {

// luckyBoxShake puts this tag on the shake so that onGetTimeComplete can stop that one action by
// tag and leave the button's other actions alone.
constexpr int kShakeActionTag = 7001;
constexpr const char* kIdleAnimateKey = "runAnimate";
constexpr const char* kRewardsStatusKey = "rewardsStatus";
constexpr const char* kEnterAnimateKey = "enterAnimate";
constexpr const char* kAfterEnterAnimateKey = "afterEnterAnimate";
constexpr float kIdleAnimateInterval = 8.0f;
// onEnterAnimate covers this height in 0.8 seconds, resetAnimate in a single jump.
constexpr float kRiseHeight = 80.0f;

PindrokeModule* module() { return PindrokeModule::getInstance(); }
KxClearData* clearData() { return KxClearData::instance(); }
// The shake of a claimable lucky box, repeated until it is claimed.
engine::Action* luckyBoxShake() {
    using engine::RotateTo;
    // The angles are absolute: the wiggle goes to 10, 0, -10 and back to 0 degrees in 0.16
    // seconds. Three wiggles and the pause make a round of 0.78 seconds that starts and ends
    // upright.
    auto* wiggle = engine::Sequence::create(RotateTo::create(0.04f, 10), RotateTo::create(0.04f, 0),
                                            RotateTo::create(0.04f, -10), RotateTo::create(0.04f, 0));
    auto* shake = engine::RepeatForever::create(
        engine::Sequence::create(engine::Repeat::create(wiggle, 3), engine::Delay::create(0.3f)));
    shake->setTag(kShakeActionTag);
    return shake;
}

}  // namespace

// ---- entry and exit

void KxMatchScene::onEnterTransitionDidFinish() {
    PindrokeModule* core = module();
    core->inMatchScene = true;
    core->mediaInit(true);
    core->resumeVideo();
    core->setGameServerLiserner(this);
    // Asked once and kept, so that the quit lock here and the message sent by selfEnterMatch below
    // rest on the same answer.
    const bool peer = core->hasPeer();
    if (peer) {
        core->gameRecall();
        mCanQuit = false;
        mMatchSettingButton->setVisible(false);
        if (mConfigLayer) mConfigLayer->setQuitEnable(false);
    }
    Layer::onEnterTransitionDidFinish();
    core->gaScreen("匹配界面");
    if (peer) selfEnterMatch();
    // This has to come before initBackgroundMusic, which may open the daily gift and set mBusy
    // again. Cleared after it, the buttons would work underneath the gift overlay.
    mBusy = false;
    // Starts a chain of timers: onEnterAnimate after 0.1 seconds, afterEnterAnimate 1.2 seconds
    // later, and from then on runAnimate every 8 seconds.
    scheduleOnce(
        kEnterAnimateKey, [this](float) { onEnterAnimate(); }, 0.1f);
    initBackgroundMusic();
    core->showBannerAds();
    schedule(
        kRewardsStatusKey, [this](float dt) { updateRewardsStatus(dt); }, 1.0f);

    // The bulletin opens by itself at most once per run of the application.
    const KxBulletin& bulletin = KxAdsConfig::getInstance()->getBulletinConfig();
    KxUserData* data = KxUserData::getInstance();
    // A popup value of 2 opens the bulletin whatever getOpenBulletin says, 1 opens it while that
    // is false, and other values leave it closed. In every case bulletinShown blocks a second
    // opening.
    if (bulletin.on && (bulletin.popup == 2 || (bulletin.popup == 1 && !KxLocalUserData::getOpenBulletin())) &&
        !data->bulletinShown) {
        menuSharePressed(nullptr);
        data->bulletinShown = true;
    }
    updateShopNew();
}

void KxMatchScene::onExitTransitionDidStart() {
    PindrokeModule* core = module();
    core->inMatchScene = false;
    // The module was given this scene as its listener on entry, so the pointer is taken back
    // before the scene goes.
    core->setGameServerLiserner(nullptr);
    // With a peer the media is merely paused, and resumeVideo picks it up on the next entry.
    // Without one it is released, and mediaInit sets it up again.
    if (core->hasPeer()) {
        core->pauseVideo();
    } else {
        core->mediaRelease();
    }
    core->hideBannerAds();
    core->hideBulletin();
    if (mBotMatch) {
        core->stopBotVideo();
        mBotMatch = false;
    }
    clearData()->resumeSoundForBotVideo();
    if (mTimeRequest) {
        // It completes silently and releases itself; the claim is lost.
        mTimeRequest->resetCallback();
        mTimeRequest = nullptr;
    }
    Layer::onExitTransitionDidStart();
}

void KxMatchScene::selfEnterMatch() { module()->sendGameServerMsgToPeer(kxPeerEnterMatchText()); }

void KxMatchScene::sendMaskMessage(int mask) { module()->sendGameServerMsgToPeer(kxPeerMaskText(mask)); }

void KxMatchScene::sendSelfInfoToPeer() {
    const KxUserInfo info = KxUserData::getInstance()->getUserInfo();
    module()->sendGameServerMsgToPeer(kxPeerStatsText(info));
}

// ---- decorations

void KxMatchScene::onEnterAnimate() {
    for (const auto& animate : mAnimates) {
        engine::Node* node = animate->armature;
        // Appearing takes precedence over rising. A rising decoration moves only from a height of
        // 240 or less: one at 200 ends at 280, while one at 300 stays where it is.
        if (animate->appearOnEntry) {
            node->setVisible(true);
            kxPlayMovement(node, "chuxian");
        } else if (animate->riseOnEntry && node->getPositionY() <= 240) {
            node->runAction(engine::MoveTo::create(0.8f, node->getPosition() + engine::Vec2(0, kRiseHeight)));
        }
    }
    // The wait is longer than the 0.8 seconds of the rise, so idle movements start after the
    // decorations have settled.
    scheduleOnce(
        kAfterEnterAnimateKey, [this](float) { afterEnterAnimate(); }, 1.2f);
}

void KxMatchScene::afterEnterAnimate() {
    mFlyLayer->setVisible(true);
    mFlyLayer->startFly();
    schedule(
        kIdleAnimateKey, [this](float dt) { runAnimate(dt); }, kIdleAnimateInterval);
}

void KxMatchScene::runAnimate(float) {
    for (const auto& animate : mAnimates) {
        // About half of the decorations move in one round. The test for an empty list must stay
        // ahead of the modulo below, which would otherwise divide by zero.
        if (engine::arc4random() % 2 != 0 || animate->animationNames.empty()) continue;
        const auto& names = animate->animationNames;
        kxPlayMovement(animate->armature, names[engine::arc4random() % names.size()]);
    }
}

// Rebuilds the decorations in their settled state, without the entry movements, and starts the 8
// seconds of the idle timer afresh.
void KxMatchScene::resetAnimate() {
    unschedule(kIdleAnimateKey);
    // The nodes have to leave the scene before the list is cleared, because its entries hold the
    // pointers used to reach them.
    for (const auto& animate : mAnimates) animate->armature->removeFromParentAndCleanup(true);
    mAnimates.clear();
    initAnimate();
    for (const auto& animate : mAnimates) {
        engine::Node* node = animate->armature;
        node->setVisible(true);
        if (animate->riseOnEntry) node->setPosition(node->getPosition() + engine::Vec2(0, kRiseHeight));
        if (animate->stillOnReset) kxPlayMovement(node, "jingzhi");
    }
    schedule(
        kIdleAnimateKey, [this](float dt) { runAnimate(dt); }, kIdleAnimateInterval);
}

// ---- music, daily power and the gift overlay

void KxMatchScene::initBackgroundMusic() {
    KxAudioEngine::getInstance()->playBackgroudMusic("scene_background.mp3", 1.0f);
    KxClearData* data = clearData();
    const int bonus = data->getDayPower();
    // Setting the day power to zero with the grant keeps a later entry from adding the same bonus
    // again. The label is left alone when isSelfFemale holds.
    auto grant = [&] {
        data->addPower(bonus);
        data->setDayPower(0);
        if (mPowerLabel && !data->isSelfFemale()) mPowerLabel->setNumber(data->getPower());
    };
    // Until the course has been shown, the bonus is added without the gift overlay, so that the
    // two do not open together.
    if (!data->getIsCourseShow()) {
        if (bonus > 0) grant();
        showCourseLayer();
    } else if (bonus > 0) {
        // The power is added as the overlay opens, not when its button is pressed; the button just
        // closes the overlay and unlocks the lobby.
        showDailyEvent();
        grant();
    }
}

void KxMatchScene::showDailyEvent() {
    mBusy = true;
    engine::LayerColor* overlay = engine::LayerColor::create(engine::Color4B(0, 0, 0, 160), 640, 1136);
    engine::Sprite* background = kxSprite("dljl_bg.png", engine::Size(588, 600));
    background->setPosition(320, 600);
    overlay->addChild(background);
    const struct {
        std::string picture;
        float x, y;
    } kParts[] = {{KxLocalize::locPictureFile("dljl_jrlj"), 294, 480},
                  {KxLocalize::locPictureFile("dljl_xhb"), 294, 330},
                  {"dljl_hua.png", 244, 235},
                  {"dljl_jia5.png", 344, 235}};
    // The positions are relative to the background, which is 588 wide, so x = 294 is its middle.
    for (const auto& part : kParts) {
        engine::Sprite* picture = kxSprite(part.picture);
        picture->setPosition(part.x, part.y);
        background->addChild(picture);
    }
    engine::MenuItem* take =
        kxButton(KxLocalize::locPictureFile("dljl_lq"), KxLocalize::locPictureFile("dljl_lq_hui"), "",
                 engine::Size(220, 80), [this](engine::Ref* sender) { menuDailyEventPressed(sender); });
    take->setPosition(294, 120);
    engine::Menu* menu = engine::Menu::create({take});
    menu->setPosition(0, 0);
    background->addChild(menu);
    addChild(overlay, kDialogZOrder, kDailyGiftTag);
}

void KxMatchScene::menuDailyEventPressed(engine::Ref*) {
    // A second press finds no overlay and returns, so it cannot clear an mBusy that something else
    // has set in the meantime.
    if (!getChildByTag(kDailyGiftTag)) return;
    removeChildByTag(kDailyGiftTag, true);
    mBusy = false;
}

// ---- lucky box

void KxMatchScene::updateRewardsStatus(float) {
    // A disabled button means that the waiting time is running. Once it is enabled there is
    // nothing to count, so the shake below is started once and not every second.
    if (!mLuckyBoxButton || mLuckyBoxButton->isEnabled()) return;
    const long long countdown = KxAdsConfig::getInstance()->getLuckyBoxConfig().countdown;
    const long long since = static_cast<long long>(KxWallClock::now()) - KxLocalUserData::getGetRewardsTime();
    // With a countdown of 3600 and 3000 seconds gone, 600 are left and the label reads 10:00.
    // Minutes are not split into hours, so 7200 seconds read 120:00.
    const long long left = std::max(0LL, countdown - since);
    mLuckyBoxTimeBg->setVisible(true);
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld", left / 60, left % 60);
    mLuckyBoxTimeLabel->setString(text);
    if (countdown <= since) {
        mLuckyBoxButton->setEnabled(true);
        mLuckyBoxButton->setOpacity(255);
        mLuckyBoxTimeBg->setVisible(false);
        mLuckyBoxButton->runAction(luckyBoxShake());
    }
}

void KxMatchScene::menuAdsPowerPressed(engine::Ref*) {
    // A pending request also blocks the press, so there is one time request at a time.
    if (mBusy || mTimeRequest || !mLuckyBoxButton->isEnabled()) return;
    mLuckyBoxButton->setVisible(false);
    mLuckyBoxWaiting = kxSprite("rewardWaitting.png");
    mLuckyBoxWaiting->setPosition(mLuckyBoxButton->getPosition());
    mLuckyBoxWaiting->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 360)));
    addChild(mLuckyBoxWaiting, 5);
    // The member is set before getTime is called, because onGetTimeComplete recognises its own
    // request by comparing with it. No reward is given here; that waits for the reply.
    mTimeRequest = new KxGetCurrentTimeRequest();
    mTimeRequest->getTime([this](std::int32_t result, const std::string& reply, void* request) {
        onGetTimeComplete(result, reply, request);
    });
}

void KxMatchScene::onGetTimeComplete(int result, const std::string& reply, void* request) {
    auto* timeRequest = static_cast<KxGetCurrentTimeRequest*>(request);
    // A reply that does not belong to the current request releases that request and touches
    // nothing in the lobby.
    if (timeRequest != mTimeRequest) {
        if (timeRequest) timeRequest->release();
        return;
    }
    mTimeRequest = nullptr;
    if (mLuckyBoxWaiting) {
        mLuckyBoxWaiting->stopAllActions();
        mLuckyBoxWaiting->removeFromParentAndCleanup(true);
        mLuckyBoxWaiting = nullptr;
    }
    mLuckyBoxButton->setVisible(true);

    long long serverMillis = 0;
    // A failed request or an unreadable time skips the whole claim: nothing is saved and the box,
    // visible again, can be pressed once more. The reply is in milliseconds, so 1700000000000
    // becomes 1700000000 seconds.
    if (result == 0 && kxParseDecimalText(engine::Json::parse(reply)["time"].asString(), serverMillis)) {
        const long long serverSeconds = serverMillis / 1000;
        const long long countdown = KxAdsConfig::getInstance()->getLuckyBoxConfig().countdown;
        const long long since = serverSeconds - KxLocalUserData::getGetRewardsTime();
        // updateRewardsStatus enables the box by the device clock, but the claim is decided by the
        // fetched time. If 3000 of 3600 seconds have passed by that time, the tip gets the
        // remaining 600.
        if (since < countdown) {
            KxMessageBox::showMessage(this, kxLuckyBoxTipText(KxLocalize::locString("luckyBoxTip"), countdown - since),
                                      false, nullptr, nullptr, nullptr, nullptr, nullptr, false);
        } else {
            KxLocalUserData::saveGetRewardsTime(static_cast<std::int32_t>(serverSeconds));
            // Disabling the button is what makes updateRewardsStatus count again, from the time
            // saved just above.
            mLuckyBoxButton->setEnabled(false);
            mLuckyBoxButton->setOpacity(100);
            mLuckyBoxButton->stopActionByTag(kShakeActionTag);
            // The shake may have been stopped at a tilt, so the box is turned back upright.
            mLuckyBoxButton->runAction(engine::RotateTo::create(0.04f, 0));
            showRandomRewardsLayer();
            module()->gaEvent("ads", "lucky_box_click", "");
        }
    }
    if (timeRequest) timeRequest->release();
}

void KxMatchScene::showRandomRewardsLayer() {
    KxRandomRewardsLayer* rewards = KxRandomRewardsLayer::create();
    if (!rewards) return;
    rewards->setMatchScene(this);
    addChild(rewards, kDialogZOrder);
}

// ---- shop badge, coins and power

void KxMatchScene::updateShopNew() {
    KxUserData* data = KxUserData::getInstance();
    const std::vector<std::int32_t>& unlock = KxAdsConfig::getInstance()->unlockIds;
    const std::vector<std::int32_t>& owned = data->getUserInfo().roles;
    const auto& pets = data->getUserPets();
    // The badge shows when at least one pet is in the unlock list but not yet owned. With unlock
    // ids 3 and 5, pets 3 and 5 and role 3 owned, pet 5 lights it; an empty unlock list hides it.
    const bool fresh = std::any_of(pets.begin(), pets.end(), [&](const KxUserPet& pet) {
        return std::find(unlock.begin(), unlock.end(), pet.id) != unlock.end() &&
               std::find(owned.begin(), owned.end(), pet.id) == owned.end();
    });
    mShopNewBadge->setVisible(fresh);
}

void KxMatchScene::addPower(int n) {
    clearData()->addPower(n);
    if (mPowerLabel && !clearData()->isSelfFemale()) mPowerLabel->setNumber(clearData()->getPower());
}

void KxMatchScene::addGlod(int n) {
    KxUserData::getInstance()->addGold(n);
    mSelfGoldLabel->setNumber(KxUserData::getInstance()->getUserInfo().gold);
}

void KxMatchScene::coinChanged() {
    mSelfGoldLabel->setNumber(KxUserData::getInstance()->getUserInfo().gold);
    // The peer is sent the new figures too, whereas addGlod changes just the lobby's own label.
    if (module()->hasPeer()) sendSelfInfoToPeer();
}

void KxMatchScene::onUserDataUpdate() {
    coinChanged();
    if (mPowerLabel && !clearData()->isSelfFemale()) mPowerLabel->setNumber(clearData()->getPower());
    // With the shop closed there is no child under this tag, the cast yields null and the update
    // is skipped.
    if (auto* shop = dynamic_cast<KxShopLayer*>(getChildByTag(kShopTag))) shop->updateCoins();
    KxMessageBox::showMessage(this, KxLocalize::locString("buySuccess"), false, nullptr, nullptr, nullptr, nullptr,
                              nullptr, false);
}
