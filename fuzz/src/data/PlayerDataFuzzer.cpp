// Any JSON as a configuration file, a player reply and a lucky-box chance
// table: nothing crashes, a second load of the same file gives the same
// lists, and every draw ends with a prize.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "engine/data/Json.h"
#include "engine/data/UserDefaults.h"
#include "src/data/KxAdsConfig.h"
#include "src/data/KxDataHooks.h"
#include "src/data/KxRandomRewardsMgr.h"
#include "src/data/KxUserData.h"
#include "src/data/KxUserDataServer.h"

namespace {

// Each request returns at once and its Reply is never called, so no answer can arrive in the
// middle of an input.
class SilentServer : public KxUserDataServer {
public:
    void getInfo(const std::string&, Reply) override {}
    void getPet(Reply) override {}
    void buyPet(const std::string&, int, int, Reply) override {}
    void uploadScore(const std::string&, int, Reply) override {}
    void uploadData(const std::string&, Reply) override {}
};

// Built once per process by the static in the entry point, so the store and the hooks last over
// all inputs, and what one input saves there stays for the next.
struct Setup {
    Setup() {
        // The process id keeps fuzzers running side by side from sharing one file.
        path = "/tmp/fuzz-player-data-" + std::to_string(::getpid()) + ".db";
        store = std::make_unique<engine::UserDefaults>(path);
        // The hook holds a plain pointer while store keeps the ownership, so this object must
        // outlive every use of the hooks.
        KxDataHooks::get().store = store.get();
        KxDataHooks::get().selfUserId = [] { return std::string("42"); };
    }
    ~Setup() { ::unlink(path.c_str()); }
    std::string path;
    std::unique_ptr<engine::UserDefaults> store;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::Value root;
    if (!engine::Json::parse(text, root)) return 0;

    KxAdsConfig config;
    config.applyConfig(root);
    // A loader that appended instead of replacing would show here: 2 ids in this copy, 4 in config
    // after the second load.
    const KxAdsConfig first = config;
    config.applyConfig(root);
    if (config.unlockIds != first.unlockIds || config.getBotConfig().videos.size() != first.getBotConfig().videos.size() ||
        config.getBulletinConfig().urls != first.getBulletinConfig().urls ||
        config.getBannerConfig().countries != first.getBannerConfig().countries) {
        std::abort();
    }
    for (int type = -1; type < 4; ++type) {
        if (config.getAdsProrityOrder(type) != first.getAdsProrityOrder(type)) std::abort();
    }

    KxUserData user;
    user.setServer(std::make_shared<SilentServer>());
    user.setUserData(root);

    KxLuckyBoxConfig box;
    box.loaded = true;
    box.luckyChance = root;
    // Seeded from the input's size, so a failing input repeats the same draws. The seed runs on
    // through all six draws: a 2-byte input starts with 2207042835.
    std::uint32_t seed = static_cast<std::uint32_t>(size);
    for (int power : {0, 3, 10}) {
        for (bool ad : {false, true}) {
            KxRandomRewardsMgr::Inputs in;
            in.power = power;
            in.adReady = ad;
            in.luckyBox = &box;
            in.pets = &user.getUserPets();
            in.ownedRoles = &user.getUserInfo().roles;
            KxReward r = KxRandomRewardsMgr::draw(in, [&seed] { return seed = seed * 1103515245u + 12345u; });
            if (r.kind < 0 || r.kind > 2) std::abort();
        }
    }
    return 0;
}
