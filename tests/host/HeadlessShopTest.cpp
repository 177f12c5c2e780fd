#include <gtest/gtest.h>

#include "tests/host/PhoneProcess.h"
#include "tests/host/PhoneServers.h"

namespace hosttest {
namespace {

constexpr int kWaitMs = 90000;

TEST(HeadlessShopTest, BuysACharacterAndGoodsAndTheServerAgrees) {
    PhoneServers world("td-headless-shop");
    ASSERT_NO_FATAL_FAILURE(world.start());
    standin::PlayerRecord nia = PhoneServers::player("nia");
    nia.gold = 1000;
    world.servers->game().addSocialAccount(13, "nia", nia);
    const std::string data = (world.dir / "phone").string();

    PhoneProcess phone({TD_HEADLESS_PHONE, "--shop", "--data-dir", data, "--auth-code", "nia"}, world.env);
    ASSERT_EQ(phone.finish(kWaitMs), 0) << phone.output();
    const std::string& out = phone.output();
    EXPECT_NE(out.find("shop: before: coins 1000, match cards 0"), std::string::npos) << out;
    EXPECT_NE(out.find("shop: character 2 bought: coins 800"), std::string::npos) << out;
    EXPECT_NE(out.find("shop: goods bought: coins 790"), std::string::npos) << out;
    EXPECT_NE(out.find("chooser: stored character 2"), std::string::npos) << out;
    EXPECT_NE(out.find("server: the totals agree"), std::string::npos) << out;
    EXPECT_NE(out.find("history: 0 games"), std::string::npos) << out;
}

}  // namespace
}  // namespace hosttest
