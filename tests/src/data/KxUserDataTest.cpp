/*
 * Drives the player data against a recording server that answers when a test tells it to, so each
 * state between request and reply can be checked. A load asks for the player first and for the
 * catalogue only after a good player reply, and reports one code at the end. Purchases apply their
 * result when the reply comes, while duel results and added coins change the local counters at
 * once and are uploaded afterwards. The power value is kept in KxClearData and not in the player
 * counters, which is why the fixture needs a local store.
 */
#include "src/data/KxUserData.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/src/data/PlayerDataFixture.h"

namespace {

using playertest::RecordingServer;

// Each test gets its own KxUserData, not the shared instance, together with a fresh recording
// server and store, so counters and recorded calls start empty.
class KxUserDataTest : public playertest::LocalStoreTest {
protected:
    void SetUp() override {
        LocalStoreTest::SetUp();
        server = std::make_shared<RecordingServer>();
        data.setServer(server);
    }

    // Loads with the given player reply; returns the code, or nullopt while
    // the catalogue request still waits.
    std::optional<int> loadPlayer(int result, const std::string& reply) {
        // Without this reset, a code from an earlier load in the same test could pass for a report
        // of this one.
        reported.reset();
        data.getUserData("42", [this](int code) { reported = code; });
        // answer() completes the oldest open call and fails if it is of another kind, so a test
        // must answer in the order of the requests.
        server->answer("getInfo", result, reply);
        return reported;
    }
    // Runs a whole load. A good player reply must not report yet, since the catalogue is still
    // open; the code comes with the second answer. -99 means that no code came at all.
    int loadBoth(const std::string& player, int petResult, const std::string& pets) {
        EXPECT_FALSE(loadPlayer(0, player).has_value());
        server->answer("getPet", petResult, pets);
        return reported.value_or(-99);
    }

    std::shared_ptr<RecordingServer> server;
    KxUserData data;
    std::optional<int> reported;
};

TEST_F(KxUserDataTest, PlayerReplyFillsTheOwnCounters) {
    // Only the first element of the reply counts: the second one with 99 wins must leave win at 4.
    // matchCard and userPower arrive as text inside attr, the other counters as numbers.
    loadBoth(R"([{"win":4,"max_straight":3,"cur_straight":2,"total":9,"gold":120,"level":5,
                  "next_level_needed":1,"next_level_experience":2,
                  "attr":{"userPower":"7","matchCard":"3"},"roles":{"3":"x","12":"y"}},{"win":99}])",
             0, R"([{"id":1,"attr":{"price":"0"}}])");
    EXPECT_EQ(server->calls[0].text, "42");
    const KxUserInfo& u = data.getUserInfo();
    EXPECT_EQ(u.win, 4);
    EXPECT_EQ(u.maxStraight, 3);
    EXPECT_EQ(u.curStraight, 2);
    EXPECT_EQ(u.total, 9);
    EXPECT_EQ(u.gold, 120);
    EXPECT_EQ(u.level, 5);
    EXPECT_EQ(u.nextLevelNeeded, 1);
    EXPECT_EQ(u.nextLevelExperience, 2);
    EXPECT_EQ(u.matchCard, 3);
    EXPECT_EQ(power(), 7);
    // Keys in ascending text order: "12" before "3".
    EXPECT_EQ(u.roles, (std::vector<int>{12, 3}));
}

// An empty or missing userPower gives the default 5. Other text is read by its leading digits, so
// "12abc" gives 12 and "x" gives 0.
TEST_F(KxUserDataTest, PowerTextOfThePlayerReply) {
    struct Case {
        const char* attr;
        int expected;
    } cases[] = {
        {R"({"userPower":""})", 5},   {R"({})", 5},
        {R"({"userPower":"0"})", 0},  {R"({"userPower":"-3"})", 8},  // a negative value is ignored
        {R"({"userPower":"x"})", 0},  {R"({"userPower":"12abc"})", 12},
    };
    for (const Case& c : cases) {
        // The starting value 8 differs from the default 5, so the row with "-3" shows that the old
        // power is kept and not replaced by the default.
        KxClearData::instance()->setPower(8);
        EXPECT_FALSE(loadPlayer(0, std::string(R"([{"attr":)") + c.attr + "}]").has_value());
        EXPECT_EQ(power(), c.expected) << c.attr;
        // The good player reply has opened a catalogue request. It must be answered here, or the
        // next round's getInfo answer would meet this getPet call first.
        server->answer("getPet", -1, "");
    }
}

// Only a numeric error_code of 401 in a reply with result 0 counts as unauthorized. The same
// number as text, or in the body of a request that failed with 500, is a plain failure.
TEST_F(KxUserDataTest, FailedPlayerRequestReportsOnce) {
    struct Case {
        int result;
        const char* reply;
        int code;
    } cases[] = {
        {0, R"({"error_code":401})", kGetInfoUnauthorized},
        {0, R"({"error_code":"401"})", kGetInfoFailed},
        {0, R"({"error_code":403})", kGetInfoFailed},
        {0, "[]", kGetInfoFailed},
        {0, "not json", kGetInfoFailed},
        {0, "", kGetInfoFailed},
        {-1, "Couldn't connect to server", kGetInfoFailed},
        {500, R"({"error_code":401})", kGetInfoFailed},
    };
    for (const Case& c : cases) {
        // The code is there right after the player answer, with no second answer needed, unlike
        // after a good reply.
        EXPECT_EQ(loadPlayer(c.result, c.reply), c.code) << c.reply;
        EXPECT_EQ(server->waiting(), 0u) << "no catalogue request after a failure";
    }
}

TEST_F(KxUserDataTest, MistypedMembersReadAsZero) {
    // The old id shows that roles of the wrong type empty the list instead of leaving it as it
    // was.
    data.getUserInfo().roles = {7};
    // Every member here has the wrong type: text for win, a fraction for gold, a number where
    // matchCard is expected as text, and an array for roles. The load goes on regardless.
    loadBoth(R"([{"win":"3","gold":1.5,"attr":{"matchCard":4},"roles":["1"]}])", 0, "[]");
    EXPECT_EQ(data.getUserInfo().win, 0);
    EXPECT_EQ(data.getUserInfo().gold, 0);
    EXPECT_EQ(data.getUserInfo().matchCard, 0);
    EXPECT_TRUE(data.getUserInfo().roles.empty());

    // A first element that is no object: every counter 0, power 5, no ids.
    data.getUserInfo().gold = 50;
    loadBoth("[5]", 0, "[]");
    EXPECT_EQ(data.getUserInfo().gold, 0);
    EXPECT_EQ(power(), 5);
}

// The catalogue is replaced as a whole and not merged: after three entries, a reply with one
// leaves one. An empty array counts as a failed catalogue, just like a failed request.
TEST_F(KxUserDataTest, CatalogueReplacesOnEveryLoad) {
    const char* player = R"([{"gold":10}])";
    EXPECT_EQ(loadBoth(player, 0, R"([{"id":1,"attr":{"price":"0"}},{"id":2,"attr":{"price":"300"}},7])"),
              kGetInfoLoaded);
    ASSERT_EQ(data.getUserPets().size(), 3u);
    EXPECT_EQ(data.getUserPets()[1].id, 2);
    EXPECT_EQ(data.getUserPets()[1].price, 300);
    // The bad element still takes its place in the list, so the number of entries equals the
    // number of elements in the reply.
    EXPECT_EQ(data.getUserPets()[2].id, 0);  // an element that is no object
    EXPECT_EQ(data.getUserPets()[2].price, 0);

    EXPECT_EQ(loadBoth(player, 0, R"([{"id":5,"attr":{"price":"80"}}])"), kGetInfoLoaded);
    ASSERT_EQ(data.getUserPets().size(), 1u);
    EXPECT_EQ(data.getUserPets()[0].id, 5);

    // A failed catalogue keeps the earlier one, but the player data are new.
    EXPECT_EQ(loadBoth(R"([{"gold":77}])", 0, "[]"), kGetInfoPetsFailed);
    EXPECT_EQ(loadBoth(R"([{"gold":78}])", 404, "Not Found"), kGetInfoPetsFailed);
    ASSERT_EQ(data.getUserPets().size(), 1u);
    EXPECT_EQ(data.getUserInfo().gold, 78);
}

// Both requests go out and both are answered, but there is one report, and it goes to the later
// callback. The first callback is dropped without being called; the 2 in the text is the failure
// code.
TEST_F(KxUserDataTest, ANewerLoadTakesOverTheReport) {
    std::vector<std::string> heard;
    data.getUserData("42", [&](int code) { heard.push_back("first " + std::to_string(code)); });
    data.getUserData("42", [&](int code) { heard.push_back("second " + std::to_string(code)); });
    server->answer("getInfo", -1, "");
    server->answer("getInfo", -1, "");
    EXPECT_EQ(heard, (std::vector<std::string>{"second 2"}));
}

// The callback starts a new load while it is being run itself. If the stored callback were cleared
// only after the call, the inner one would be lost and the count would stay at 1.
TEST_F(KxUserDataTest, ACallbackMayStartTheNextLoad) {
    int calls = 0;
    data.getUserData("42", [&](int) {
        ++calls;
        data.getUserData("42", [&](int) { ++calls; });
    });
    server->answer("getInfo", -1, "");
    server->answer("getInfo", -1, "");
    EXPECT_EQ(calls, 2);
}

TEST_F(KxUserDataTest, AddGoldUploadsTheNewTotal) {
    data.getUserInfo().gold = 100;
    data.addGold(0);
    // Adding 0 changes nothing, so no request is sent.
    EXPECT_TRUE(server->calls.empty());
    data.addGold(25);
    EXPECT_EQ(data.getUserInfo().gold, 125);
    ASSERT_EQ(server->calls.size(), 1u);
    EXPECT_EQ(server->calls[0].kind, "uploadData");
    EXPECT_EQ(server->calls[0].text, R"({"gold":"125"})");
    server->answer("uploadData", 500, "");  // a failed upload keeps the local total
    EXPECT_EQ(data.getUserInfo().gold, 125);
    data.addGold(-130);
    // The upload carries the total and not the change: 125 - 130 gives -5, which is sent as it is
    // and not raised to 0.
    EXPECT_EQ(server->calls[1].text, R"({"gold":"-5"})");
}

// The three values are coins, match cards and power, set as new totals. A power of -1 means no
// change, so 9 stays.
TEST_F(KxUserDataTest, UpdateUserGoodsSetsTotalsWithoutUpload) {
    KxClearData::instance()->setPower(4);
    data.updateUserGoods(300, 6, 9);
    EXPECT_EQ(data.getUserInfo().gold, 300);
    EXPECT_EQ(data.getUserInfo().matchCard, 6);
    EXPECT_EQ(power(), 9);
    data.updateUserGoods(10, 0, -1);
    EXPECT_EQ(power(), 9);
    EXPECT_TRUE(server->calls.empty());
}

// A purchase for coins sends its price and -1 as coins; a free one sends 0 for both, even though
// 500 was passed as the price.
TEST_F(KxUserDataTest, BuyRequestsForCoinsAndForFree) {
    data.buyPet(3, 500, nullptr, false);
    data.buyPet(4, 500, nullptr, true);
    ASSERT_EQ(server->calls.size(), 2u);
    EXPECT_EQ(server->calls[0].text, "3");
    EXPECT_EQ(server->calls[0].buyCoin, 500);
    EXPECT_EQ(server->calls[0].coins, -1);
    EXPECT_EQ(server->calls[1].text, "4");
    EXPECT_EQ(server->calls[1].buyCoin, 0);
    EXPECT_EQ(server->calls[1].coins, 0);
}

// A reply counts as bought when the entry of the requested role has a text expiry other than "0".
// The new coin total is then taken from "gold" under "-100" if it is text, so "0" empties the
// purse while a missing value keeps the 200. Any failure leaves coins and roles alone, even if the
// reply names a total.
TEST_F(KxUserDataTest, BuyReplies) {
    struct Case {
        int result;
        const char* reply;
        int code;
        int gold;  // coins afterwards, from 200
    } cases[] = {
        {0, R"({"-1":{"error_code":"-1"}})", kBuyPetNoCoins, 200},
        {0, R"({"-2":{"error_code":"-2"}})", kBuyPetRefused, 200},
        {0, R"({"-1": {"error_code":"-1"}})", kBuyPetFailed, 200},  // not the exact text: no expiry
        {0, R"({"3":{"expiry":"0"},"-100":{"gold":"50"}})", kBuyPetFailed, 200},
        {0, R"({"3":{"expiry":"-1"},"-100":{"gold":"150"}})", kBuyPetBought, 150},
        {0, R"({"3":{"expiry":"30"},"-100":{"gold":"120"}})", kBuyPetBought, 120},
        {0, R"({"3":{"expiry":"30"},"-100":{"gold":"0"}})", kBuyPetBought, 0},
        {0, R"({"3":{"expiry":"30"}})", kBuyPetBought, 200},              // no "-100": coins kept
        {0, R"({"3":{"expiry":"30"},"-100":{}})", kBuyPetBought, 200},    // no "gold": coins kept
        {0, R"({"3":{"expiry":"30"},"-100":{"gold":50}})", kBuyPetBought, 200},     // "gold" no text: kept
        {0, R"({"3":{"expiry":"30"},"-100":{"gold":null}})", kBuyPetBought, 200},
        {0, R"({"4":{"expiry":"30"},"-100":{"gold":"1"}})", kBuyPetFailed, 200},  // another role
        {0, R"({"3":{"expiry":30},"-100":{"gold":"1"}})", kBuyPetFailed, 200},    // expiry no text
        {-1, "", kBuyPetFailed, 200},
        {500, R"({"3":{"expiry":"-1"}})", kBuyPetFailed, 200},
    };
    for (const Case& c : cases) {
        // Coins and roles are set afresh for each row, since a bought row would otherwise change
        // the start of the next one.
        data.getUserInfo().gold = 200;
        data.getUserInfo().roles = {1};
        std::optional<int> code;
        data.buyPet(3, 500, [&](int r) { code = r; }, false);
        server->answer("buyPet", c.result, c.reply);
        // An empty optional is unequal to any code, so this also fails if the callback was not
        // called.
        EXPECT_EQ(code, c.code) << c.reply;
        EXPECT_EQ(data.getUserInfo().gold, c.gold) << c.reply;
        std::vector<int> roles = c.code == kBuyPetBought ? std::vector<int>{1, 3} : std::vector<int>{1};
        EXPECT_EQ(data.getUserInfo().roles, roles) << c.reply;
    }
}

TEST_F(KxUserDataTest, BuyWithoutCallbackAndOneAnswerPerRequest) {
    data.buyPet(3, 0, nullptr, true);
    // With no callback the reply is still applied, and the id joins the roles.
    server->answer("buyPet", 0, R"({"3":{"expiry":"-1"}})");
    data.buyPet(3, 0, nullptr, true);  // an owned id is appended again
    server->answer("buyPet", 0, R"({"3":{"expiry":"-1"}})");
    EXPECT_EQ(data.getUserInfo().roles, (std::vector<int>{3, 3}));

    // A purchase and a free grant waiting together each hear their own answer.
    std::vector<std::string> heard;
    // The three requests wait at once and are answered in order. Role 5 is bought and reports 0,
    // the free grant of role 6 is refused without a listener, and role 7 fails with -1. The
    // refusal must not reach either purchase callback.
    data.buyPet(5, 10, [&](int r) { heard.push_back("purchase " + std::to_string(r)); }, false);
    data.buyPet(6, 0, nullptr, true);
    data.buyPet(7, 10, [&](int r) { heard.push_back("second " + std::to_string(r)); }, false);
    server->answer("buyPet", 0, R"({"5":{"expiry":"-1"},"-100":{"gold":"90"}})");
    server->answer("buyPet", 0, R"({"-2":{"error_code":"-2"}})");
    server->answer("buyPet", -1, "");
    EXPECT_EQ(heard, (std::vector<std::string>{"purchase 0", "second -1"}));
    // Of the three requests only role 5 succeeded, so it alone is appended to the two earlier
    // entries.
    EXPECT_EQ(data.getUserInfo().roles, (std::vector<int>{3, 3, 5}));
}

// Each band is checked at its first and last level, so a border moved by one level shows up: level
// 7 still needs 2 wins, level 8 needs 3. Levels up to 3, negative ones included, need 1.
TEST(KxUserDataLevelTest, LevelTableAtEveryBoundary) {
    struct Band {
        int from, to, wins;
    } bands[] = {{-5, 3, 1},   {4, 7, 2},    {8, 21, 3},   {22, 27, 4},  {28, 29, 5},
                 {30, 31, 6},  {32, 32, 7},  {33, 35, 8},  {36, 38, 9},  {39, 41, 10},
                 {42, 43, 11}, {44, 46, 12}, {47, 49, 13}, {50, 1000, 999}};
    for (const Band& b : bands) {
        EXPECT_EQ(KxUserData::getLevelExp(b.from), b.wins) << b.from;
        EXPECT_EQ(KxUserData::getLevelExp(b.to), b.wins) << b.to;
    }
}

// The coins depend on the streak after the win: up to 5 in a row pay 5, 6 to 11 pay 7, and from 12
// on 8. A streak of 4 becomes 5 and pays 5, while a streak of 5 becomes 6 and pays 7.
TEST_F(KxUserDataTest, WinPaysByTheNewStreak) {
    struct Case {
        int streak, coins;
    } cases[] = {{0, 5}, {4, 5}, {5, 7}, {10, 7}, {11, 8}, {30, 8}};
    for (const Case& c : cases) {
        KxUserInfo& u = data.getUserInfo();
        KxUserInfo& p = data.getPeerInfo();
        u = KxUserInfo();
        u.curStraight = c.streak;
        u.maxStraight = 6;
        u.gold = 100;
        u.nextLevelNeeded = 5;
        p = KxUserInfo();
        p.curStraight = 4;
        p.gold = 10;
        data.selfWin();
        EXPECT_EQ(u.gold, 100 + c.coins) << c.streak;
        EXPECT_EQ(u.curStraight, c.streak + 1);
        // The best streak rises only when the new one passes it: with 6 as the old best, a streak
        // of 5 becomes 6 and changes nothing, while 10 becomes 11 and raises it.
        EXPECT_EQ(u.maxStraight, std::max(6, c.streak + 1));
        EXPECT_EQ(u.win, 1);
        EXPECT_EQ(u.total, 1);
        EXPECT_EQ(u.nextLevelNeeded, 4);
        // The loser gets 2 coins, loses its streak and has the duel counted in its total.
        EXPECT_EQ(p.gold, 12);
        EXPECT_EQ(p.curStraight, 0);
        EXPECT_EQ(p.total, 1);
        EXPECT_EQ(p.win, 0);
        ASSERT_FALSE(server->calls.empty());
        EXPECT_EQ(server->calls.back().kind, "uploadScore");
        EXPECT_EQ(server->calls.back().text, "2");
        // The upload gives the outcome as a number: 2 for a win, 1 for a draw, 0 for a loss.
        EXPECT_EQ(server->calls.back().win, 2);
    }
}

// The mirror image of selfWin(): the opponent is paid by its own new streak with the same steps of
// 5, 7 and 8 coins, and the player gets 2.
TEST_F(KxUserDataTest, LossPaysTheOpponentByItsStreak) {
    struct Case {
        int peerStreak, peerCoins;
    } cases[] = {{0, 5}, {5, 7}, {11, 8}};
    for (const Case& c : cases) {
        KxUserInfo& u = data.getUserInfo();
        KxUserInfo& p = data.getPeerInfo();
        u = KxUserInfo();
        u.curStraight = 3;
        u.maxStraight = 3;
        u.gold = 100;
        p = KxUserInfo();
        p.curStraight = c.peerStreak;
        p.maxStraight = 1;
        p.level = 3;
        p.nextLevelNeeded = 1;
        data.selfLost();
        EXPECT_EQ(u.gold, 102);
        EXPECT_EQ(u.curStraight, 0);
        EXPECT_EQ(u.maxStraight, 3);
        EXPECT_EQ(u.total, 1);
        EXPECT_EQ(p.gold, c.peerCoins);
        EXPECT_EQ(p.curStraight, c.peerStreak + 1);
        EXPECT_EQ(p.maxStraight, 1);  // never raised for the opponent
        EXPECT_EQ(p.win, 1);
        // The opponent advances by the same level rule: its last needed win takes it from level 3
        // to 4.
        EXPECT_EQ(p.level, 4);
        EXPECT_EQ(server->calls.back().win, 0);
    }
}

// A draw adds 3 coins and one played duel on each side. Wins, streaks and level progress stay, so
// a needed value of 1 does not lead to a new level.
TEST_F(KxUserDataTest, DrawPaysThreeEach) {
    KxUserInfo& u = data.getUserInfo();
    KxUserInfo& p = data.getPeerInfo();
    u.curStraight = 4;
    u.win = 2;
    u.nextLevelNeeded = 1;
    p.curStraight = 2;
    data.selfEven();
    EXPECT_EQ(u.gold, 3);
    EXPECT_EQ(p.gold, 3);
    EXPECT_EQ(u.total, 1);
    EXPECT_EQ(p.total, 1);
    EXPECT_EQ(u.curStraight, 4);
    EXPECT_EQ(p.curStraight, 2);
    EXPECT_EQ(u.win, 2);
    EXPECT_EQ(u.nextLevelNeeded, 1);
    EXPECT_EQ(server->calls.back().win, 1);
}

// A win lowers the needed count by one, and the level rises when that gives exactly 0. Both level
// fields are then set from the table for the new level: 7 with 1 needed becomes 8 with 3 and 3. A
// count already at 0 or below goes on falling without a new level.
TEST_F(KxUserDataTest, LevelStep) {
    struct Case {
        int level, needed;
        int newLevel, newNeeded, newExperience;
    } cases[] = {
        {3, 1, 4, 2, 2},    {7, 1, 8, 3, 3},   {49, 1, 50, 999, 999},
        {10, 3, 10, 2, 9},  // experience untouched without a new level
        {10, 0, 10, -1, 9}, {10, -1, 10, -2, 9},
    };
    for (const Case& c : cases) {
        KxUserInfo& u = data.getUserInfo();
        u = KxUserInfo();
        u.level = c.level;
        u.nextLevelNeeded = c.needed;
        u.nextLevelExperience = 9;
        data.selfWin();
        EXPECT_EQ(u.level, c.newLevel) << c.level << "/" << c.needed;
        EXPECT_EQ(u.nextLevelNeeded, c.newNeeded) << c.level << "/" << c.needed;
        EXPECT_EQ(u.nextLevelExperience, c.newExperience) << c.level << "/" << c.needed;
    }
}

// Counters come from the server and from the opponent's messages: at their limits
// they stay there instead of wrapping around.
TEST_F(KxUserDataTest, CountersAtTheirLimitsDoNotWrap) {
    KxUserInfo& u = data.getUserInfo();
    KxUserInfo& p = data.getPeerInfo();
    // The counters that rise start at the largest value and the needed count, which falls, at the
    // smallest. One more step would be signed overflow, which is undefined in C++.
    const KxUserInfo top = [] {
        KxUserInfo t;
        t.win = t.curStraight = t.maxStraight = t.total = t.level = INT32_MAX;
        t.nextLevelNeeded = INT32_MIN;
        return t;
    }();
    u = top;
    p = top;
    data.selfWin();
    EXPECT_EQ(u.win, INT32_MAX);
    EXPECT_EQ(u.curStraight, INT32_MAX);
    EXPECT_EQ(u.maxStraight, INT32_MAX);
    EXPECT_EQ(u.total, INT32_MAX);
    EXPECT_EQ(u.nextLevelNeeded, INT32_MIN);
    EXPECT_EQ(u.level, INT32_MAX);
    EXPECT_EQ(p.total, INT32_MAX);

    // The win has set the opponent's streak to 0, so its card goes back to the limits before the
    // loss is tested.
    p = top;
    data.selfLost();
    EXPECT_EQ(p.win, INT32_MAX);
    EXPECT_EQ(p.curStraight, INT32_MAX);
    EXPECT_EQ(p.total, INT32_MAX);
    EXPECT_EQ(p.nextLevelNeeded, INT32_MIN);
    EXPECT_EQ(u.total, INT32_MAX);

    // The last level step at the top level keeps the level.
    u.level = INT32_MAX;
    u.nextLevelNeeded = 1;
    data.selfWin();
    EXPECT_EQ(u.level, INT32_MAX);
    // The step still happens although the level cannot rise, and the needed count is taken from
    // the table's last band, 999.
    EXPECT_EQ(u.nextLevelNeeded, 999);

    data.selfEven();
    EXPECT_EQ(u.total, INT32_MAX);
    EXPECT_EQ(p.total, INT32_MAX);
}

// The reply is used only if the request succeeded and level is a number other than 0. Then best
// streak and both level fields are replaced, with missing ones read as 0, and coins are replaced
// unless cur_coins is 0. Wins and total in the reply are ignored.
TEST_F(KxUserDataTest, ScoreReplyMayReplaceLevelAndCoins) {
    struct Case {
        int result;
        const char* reply;
        int maxStraight, level, needed, experience, gold;
    } cases[] = {
        {0, R"({"level":5,"max_straight":4,"next_level_needed":2,"next_level_experience":2,"cur_coins":0})",
         4, 5, 2, 2, 105},
        {0, R"({"level":0,"cur_coins":300})", 1, 1, 0, 1, 105},
        {0, R"({"cur_coins":300})", 1, 1, 0, 1, 105},
        {0, R"({"level":"5","cur_coins":300})", 1, 1, 0, 1, 105},
        {0, R"({"level":6,"cur_coins":300,"win":50,"total":50})", 0, 6, 0, 0, 300},
        {0, R"([{"level":6}])", 1, 1, 0, 1, 105},
        {500, R"({"level":6,"cur_coins":300})", 1, 1, 0, 1, 105},
    };
    for (const Case& c : cases) {
        KxUserInfo& u = data.getUserInfo();
        u = KxUserInfo();
        u.gold = 100;
        u.level = 1;
        u.nextLevelNeeded = 1;
        u.nextLevelExperience = 1;
        data.selfWin();  // level 2 locally: needed 1, experience 1
        // Level and needed count are set back by hand, so a row whose reply is refused must show
        // exactly 1 and 0 again. Coins stay at 105, the 100 from above plus 5 for the win.
        u.level = 1;
        u.nextLevelNeeded = 0;
        server->answer("uploadScore", c.result, c.reply);
        EXPECT_EQ(u.maxStraight, c.maxStraight) << c.reply;
        EXPECT_EQ(u.level, c.level) << c.reply;
        EXPECT_EQ(u.nextLevelNeeded, c.needed) << c.reply;
        EXPECT_EQ(u.nextLevelExperience, c.experience) << c.reply;
        EXPECT_EQ(u.gold, c.gold) << c.reply;
        EXPECT_EQ(u.win, 1);
        EXPECT_EQ(u.curStraight, 1);
        EXPECT_EQ(u.total, 1);
    }
}

// The tests above work on their own objects, so the shared instance still has its defaults here. A
// test in the same program that changes it would break these checks.
TEST(KxUserDataSingletonTest, OneInstanceWithDefaults) {
    KxUserData* data = KxUserData::getInstance();
    EXPECT_EQ(data, KxUserData::getInstance());
    EXPECT_FALSE(data->bulletinShown);
    EXPECT_EQ(data->getGambleCoin(), 0);
    KxUserPet pet;
    EXPECT_EQ(pet.id, 0);
    EXPECT_EQ(pet.price, 0);
    EXPECT_TRUE(pet.text.empty());
}

}  // namespace
