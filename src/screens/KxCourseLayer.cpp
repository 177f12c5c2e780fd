/*
 * Runs the tutorial as a small step machine driven by taps and timers. load creates all the
 * pictures hidden, apart from the guide, and later steps mostly switch their visibility. mStep
 * counts accepted taps: 0 is the greeting, 1 the explanation page, 2 the guide's return and 3 the
 * farewell. pop_dialog_word opens the way for taps after each timed entrance, and
 * quit_course_layer reports to the lobby and removes the layer.
 */
#include "src/screens/KxCourseLayer.h"

#include "engine/base/Ref.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Actions.h"
#include "src/data/KxAdsConfig.h"
#include "src/data/KxClearData.h"
#include "src/data/KxLocalize.h"
#include "src/data/KxUserAddressData.h"
#include "src/lobby/KxMatchScene.h"
#include "src/media/KxAudioEngine.h"
#include "src/screens/KxScreenPictures.h"

const char* const kCourseWordPictures[2] = {"xsyd_huanyin", "xsyd_yxks"};

namespace {

const engine::Size kScreenSize(640, 1136);
const engine::Size kGuideSize(300, 350);
const engine::Size kBubbleSize(400, 200);
const engine::Size kTapHintSize(200, 40);
constexpr float kGreetingSeconds = 3.5f;
constexpr float kReturnSeconds = 1.5f;
constexpr float kLeaveSeconds = 1.0f;

void playClick() { KxAudioEngine::getInstance()->playEffect("button_click.mp3", 1.0f); }

}  // namespace

KxCourseLayer* KxCourseLayer::create() { return engine::createAutoreleased<KxCourseLayer>(); }

bool KxCourseLayer::init() {
    if (!Layer::init()) return false;
    load();
    // Stored at creation rather than at the end, so a tutorial broken off halfway still counts as
    // shown.
    KxClearData::instance()->setIsCourseShow(true);
    return true;
}

// Any one of three grounds picks the no-match page: the feature is off, the own country is in the
// configured list, or the own sex equals the configured gender. With the feature on, an unlisted
// country and a different sex, the key is "xsyd".
const char* KxCourseLayer::explanationKey() {
    const KxRandomBtnConfig& config = KxAdsConfig::getInstance()->getRandomBtnConfig();
    const KxUserAddress& self = KxUserAddressData::getInstance()->getSelfAddress();
    const bool excluded =
        !config.on || KxAdsConfig::findCountry(self.country, config.countries) || self.sex == config.gender;
    return excluded ? "xsyd_no_match" : "xsyd";
}

void KxCourseLayer::load() {
    mGuide = kxArmature("skarn_diaosi.ExportJson", "skarn_diaosi", kGuideSize);
    mGuide->setPosition(173, 167);
    addChild(mGuide);
    mStep = 0;
    mBubble = kxAddSprite(this, KxLocalize::locPictureFile(kCourseWordPictures[0]), kBubbleSize, 400, 480);
    mBubble->setVisible(false);
    mTapHint = kxAddSprite(this, KxLocalize::locPictureFile("xsyd_djjx"), kTapHintSize, 390, 400);
    mTapHint->setVisible(false);
    mPage = engine::LayerColor::create(engine::Color4B(0, 0, 0, 180), 640, 1136);
    mPage->setPosition(0, 0);
    mPage->setVisible(false);
    addChild(mPage);
    // The key is chosen once here; later changes to the settings or the address do not alter the
    // page.
    mExplanation = kxSprite(KxLocalize::locPictureFile(explanationKey()), kScreenSize);
    mExplanation->setAnchorPoint(engine::Vec2(0, 0));
    mExplanation->setPosition(0, 0);
    mPage->addChild(mExplanation);
}

void KxCourseLayer::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    KxAudioEngine::getInstance()->playEffect("course_leader_hello.mp3", 1.0f);
    kxPlayMovement(mGuide, "chuxian");
    runAction(engine::Sequence::create(engine::Delay::create(kGreetingSeconds),
                                       engine::Call::create([this] { pop_dialog_word(); })));
    setCharacterTouchEnable(true);
    // Taps are refused until the first bubble appears, 3.5 s later.
    mTapEnabled = false;
}

void KxCourseLayer::pop_dialog_word() {
    mBubble->setVisible(true);
    // Step 0 uses the first picture and step 2 the second; any other step leaves the bubble's
    // picture as it is.
    const char* word = mStep == 0 ? kCourseWordPictures[0] : mStep == 2 ? kCourseWordPictures[1] : nullptr;
    if (word) kxSetSprite(mBubble, KxLocalize::locPictureFile(word));
    mTapHint->setVisible(true);
    mTapHint->runAction(engine::Blink::create(2.0f, 4));
    mTapEnabled = true;
}

// Only switches touches on; a call with false does nothing.
void KxCourseLayer::setCharacterTouchEnable(bool on) {
    if (on) kxSwallowTouches(this, true);
}

bool KxCourseLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // A touch that begins while taps are off is not claimed, so its end cannot advance the
    // tutorial later.
    if (!mTapEnabled) return false;
    // A second finger is taken but never counts.
    if (mTouchId < 0) mTouchId = touch->getId();
    return true;
}

void KxCourseLayer::onTouchCancelled(engine::Touch* touch, engine::Event*) {
    if (touch->getId() == mTouchId) mTouchId = -1;
}

void KxCourseLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (touch->getId() != mTouchId) return;
    mTouchId = -1;
    if (!mTapEnabled) return;
    // Three taps give 1, 2 and 3. After tap 1 the page can be tapped away at once, since
    // mTapEnabled stays true; after tap 2 taps wait for the second bubble.
    ++mStep;
    switch (mStep) {
        case 1:
            playClick();
            kxPlayMovement(mGuide, "tuichu");
            mBubble->setVisible(false);
            // Blink switches visibility itself, so it has to stop before the hint is hidden, or it
            // could show the hint again.
            mTapHint->stopAllActions();
            mTapHint->setVisible(false);
            mPage->setVisible(true);
            break;
        case 2:
            playClick();
            mPage->setVisible(false);
            kxPlayMovement(mGuide, "chuxian2");
            runAction(engine::Sequence::create(engine::Delay::create(kReturnSeconds),
                                               engine::Call::create([this] { pop_dialog_word(); })));
            // Without this, a tap during the 1.5 s return would jump to step 3 before the second
            // bubble was shown; pop_dialog_word allows taps again.
            mTapEnabled = false;
            break;
        case 3:
            playClick();
            kxPlayMovement(mGuide, "tuichu");
            mBubble->setVisible(false);
            mTapHint->stopAllActions();
            mTapHint->setVisible(false);
            runAction(engine::Sequence::create(engine::Delay::create(kLeaveSeconds),
                                               engine::Call::create([this] { quit_course_layer(); })));
            break;
        // Taps during the farewell's last second raise mStep to 4 or beyond and end here, so the
        // exit is scheduled only once.
        default:
            break;
    }
}

void KxCourseLayer::quit_course_layer() {
    // Called from the layer's own action; the reference holds the layer until the lobby has been
    // told and the removal is done.
    engine::RefPtr<KxCourseLayer> keep(this);
    if (KxMatchScene* lobby = kxLiveOwner(this, mMatchScene)) lobby->courseLayerQuit();
    removeFromParentAndCleanup(true);
}
