/*
 * Turns resource names into full paths and forwards the calls to a single back end. getInstance
 * creates the facade and its back end together, so the other methods use the back end without a
 * null test.
 */
#include "src/media/KxAudioEngine.h"

#include <utility>

#include "engine/base/FileUtils.h"
#include "src/media/KxAudioEngineInterfaceAndroid.h"

namespace {
KxAudioEngine* gAudioEngine = nullptr;
}

KxAudioEngine* KxAudioEngine::getInstance() {
    if (!gAudioEngine) {
        gAudioEngine = new KxAudioEngine();
        gAudioEngine->init();
    }
    return gAudioEngine;
}

void KxAudioEngine::init() { backEnd = new KxAudioEngineInterfaceAndroid(); }

// getInstance comes first so that there is a back end to hand back. next must not be null, as the
// forwarding methods call straight through it.
KxAudioEngineInterfaceAndroid* KxAudioEngine::replaceInterface(KxAudioEngineInterfaceAndroid* next) {
    KxAudioEngine* engine = getInstance();
    return std::exchange(engine->backEnd, next);
}

void KxAudioEngine::playBackgroudMusic(const std::string& name, float volume) {
    auto& files = engine::FileUtils::instance();
    const std::string path = files.fullPathForFilename(name);
    if (path.empty() || !files.isFileExist(path)) return;
    backEnd->playBackgroudMusic(path, volume);
}

void KxAudioEngine::stopBackgroundMusic() { backEnd->stopBackgroundMusic(); }

int KxAudioEngine::playEffect(const std::string& name, float volume) {
    // No existence test: a missing file fails the copy and gives -1.
    std::string path = engine::FileUtils::instance().fullPathForFilename(name);
    // An unresolved name goes on as given. The back end looks for its copy by base name, so one
    // made earlier can still play.
    if (path.empty()) path = name;
    return backEnd->playEffect(path, volume);
}

void KxAudioEngine::stopAllEffect() { backEnd->stopAllEffect(); }
void KxAudioEngine::setMute(bool mute) { backEnd->setMute(mute); }
void KxAudioEngine::enableEffect(bool enable) { backEnd->enableEffect(enable); }
