/*
 * Runs the skill button's charge cycle and a short feed of coloured tips. startWithType starts the
 * tip timer and, for characters with an index above 4, the first charge; a full charge enables the
 * button, and a press hands the skill to the duel and charges again. Timed tips and tips for duel
 * events share one list, which showTip redraws after each addition. gameEnd stops both timers.
 */
#include "src/duel/KxBrindolayBar.h"

#include "engine/base/Random.h"
#include "engine/scene/Actions.h"
#include "engine/ui/Menu.h"
#include "src/data/KxLocalize.h"
#include "src/data/KxPetTables.h"
#include "src/duel/KxBrindolay.h"
#include "src/duel/KxPictures.h"
#include "src/media/KxAudioEngine.h"
#include "src/util/KxNodes.h"

namespace {
const char* const kTipKey = "tipUpdate";
const char* const kCooldownKey = "effectCooldown";
const engine::Size kSkillSize(140.f, 140.f);
const engine::Size kWarnSize(300.f, 120.f);
const engine::Vec2 kSkillPos(550.f, 97.f);
const char* const kAheadKeys[] = {"aheadTip01", "aheadTip02", "aheadTip03"};
const char* const kBehindKeys[] = {"behindTip01", "behindTip02", "behindTip03"};

// Kind 0 is white, 1 is red and any other is yellow; the skill tips use 2.
engine::Color4B tipColour(int kind) {
    if (kind == 1) return engine::Color4B(255, 0, 0, 255);
    if (kind == 0) return engine::Color4B(255, 255, 255, 255);
    return engine::Color4B(255, 255, 0, 255);
}
}  // namespace

// The bar enters the autorelease pool only after init succeeds, so a failed one can be deleted
// directly.
KxBrindolayBar* KxBrindolayBar::create(KxBrindolay* game) {
    auto* bar = new KxBrindolayBar(game);
    if (bar->init()) {
        bar->autorelease();
        return bar;
    }
    delete bar;
    return nullptr;
}

bool KxBrindolayBar::init() {
    if (!engine::Layer::init()) return false;
    // The labels are stored from top to bottom, and showTip relies on that order to put the newest
    // tip on the highest line.
    const float lineY[kTipLines] = {130.f, 93.f, 56.f};
    for (float y : lineY) {
        engine::Label* line = engine::Label::createWithSystemFont("", "Marker Felt", 24);
        line->setHorizontalAlignment(engine::TextHAlignment::Left);
        line->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        line->setPosition(60.f, y);
        addChild(line, 0);
        mTipLabels.pushBack(line);
    }
    const std::string skill = KxLocalize::locPictureFile("nk_jn");
    mSkillButton = kxButton(skill, skill, "", kSkillSize, [this](engine::Ref* sender) { effectOkPressed(sender); });
    mSkillButton->setPosition(kSkillPos);
    mSkillButton->setEnabled(false);
    engine::Menu* menu = engine::Menu::create({mSkillButton});
    menu->setPosition(0, 0);
    addChild(menu, 1);
    mCooldownMask = engine::ProgressTimer::create(kxSprite("nk_jn_hui.png", kSkillSize));
    mCooldownMask->setType(engine::ProgressTimerType::Radial);
    mCooldownMask->setReverseDirection(true);
    mCooldownMask->setPercentage(100);
    mCooldownMask->setPosition(kSkillPos);
    addChild(mCooldownMask, 1);
    mSkillBlink = kxSprite("skill_blink_01.png", kSkillSize);
    mSkillBlink->setPosition(kSkillPos);
    mSkillBlink->setVisible(false);
    addChild(mSkillBlink, 2);
    mPeerWarnShown = false;
    return true;
}

void KxBrindolayBar::startWithType(int characterIndex) {
    mCharType = kxPetIndexOrZero(characterIndex);
    // For an index of 4 or less no charge ever starts, so the button keeps the disabled state that
    // init gave it.
    if (mCharType > 4) startEffectCooldown();
    schedule(
        kTipKey, [this](float dt) { tipUpdate(dt); }, 5.0f);
}

// The remaining ticks serve directly as the mask's percentage. Character 7 ticks every 0.2 seconds
// instead of 0.3 and so charges in two thirds of the time.
void KxBrindolayBar::startEffectCooldown() {
    mCooldown = kCooldownTicks;
    schedule(
        kCooldownKey, [this](float dt) { effectCooldown(dt); }, mCharType == 7 ? 0.2 : 0.3);
}

void KxBrindolayBar::effectCooldown(float) {
    mCooldown -= 1;
    mCooldownMask->setPercentage(static_cast<float>(mCooldown));
    if (mCooldown > 0) return;
    unschedule(kCooldownKey);
    mSkillButton->setEnabled(true);
    // The old animation is stopped first so that two blinks never run on the sprite together.
    mSkillBlink->stopAllActions();
    mSkillBlink->runAction(
        engine::RepeatForever::create(engine::Animate::create(kxAnimation("skill_blink_%02d.png", 1, 6, 0.15f))));
    mSkillBlink->setVisible(true);
}

void KxBrindolayBar::effectOkPressed(engine::Ref*) {
    // The enabled state doubles as the sign of a full charge, so a press without one is ignored.
    if (!mSkillButton->isEnabled()) return;
    KxAudioEngine::getInstance()->playEffect("skill_release.mp3", 2.0f);
    mSkillButton->setEnabled(false);
    mSkillBlink->stopAllActions();
    mSkillBlink->setVisible(false);
    startEffectCooldown();
    if (mGame) {
        mGame->runCharacterEffect(mCharType);
        mGame->selfSkillUsed();
    }
    // This is the bar's own method, which adds a tip; the call on mGame above reports the skill to
    // the duel's owner.
    selfSkillUsed();
}

// Makes room before an addition by dropping the oldest tips from the front, so the list never
// exceeds kTipLines after the push.
void KxBrindolayBar::dropOldTips() {
    while (mTips.size() > kTipLines - 1) mTips.erase(0);
}

void KxBrindolayBar::tipUpdate(float) {
    dropOldTips();
    const std::uint32_t r = engine::Random::instance().arc4random() % 3;
    // Without a duel the bar counts as ahead.
    const bool ahead = mGame ? mGame->selfAhead() : true;
    auto* tip = new KxBarTip(KxLocalize::locString(ahead ? kAheadKeys[r] : kBehindKeys[r]), ahead ? 0 : 1);
    mTips.pushBack(tip);
    // The list holds its own reference, so giving up the one from new leaves the list as owner and
    // erasing a tip frees it.
    tip->release();
    showTip();
}

void KxBrindolayBar::setNewTip(const std::string& text, int colorKind) {
    dropOldTips();
    auto* tip = new KxBarTip(text, colorKind);
    mTips.pushBack(tip);
    tip->release();
    showTip();
}

void KxBrindolayBar::showTip() {
    std::size_t line = 0;
    for (std::size_t i = mTips.size(); i > 0 && line < kTipLines; --i, ++line) {
        const KxBarTip* tip = mTips[i - 1];
        engine::Label* label = mTipLabels[line];
        label->setString(tip->mText);
        label->setTextColor(tipColour(tip->mColorKind));
    }
}

void KxBrindolayBar::selfSkillUsed() { setNewTip(KxLocalize::locString("skillTip02"), 2); }
void KxBrindolayBar::peerSkillUsed() { setNewTip(KxLocalize::locString("skillTip01"), 2); }
void KxBrindolayBar::selfToWin() { setNewTip(KxLocalize::locString("selfToWinTip"), 0); }

void KxBrindolayBar::peerToWin() {
    setNewTip(KxLocalize::locString("peerToWinTip"), 1);
    // The tip is repeated on each call, but the flashing warning appears once and removes itself
    // after 5 seconds.
    if (mPeerWarnShown) return;
    mPeerWarnShown = true;
    engine::Node* warn = kxArmature("SKARN_yx_tsk_shan.ExportJson", "SKARN_yx_tsk_shan", kWarnSize);
    warn->setPosition(240, 100);
    addChild(warn);
    kxPlayMovement(warn, "Animation1");
    warn->runAction(engine::Sequence::create(engine::Delay::create(5.f), engine::RemoveSelf::create(true)));
}

void KxBrindolayBar::gameEnd() {
    unschedule(kTipKey);
    // A disabled button is still charging or has no skill, so the mask is filled again and the
    // charge stopped. An enabled one has no charge timer left, and only the button and its blink
    // need switching off.
    if (!mSkillButton->isEnabled()) {
        mCooldownMask->setPercentage(100);
        unschedule(kCooldownKey);
        return;
    }
    mSkillButton->setEnabled(false);
    mSkillBlink->stopAllActions();
    mSkillBlink->setVisible(false);
}
