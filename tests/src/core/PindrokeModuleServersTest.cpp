// Log-in and a coin purchase against the stand-in game server over HTTPS.
#include "src/core/PindrokeModule.h"

#include "servers/StandInServers.h"
#include "src/data/KxUserData.h"
#include "src/screens/KxBuyWaitingLayer.h"
#include "tests/src/core/ModuleFixture.h"
#include "tests/src/net/NetTestSupport.h"

namespace coretest {
namespace {

// Runs the real module over real transfers, with only the shell replaced by a recording bridge.
// The network library is put into test mode and the local store is created before `startModule`.
class ModuleServersTest : public nettest::NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        kxnet_shutdown();
        kxnet_test_mode(1);
        store_ = std::make_unique<playertest::LocalStore>();
        KxUserData::getInstance()->setServer(KxUserDataServer::standard());
        module = startModule(bridge, listener);
    }
    void TearDown() override {
        // Transfers are finished first, while the module their callbacks lead to still exists. The
        // store goes only after the module has been destroyed.
        finishTransfers();
        KxBuyWaitingLayer::removeWaiting();
        PindrokeModule::destroyInstance();
        PindrokeModule::setBridgeFactory(nullptr);
        store_.reset();
        kxnet_shutdown();
        NetTest::TearDown();
    }

    RecordingBridge* bridge = nullptr;
    PindrokeModule* module = nullptr;
    ListenerLog listener;
    // Each log-in callback, kept as its result and text.
    std::vector<std::pair<int, std::string>> results;

private:
    std::unique_ptr<playertest::LocalStore> store_;
};

TEST_F(ModuleServersTest, SocialLogInReachesTheMessageServerLogInAndBuysGoods) {
    // The log-in goes in three steps: the shell's social log-in, the game server's requests after
    // `onSocialAuth`, and the message server's log-in. The callback runs only after the last one,
    // and its 1 stands for success although the shell reported 0.
    module->socialLogin([this](int r, const std::string& t) { results.emplace_back(r, t); }, 13);
    EXPECT_EQ(bridge->calls, std::vector<std::string>{"facebookLogin"});
    module->onSocialAuth(0, "zoe", 13);
    ASSERT_TRUE(runUntil([&] { return bridge->count("loginMessageServer") == 1; }, 40)) << bridge->calls.back();
    const std::string uid = module->getUid();
    ASSERT_FALSE(uid.empty());
    EXPECT_EQ(bridge->calls.back(), "loginMessageServer:" + uid + "," + module->getSessionId() + ",[\"" +
                                        servers->message().hostAndPort() + "\"],CN,US");
    EXPECT_EQ(module->getInSocialLogin(), 0);
    module->onLoginMessageServer(0);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].first, 1);

    // A reference to the live user data, so the checks below see the totals change without
    // fetching them again.
    KxUserInfo& own = KxUserData::getInstance()->getUserInfo();
    ASSERT_EQ(own.gold, 100);
    const int cards = own.matchCard;
    const int power = KxClearData::instance()->getPower();
    // Adds no power and five match cards for 100 coins, which takes exactly the 100 coins the user
    // has.
    module->buyGoods(0, 5, 100);
    EXPECT_NE(KxBuyWaitingLayer::shown(), nullptr);
    EXPECT_EQ(own.gold, 100);  // nothing changes before the completion
    ASSERT_TRUE(runUntil([&] { return !listener.log.empty(); }, 40));
    // A single update is heard, and by then the waiting layer is gone and the new totals are in
    // place.
    EXPECT_EQ(listener.log, std::vector<std::string>{"userDataUpdate"});
    EXPECT_EQ(KxBuyWaitingLayer::shown(), nullptr);
    EXPECT_EQ(own.gold, 0);
    EXPECT_EQ(own.matchCard, cards + 5);
    EXPECT_EQ(KxClearData::instance()->getPower(), power);
    const auto uploads = game().requests("POST", "/api/game/clean/update_score");
    ASSERT_EQ(uploads.size(), 1u);
    // The upload carries the new totals as strings, not the differences: gold is "0", not "-100".
    const std::string expected = "{\"gold\":\"0\",\"matchCard\":\"" + std::to_string(cards + 5) +
                                 "\",\"userPower\":\"" + std::to_string(power) + "\"}";
    EXPECT_EQ(uploads[0].param("extraData"), expected);

    // Totals at the server's largest values stop there.
    listener.log.clear();
    // The user already holds at least the five cards just bought, so adding INT32_MAX would
    // overflow. The sum stops at 2147483647, both in the user data and in the upload. The price of
    // 0 leaves the gold at 0.
    module->buyGoods(INT32_MAX, INT32_MAX, 0);
    ASSERT_TRUE(runUntil([&] { return !listener.log.empty(); }, 40));
    EXPECT_EQ(own.matchCard, INT32_MAX);
    EXPECT_EQ(KxClearData::instance()->getPower(), INT32_MAX);
    const auto more = game().requests("POST", "/api/game/clean/update_score");
    ASSERT_EQ(more.size(), 2u);
    EXPECT_EQ(more[1].param("extraData"), "{\"gold\":\"0\",\"matchCard\":\"2147483647\",\"userPower\":\"2147483647\"}");
}

}  // namespace
}  // namespace coretest
