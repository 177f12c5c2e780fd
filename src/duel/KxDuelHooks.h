#pragma once
// Former seams of the duel board (sound effects, the controller's height); the
// board now calls the audio engine and the shared settings itself and reads
// neither. Kept only while the application start still fills them in.
#include <functional>
#include <string>

struct KxDuelHooks {
    // playEffect (name, volume) → id; the default plays nothing and returns 0.
    static std::function<int(const std::string& name, float volume)>& playEffect();
    // The default is 176.
    static std::function<int()>& gameLayerPos();
    // Puts both defaults back.
    static void reset();
};

// Shorthand of the board and the effects.
inline int kxPlayEffect(const std::string& name, float volume) {
    auto& f = KxDuelHooks::playEffect();
    return f ? f(name, volume) : 0;
}
