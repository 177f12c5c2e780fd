/*
 * Carries the game through launch, background and return. Launch wires the data hooks, sets up the
 * director, the search folders and the text region, and only then builds and runs the first scene,
 * so the scene finds all of it in place. Going to the background tells the sound engine and stops
 * the animation; coming back undoes both in reverse order and then reports the resume through the
 * core module's bridge.
 */
#include "src/core/PindrokeApplication.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "src/core/CrashReport.h"
#include "src/core/GameEvent.h"
#include "src/core/PindrokeModule.h"
#include "src/core/android/PindrokeInterfaceAndroid.h"
#include "src/data/KxClearData.h"
#include "src/data/KxDataHooks.h"
#include "src/net/KxUploadDataRequest.h"
#include "src/media/KxAudioEngine.h"
#include "src/media/KxAudioEngineInterfaceAndroid.h"
#include "src/screens/KxWelcomeScene.h"

namespace {

engine::Scene* welcomeScene() { return KxWelcomeScene::createScene(0); }

// Made on first use with welcomeScene in it, so a factory can be set at any time before launch.
std::function<engine::Scene*()>& firstSceneFactory() {
    static std::function<engine::Scene*()> factory = welcomeScene;
    return factory;
}

}  // namespace

const char* const PindrokeApplication::kSearchFolders[8] = {"clearAnimate", "brindolayPic", "clearMusic",
                                                            "clearPets",    "clearPic",     "clearPicEn",
                                                            "clearPicAr",   "countryFlag"};

KxRegion PindrokeApplication::regionForLanguage(engine::LanguageType language) {
    switch (language) {
    case engine::LanguageType::Chinese: return kRegionChinese;
    case engine::LanguageType::Arabic: return kRegionArabic;
    default: return kRegionEnglish;
    }
}

void PindrokeApplication::setFirstSceneFactory(std::function<engine::Scene*()> factory) {
    // An empty function is replaced here, so the stored factory can always be called at launch.
    firstSceneFactory() = factory ? std::move(factory) : welcomeScene;
}

void PindrokeApplication::wireDataHooks() {
    KxDataHooks& hooks = KxDataHooks::get();
    hooks.setMute = [](bool muted) { KxAudioEngine::getInstance()->setMute(muted); };
    hooks.enableEffect = [](bool enabled) { KxAudioEngine::getInstance()->enableEffect(enabled); };
    hooks.selfUserId = [] {
        // Looks the module up without creating it: until one exists, the user id is empty. The
        // video frame and shot path hooks below use getInstance(), which creates the module when
        // there is none.
        PindrokeModule* module = PindrokeModule::existingInstance();
        return module ? module->getUid() : std::string();
    };
    hooks.uploadData = [](const std::string& extraData, KxUploadCompletion done) {
        // The request releases itself through the completion's receiver.
        (new KxUploadDataRequest())->uploadData(extraData, std::move(done));
    };
    hooks.getPeerVideoFrame = [](int kind, const std::string& shotName) {
        return PindrokeModule::getInstance()->getPeerVideoFrame(kind, shotName);
    };
    hooks.getShotPathWithName = [](const std::string& shotName) {
        return PindrokeModule::getInstance()->getShotPathWithName(shotName);
    };
}

bool PindrokeApplication::applicationDidFinishLaunching() {
    wireDataHooks();
    // The engine runs without a view of its own here: there is none to make.
    auto& director = engine::Director::instance();
    director.setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::ShowAll);
    director.setDisplayStats(false);
    // Seconds per frame: 1/60 is about 16.7 ms.
    director.setAnimationInterval(1.0 / 60.0);
    CrashReport::init(CrashReport::appIdSetting(), false);
    auto& files = engine::FileUtils::instance();
    // Added in array order, clearAnimate first and countryFlag last; reordering the array changes
    // the search order.
    for (const char* folder : kSearchFolders) files.addSearchPath(folder);
    KxLocalize::setRegion(regionForLanguage(getCurrentLanguage()));
    KxClearData::instance()->setOnlineGame(true);
    engine::Scene* first = nullptr;
    if (auto& factory = firstSceneFactory()) first = factory();
    if (!first) {
        engine::log("launch: no first scene; running an empty scene");
        first = engine::Scene::create();
    }
    director.runWithScene(first);
    return true;
}

void PindrokeApplication::applicationDidEnterBackground() {
    KxAudioEngine::getInstance()->getInterface()->appInBackground(true);
    engine::Director::instance().stopAnimation();
}

void PindrokeApplication::applicationWillEnterForeground() {
    engine::Director::instance().startAnimation();
    KxAudioEngine::getInstance()->getInterface()->appInBackground(false);
    // getInstance() creates the module and its bridge if there is none yet, so the resume can be
    // reported even then.
    PindrokeInterfaceAndroid* bridge = PindrokeModule::getInstance()->getInterface();
    GameEvent event;
    // Only the type is set; the arguments keep their defaults, 0 and empty text.
    event.type = AppResumeActive;
    // Queued rather than handled on the spot, and placed in the queue before the bridge is told of
    // the return.
    bridge->addEvent(event);
    bridge->appEnterForeground();
}
