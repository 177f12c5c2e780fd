/*
 * Plays sounds by making sure a copy of the resource lies in the writable sound folder and passing
 * that copy's path to the Java sound manager. currentMusic remembers the wanted track even while
 * nothing sounds; mute and background stop the player but keep the name, and resuming starts it
 * again from that name. Effects keep no such state: they are copied if needed, started and
 * forgotten.
 */
#include "src/media/KxAudioEngineInterfaceAndroid.h"

#include <climits>
#include <cmath>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/jni/Jni.h"
#include "src/data/KxClearData.h"

namespace {

// Cut toward zero, as the shell expects; values outside int (or not numbers) saturate.
int truncatedVolume(float volume) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(volume)) return 0;
    // INT_MAX has no exact float and becomes 2147483648, one too many for int, so equality must
    // saturate too.
    if (volume >= static_cast<float>(INT_MAX)) return INT_MAX;
    if (volume <= static_cast<float>(INT_MIN)) return INT_MIN;
    return static_cast<int>(volume);
}

std::string baseName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool storedMusicMute() { return KxClearData::instance()->getMute(); }

}  // namespace

void SoundManagerCalls::playBackgroundMusic(const std::string& path, int value) {
    engine::Jni::callStaticVoid(kClassName, "playBackgroundMusic", "(Ljava/lang/String;I)V",
                                {path, static_cast<std::int32_t>(value)});
}

void SoundManagerCalls::stopBackgroundMusic() {
    engine::Jni::callStaticVoid(kClassName, "stopBackgroundMusic", "()V");
}

void SoundManagerCalls::playEffect(const std::string& path, int volume) {
    engine::Jni::callStaticVoid(kClassName, "playEffect", "(Ljava/lang/String;I)V",
                                {path, static_cast<std::int32_t>(volume)});
}

KxAudioEngineInterfaceAndroid::KxAudioEngineInterfaceAndroid()
    : KxAudioEngineInterfaceAndroid(std::make_unique<SoundManagerCalls>()) {}

KxAudioEngineInterfaceAndroid::KxAudioEngineInterfaceAndroid(std::unique_ptr<SoundManagerCalls> soundManager,
                                                             std::function<bool()> storedMute)
    : soundManager_(std::move(soundManager)), storedMute_(std::move(storedMute)) {
    // Null arguments are accepted and stand for the real sound manager and the stored setting.
    if (!soundManager_) soundManager_ = std::make_unique<SoundManagerCalls>();
    if (!storedMute_) storedMute_ = storedMusicMute;
    folder_ = engine::FileUtils::instance().writablePath() + kSoundFolder;
    engine::log("path:%s", folder_.c_str());
    create_directory(folder_);
}

KxAudioEngineInterfaceAndroid::~KxAudioEngineInterfaceAndroid() = default;

// Music ---------------------------------------------------------------------

void KxAudioEngineInterfaceAndroid::playBackgroudMusic(const std::string& path, float /*volume*/) {
    if (path == currentMusic) return;
    // The player was already stopped when the silence began, so noting the new track is enough;
    // resumeBackgroundMusic starts it later.
    if (muted || inBackground) {
        currentMusic = path;
        return;
    }
    // Has to run before the assignment, because it clears currentMusic.
    stopBackgroundMusic();
    currentMusic = path;
    playBackgroudMusicImp(currentMusic);
}

void KxAudioEngineInterfaceAndroid::stopBackgroundMusic() {
    if (!currentMusic.empty()) stopBackgroundMusicImp();
    currentMusic.clear();
}

void KxAudioEngineInterfaceAndroid::setMute(bool mute) {
    // Without this test a repeated setMute(false) would start the current track again.
    if (mute == muted) return;
    muted = mute;
    if (mute) {
        pauseBackgroundMusic();
    } else {
        resumeBackgroundMusic();
    }
}

void KxAudioEngineInterfaceAndroid::appInBackground(bool background) {
    // Stored before the branch because resumeBackgroundMusic tests it.
    inBackground = background;
    if (background) {
        pauseBackgroundMusic();
    } else {
        resumeBackgroundMusic();
    }
}

void KxAudioEngineInterfaceAndroid::pauseBackgroundMusic() {
    // Calls the Imp method and not stopBackgroundMusic, which would also forget the track.
    if (!currentMusic.empty()) stopBackgroundMusicImp();
}

void KxAudioEngineInterfaceAndroid::resumeBackgroundMusic() {
    // Both reasons for silence must be gone: unmuting in the background starts nothing, and the
    // later return to the foreground does.
    if (!currentMusic.empty() && !muted && !inBackground) playBackgroudMusicImp(currentMusic);
}

void KxAudioEngineInterfaceAndroid::playBackgroudMusicImp(const std::string& path) {
    // The stored setting is asked at each start, separately from muted. The track stays current
    // even when this returns.
    if (storedMute_()) return;
    // getSoundFile overwrites its argument. path may be currentMusic itself, which must keep the
    // resource path for the comparison in playBackgroudMusic.
    std::string copy = path;
    if (getSoundFile(copy)) {
        soundManager_->playBackgroundMusic(copy, 10);
    } else {
        engine::log("get effectFile Failed");
    }
}

void KxAudioEngineInterfaceAndroid::stopBackgroundMusicImp() { soundManager_->stopBackgroundMusic(); }

// Effects -------------------------------------------------------------------

int KxAudioEngineInterfaceAndroid::playEffect(const std::string& path, float volume) {
    if (!effectsEnabled) return -1;
    return playEffectImp(path, volume);
}

int KxAudioEngineInterfaceAndroid::playEffectImp(const std::string& path, float volume) {
    std::string copy = path;
    if (!getSoundFile(copy)) {
        engine::log("get effectFile Failed");
        return -1;
    }
    // The fraction is dropped: 7.9 is passed as 7.
    soundManager_->playEffect(copy, truncatedVolume(volume));
    // 0 says that the request was passed on; it does not identify the effect.
    return 0;
}

void KxAudioEngineInterfaceAndroid::stopAllEffect() {}

void KxAudioEngineInterfaceAndroid::enableEffect(bool enable) { effectsEnabled = enable; }

// Files ---------------------------------------------------------------------

bool KxAudioEngineInterfaceAndroid::getSoundFile(std::string& path) {
    // Copies are named by base name alone, so a path ending in "/hit.mp3" maps to "hit.mp3" in the
    // sound folder, whatever its own folder was. An existing copy is used without looking at the
    // source.
    const std::string target = folder_ + "/" + baseName(path);
    bool ok = true;
    if (!engine::FileUtils::instance().isFileExist(target)) ok = uncompress(path, target);
    // path changes even when the copy failed, so callers use it only after a true result.
    path = target;
    engine::log("getSoundFile: %s", path.c_str());
    return ok;
}

bool KxAudioEngineInterfaceAndroid::uncompress(const std::string& source, const std::string& target) {
    const auto bytes = engine::FileUtils::instance().getFileData(source);
    // An empty source counts as a failure; an empty copy would pass the existence test from then
    // on.
    if (!bytes || bytes->empty()) return false;
    // Written beside the target and renamed over it only once complete.
    return engine::FileUtils::writeFileAtomic(target, *bytes, 0600);
}

bool KxAudioEngineInterfaceAndroid::create_directory(const std::string& path) {
    return engine::FileUtils::createDirectories(path, 0700);
}
