#pragma once
// The audio back end behind KxAudioEngine. Paths are full resource paths.
#include <string>

class KxAudioEngineInterface {
public:
    virtual void playBackgroudMusic(const std::string& path, float volume) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual int playEffect(const std::string& path, float volume) = 0;
    virtual void stopAllEffect() = 0;
    virtual void setMute(bool mute) = 0;
    virtual void enableEffect(bool enable) = 0;

protected:
    ~KxAudioEngineInterface() = default;
};
