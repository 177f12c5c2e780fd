/*
 * Runs the log-in screen from the title's drop to the change to the lobby. One flag, mBusy, gates
 * the provider and terms buttons: it starts true, is cleared when the title has landed, and is set
 * again from a provider press until a failed answer. A press goes through providerPressed to the
 * module's socialLogin, whose answer returns to loginResult. The back key works apart from this
 * flag, with mExitBoxOpen as its own guard.
 */
#include "src/screens/KxMobileLoginScene.h"

#include "engine/base/Ref.h"
#include "engine/nodes/LayerColor.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/ui/Menu.h"
#include "src/core/PindrokeModule.h"
#include "src/data/KxLocalize.h"
#include "src/lobby/KxMatchScene.h"
#include "src/media/KxAudioEngine.h"
#include "src/net/KxServerSettings.h"
#include "src/screens/KxMessageBox.h"
#include "src/screens/KxScreenPictures.h"

namespace {

const engine::Size kTitleSize(600, 300);
const engine::Size kProviderButtonSize(400, 100);
const engine::Size kTermsLineSize(500, 40);
const engine::Size kLoadingSize(200, 200);
// These numbers go unchanged to socialLogin, so they must match the ones the module expects.
constexpr int kWeChat = 10;
constexpr int kFacebook = 13;

}  // namespace

// The path brings its own leading slash. A region other than the Chinese one gets the English
// page.
std::string KxMobileLoginScene::termsUrl(int region) {
    return kStaticContentHost() +
           (region == kRegionChinese ? "/zt/vorlink/service/cn.html" : "/zt/vorlink/service/en.html");
}

// If the layer cannot be made, the scene is still returned, but empty; null means that the scene
// itself failed.
engine::Scene* KxMobileLoginScene::createScene(bool flag) {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    if (KxMobileLoginScene* layer = createLayer(flag)) scene->addChild(layer);
    return scene;
}

KxMobileLoginScene* KxMobileLoginScene::createLayer(bool flag) {
    return engine::createAutoreleased<KxMobileLoginScene>(flag);
}

bool KxMobileLoginScene::init(bool) {
    if (!Layer::init()) return false;
    // Presses stay ignored until afterEnterAnimate, the last step of the title's sequence, clears
    // this.
    mBusy = true;
    mWaitingLayer = nullptr;
    mExitBoxOpen = false;
    kxAddBackdrop(this, "c1_beijing.png", -1);

    mFacebookItem = kxButton(KxLocalize::locPictureFile("c1_facebook"), KxLocalize::locPictureFile("c1_facebook_hui"),
                             "", kProviderButtonSize, [this](engine::Ref* sender) { menuFacebookPressed(sender); });
    mFacebookItem->setPosition(320, 505);
    mWeChatItem = kxButton("login_WeChat.png", "login_WeChat_h.png", "", kProviderButtonSize,
                           [this](engine::Ref* sender) { menuWeChatPressed(sender); });
    mWeChatItem->setPosition(320, 385);
    engine::Menu* menu = engine::Menu::create({mFacebookItem, mWeChatItem});
    menu->setPosition(0, 0);
    addChild(menu);
    const bool chinese = KxLocalize::getRegion() == kRegionChinese;
    // Both items exist in either region and only their visibility differs, so the getters return
    // an item even for the hidden provider.
    mWeChatItem->setVisible(chinese);
    mFacebookItem->setVisible(!chinese);

    kxAddSprite(this, KxLocalize::locPictureFile("zzyem_futk1"), kTermsLineSize, 320, 40);
    // The line of text is a plain picture; this button lies over it at the same position and takes
    // the press.
    mTermsItem = kxButton("zzyem_anniutouming_cn.png", "zzyem_anniutouming_cn.png", "", kTermsLineSize,
                          [this](engine::Ref* sender) { severCalusePressed(sender); });
    mTermsItem->setPosition(320, 40);
    engine::Menu* termsMenu = engine::Menu::create({mTermsItem});
    termsMenu->setPosition(0, 0);
    addChild(termsMenu);

    setKeyboardEnabled(true);
    return true;
}

void KxMobileLoginScene::onEnterTransitionDidFinish() {
    PindrokeModule::getInstance()->setGameServerLiserner(this);
    Layer::onEnterTransitionDidFinish();
    enterAnimate();
    PindrokeModule::getInstance()->gaScreen("登录界面");
    KxAudioEngine::getInstance()->playBackgroudMusic("scene_background.mp3", 0.125f);
}

void KxMobileLoginScene::onExitTransitionDidStart() {
    KxAudioEngine::getInstance()->stopBackgroundMusic();
    // Clearing needs no module: none is made for it.
    if (PindrokeModule* module = PindrokeModule::existingInstance()) module->setGameServerLiserner(nullptr);
    Layer::onExitTransitionDidStart();
}

// The anchor is the title's lower edge, so y = 1136 starts it just above the 1136-high layout. It
// overshoots its resting place by 50 and springs back: with h = 300 the lower edge goes 1136, 786,
// 836, which leaves the upper edge at 1136. The buttons wake after both moves, 0.65 seconds in
// all.
void KxMobileLoginScene::enterAnimate() {
    engine::Sprite* title = kxSprite(KxLocalize::locPictureFile("c1_biaoti"), kTitleSize);
    title->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    // The same z as the backdrop, but added later, so it is drawn over the backdrop and under the
    // buttons.
    addChild(title, -1);
    const float h = title->getContentSize().height;
    title->setPosition(320, 1136);
    title->runAction(engine::Sequence::create(
        engine::EaseIn::create(engine::MoveTo::create(0.5f, engine::Vec2(320, 1136 - h - 50)), 5.0f),
        engine::MoveTo::create(0.15f, engine::Vec2(320, 1136 - h)),
        engine::Call::create([this] { afterEnterAnimate(); })));
}

void KxMobileLoginScene::afterEnterAnimate() { mBusy = false; }

void KxMobileLoginScene::menuWeChatPressed(engine::Ref*) { providerPressed(kWeChat); }

void KxMobileLoginScene::menuFacebookPressed(engine::Ref*) { providerPressed(kFacebook); }

void KxMobileLoginScene::providerPressed(int provider) {
    if (mBusy) return;
    KxAudioEngine::getInstance()->playEffect("button_click.mp3", 0.125f);
    addWaitingLayer();
    // Set before the module is asked: loginResult clears it, so setting it after the call would
    // lock the buttons if the answer came at once.
    mBusy = true;
    // The answer reaches the scene only while it is shown.
    engine::RefPtr<KxMobileLoginScene> self(this);
    PindrokeModule* module = PindrokeModule::getInstance();
    module->socialLogin(
        [self](int result, const std::string& text) {
            if (self->isRunning()) self->loginResult(result, text);
        },
        provider);
    const char* button = provider == kWeChat ? "微信登录按钮" : "facebook登录按钮";
    module->gaEvent("按钮点击", button, button);
}

// The layer dims the screen and shows the loading animation; it is mBusy that turns presses away.
// A second call while it is up does nothing.
void KxMobileLoginScene::addWaitingLayer() {
    if (mWaitingLayer) return;
    mWaitingLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 200), 640, 1136);
    engine::Node* loading = kxArmature("skarn_loading.ExportJson", "skarn_loading", kLoadingSize);
    loading->setPosition(320, 590);
    mWaitingLayer->addChild(loading);
    kxPlayMovement(loading, "Animation1");
    addChild(mWaitingLayer);
}

void KxMobileLoginScene::removeWaitingLayer() {
    if (!mWaitingLayer) return;
    mWaitingLayer->removeFromParentAndCleanup(true);
    // addWaitingLayer tests this pointer, so a stale value would keep the layer from being shown
    // again.
    mWaitingLayer = nullptr;
}

// On success the waiting layer and mBusy stay as they are, so no second log-in can start while the
// scene is being replaced. On failure both are reset before the box appears, and the player can
// try again.
void KxMobileLoginScene::loginResult(int result, const std::string& text) {
    if (result == 1) {
        engine::Director::instance().replaceScene(KxMatchScene::createScene());
        return;
    }
    removeWaitingLayer();
    mBusy = false;
    // The size is in bytes, not characters: at three bytes for a Chinese character in UTF-8, 50 of
    // them (150) still fit the small box and 51 (153) take the large one.
    auto show = text.size() > kLongTextBytes ? &KxMessageBox::showMessage1 : &KxMessageBox::showMessage;
    show(this, text, false, nullptr, nullptr, nullptr, nullptr, nullptr, false);
}

void KxMobileLoginScene::severCalusePressed(engine::Ref*) {
    if (mBusy) return;
    KxAudioEngine::getInstance()->playEffect("button_click.mp3", 0);
    PindrokeModule::getInstance()->openUrl(termsUrl(KxLocalize::getRegion()));
}

// mBusy is not tested, so the box can also open during the title's drop or a pending log-in.
void KxMobileLoginScene::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key != engine::KeyCode::Back || mExitBoxOpen) return;
    mExitBoxOpen = true;
    KxMessageBox::showMessage(
        this, KxLocalize::locString("exitApplication"), true,
        [this](int tag) { exitApplicationMessageboxCallback(tag); }, nullptr, nullptr, nullptr, nullptr, false);
}

void KxMobileLoginScene::exitApplicationMessageboxCallback(int tag) {
    if (tag == KxMessageBox::kConfirmTag) {
        engine::Director::instance().end();
    } else if (tag == KxMessageBox::kCancelTag) {
        // Only cancel rearms the back key; after confirm the application is ending and the flag
        // stays set.
        mExitBoxOpen = false;
    }
}
