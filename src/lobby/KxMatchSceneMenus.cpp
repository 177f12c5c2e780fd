// The lobby's side buttons, the dialogs they open and the closings by which
// the dialogs report back, the power help, the video masks, log-out and the
// back key.
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/ui/MenuItem.h"
#include "src/core/PindrokeModule.h"
#include "src/data/KxClearData.h"
#include "src/data/KxLocalUserData.h"
#include "src/data/KxLocalize.h"
#include "src/data/KxPetTables.h"
#include "src/data/KxRecordMgr.h"
#include "src/lobby/KxMatchScene.h"
#include "src/lobby/KxMatchSettingLayer.h"
#include "src/media/KxAudioEngine.h"
#include "src/screens/KxClausePromptLayer.h"
#include "src/screens/KxConfigLayer.h"
#include "src/screens/KxCourseLayer.h"
#include "src/screens/KxMessageBox.h"
#include "src/screens/KxMobileLoginScene.h"
#include "src/screens/KxReportLayer.h"
#include "src/shop/KxChooseLayer.h"
#include "src/shop/KxGameRecordLayer.h"
#include "src/shop/KxShopLayer.h"
#include "src/util/KxNodes.h"

namespace {

constexpr const char* kSelfMaskKey = "selfMaskAnimate";
constexpr const char* kPeerMaskKey = "peerMaskAnimate";
constexpr float kMaskStepInterval = 0.02f;
constexpr float kMaskStep = 2.0f;
constexpr float kMaskWrapBelow = -5.0f;
constexpr float kMaskWrapBy = 1566.0f;
const char* const kClickCategory = "按钮点击";

PindrokeModule* module() { return PindrokeModule::getInstance(); }
KxClearData* clearData() { return KxClearData::instance(); }
void playClick() { KxAudioEngine::getInstance()->playEffect("button_click.mp3", 0); }

}  // namespace

// ---- side buttons

void KxMatchScene::menuPowerPressed(engine::Ref*) {
    if (mBusy) return;
    mBusy = true;
    engine::Layer* help = engine::Layer::create();
    engine::Sprite* dim = kxSprite("msgBoxBg.png", engine::Size(640, 1136));
    dim->setAnchorPoint(engine::Vec2(0, 0));
    dim->setPosition(0, 0);
    help->addChild(dim);
    engine::Sprite* text = kxSprite(KxLocalize::locPictureFile("sp_wenzitishibangzhu"));
    text->setPosition(360, 700);
    help->addChild(text);
    addChild(help, kDialogZOrder, kPowerHelpTag);

    auto* listener = engine::MultiTouchListener::create();
    listener->onTouchesBegan = [this](const std::vector<engine::Touch*>& touches, engine::Event* event) {
        onPowerLayerTouchesBegan(touches, event);
    };
    engine::Director::instance().getEventDispatcher().addListenerWithSceneGraphPriority(listener, this);
    mPowerHelpListener = listener;
}

void KxMatchScene::onPowerLayerTouchesBegan(const std::vector<engine::Touch*>&, engine::Event*) {
    if (mPowerHelpListener) {
        engine::Director::instance().getEventDispatcher().removeListener(mPowerHelpListener.get());
        mPowerHelpListener = nullptr;
    }
    removeChildByTag(kPowerHelpTag, true);
    mBusy = false;
}

void KxMatchScene::menuMagicPressed(engine::Ref*) {
    playClick();
    const int mask = static_cast<int>(static_cast<unsigned>(clearData()->getMask() + 1) % (kMaskCount + 1));
    clearData()->setMask(mask);
    mSelfMaskLayer->setVisible(mask != 0);
    if (mask == 0) {
        stopMaskAnimate(mSelfMaskLayer);
    } else {
        setMaskType(mSelfMaskLayer, mask);
        runMaskAnimate(mSelfMaskLayer);
    }
    if (module()->hasPeer()) sendMaskMessage(mask);
}

void KxMatchScene::menuShopPressed(engine::Ref*) {
    if (mBusy) return;
    playClick();
    KxShopLayer* shop = KxShopLayer::create();
    if (!shop) return;
    mBusy = true;
    mShopOpen = true;
    resetAnimate();
    shop->setMatchScene(this);
    addChild(shop, kDialogZOrder, kShopTag);
    module()->gaEvent(kClickCategory, "商店按钮", "商店按钮");
}

void KxMatchScene::menuChoosePressed(engine::Ref*) {
    if (mBusy) return;
    playClick();
    KxChooseLayer* choose = KxChooseLayer::create();
    if (!choose) return;
    mBusy = true;
    mChooseLayer = choose;
    choose->setMatchScene(this);
    addChild(choose, kDialogZOrder);
    module()->gaEvent(kClickCategory, "角色按钮", "角色按钮");
}

void KxMatchScene::menuMatchSettingPressed(engine::Ref*) {
    if (!mCanQuit || mBusy) return;
    if (KxMatchSettingLayer* setting = KxMatchSettingLayer::create()) addChild(setting, kDialogZOrder);
}

void KxMatchScene::menuGameRecordPressed(engine::Ref*) {
    if (mBusy) return;
    if (KxGameRecordLayer* records = KxGameRecordLayer::create()) addChild(records, kDialogZOrder);
}

void KxMatchScene::menuSharePressed(engine::Ref*) {
    if (mBusy) return;
    playClick();
    KxLocalUserData::saveOpenBulletin(true);
    module()->showBulletin();
}

void KxMatchScene::menuConfigPressed(engine::Ref*) {
    if (mBusy) return;
    playClick();
    KxConfigLayer* config = KxConfigLayer::create(this);
    if (!config) return;
    mBusy = true;
    mConfigLayer = config;
    config->setQuitEnable(mCanQuit);
    addChild(config, kDialogZOrder);
    resetAnimate();
}

void KxMatchScene::menuReportPressed(engine::Ref*) {
    if (mBusy) return;
    playClick();
    KxReportLayer* report = KxReportLayer::create();
    if (!report) return;
    mBusy = true;
    mReportOpen = true;
    report->setMatchScene(this);
    addChild(report, kDialogZOrder);
}

// ---- closings and hosting

void KxMatchScene::topLayerQuit() {
    mBusy = false;
    resetAnimate();
}

void KxMatchScene::shopLayerQuit(bool) {
    if (!mShopOpen) return;
    mShopOpen = false;
    topLayerQuit();
    updateShopNew();
}

void KxMatchScene::chooseLayerQuit(int characterIndex) {
    if (!mChooseLayer) return;
    mSelfCharacter = kxPetIndexOrZero(characterIndex);
    topLayerQuit();
    mChooseLayer = nullptr;
}

void KxMatchScene::showCourseLayer() {
    KxCourseLayer* course = KxCourseLayer::create();
    if (!course) return;
    mBusy = true;
    mCourseOpen = true;
    mCourseLayer = course;
    course->setMatchScene(this);
    addChild(course, kDialogZOrder);
}

void KxMatchScene::courseLayerQuit() {
    if (!mCourseOpen) return;
    mCourseOpen = false;
    mBusy = false;
}

void KxMatchScene::showClausePromptLayer() {
    KxClausePromptLayer* prompt = KxClausePromptLayer::create();
    if (!prompt) return;
    mBusy = true;
    mClausePromptOpen = true;
    mClausePromptLayer = prompt;
    prompt->setMatchScene(this);
    addChild(prompt, kDialogZOrder);
}

void KxMatchScene::ClausePromptLayerQuit(bool agreed) {
    if (!mClausePromptOpen) return;
    mClausePromptOpen = false;
    mBusy = false;
    clearData()->setIsAgreeClause(agreed);
    if (agreed) menuRandPressed(nullptr);
}

// ---- log-out and the back key

void KxMatchScene::backScene() {
    mNoLogoutDialog = false;
    KxMessageBox::showMessage(
        this, KxLocalize::locString("quitloginTip"), true, [this](int button) { messageboxCallbackQuitLogin(button); },
        nullptr, nullptr, nullptr, nullptr, true);
    resetAnimate();
    module()->gaEvent(kClickCategory, "退出按钮", "退出按钮");
}

void KxMatchScene::messageboxCallbackQuitLogin(int button) {
    mNoLogoutDialog = true;
    if (button != KxMessageBox::kConfirmTag) return;
    PindrokeModule* core = module();
    if (core->hasPeer()) core->disconnectPeer();
    core->userLoginout();
    engine::Director::instance().replaceScene(KxMobileLoginScene::createScene(false));
    clearData()->clearUserData();
    KxRecordMgr::freeInstance();
    core->socialLogout();
}

void KxMatchScene::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key != engine::KeyCode::Back) return;
    if (mBusy || !mNoLogoutDialog || !mCanQuit || mExitDialogShown) return;
    mExitDialogShown = true;
    KxMessageBox::showMessage(
        this, KxLocalize::locString("exitApplication"), true,
        [this](int button) { exitApplicationMessageboxCallback(button); }, nullptr, nullptr, nullptr, nullptr, true);
}

void KxMatchScene::exitApplicationMessageboxCallback(int button) {
    if (button == KxMessageBox::kConfirmTag) {
        engine::Director::instance().end();
    } else {
        mExitDialogShown = false;
    }
}

// ---- video masks

void KxMatchScene::runMaskAnimate(engine::Node* layer) {
    if (layer == mSelfMaskLayer) {
        schedule(
            kSelfMaskKey, [this](float dt) { selfMaskAnimateStep(dt); }, kMaskStepInterval);
    } else {
        schedule(
            kPeerMaskKey, [this](float dt) { peerMaskAnimateStep(dt); }, kMaskStepInterval);
    }
}

void KxMatchScene::stopMaskAnimate(engine::Node* layer) {
    unschedule(layer == mSelfMaskLayer ? kSelfMaskKey : kPeerMaskKey);
}

void KxMatchScene::selfMaskAnimateStep(float) { maskAnimateStep(mSelfMaskLayer); }

void KxMatchScene::peerMaskAnimateStep(float) { maskAnimateStep(mPeerMaskLayer); }

void KxMatchScene::maskAnimateStep(engine::Node* layer) {
    if (!layer) return;
    engine::Node* first = layer->getChildByTag(kMaskScrollTag);
    engine::Node* second = layer->getChildByTag(kMaskScrollNextTag);
    if (!first || !second) return;
    second->setPositionY(second->getPositionY() - kMaskStep);
    float y = first->getPositionY() - kMaskStep;
    if (y <= kMaskWrapBelow) {
        y += kMaskWrapBy;
        first->setTag(kMaskScrollNextTag);
        second->setTag(kMaskScrollTag);
    }
    first->setPositionY(y);
}
