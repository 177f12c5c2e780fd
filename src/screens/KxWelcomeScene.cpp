/*
 * Decides where the application goes at start: it asks the module for the version, then tries a
 * log-in with the stored user data, and ends in the lobby, the log-in scene or a process exit.
 * Answers from the module pass through whileShown, and failures open a message box whose button
 * repeats the step that failed. The loading animation is up while an answer is awaited and is
 * taken down before a box is shown.
 */
#include "src/screens/KxWelcomeScene.h"

#include "engine/base/Ref.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"
#include "src/core/PindrokeModule.h"
#include "src/data/KxLocalize.h"
#include "src/lobby/KxMatchScene.h"
#include "src/media/KxAudioEngine.h"
#include "src/screens/KxMessageBox.h"
#include "src/screens/KxMobileLoginScene.h"
#include "src/screens/KxScreenPictures.h"

namespace {

const engine::Size kTitleSize(600, 300);
const engine::Size kLoadingSize(200, 200);

// The welcome layer while it is shown, else null: a callback that arrives after
// the scene has gone does nothing.
template <class Fn>
auto whileShown(KxWelcomeScene* scene, Fn fn) {
    // The reference keeps the layer alive for as long as the module holds the callback, so
    // isRunning can be asked even after the scene was replaced.
    return [self = engine::RefPtr<KxWelcomeScene>(scene), fn](auto... args) {
        if (self->isRunning()) fn(self.get(), args...);
    };
}

}  // namespace

engine::Scene* KxWelcomeScene::createScene(int mode) {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    if (KxWelcomeScene* layer = create(mode)) scene->addChild(layer);
    return scene;
}

KxWelcomeScene* KxWelcomeScene::create(int mode) { return engine::createAutoreleased<KxWelcomeScene>(mode); }

bool KxWelcomeScene::init(int mode) {
    if (!Layer::init()) return false;
    mMode = mode;
    kxAddBackdrop(this, "c1_beijing.png");
    engine::Sprite* title = kxSprite(KxLocalize::locPictureFile("c1_biaoti"), kTitleSize);
    title->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    title->setPosition(320, 1136);
    addChild(title);
    mLoginFailCount = 0;
    return true;
}

void KxWelcomeScene::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    // Must precede checkVersion: versionResult takes the animation down, so an answer given at
    // once would otherwise leave it running.
    addWaitingLayer();
    checkVersion();
    KxAudioEngine::getInstance()->stopBackgroundMusic();
}

void KxWelcomeScene::checkVersion() {
    PindrokeModule::getInstance()->checkVersion(
        whileShown(this, [](KxWelcomeScene* scene, int result) { scene->versionResult(result); }));
}

void KxWelcomeScene::addWaitingLayer() {
    // One animation at a time; removeWaitingLayer resets the pointer so that a retry can show it
    // again.
    if (mLoadingNode) return;
    mLoadingNode = kxArmature("skarn_loading.ExportJson", "skarn_loading", kLoadingSize);
    mLoadingNode->setPosition(320, 450);
    addChild(mLoadingNode);
    kxPlayMovement(mLoadingNode, "Animation1");
}

void KxWelcomeScene::removeWaitingLayer() {
    if (!mLoadingNode) return;
    mLoadingNode->removeFromParentAndCleanup(true);
    mLoadingNode = nullptr;
}

// 0 goes on to the log-in. 1 and 2 both announce a new version, but only 1 offers cancel, so with
// 2 the player can only confirm. Other values offer a new attempt.
void KxWelcomeScene::versionResult(int result) {
    removeWaitingLayer();
    // A plain this is enough for the boxes: each is a child of this layer, and a box removed with
    // its parent does not call back.
    auto onNewVersion = [this](int tag) { messageboxCallbackNewVersion(tag); };
    switch (result) {
        case 0:
            addWaitingLayer();
            login();
            break;
        case 1:
        case 2:
            KxMessageBox::showMessage(this, KxLocalize::locString("newVersion"), result == 1, onNewVersion, nullptr,
                                      nullptr, nullptr, nullptr, false);
            break;
        default: {
            // Named strings keep the characters behind c_str() valid throughout the showMessage
            // call.
            const std::string normal = KxLocalize::locPictureFile("ts_cs");
            const std::string pressed = KxLocalize::locPictureFile("ts_cs_hui");
            KxMessageBox::showMessage(
                this, KxLocalize::locString("faiedServer"), false,
                [this](int tag) { messageboxCallbackRetryConnect(tag); }, normal.c_str(), pressed.c_str(), nullptr,
                nullptr, false);
            break;
        }
    }
}

void KxWelcomeScene::messageboxCallbackNewVersion(int tag) {
    if (tag == KxMessageBox::kConfirmTag) {
        PindrokeModule::getInstance()->newVersion("");
        // The platform ends the process once this frame is over.
        engine::Application::requestProcessExit(0);
        return;
    }
    // Reached by declining an optional update; the stored user data is not tried on this path.
    toLoginScene();
}

void KxWelcomeScene::messageboxCallbackRetryConnect(int tag) {
    if (tag != KxMessageBox::kConfirmTag) return;
    addWaitingLayer();
    checkVersion();
}

// Also the retry after a failed log-in, so the user data is loaded afresh for each attempt.
void KxWelcomeScene::login() {
    PindrokeModule* module = PindrokeModule::getInstance();
    if (!module->loadUserData()) {
        toLoginScene();
        return;
    }
    module->autoLogin(whileShown(
        this, [](KxWelcomeScene* scene, int result, const std::string& text) { scene->loginResult(result, text); }));
}

// 1 opens the lobby and reports the session to the module. -2 goes to the log-in scene without a
// message. Other values show the text with a retry button.
void KxWelcomeScene::loginResult(int result, const std::string& text) {
    if (result == 1) {
        engine::Director::instance().replaceScene(KxMatchScene::createScene());
        PindrokeModule* module = PindrokeModule::getInstance();
        const std::string sessionId = module->getSessionId();
        const std::string userId = module->getUid();
        module->onLoginComplete(sessionId, userId, module->getCreateTime());
        return;
    }
    if (result == -2) {
        toLoginScene();
        return;
    }
    removeWaitingLayer();
    const std::string normal = KxLocalize::locPictureFile("ts_cs");
    const std::string pressed = KxLocalize::locPictureFile("ts_cs_hui");
    auto show = text.size() > kLongTextBytes ? &KxMessageBox::showMessage1 : &KxMessageBox::showMessage;
    // The count is still that of earlier failures here: the first failure (0) offers only a retry,
    // and from the second (1) on there is also cancel, which leads to the log-in scene. Raising
    // the count before this call would offer cancel at once.
    show(
        this, text, mLoginFailCount != 0, [this](int tag) { messageboxCallbackRetryLogin(tag); }, normal.c_str(),
        pressed.c_str(), nullptr, nullptr, false);
    ++mLoginFailCount;
}

void KxWelcomeScene::messageboxCallbackRetryLogin(int tag) {
    if (tag == KxMessageBox::kConfirmTag) {
        // loginResult removed the animation before showing the box, so it is put back for the new
        // attempt.
        addWaitingLayer();
        login();
    } else if (tag == KxMessageBox::kCancelTag) {
        toLoginScene();
    }
}

void KxWelcomeScene::toLoginScene() {
    engine::Director::instance().replaceScene(KxMobileLoginScene::createScene(false));
}
