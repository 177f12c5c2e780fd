// Eight headless phones at once over one set of stand-in servers: random
// searches pair them in four calls; each pair plays its duel to a result that
// both sides agree on, the game server holds the totals the phones show, and
// every history has the game. JVMs: plain build only.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/host/PhoneFleet.h"
#include "tests/host/PlayOutcome.h"

namespace hosttest {
namespace {

// One win and one loss, both even, or both won where the claims were lost.
bool consistent(const std::string& a, const std::string& b) {
    return (a == "won" && b == "lost") || (a == "lost" && b == "won") || (a == "even" && b == "even") ||
           (a == "won" && b == "won");
}

TEST(EightPhonesTest, FourPairsPlayTheirDuelsToConsistentResultsThatTheServerHolds) {
    PhoneServers world("td-eight-phones");
    ASSERT_NO_FATAL_FAILURE(world.start());
    PhoneFleet fleet(world, 8);
    fleet.start({"--play"}, {}, true);
    const std::vector<int> statuses = fleet.finish(240000);
    const std::string transcript = fleet.transcript();
    for (int i = 0; i < fleet.size(); ++i) EXPECT_EQ(statuses[static_cast<std::size_t>(i)], 0) << fleet.name(i);

    std::map<std::string, PlayOutcome> byUser;
    for (int i = 0; i < fleet.size(); ++i) {
        const PlayOutcome o = PlayOutcome::read(fleet.output(i));
        ASSERT_FALSE(o.user.empty()) << transcript;
        ASSERT_FALSE(o.opponent.empty()) << fleet.name(i) << " played no live opponent\n" << transcript;
        byUser[o.user] = o;
    }
    ASSERT_EQ(byUser.size(), 8u);
    for (const auto& [user, o] : byUser) {
        SCOPED_TRACE("user " + user);
        ASSERT_TRUE(byUser.count(o.opponent)) << transcript;
        const PlayOutcome& other = byUser[o.opponent];
        EXPECT_EQ(other.opponent, user) << "the pairs are mutual";
        EXPECT_TRUE(consistent(o.result, other.result) || consistent(other.result, o.result))
            << o.result << " against " << other.result << "\n" << transcript;
        EXPECT_EQ(o.total, 1);
        EXPECT_EQ(o.wins, o.result == "won" ? 1 : 0);
        const auto stored = world.servers->game().store().player(user);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->gold, o.coins) << "the server holds the coins the phone shows";
        EXPECT_EQ(stored->win, o.wins);
        EXPECT_EQ(stored->total, o.total);
        EXPECT_EQ(o.games, 1) << "the history has the game";
        EXPECT_EQ(o.newestResult, o.result);
        EXPECT_TRUE(o.frameSaved) << "the opponent's frame was saved with the record";
    }
    EXPECT_EQ(world.servers->message().relays().size(), 4u);
}

}  // namespace
}  // namespace hosttest
