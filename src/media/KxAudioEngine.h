#pragma once
// The sound facade: music and effects by resource name, over the Android back
// end. Made on first use, lives until the process ends. Main thread only.
#include <string>

class KxAudioEngineInterfaceAndroid;

class KxAudioEngine {
public:
    static KxAudioEngine* getInstance();
    KxAudioEngineInterfaceAndroid* getInterface() const { return backEnd; }

    // Starts the music when the resource exists; the track that is current already does not restart.
    void playBackgroudMusic(const std::string& name, float volume);
    void stopBackgroundMusic();
    // -1 when effects are off or the file could not be copied.
    int playEffect(const std::string& name, float volume);
    void stopAllEffect();
    void setMute(bool mute);
    void enableEffect(bool enable);

    // Tests: replaces the back end of the process's facade (taking ownership)
    // and returns the old one, which the caller then owns.
    static KxAudioEngineInterfaceAndroid* replaceInterface(KxAudioEngineInterfaceAndroid* backEnd);

private:
    KxAudioEngine() = default;
    void init();

    KxAudioEngineInterfaceAndroid* backEnd = nullptr;
};
