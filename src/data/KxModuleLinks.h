#pragma once
// What the player data asks the core module: whether a rewarded advertisement
// of a type is ready. The module sets it when it starts; until then no
// advertisement is ever ready. Main thread only.
#include <functional>

struct KxModuleLinks {
    std::function<bool(int adType)> adIsReady;

    static KxModuleLinks& get();

    bool isAdReady(int adType) const { return adIsReady ? adIsReady(adType) : false; }
};
