#pragma once
// The player's server-side data: the own counters, coins, match cards and
// owned characters, the current opponent's counters, the character catalogue,
// and the duel result, coin and level rules. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/Value.h"

class KxUserDataServer;

// The counters of one player.
struct KxUserInfo {
    std::int32_t win = 0;                  // duels won
    std::int32_t curStraight = 0;          // current win streak
    std::int32_t maxStraight = 0;          // best win streak
    std::int32_t total = 0;                // duels played
    std::int32_t gold = 0;                 // coins
    std::int32_t level = 0;
    std::int32_t nextLevelNeeded = 0;      // wins still needed for the next level
    std::int32_t nextLevelExperience = 0;  // wins the current level requires in all
    std::int32_t matchCard = 0;
    std::vector<std::int32_t> roles;       // owned character ids, in the order added
};

// One character of the catalogue.
struct KxUserPet {
    std::int32_t id = 0;
    std::int32_t price = 0;  // coins
    std::string text;
};

// What getUserData reports.
enum GetInfoResultType : int {
    kGetInfoLoaded = 0,
    kGetInfoUnauthorized = 1,  // the player request answered "error_code" 401
    kGetInfoFailed = 2,        // any other failure of the player request
    kGetInfoPetsFailed = 3,    // own data loaded, the catalogue failed
};

// What buyPet reports.
enum BuyPetResult : int {
    kBuyPetFailed = -1,
    kBuyPetBought = 0,
    kBuyPetNoCoins = 1,
    kBuyPetRefused = 2,
};

class KxUserData {
public:
    using LoadCallback = std::function<void(int /* GetInfoResultType */)>;
    using BuyCallback = std::function<void(int /* BuyPetResult */)>;

    // The program's one instance, made on first use.
    static KxUserData* getInstance();

    // A separate instance (tests); it talks to the standard server.
    KxUserData();

    KxUserInfo& getUserInfo() { return userInfo; }
    KxUserInfo& getPeerInfo() { return peerInfo; }
    const std::vector<KxUserPet>& getUserPets() const { return userPets; }

    // Loads the own data, then the catalogue, and reports one code.
    void getUserData(const std::string& userId, LoadCallback callback);
    // Applies a player reply (an array whose first element is the player);
    // false, changing nothing, for any other value.
    bool setUserData(const engine::Value& root);
    // Totals of an accepted coin-goods purchase; nothing is uploaded.
    void updateUserGoods(int coins, int matchCards, int power);
    // Credits n coins and uploads the new total; 0 does nothing.
    void addGold(int n);
    // Buys a character for coins, or grants it at no cost when free. The
    // callback hears this request's answer once.
    void buyPet(int petId, int price, BuyCallback callback, bool free);
    void petBuySucess(int petId, int price) {}

    // Duel results: change both sides at once, then upload the own outcome.
    void selfWin();
    void selfLost();
    void selfEven();
    // Wins that a level requires.
    static int getLevelExp(int level);
    // Uploads the own outcome (0 lost, 1 even, 2 won).
    void uploadScore(int win);
    int getGambleCoin() const { return 0; }
    void uploadLoser() {}

    // Where the requests go; the standard server unless replaced.
    void setServer(std::shared_ptr<KxUserDataServer> server) { server_ = std::move(server); }

    // Set by the lobby once the bulletin has popped up on its own.
    bool bulletinShown = false;
    KxUserInfo userInfo;
    std::vector<KxUserPet> userPets;  // in the server's order; readers take entries by position
    LoadCallback loadCallback;        // pending getUserData report
    KxUserInfo peerInfo;

private:
    void onUserInfoComplete(int result, const std::string& body);
    void onUserPetsComplete(int result, const std::string& body);
    // Applies a buy reply; the BuyPetResult.
    int onBuyPetComplete(int result, const std::string& body, const std::string& roleId);
    void onUserUploadScoreComplete(int result, const std::string& body);
    void reportLoad(int code);
    KxUserDataServer& server();

    static KxUserData* mUserData;
    std::shared_ptr<KxUserDataServer> server_;
};
