#pragma once
// The Android audio back end: copies each packaged sound file once into the
// folder "brindolaySound" of the writable folder and asks the Java shell's
// sound manager to play the copy. One music track is current at a time; it
// is held silent while muted or while the application is in the background.
// Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "src/media/KxAudioEngineInterface.h"

// The static methods of the shell's sound manager.
class SoundManagerCalls {
public:
    virtual ~SoundManagerCalls() = default;
    // Each call looks its Java method up again; a missing method calls nothing.
    virtual void playBackgroundMusic(const std::string& path, int value);
    virtual void stopBackgroundMusic();
    virtual void playEffect(const std::string& path, int volume);

    static constexpr const char* kClassName = "me/pindroke/fennicar/util/SoundManager";
};

class KxAudioEngineInterfaceAndroid : public KxAudioEngineInterface {
public:
    KxAudioEngineInterfaceAndroid();
    // Tests: another sound manager, or another source of the stored music-mute setting.
    explicit KxAudioEngineInterfaceAndroid(std::unique_ptr<SoundManagerCalls> soundManager,
                                           std::function<bool()> storedMute = {});

    void playBackgroudMusic(const std::string& path, float volume) override;
    void stopBackgroundMusic() override;
    int playEffect(const std::string& path, float volume) override;
    void stopAllEffect() override;
    void setMute(bool mute) override;
    void enableEffect(bool enable) override;
    virtual ~KxAudioEngineInterfaceAndroid();

    void appInBackground(bool inBackground);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void playBackgroudMusicImp(const std::string& path);
    void stopBackgroundMusicImp();
    int playEffectImp(const std::string& path, float volume);
    // Replaces path by its copy in the sound folder, copying it first when the
    // copy is missing; false when the copy could not be made.
    bool getSoundFile(std::string& path);
    // Copies source to target through a temporary name renamed into place
    // only when every byte was written; false, and no file left, otherwise.
    static bool uncompress(const std::string& source, const std::string& target);
    // Makes the folder with mode 0700 (the process's file-creation mask is not touched).
    static bool create_directory(const std::string& path);

    const std::string& getCurrentMusic() const { return currentMusic; }
    bool isMuted() const { return muted; }
    bool isInBackground() const { return inBackground; }
    bool isEffectsEnabled() const { return effectsEnabled; }
    const std::string& soundFolder() const { return folder_; }

    static constexpr const char* kSoundFolder = "brindolaySound";

private:
    bool inBackground = false;
    bool muted = false;
    bool effectsEnabled = true;
    std::string currentMusic;

    std::string folder_;
    std::unique_ptr<SoundManagerCalls> soundManager_;
    std::function<bool()> storedMute_;
};
