/*
 * Each hook is a function-local static handed out by reference, so it exists with its default from
 * first use and is replaced by plain assignment.
 */
#include "src/duel/KxDuelHooks.h"

namespace {
constexpr int kDefaultGameLayerPos = 176;
}

std::function<int(const std::string&, float)>& KxDuelHooks::playEffect() {
    static std::function<int(const std::string&, float)> f = [](const std::string&, float) { return 0; };
    return f;
}

std::function<int()>& KxDuelHooks::gameLayerPos() {
    static std::function<int()> f = [] { return kDefaultGameLayerPos; };
    return f;
}

void KxDuelHooks::reset() {
    playEffect() = [](const std::string&, float) { return 0; };
    gameLayerPos() = [] { return kDefaultGameLayerPos; };
}
