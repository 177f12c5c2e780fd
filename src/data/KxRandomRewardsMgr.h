#pragma once
// The lucky-box draw: one prize of coins, power points or a character, by
// per-mille chances from the remote configuration or the built-in table. It
// only decides; granting is the caller's work. Main thread only.
#include <cstdint>
#include <functional>
#include <vector>

#include "src/data/KxUserData.h"

struct KxLuckyBoxConfig;

enum RewardKind : std::int32_t {
    kRewardNone = -1,
    kRewardCoins = 0,
    kRewardPower = 1,
    kRewardPet = 2,
};

// One prize.
struct KxReward {
    std::int32_t kind = kRewardNone;
    std::int32_t amount = 0;  // coins or power points; 1 for a character
    KxUserPet pet;            // the character of a character prize
    bool adOffer = false;     // an advertisement follows when the prize is taken

    KxReward() = default;
    KxReward(const KxReward&) = default;
    KxReward(KxReward&&) = default;
    KxReward& operator=(const KxReward&) = default;
    KxReward& operator=(KxReward&&) = default;
};

class KxRandomRewardsMgr {
public:
    // One draw from the current configuration, power, advertisement readiness,
    // catalogue and owned characters.
    static KxReward getReward();

    // What a draw depends on.
    struct Inputs {
        int power = 0;
        bool adReady = false;
        const KxLuckyBoxConfig* luckyBox = nullptr;  // null: built-in table only
        const std::vector<KxUserPet>* pets = nullptr;
        const std::vector<std::int32_t>* ownedRoles = nullptr;
    };
    // The draw itself, taking its random numbers from next (arc4random's contract).
    static KxReward draw(const Inputs& in, const std::function<std::uint32_t()>& next);

private:
    KxReward randomReward();

    static KxRandomRewardsMgr* mRandomRewardsMgr;
};
