/*
 * Decides one lucky-box prize. getReward collects the power, advertisement state, configuration,
 * catalogue and owned characters into Inputs, and draw passes them to a short-lived Drawer. The
 * Drawer tries the configured chances first and turns to the built-in ones when those give no
 * prize, then settles whether an advertisement is offered. Random numbers come in through a
 * function, so the same inputs and numbers give the same prize.
 */
#include "src/data/KxRandomRewardsMgr.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "engine/base/Random.h"
#include "src/data/KxAdsConfig.h"
#include "src/data/KxClearData.h"
#include "src/data/KxModuleLinks.h"

namespace {

constexpr int kRewardedAdType = 2;
constexpr int kOwnedPetCoins = 100;

// The rows of a chance table, in the order they are walked.
enum Row { kCoin1, kCoin5, kCoin50, kFlower1, kFlower12, kFlower35, kRole, kRowCount };

// Indexed by Row, so the texts must stay in the order of the enum.
constexpr const char* kRowKeys[kRowCount] = {"coin_1",     "coin_5",     "coin_50", "flower_1",
                                             "flower_1_2", "flower_3_5", "role"};

// The rows each weight set reads; the others weigh 0 whatever the file holds.
struct WeightSet {
    const char* hp;
    const char* ad;
    std::vector<Row> rows;
};

const WeightSet& weightSet(bool hpLess, bool adReady) {
    static const WeightSet sets[4] = {
        {"hp_less", "ad_ready", {kFlower35, kFlower12, kCoin1, kCoin5}},
        {"hp_less", "ad_no_ready", {kCoin1, kCoin5, kFlower12}},
        {"hp_large", "ad_ready", {kCoin1, kCoin5, kCoin50, kFlower1, kFlower35, kRole}},
        {"hp_large", "ad_no_ready", {kCoin1, kCoin5, kCoin50, kFlower1}},
    };
    // Low power selects the first pair and a ready advertisement the first of each pair: enough
    // power without an advertisement gives 2 + 1, the last set.
    return sets[(hpLess ? 0 : 2) + (adReady ? 0 : 1)];
}

// Keeps references to the inputs and the number source, so it must not outlive the call that made
// it.
class Drawer {
public:
    Drawer(const KxRandomRewardsMgr::Inputs& in, const std::function<std::uint32_t()>& next)
        : in_(in), next_(next) {}

    KxReward run() {
        reward_.kind = kRewardNone;
        reward_.adOffer = in_.adReady;
        drawConfigured();
        if (reward_.kind == kRewardNone) drawBuiltIn();
        // An advertisement follows only large prizes.
        if ((reward_.kind == kRewardCoins && reward_.amount < 50) ||
            (reward_.kind == kRewardPower && reward_.amount < 3)) {
            // 5 coins or 2 power points withdraw the offer; 50 coins, 3 power points or a
            // character keep it.
            reward_.adOffer = false;
        }
        return reward_;
    }

private:
    std::uint32_t perMille() { return next_() % 1000; }

    void drawConfigured() {
        std::int64_t weight[kRowCount] = {};
        const KxLuckyBoxConfig* box = in_.luckyBox;
        if (box && box->loaded && box->luckyChance.isObject()) {
            const engine::Value& chance = box->luckyChance;
            // The configuration sets its own limit for low power; the built-in table uses a fixed
            // 3.
            const bool hpLess = in_.power < chance["hp_count"].asInt();
            const WeightSet& set = weightSet(hpLess, in_.adReady);
            const engine::Value& weights = chance[set.hp][set.ad];
            for (Row row : set.rows) weight[row] = weights[kRowKeys[row]].asInt();
        }
        // Drawn with or without a table, so that a seed replays the same numbers.
        const std::int64_t r = perMille();
        // Adds up the weights until the sum passes r. With coin_1 at 500 and coin_5 at 300, r =
        // 650 fails against 500 and wins coin_5 against 800, while r = 850 wins nothing and leaves
        // the prize to drawBuiltIn. Once the sum reaches 1000, later rows can't be drawn.
        std::int64_t sum = 0;
        for (int row = 0; row < kRowCount; ++row) {
            // Saturates instead of wrapping on extreme weights.
            if (__builtin_add_overflow(sum, weight[row], &sum)) sum = weight[row] < 0 ? INT64_MIN : INT64_MAX;
            if (r < sum) {
                give(static_cast<Row>(row));
                return;
            }
        }
    }

    // Draws a fresh number instead of reusing the one that missed. The limits below are cumulative
    // and each branch ends in a plain return, so some prize is always given.
    void drawBuiltIn() {
        const std::uint32_t r = perMille();
        if (in_.power < 3) {
            // With an advertisement 10% get 3 power points and 30% get 1 or 2; without one the
            // whole 40% get 1 or 2. Then 39% get 1 coin and 21% get 5.
            if (in_.adReady && r < 100) return give(kFlower35);
            if (r < 400) return give(kFlower12);
            if (r < 790) return give(kCoin1);
            return give(kCoin5);
        }
        if (in_.adReady) {
            // The shares are 50%, 2%, 41.9%, 5% and, for the character, 1.1%.
            if (r < 500) return give(kCoin1);
            if (r < 520) return give(kFlower35);
            if (r < 939) return give(kCoin5);
            if (r < 989) return give(kFlower1);
            return give(kRole);
        }
        // The shares are 80%, 14%, 5% and 1%.
        if (r < 800) return give(kCoin1);
        if (r < 940) return give(kCoin5);
        if (r < 990) return give(kFlower1);
        return give(kCoin50);
    }

    void give(Row row) {
        switch (row) {
            case kCoin1: return set(kRewardCoins, 1);
            case kCoin5: return set(kRewardCoins, 5);
            case kCoin50: return set(kRewardCoins, 50);
            case kFlower1: return set(kRewardPower, 1);
            // The low bit of one more random number makes the amount 1 or 2, so this row uses up
            // an extra number.
            case kFlower12: return set(kRewardPower, static_cast<int>(next_() & 1u) + 1);
            case kFlower35: return set(kRewardPower, 3);
            case kRole: return givePet();
            case kRowCount: break;
        }
    }

    void set(std::int32_t kind, std::int32_t amount) {
        reward_.kind = kind;
        reward_.amount = amount;
    }

    // The catalogue entry second from the end, or 100 coins when it is owned
    // already or the catalogue is too short to have one.
    void givePet() {
        const std::vector<KxUserPet>* pets = in_.pets;
        if (!pets || pets->size() < 2) return set(kRewardCoins, kOwnedPetCoins);
        // Depends on the catalogue's order: with eight entries this is index 6. The size test
        // above keeps the step back inside the list.
        const KxUserPet& pet = *std::prev(pets->end(), 2);
        const std::vector<std::int32_t>* owned = in_.ownedRoles;
        if (owned && std::find(owned->begin(), owned->end(), pet.id) != owned->end()) {
            return set(kRewardCoins, kOwnedPetCoins);
        }
        set(kRewardPet, 1);
        // Copied into the prize, which therefore stays valid if the catalogue changes later.
        reward_.pet = pet;
    }

    const KxRandomRewardsMgr::Inputs& in_;
    const std::function<std::uint32_t()>& next_;
    KxReward reward_;
};

}  // namespace

KxRandomRewardsMgr* KxRandomRewardsMgr::mRandomRewardsMgr = nullptr;

KxReward KxRandomRewardsMgr::getReward() {
    if (!mRandomRewardsMgr) mRandomRewardsMgr = new KxRandomRewardsMgr();
    return mRandomRewardsMgr->randomReward();
}

KxReward KxRandomRewardsMgr::draw(const Inputs& in, const std::function<std::uint32_t()>& next) {
    return Drawer(in, next).run();
}

KxReward KxRandomRewardsMgr::randomReward() {
    KxUserData* data = KxUserData::getInstance();
    Inputs in;
    in.power = KxClearData::instance()->getPower();
    in.adReady = KxModuleLinks::get().isAdReady(kRewardedAdType);
    // The pointers are borrowed from the singletons and used only during this draw.
    in.luckyBox = &KxAdsConfig::getInstance()->getLuckyBoxConfig();
    in.pets = &data->getUserPets();
    in.ownedRoles = &data->getUserInfo().roles;
    return draw(in, [] { return engine::arc4random(); });
}
