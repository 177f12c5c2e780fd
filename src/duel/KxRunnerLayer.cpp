/*
 * Drives the race scene from two heart counts. heartsAdd and otherStatusNotify store a count and
 * recompute the opponent's target x; the per-frame update then walks the opponent there one unit
 * at a time, so a sudden change of hearts shows as a drift, not a jump. The own runner keeps its
 * place until runEnd. setRunnerType has to come before startRunner for the characters to start
 * running, and runEnd stops the frame updates, sends one runner off and reports to the controller.
 */
#include "src/duel/KxRunnerLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "engine/scene/Actions.h"
#include "src/data/KxLocalize.h"
#include "src/data/KxPetTables.h"
#include "src/duel/KxBrindolay.h"
#include "src/duel/KxPictures.h"
#include "src/util/KxNodes.h"

namespace {
const engine::Size kRunnerSize(150.f, 150.f);
const engine::Size kFlagSize(60.f, 80.f);
const engine::Size kBarSize(400.f, 30.f);
constexpr int kCloudMoveTag = 71;

// Pins a 64-bit sum to the int range, so a huge gain stops at the largest int instead of
// overflowing.
int saturate(std::int64_t v) {
    return static_cast<int>(
        std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

// ---------------------------------------------------------------- runner

KxRunner* KxRunner::create(int type) { return engine::createAutoreleased<KxRunner>(type); }

bool KxRunner::init(int type) {
    if (!engine::Layer::init()) return false;
    // The result indexes kPetArmatureNames below, and getRunnerType returns this index, not the
    // raw argument.
    runnerType = kxPetIndexOrZero(type);
    const std::string name = kPetArmatureNames[static_cast<std::size_t>(runnerType)];
    armature = kxArmature(name + ".ExportJson", name, kRunnerSize);
    armature->setPosition(0, 0);
    addChild(armature);
    return true;
}

void KxRunner::running() { kxPlayMovement(armature, "pao"); }
void KxRunner::beQuick() { kxPlayMovement(armature, "chong"); }

// ---------------------------------------------------------------- progress bar and flag

KxRunnerSignLayer* KxRunnerSignLayer::create() { return engine::createAutoreleased<KxRunnerSignLayer>(); }

bool KxRunnerSignLayer::init() {
    if (!engine::Layer::init()) return false;
    progressBar = engine::ProgressTimer::create(kxSprite("nk_jdt_xuet.png", kBarSize));
    progressBar->setType(engine::ProgressTimerType::Bar);
    // Midpoint at the left edge and a change rate in x only: the bar grows from left to right at
    // full height.
    progressBar->setMidpoint(engine::Vec2(0, 0));
    progressBar->setBarChangeRate(engine::Vec2(1, 0));
    progressBar->setPercentage(0);
    progressBar->setPosition(0, 0);
    addChild(progressBar);
    engine::Sprite* cover = kxSprite("nk_jdt_bl.png", kBarSize);
    cover->setPosition(0, 0);
    addChild(cover);
    const std::string flag = KxLocalize::getRegion() == kRegionChinese ? "zhongdian" : "zhongdian_en";
    flagArmature = kxArmature(flag + ".ExportJson", flag, kFlagSize);
    flagArmature->setPosition(200, 5);
    addChild(flagArmature);
    kxPlayMovement(flagArmature, "zd_jing");
    return true;
}

// One percent is 2.5 hearts: 100 hearts show 40 %, 250 or more show 100 %, and a negative count
// shows 0. The flag rises at 216 hearts (86.4 %) and is latched: if the hearts drop later the bar
// shrinks but the flag stays up, and the movement is not restarted on further calls.
void KxRunnerSignLayer::setSignPos(int hearts) {
    progressBar->setPercentage(std::clamp(static_cast<float>(hearts) / heartsPerPercent, 0.f, 100.f));
    if (hearts > 215 && !flagRaised) {
        kxPlayMovement(flagArmature, "zd_dong");
        flagRaised = true;
    }
}

// ---------------------------------------------------------------- grass ring

KxCirclePath* KxCirclePath::create() { return engine::createAutoreleased<KxCirclePath>(); }

bool KxCirclePath::init() {
    if (!engine::Layer::init()) return false;
    setPosition(320, -250);
    for (int i = 0; i < 12; ++i) {
        engine::Sprite* group = engine::Sprite::create();
        const struct {
            const char* file;
            float x, y;
        } tufts[] = {{"grass1.png", 30, 395}, {"grass2.png", 40, 340}, {"grass3.png", 100, 415}};
        for (const auto& t : tufts) {
            engine::Sprite* s = kxPicture(t.file);
            s->setPosition(t.x, t.y);
            group->addChild(s);
        }
        group->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        // The group stays at the layer's origin while its tufts sit 340 to 415 above it, so
        // turning the group carries them round a circle. Twelve steps of 30 degrees fill the ring.
        group->setRotation(static_cast<float>(-30 * i));
        addChild(group);
        groups.pushBack(group);
    }
    return true;
}

void KxCirclePath::update(float) {
    for (engine::Sprite* group : groups) {
        double r = static_cast<double>(group->getRotation()) - 0.2;
        // Keeps the angle above -360, which the visibility test below relies on.
        if (r <= -360.0) r += 360.0;
        group->setRotation(static_cast<float>(r));
        const float shown = group->getRotation();
        // Shows only the groups within 75 degrees of upright. The group that starts at -90 is soon
        // hidden and stays so until it passes -285, about 975 frames later.
        group->setVisible(shown > -75.f || shown < -285.f);
    }
}

// ---------------------------------------------------------------- track

KxRunnerLayer* KxRunnerLayer::create() { return engine::createAutoreleased<KxRunnerLayer>(); }

bool KxRunnerLayer::init() {
    if (!engine::Layer::init()) return false;
    engine::Sprite* rainbow = kxPicture("nk_caihong.png");
    rainbow->setAnchorPoint(engine::Vec2(0, 0));
    rainbow->setPosition(0, -73);
    // The z orders layer the scene: rainbow and first cloud at 0, grass at 1, second cloud and
    // sign at 2, runners at 3 in front.
    addChild(rainbow, 0);
    circlePath = KxCirclePath::create();
    addChild(circlePath, 1);
    cloud1 = kxPicture("cloud1.png");
    cloud1->setPosition(900, 240);
    addChild(cloud1, 0);
    cloud3 = kxPicture("cloud3.png");
    cloud3->setPosition(900, 25);
    addChild(cloud3, 2);
    signLayer = KxRunnerSignLayer::create();
    signLayer->setPosition(320, 255);
    addChild(signLayer, 2);
    return true;
}

void KxRunnerLayer::setSignParent(engine::Node* parent) {
    if (!parent || !signLayer) return;
    // Removal may release the parent's reference, so this one keeps the sign alive until the new
    // parent holds it. The member stays a plain pointer and is still used by startRunner and
    // heartsAdd, so the new parent must live as long as this layer needs the sign.
    engine::RefPtr<KxRunnerSignLayer> keep(signLayer);
    signLayer->removeFromParentAndCleanup(false);
    signLayer->setPosition(320, 855);
    parent->addChild(signLayer);
}

void KxRunnerLayer::setRunnerType(int selfType, int otherType) {
    // The characters are set once; a later call changes nothing.
    if (selfRunner || otherRunner) return;
    otherRunner = KxRunner::create(otherType);
    // The top of the arc, matching otherPosX's starting value of 320, so the opponent stands still
    // until a heart count changes.
    otherRunner->setPosition(320, 215);
    addChild(otherRunner, 3);
    engine::Sprite* point = kxPicture(KxLocalize::locPictureFile("nk_selfPoint"));
    point->setPosition(225, 100);
    addChild(point, 3);
    selfRunner = KxRunner::create(selfType);
    selfRunner->setPosition(320, 130);
    addChild(selfRunner, 3);
}

// Without runners the scenery still moves, and update returns at once.
void KxRunnerLayer::startRunner() {
    circlePath->startAction();
    if (selfRunner) selfRunner->running();
    if (otherRunner) otherRunner->running();
    signLayer->startAction();
    cloudMove();
    scheduleUpdate();
}

void KxRunnerLayer::cloudMove() {
    // Old flights and the old timer are stopped first, so a second call restarts the cycle instead
    // of running two at once.
    cloud1->stopAllActions();
    cloud3->stopAllActions();
    cloud1->setPositionX(700);
    cloud3->setPositionX(760);
    cloud1->runAction(engine::MoveTo::create(9.f, engine::Vec2(-140.f, cloud1->getPositionY())));
    cloud3->runAction(engine::MoveTo::create(10.f, engine::Vec2(-140.f, cloud3->getPositionY())));
    stopAllActionsByTag(kCloudMoveTag);
    // 11 s is longer than both flights (9 and 10 s), so each cloud reaches x = -140 before it is
    // put back on the right.
    engine::Action* again =
        engine::Sequence::create(engine::Delay::create(11.f), engine::Call::create([this] { cloudMove(); }));
    again->setTag(kCloudMoveTag);
    runAction(again);
}

void KxRunnerLayer::heartsAdd(int n) {
    selfHearts = saturate(static_cast<std::int64_t>(selfHearts) + n);
    setOtherPosX();
    signLayer->setSignPos(selfHearts);
}

// Takes the opponent's total, whereas heartsAdd takes a change.
void KxRunnerLayer::otherStatusNotify(int hearts) {
    otherHearts = hearts;
    setOtherPosX();
}

// With 100 own hearts against 40 the result is 260, so the opponent falls behind to the left; with
// 50 against 200 it is 470. A lead beyond 280 either way moves it no further. The 64-bit
// parameters keep the difference of two extreme ints from overflowing.
int KxRunnerLayer::targetPosX(std::int64_t self, std::int64_t other) {
    return static_cast<int>(std::clamp<std::int64_t>(320 - (self - other), 40, 600));
}

// Two straight slopes, not a curve: the height falls by 100 for every 320 from the centre. x = 160
// gives 215 - 50 = 165, and x = 40 gives 127.5, cut to 127.
int KxRunnerLayer::arcY(int x) {
    return static_cast<int>(215.0f - static_cast<float>(std::abs(x - 320) / 320.0 * 100.0));
}

void KxRunnerLayer::setOtherPosX() { otherPosX = targetPosX(selfHearts, otherHearts); }

void KxRunnerLayer::update(float) {
    if (!otherRunner) return;
    int x = static_cast<int>(otherRunner->getPositionX());
    if (x < otherPosX)
        x += 1;
    else if (x > otherPosX)
        x -= 1;
    else
        return;
    otherRunner->setPosition(static_cast<float>(x), static_cast<float>(arcY(x)));
}

void KxRunnerLayer::runEnd(bool selfRuns) {
    if (ended) return;
    ended = true;
    // Must stop before the dash, or update would keep pulling the opponent back towards otherPosX.
    unscheduleUpdate();
    KxRunner* runner = selfRuns ? selfRunner : otherRunner;
    auto done = engine::Call::create([this] {
        // The controller is read when the delay is over, so clearing it before then cancels the
        // report.
        if (controller) controller->subLayerClean();
    });
    // With no runner to move, the layer itself waits the same 2.5 s, so the controller is told at
    // the same time.
    if (!runner) {
        runAction(engine::Sequence::create(engine::Delay::create(2.5f), done));
        return;
    }
    runner->beQuick();
    runner->runAction(engine::Sequence::create(engine::MoveTo::create(2.5f, engine::Vec2(720.f, 80.f)), done));
}
