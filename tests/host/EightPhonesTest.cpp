// Eight headless phones at once over one set of stand-in servers: random
// searches pair them in four calls, and each phone's game messages reach
// exactly the phone it is in a call with. JVMs: plain build only.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/host/PhoneFleet.h"

namespace hosttest {
namespace {

TEST(EightPhonesTest, FourPairsMatchAndEachPhoneHearsOnlyItsOwnOpponent) {
    PhoneServers world("td-eight-phones");
    ASSERT_NO_FATAL_FAILURE(world.start());
    PhoneFleet fleet(world, 8);
    fleet.start({"--match"});
    const std::vector<int> statuses = fleet.finish(120000);
    const std::string transcript = fleet.transcript();
    for (int i = 0; i < fleet.size(); ++i) EXPECT_EQ(statuses[static_cast<std::size_t>(i)], 0) << fleet.name(i);

    std::map<std::string, std::string> opponentOf;
    for (int i = 0; i < fleet.size(); ++i) {
        const auto user = fleet.user(i);
        const auto opponent = fleet.find(i, "match: video call up with user ([0-9]+)");
        ASSERT_TRUE(user && opponent) << transcript;
        opponentOf[*user] = *opponent;
        const auto heard = fleet.find(i, "match: opponent's message hello from user ([0-9]+)");
        EXPECT_EQ(heard, opponent) << fleet.name(i) << "\n" << transcript;
    }
    ASSERT_EQ(opponentOf.size(), 8u);
    for (const auto& [user, opponent] : opponentOf) {
        EXPECT_NE(user, opponent);
        EXPECT_EQ(opponentOf[opponent], user) << "the pairs are mutual\n" << transcript;
    }
    EXPECT_EQ(world.servers->message().relays().size(), 4u);
}

}  // namespace
}  // namespace hosttest
