/*
 * Builds the settings panel at scale zero, grows it once the scene transition is over, and lets
 * the menu work only after that. Switch changes go straight to KxClearData, while log-out is
 * handed to the lobby. The close button and the back key both lead to peerQuit, which shrinks the
 * panel and ends in afterQuitAnimate, where the lobby is told and the layer removed. mAnimateEnded
 * and mClosing keep the opening and closing from interfering with each other.
 */
#include "src/screens/KxConfigLayer.h"

#include "engine/base/Ref.h"
#include "engine/nodes/LayerColor.h"
#include "engine/scene/Actions.h"
#include "engine/text/Label.h"
#include "engine/ui/Menu.h"
#include "src/core/PindrokeModule.h"
#include "src/data/KxClearData.h"
#include "src/data/KxLocalize.h"
#include "src/lobby/KxMatchScene.h"
#include "src/media/KxAudioEngine.h"
#include "src/screens/KxScreenPictures.h"

namespace {

const engine::Size kPanelSize(600, 660);
const engine::Size kSwitchSize(120, 60);
const engine::Size kFeedbackSize(300, 70);
const engine::Size kLogoutSize(360, 80);
const engine::Size kCloseSize(70, 70);
const engine::Color4B kWhite(255, 255, 255, 255);
constexpr float kAnimateSeconds = 0.1f;

// The anchor at the left edge and half height makes x the start of the text and y its middle line,
// so rows of different lengths line up at the left.
engine::Label* whiteLabel(const std::string& text, float size, float x, float y) {
    engine::Label* label = engine::Label::createWithSystemFont(text, "Arial-BoldMT", size);
    label->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    label->setPosition(x, y);
    label->setTextColor(kWhite);
    return label;
}

// The line is 425 wide and starts at 85, so it ends at 510; alpha 76 of 255 makes it about 30
// percent opaque.
void addDivider(engine::Node* panel, float y) {
    engine::LayerColor* line = engine::LayerColor::create(engine::Color4B(255, 255, 255, 76), 425, 1);
    line->setPosition(85, y);
    panel->addChild(line);
}

void playClick() { KxAudioEngine::getInstance()->playEffect("button_click.mp3", 1.0f); }

}  // namespace

// The owner and flags are set before init. A layer whose init fails has not been handed to the
// autorelease pool yet, so it is deleted directly.
KxConfigLayer* KxConfigLayer::create(KxMatchScene* owner) {
    auto* layer = new KxConfigLayer();
    layer->mMatchScene = owner;
    layer->mQuitEnable = true;
    layer->mAnimateEnded = false;
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Looked up anew at each use, because the lobby can go away while the popup is open; callers must
// handle null.
KxMatchScene* KxConfigLayer::owner() const { return kxLiveOwner(this, mMatchScene); }

// Index 0 is the on state and index 1 the off state; the handlers and init depend on this order.
// The two items have no callback of their own: the toggle calls the given member function for both
// directions.
engine::MenuItemToggle* KxConfigLayer::makeSwitch(void (KxConfigLayer::*handler)(engine::Ref*)) {
    engine::MenuItem* on = kxButton("cf_on.png", "cf_off.png", "", kSwitchSize, nullptr);
    engine::MenuItem* off = kxButton("cf_off.png", "cf_on.png", "", kSwitchSize, nullptr);
    return engine::MenuItemToggle::createWithCallback(
        [this, handler](engine::Ref* sender) { (this->*handler)(sender); }, {on, off});
}

bool KxConfigLayer::init() {
    if (!Layer::init()) return false;
    kxAddBackdrop(this, "msgBoxBg.png");
    mPanel = kxAddSprite(this, "cf_BG.png", kPanelSize, 320, 570);

    mAccountLabel = whiteLabel(
        KxLocalize::locString("config_account") + PindrokeModule::getInstance()->getSelf().account, 32, 95, 510);
    mPanel->addChild(mAccountLabel);
    // Rows are 100 apart, at 510, 410, 310 and 210, and each divider lies halfway below its row,
    // at 460, 360, 260 and 160.
    addDivider(mPanel, 460);
    mPanel->addChild(whiteLabel(KxLocalize::locString("config_yinyue"), 36, 95, 410));
    mMusicToggle = makeSwitch(&KxConfigLayer::soundPressed);
    mMusicToggle->setPosition(450, 410);
    // The stored value says muted, so true selects index 1, the off picture.
    if (KxClearData::instance()->getMute()) mMusicToggle->setSelectedIndex(1);
    addDivider(mPanel, 360);
    mPanel->addChild(whiteLabel(KxLocalize::locString("config_yinxiao"), 36, 95, 310));
    mEffectToggle = makeSwitch(&KxConfigLayer::effectPressed);
    mEffectToggle->setPosition(450, 310);
    if (KxClearData::instance()->getEffectDisable()) mEffectToggle->setSelectedIndex(1);
    addDivider(mPanel, 260);
    // In the Chinese region mFeedbackItem stays null, so users of getFeedbackItem must check it.
    if (KxLocalize::getRegion() != kRegionChinese) {
        const std::string feedback = KxLocalize::locPictureFile("feedback");
        mFeedbackItem =
            kxButton(feedback, feedback, "", kFeedbackSize, [this](engine::Ref* sender) { feedbackPressed(sender); });
        mFeedbackItem->setPosition(300, 210);
    }
    addDivider(mPanel, 160);
    mQuitItem = kxButton("cf_logout.png", "cf_logout_p.png", "cf_logout_p.png", kLogoutSize,
                         [this](engine::Ref* sender) { quitPressed(sender); });
    mQuitItem->setPosition(306, 84);
    mCloseItem = kxButton("c5_tuichu.png", "c5_tuichu.png", "", kCloseSize,
                          [this](engine::Ref* sender) { backMenuPressed(sender); });
    mCloseItem->setPosition(560, 580);

    mMenu = engine::Menu::createWithArray({mMusicToggle, mEffectToggle, mFeedbackItem, mQuitItem, mCloseItem});
    mMenu->setPosition(0, 0);
    // Stays off during the growth; endAnimate turns it on.
    mMenu->setEnabled(false);
    mPanel->addChild(mMenu);

    mQuitLabel = engine::Label::createWithSystemFont(KxLocalize::locString("config_quit"), "Arial-BoldMT", 32,
                                                     engine::Size(360, 50), engine::TextHAlignment::Center,
                                                     engine::TextVAlignment::Center);
    mQuitLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    mQuitLabel->setPosition(306, 87);
    mQuitLabel->setTextColor(kWhite);
    mPanel->addChild(mQuitLabel);
    // The start value for the growth in startAnimate; until then the panel cannot be seen.
    mPanel->setScale(0.0f);

    if (PindrokeModule::getInstance()->hasPeer()) {
        // The settings stay as stored; only the switches show off.
        mMusicToggle->setSelectedIndex(1);
        // A disabled switch cannot run its handler, which would otherwise write the displayed
        // state into the stored settings.
        mMusicToggle->setEnabled(false);
        mEffectToggle->setSelectedIndex(1);
        mEffectToggle->setEnabled(false);
    }
    // Keys are taken from the start, so the back key can close the popup even while it is still
    // opening.
    setKeyboardEnabled(true);
    return true;
}

void KxConfigLayer::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    startAnimate();
}

void KxConfigLayer::startAnimate() {
    // peerQuit may have been called before the transition ended; growing now would work against
    // the shrinking already started.
    if (mClosing) return;
    mPanel->runAction(engine::Sequence::create(engine::ScaleTo::create(kAnimateSeconds, 1.0f),
                                               engine::Call::create([this] { endAnimate(); })));
}

void KxConfigLayer::endAnimate() {
    if (mClosing) return;
    // Must be set before the next call, because setQuitEnable only stores its flag while this is
    // false. Passing the stored flag back in applies it: after setQuitEnable(false) during the
    // opening, the button is disabled and its text turns grey here.
    mAnimateEnded = true;
    setQuitEnable(mQuitEnable);
    mMenu->setEnabled(true);
    setLayerTouchEnable(true);
}

void KxConfigLayer::setQuitEnable(bool enable) {
    mQuitEnable = enable;
    if (!mAnimateEnded) return;
    mQuitItem->setEnabled(enable);
    // The text is a separate label on the panel, not part of the button, so its colour has to be
    // changed along with the button's state.
    mQuitLabel->setTextColor(enable ? kWhite : engine::Color4B(engine::Color3B::GRAY, 255));
}

void KxConfigLayer::setLayerTouchEnable(bool on) { kxSwallowTouches(this, on); }

bool KxConfigLayer::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void KxConfigLayer::onTouchEnded(engine::Touch*, engine::Event*) {}

void KxConfigLayer::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key == engine::KeyCode::Back) peerQuit();
}

void KxConfigLayer::soundPressed(engine::Ref*) {
    playClick();
    // Index 0 stores false, so music plays; index 1 stores true. effectPressed follows the same
    // scheme.
    KxClearData::instance()->setMute(mMusicToggle->getSelectedIndex() != 0);
}

void KxConfigLayer::effectPressed(engine::Ref*) {
    playClick();
    KxClearData::instance()->setEffectDisable(mEffectToggle->getSelectedIndex() != 0);
}

void KxConfigLayer::feedbackPressed(engine::Ref*) {
    playClick();
    PindrokeModule* module = PindrokeModule::getInstance();
    module->popFeedback();
    module->gaEvent("按钮点击", "反馈按钮", "反馈按钮");
}

// Does not close the popup itself; what follows is up to the lobby's backScene. With no live lobby
// only the click is heard.
void KxConfigLayer::quitPressed(engine::Ref*) {
    playClick();
    if (KxMatchScene* lobby = owner()) lobby->backScene();
}

void KxConfigLayer::backMenuPressed(engine::Ref*) { peerQuit(); }

// Can be called at any time after init and more than once: the first call sets mClosing and later
// ones return, so the lobby is told of the close once.
void KxConfigLayer::peerQuit() {
    if (mClosing) return;
    mClosing = true;
    mMenu->setEnabled(false);
    setLayerTouchEnable(false);
    // A close during the opening ends the opening: its end must not enable the menu again.
    mPanel->stopAllActions();
    // Shrinks from whatever scale the panel has reached. A close halfway through the opening
    // starts near 0.5 and still takes 0.1 s.
    mPanel->runAction(engine::Sequence::create(engine::ScaleTo::create(kAnimateSeconds, 0.0f),
                                               engine::Call::create([this] { afterQuitAnimate(); })));
}

void KxConfigLayer::afterQuitAnimate() {
    // Keeps the layer alive through the lobby's calls and its own removal, since this runs from an
    // action on its own panel.
    engine::RefPtr<KxConfigLayer> keep(this);
    if (KxMatchScene* lobby = owner()) {
        // The lobby's pointer is cleared before topLayerQuit, so the lobby no longer refers to
        // this popup while it reacts to the close.
        lobby->setConfigLayer(nullptr);
        lobby->topLayerQuit();
    }
    removeFromParentAndCleanup(true);
}
