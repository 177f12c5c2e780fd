// The player data and the configuration fetch against the stand-in game
// server, over real HTTPS on loopback.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "src/data/KxAdsConfig.h"
#include "src/data/KxUserData.h"
#include "tests/src/data/PlayerDataFixture.h"
#include "tests/src/net/NetTestSupport.h"

namespace {

class KxUserDataRequestsTest : public nettest::NetTest {
protected:
    // The base set-up comes first because the seeding below needs its servers. The player starts
    // with 500 coins and role 3, and the session opened here goes into context, which the
    // expired-session test overwrites.
    void SetUp() override {
        NetTest::SetUp();
        local_ = std::make_unique<playertest::LocalStore>();
        standin::PlayerRecord seed;
        seed.nickname = "Ann";
        seed.gold = 500;
        seed.power = "7";
        seed.matchCard = "2";
        seed.roles = {{3, "-1"}};
        playerId = servers->game().store().createPlayer(seed).id;
        context.session = servers->game().store().openSession(playerId);
    }
    // The network part goes down before the local store, the reverse of the set-up, so the store
    // is still there while the base class finishes.
    void TearDown() override {
        NetTest::TearDown();
        local_.reset();
    }
    standin::PlayerRecord stored() { return servers->game().store().player(playerId).value(); }

    // Turns the asynchronous load into a blocking one: it runs until the callback has stored a
    // code. -99 marks a load that did not report.
    int load(KxUserData& data) {
        std::optional<int> code;
        data.getUserData(playerId, [&](int c) { code = c; });
        EXPECT_TRUE(runUntil([&] { return code.has_value(); }));
        return code.value_or(-99);
    }

    std::string playerId;
    std::unique_ptr<playertest::LocalStore> local_;
};

TEST_F(KxUserDataRequestsTest, LoadBuyAndUpload) {
    KxUserData data;
    ASSERT_EQ(load(data), kGetInfoLoaded);
    EXPECT_EQ(data.getUserInfo().gold, 500);
    EXPECT_EQ(data.getUserInfo().matchCard, 2);
    EXPECT_EQ(KxClearData::instance()->getPower(), 7);
    EXPECT_EQ(data.getUserInfo().roles, (std::vector<int>{3}));
    ASSERT_EQ(data.getUserPets().size(), 8u);
    EXPECT_EQ(data.getUserPets()[1].id, 2);
    EXPECT_EQ(data.getUserPets()[1].price, 200);

    // A purchase at the catalogue price: the server charges it and answers the new total.
    std::optional<int> bought;
    data.buyPet(2, 200, [&](int r) { bought = r; }, false);
    ASSERT_TRUE(runUntil([&] { return bought.has_value(); }));
    EXPECT_EQ(*bought, kBuyPetBought);
    EXPECT_EQ(data.getUserInfo().gold, 300);
    EXPECT_EQ(data.getUserInfo().roles, (std::vector<int>{3, 2}));
    auto buys = game().requests("POST", "/api/game/clean/buy");
    ASSERT_EQ(buys.size(), 1u);
    // The body names the role but no price, although buyPet was given 200; the drop from 500 to
    // 300 coins comes back with the reply.
    EXPECT_EQ(buys[0].body, "appId=3100&roleId=2");

    // Too expensive.
    bought.reset();
    data.buyPet(8, 2000, [&](int r) { bought = r; }, false);
    ASSERT_TRUE(runUntil([&] { return bought.has_value(); }));
    EXPECT_EQ(*bought, kBuyPetNoCoins);
    EXPECT_EQ(data.getUserInfo().gold, 300);

    // Coins credited and uploaded as the new absolute total.
    data.addGold(25);
    // 300 coins left after the purchase plus 25 make 325, and the wait is on the server's record
    // because addGold has no callback.
    EXPECT_TRUE(runUntil([&] { return stored().gold == 325; }));

    // A won duel: local rules at once, then the server's level fields.
    data.selfWin();
    // The first win in a row pays 5 coins, so 325 becomes 330 before any reply has come.
    EXPECT_EQ(data.getUserInfo().gold, 330);
    ASSERT_TRUE(runUntil([&] { return stored().win == 1; }));
    EXPECT_EQ(game().requests("POST", "/api/game/clean/update_score").back().body, "appId=3100&mode=2&win=2");
    // The wait above ends once the server has counted the win, which can be before its reply is
    // handled here. This step lets the reply arrive before the level fields are compared.
    step();
    EXPECT_EQ(data.getUserInfo().level, stored().level);
    EXPECT_EQ(data.getUserInfo().nextLevelNeeded, stored().nextLevelNeeded);

    // A new load reads back what the server keeps.
    KxUserData again;
    ASSERT_EQ(load(again), kGetInfoLoaded);
    EXPECT_EQ(again.getUserInfo().gold, 330);
    EXPECT_EQ(again.getUserInfo().win, 1);
    // After the purchase the list was 3, 2 because a bought id is appended; a load rebuilds it in
    // the text order of the keys.
    EXPECT_EQ(again.getUserInfo().roles, (std::vector<int>{2, 3}));
}

TEST_F(KxUserDataRequestsTest, ExpiredSessionReportsUnauthorized) {
    context.session = "not-a-session";
    KxUserData data;
    EXPECT_EQ(load(data), kGetInfoUnauthorized);
    // Here the request itself fails with status 500, which reports a plain failure and not a
    // missing authorization.
    game().script("GET", "/api/game/clean/player", standin::Script::reply(500, "oops"));
    EXPECT_EQ(load(data), kGetInfoFailed);
}

TEST_F(KxUserDataRequestsTest, ConfigurationFetch) {
    servers->game().setConfigText(R"({"lucky_box_config":{"countdown":45},
        "ad_config":{"onoff":{"android":"on"},"ad_priority":[{"type":2,"order":"x,y"}]}})");
    // The configuration is one shared instance. It is set back to defaults before the fetch, so
    // that loaded can become true only through this fetch, and again at the end for later tests.
    KxAdsConfig* config = KxAdsConfig::getInstance();
    *config = KxAdsConfig();
    KxAdsConfig::getConfig();
    ASSERT_TRUE(runUntil([&] { return config->getLuckyBoxConfig().loaded; }));
    EXPECT_EQ(config->getLuckyBoxConfig().countdown, 45);
    EXPECT_TRUE(config->IsAdsOn());
    EXPECT_EQ(config->getAdsProrityOrder(2), "x,y");

    auto fetches = game().requests("GET", "/ztstatic/vorlink/ilsar.conf");
    ASSERT_EQ(fetches.size(), 1u);
    EXPECT_EQ(fetches[0].header("client-session"), context.session);
    EXPECT_EQ(fetches[0].header("api-version"), "1.0");
    EXPECT_EQ(fetches[0].header("client-version"), "brindolay-2.3");
    EXPECT_FALSE(fetches[0].hasHeader("region-code"));

    // A failed fetch changes nothing.
    game().script("GET", "/ztstatic/vorlink/ilsar.conf", standin::Script::reply(500, R"({"lucky_box_config":{}})"));
    KxAdsConfig::getConfig();
    // A failed fetch leaves no trace in the configuration to wait for, so the test waits for the
    // second request at the server and then takes one more step for the reply.
    ASSERT_TRUE(runUntil([&] { return game().requests("GET", "/ztstatic/vorlink/ilsar.conf").size() == 2; }));
    step();
    // The failed reply carried an empty lucky_box_config; the countdown staying at 45 shows that
    // its body was not applied.
    EXPECT_EQ(config->getLuckyBoxConfig().countdown, 45);
    *config = KxAdsConfig();
}

}  // namespace
