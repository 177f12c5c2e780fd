/*
 * Builds a dark panel with a head picture, a caption and a red number, then counts down on a keyed
 * timer. init lays out the nodes, and the timer starts once the enter transition is done.
 * timeCount shows one number per tick; the tick after 0 ends the panel through the lobby's pointer
 * if one is set, otherwise through removeSelf.
 */
#include "src/lobby/KxPerpareConnectVideoLayer.h"

#include <cstdio>

#include "engine/nodes/LayerColor.h"
#include "engine/text/Label.h"
#include "src/data/KxLocalize.h"
#include "src/lobby/KxMatchScene.h"
#include "src/net/KxNetImageSprite.h"

namespace {

constexpr float kWidth = 333;
constexpr float kHeight = 444;
const engine::Size kHeadSize(200, 200);
const char* const kCountdownKey = "timeCount";

}  // namespace

KxPerpareConnectVideoLayer* KxPerpareConnectVideoLayer::create() {
    return engine::createAutoreleased<KxPerpareConnectVideoLayer>();
}

bool KxPerpareConnectVideoLayer::init() {
    if (!Layer::init()) return false;
    setContentSize(engine::Size(kWidth, kHeight));
    engine::LayerColor* black = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), kWidth, kHeight);
    if (!black) return false;
    black->setAnchorPoint(engine::Vec2(0, 0));
    black->setPosition(0, 0);
    addChild(black);

    mHeadPicture = KxNetImageSprite::create(nullptr, "headDefault.png", kHeadSize, true);
    // Without the default picture the head is an empty node of the head's size.
    if (!mHeadPicture && (mHeadPicture = KxNetImageSprite::create(nullptr, nullptr, kHeadSize, true))) {
        mHeadPicture->setContentSize(kHeadSize);
    }
    if (!mHeadPicture) return false;
    mHeadPicture->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // That is (166.5, 282): the 200-high head covers y 182 to 382 and stays clear of the caption
    // at 140 and the number at 95.
    mHeadPicture->setPosition(kWidth / 2, kHeight / 2 + 60);
    addChild(mHeadPicture);

    if (engine::Label* caption =
            engine::Label::createWithSystemFont(KxLocalize::locString("perpareVideo"), "Marker Felt", 28)) {
        caption->setPosition(kWidth / 2, 140);
        addChild(caption);
    }
    mCountdownLabel = engine::Label::createWithSystemFont("", "Marker Felt", 28);
    // A missing caption is tolerated, but this label is not, because timeCount uses it without a
    // test.
    if (!mCountdownLabel) return false;
    mCountdownLabel->setTextColor(engine::Color4B(255, 0, 0, 255));
    mCountdownLabel->setPosition(kWidth / 2, 95);
    addChild(mCountdownLabel);
    return true;
}

void KxPerpareConnectVideoLayer::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    // Set on entering and not in init, so a panel that enters again counts from the start.
    mCountdown = kCountdownStart;
    schedule(
        kCountdownKey, [this](float dt) { timeCount(dt); }, kCountdownInterval);
}

void KxPerpareConnectVideoLayer::updateHeadImage(const std::string& url) {
    if (mHeadPicture) mHeadPicture->loadImage(url, true);
}

void KxPerpareConnectVideoLayer::removeSelf() {
    mMatchScene = nullptr;
    unscheduleUpdate();
    removeFromParentAndCleanup(true);
}

// The number is shown first and lowered afterwards: ticks 1 to 6 show 5, 4, 3, 2, 1, 0 and leave
// -1, which tick 7 takes as the end.
void KxPerpareConnectVideoLayer::timeCount(float) {
    if (mCountdown < 0) {
        // Leaving the parent can drop the last reference while this method is still running, so
        // one is held until it returns.
        engine::RefPtr<KxPerpareConnectVideoLayer> keep(this);
        unschedule(kCountdownKey);
        // Without an owner the panel goes by itself.
        if (mMatchScene) {
            mMatchScene->removePerpareVideoLayer();
        } else {
            removeSelf();
        }
        return;
    }
    mCountdownLabel->setScale(1.5f);
    char text[16];
    std::snprintf(text, sizeof text, "%d", mCountdown);
    mCountdownLabel->setString(text);
    --mCountdown;
}
