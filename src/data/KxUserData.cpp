/*
 * Loads the player's data in two chained requests, applies duel results locally and lets the
 * server's replies correct them. A load fills the own counters, then the catalogue, and ends in
 * one report to the stored callback. A duel result changes both players' counters first; the
 * upload's reply then replaces the own level values and, when given, the coins. Purchases carry
 * their own callbacks and change the coins only through the reply. The reply handlers hold a plain
 * this pointer, so an instance must outlive its pending requests.
 */
#include "src/data/KxUserData.h"

#include <climits>
#include <cstdint>
#include <utility>

#include "engine/data/Json.h"
#include "src/data/KxClearData.h"
#include "src/data/KxUserDataServer.h"
#include "src/util/Saturate.h"
#include "src/util/StringUtil.h"

namespace {

// Coins never wrap around.
std::int32_t addCoins(std::int32_t gold, std::int64_t n) { return saturatedSum(gold, n); }

// Coins for the winner of a duel, by the streak after the win.
int streakCoins(int curStraight) {
    // Callers raise the streak first, so a win that takes it from 5 to 6 already pays 7 coins, and
    // one from 11 to 12 pays 8.
    if (curStraight >= 12) return 8;
    if (curStraight >= 6) return 7;
    return 5;
}

// Counters never wrap around either.
void bump(std::int32_t& counter, int n) { counter = addCoins(counter, n); }

// Counts one win towards the next level. At level 3 with 1 win needed, the count reaches 0, the
// level becomes 4, and both experience fields restart at getLevelExp(4), which is 2.
void levelStep(KxUserInfo& info) {
    bump(info.nextLevelNeeded, -1);
    if (info.nextLevelNeeded == 0) {
        bump(info.level, 1);
        info.nextLevelExperience = KxUserData::getLevelExp(info.level);
        info.nextLevelNeeded = info.nextLevelExperience;
    }
}

// Both refusals are compared with the whole reply byte for byte; a reply that differs even in
// spacing is parsed as a purchase answer instead.
constexpr const char* kNoCoinsReply = R"({"-1":{"error_code":"-1"}})";
constexpr const char* kRefusedReply = R"({"-2":{"error_code":"-2"}})";

}  // namespace

KxUserData* KxUserData::mUserData = nullptr;

KxUserData* KxUserData::getInstance() {
    if (!mUserData) mUserData = new KxUserData();
    return mUserData;
}

KxUserData::KxUserData() = default;

KxUserDataServer& KxUserData::server() {
    // Chosen at the first request, so a server set earlier stays in place; setting null brings the
    // standard one back.
    if (!server_) server_ = KxUserDataServer::standard();
    return *server_;
}

void KxUserData::getUserData(const std::string& userId, LoadCallback callback) {
    loadCallback = std::move(callback);
    server().getInfo(userId, [this](int result, const std::string& body) {
        onUserInfoComplete(result, body);
    });
}

void KxUserData::reportLoad(int code) {
    // The slot is emptied before the call, so the callback may start a new load.
    LoadCallback callback = std::exchange(loadCallback, nullptr);
    if (callback) callback(code);
}

void KxUserData::onUserInfoComplete(int result, const std::string& body) {
    std::int64_t errorCode = 0;
    if (result == 0) {
        const engine::Value root = engine::Json::parse(body);
        if (setUserData(root)) {
            server().getPet([this](int petResult, const std::string& petBody) {
                onUserPetsComplete(petResult, petBody);
            });
            // Nothing is reported yet: the catalogue reply makes the one report for the whole
            // load.
            return;
        }
        errorCode = root["error_code"].asInt();
    }
    // A failed request leaves errorCode at 0 and so reports kGetInfoFailed; only a reply that was
    // received can report kGetInfoUnauthorized.
    reportLoad(errorCode == 401 ? kGetInfoUnauthorized : kGetInfoFailed);
}

bool KxUserData::setUserData(const engine::Value& root) {
    // Checked before the first write, so a rejected reply cannot leave the counters half replaced.
    if (!root.isArray() || root.size() == 0) return false;
    const engine::Value& e = root.at(0);
    userInfo.win = e["win"].asInt32();
    userInfo.maxStraight = e["max_straight"].asInt32();
    userInfo.curStraight = e["cur_straight"].asInt32();
    userInfo.total = e["total"].asInt32();
    userInfo.gold = e["gold"].asInt32();
    userInfo.level = e["level"].asInt32();
    userInfo.nextLevelNeeded = e["next_level_needed"].asInt32();
    userInfo.nextLevelExperience = e["next_level_experience"].asInt32();

    const engine::Value& attr = e["attr"];
    const std::string& power = attr["userPower"].asString();
    // Power is kept in KxClearData, not in userInfo. An empty text counts as 5, while a text of
    // "0" is still parsed as a number.
    KxClearData::instance()->setPower(power.empty() ? 5 : parseLeadingInt32(power));
    userInfo.matchCard = parseLeadingInt32(attr["matchCard"].asString());

    userInfo.roles.clear();
    // The owned ids are the keys of the object; the values are not read. The list was emptied
    // above so that a second load does not repeat them.
    for (const engine::Value::Member& m : e["roles"].asObject()) {
        userInfo.roles.push_back(parseLeadingInt32(m.key));
    }
    return true;
}

void KxUserData::onUserPetsComplete(int result, const std::string& body) {
    int code = kGetInfoPetsFailed;
    if (result == 0) {
        const engine::Value root = engine::Json::parse(body);
        // An empty catalogue counts as a failure. The old list is cleared only after this check,
        // so a bad reply keeps the previous entries.
        if (root.isArray() && root.size() > 0) {
            userPets.clear();
            for (const engine::Value& e : root.asArray()) {
                KxUserPet pet;
                pet.id = e["id"].asInt32();
                pet.price = parseLeadingInt32(e["attr"]["price"].asString());
                userPets.push_back(std::move(pet));
            }
            code = kGetInfoLoaded;
        }
    }
    reportLoad(code);
}

void KxUserData::updateUserGoods(int coins, int matchCards, int power) {
    userInfo.gold = coins;
    userInfo.matchCard = matchCards;
    KxClearData::instance()->setPower(power);
}

void KxUserData::addGold(int n) {
    if (n == 0) return;
    userInfo.gold = addCoins(userInfo.gold, n);
    // Sends the new total, not the amount added, and as JSON text: 120 coins plus 30 upload
    // {"gold":"150"}.
    std::string extra = "{\"gold\":\"" + std::to_string(userInfo.gold) + "\"}";
    // The reply is not read: a failed upload leaves the local total changed.
    server().uploadData(extra, [](int, const std::string&) {});
}

void KxUserData::buyPet(int petId, int price, BuyCallback callback, bool free) {
    // Each request keeps its own completion, so a grant made while a purchase
    // waits cannot take the purchase's answer (nor give it its own).
    std::string roleId = std::to_string(petId);
    // A purchase at price 300 passes 300 and -1, a free grant passes 0 and 0. The role id is
    // captured because the reply is looked up under that same key.
    server().buyPet(roleId, free ? 0 : price, free ? 0 : -1,
                    [this, roleId, callback = std::move(callback)](int result, const std::string& body) {
                        const int code = onBuyPetComplete(result, body, roleId);
                        if (callback) callback(code);
                    });
}

int KxUserData::onBuyPetComplete(int result, const std::string& body, const std::string& roleId) {
    int code = kBuyPetFailed;
    if (result == 0) {
        if (body == kNoCoinsReply) {
            code = kBuyPetNoCoins;
        } else if (body == kRefusedReply) {
            code = kBuyPetRefused;
        } else {
            const engine::Value root = engine::Json::parse(body);
            int expiry = parseLeadingInt32(root[roleId]["expiry"].asString());
            // An expiry of -1 or above 0 confirms the purchase; 0 or anything below -1 leaves the
            // result at kBuyPetFailed, with roles and coins unchanged.
            if (expiry == -1 || expiry > 0) {
                code = kBuyPetBought;
                userInfo.roles.push_back(parseLeadingInt32(roleId));
                // A reply without the coin total as text leaves the coins as they were.
                const engine::Value* gold = root["-100"].find("gold");
                if (gold && gold->isString()) {
                    userInfo.gold = parseLeadingInt32(gold->asString());
                }
            }
        }
    }
    return code;
}

int KxUserData::getLevelExp(int level) {
    // The ranges are tested in rising order, so each limit is the last level of its step: 31 needs
    // 6 wins, 32 needs 7, 33 needs 8. Zero and negative levels need 1.
    if (level <= 3) return 1;
    if (level <= 7) return 2;
    if (level <= 21) return 3;
    if (level <= 27) return 4;
    if (level <= 29) return 5;
    if (level <= 31) return 6;
    if (level == 32) return 7;
    if (level <= 35) return 8;
    if (level <= 38) return 9;
    if (level <= 41) return 10;
    if (level <= 43) return 11;
    if (level <= 46) return 12;
    if (level <= 49) return 13;
    return 999;
}

void KxUserData::selfWin() {
    bump(userInfo.win, 1);
    // The streak must rise before the best streak is compared and before the coins are worked out,
    // since both use the value after this win.
    bump(userInfo.curStraight, 1);
    if (userInfo.maxStraight < userInfo.curStraight) userInfo.maxStraight = userInfo.curStraight;
    bump(userInfo.total, 1);
    levelStep(userInfo);

    bump(peerInfo.total, 1);
    peerInfo.curStraight = 0;

    userInfo.gold = addCoins(userInfo.gold, streakCoins(userInfo.curStraight));
    peerInfo.gold = addCoins(peerInfo.gold, 2);
    uploadScore(2);
}

void KxUserData::selfLost() {
    // Only the running streak is reset; the best streak stays, and the own level progress does not
    // move on a loss.
    userInfo.curStraight = 0;
    bump(userInfo.total, 1);

    bump(peerInfo.total, 1);
    bump(peerInfo.win, 1);
    bump(peerInfo.curStraight, 1);
    levelStep(peerInfo);

    userInfo.gold = addCoins(userInfo.gold, 2);
    peerInfo.gold = addCoins(peerInfo.gold, streakCoins(peerInfo.curStraight));
    uploadScore(0);
}

// A draw adds a game and 3 coins to each side and leaves wins, streaks and level progress alone.
void KxUserData::selfEven() {
    bump(userInfo.total, 1);
    bump(peerInfo.total, 1);
    userInfo.gold = addCoins(userInfo.gold, 3);
    peerInfo.gold = addCoins(peerInfo.gold, 3);
    uploadScore(1);
}

void KxUserData::uploadScore(int win) {
    server().uploadScore("2", win, [this](int result, const std::string& body) {
        onUserUploadScoreComplete(result, body);
    });
}

void KxUserData::onUserUploadScoreComplete(int result, const std::string& body) {
    if (result != 0) return;
    const engine::Value root = engine::Json::parse(body);
    // Level 0 marks a reply without usable player data, so the values worked out locally stay.
    if (root["level"].asInt() == 0) return;
    userInfo.maxStraight = root["max_straight"].asInt32();
    userInfo.level = root["level"].asInt32();
    userInfo.nextLevelNeeded = root["next_level_needed"].asInt32();
    userInfo.nextLevelExperience = root["next_level_experience"].asInt32();
    std::int32_t coins = root["cur_coins"].asInt32();
    // Zero is read as no total given, so the coins added locally after the duel are kept.
    if (coins != 0) userInfo.gold = coins;
}
