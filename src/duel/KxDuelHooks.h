#pragma once
// What the duel board needs from modules built elsewhere, as narrow seams with
// working defaults: sound effects (the audio engine's playEffect) and the height
// of the duel controller's node above the screen bottom (the shared settings'
// game layer position).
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
