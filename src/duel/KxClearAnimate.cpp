/*
 * Builds a frame of looping two-picture star sprites on a child layer of its own and takes it down
 * when a 1 s timer runs out. A trigger while the stars run only sets the count back to 5, so the
 * frame is built once and stays longer.
 */
#include "src/duel/KxClearAnimate.h"

#include "src/duel/KxPictures.h"

namespace {
const char* const kTickKey = "starCountdown";
}

KxClearAnimate* KxClearAnimate::create() { return engine::createAutoreleased<KxClearAnimate>(); }

bool KxClearAnimate::init() {
    if (!engine::Layer::init()) return false;
    mStarLayer = nullptr;
    mStarRunning = false;
    return true;
}

void KxClearAnimate::runStarAnimate01() {
    mCountDown = 5;
    if (!mStarRunning) {
        runStarAnimate01NoCountdown();
        schedule(kTickKey, [this](float dt) { timeCountdown(dt); }, 1.0f);
    }
}

void KxClearAnimate::runStarAnimate01NoCountdown() {
    if (mStarRunning) return;
    mStarLayer = engine::Layer::create();
    addChild(mStarLayer, 0);
    engine::Animation* twinkle = kxAnimation({"te_01.png", "te_02.png"}, 0.1f);
    auto addStar = [&](float x, float y) {
        engine::Sprite* star = engine::Sprite::create();
        star->setPosition(x, y);
        mStarLayer->addChild(star);
        star->runAction(engine::RepeatForever::create(engine::Animate::create(twinkle)));
    };
    for (int i = 0; i <= 7; ++i) {
        addStar(90.f * static_cast<float>(i) + 5.f, 0.f);
        addStar(90.f * static_cast<float>(i) + 5.f, 650.f);
    }
    for (int i = 1; i <= 6; ++i) {
        addStar(0.f, 90.f * static_cast<float>(i) + 20.f);
        addStar(635.f, 90.f * static_cast<float>(i) + 20.f);
    }
    mStarRunning = true;
}

void KxClearAnimate::timeCountdown(float) {
    // From 5 the count goes 4, 3, 2, 1, 0, so the fifth tick takes the stars down. Dropping the
    // flag and the layer pointer lets a later trigger build a new frame.
    if (--mCountDown > 0) return;
    mStarRunning = false;
    if (mStarLayer) mStarLayer->removeFromParentAndCleanup(true);
    mStarLayer = nullptr;
    unschedule(kTickKey);
}
