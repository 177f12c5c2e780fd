#include "servers/StandInServers.h"

#include "tests/servers/ServerTestClient.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>

namespace standin {
namespace {

using nlohmann::json;
using testing::call;

TEST(StandInServersTest, SettingsNameEveryServersPort) {
    StandInServers servers;
    ASSERT_TRUE(servers.start());
    // The whole text is compared, so the order of the lines and the final newline count too.
    // Default options give no ca_bundle line.
    std::string expected = "game_api_host=127.0.0.1:" + std::to_string(servers.game().http().port()) +
                           "\nmatch_host=127.0.0.1:" + std::to_string(servers.match().http().port()) +
                           "\nip_lookup_host=127.0.0.1:" + std::to_string(servers.ip().http().port()) + "\n";
    EXPECT_EQ(servers.settingsText(), expected);
}

TEST(StandInServersTest, MatchRequestsAreKeptAndHandedToTheListener) {
    StandInServers servers;
    ASSERT_TRUE(servers.start());
    // The listener may be called on a server thread, so the counter is atomic.
    std::atomic<int> heard{0};
    servers.match().setSearchListener([&](const MatchSearch&) { ++heard; });
    int port = servers.match().http().port();
    EXPECT_EQ(servers.match().matchPath(), "/game_random/3100/match");
    auto ok = call(port, "POST", "/game_random/3100/match", "from=10001&from_seq=ab12&word=", {{"Region-Code", "US"}});
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(json::parse(ok.body)["error_code"], 0);
    // The condition is percent-encoded JSON and decodes to {"sex":1}.
    EXPECT_EQ(call(port, "POST", "/game_random/3100/match", "from=10002&from_seq=cd&word=1234&condition=%7B%22sex%22%3A1%7D")
                  .status,
              200);
    // An empty sender, a condition that is not JSON and an unknown path are each refused. None of
    // them may be stored or reach the listener, so both counts below stay at 2.
    EXPECT_EQ(call(port, "POST", "/game_random/3100/match", "from=&from_seq=x&word=").status, 400);
    EXPECT_EQ(call(port, "POST", "/game_random/3100/match", "from=1&from_seq=x&word=&condition=sex").status, 400);
    EXPECT_EQ(call(port, "POST", "/game_random/3101/match", "from=1&from_seq=x&word=").status, 404);

    auto s = servers.match().searches();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(heard.load(), 2);
    EXPECT_EQ(s[0].from, "10001");
    EXPECT_EQ(s[0].word, "");
    EXPECT_FALSE(s[0].hasCondition);
    EXPECT_EQ(s[0].regionCode, "US");
    EXPECT_EQ(s[1].word, "1234");
    EXPECT_EQ(s[1].condition, R"({"sex":1})");
}

TEST(StandInServersTest, IpReplyWritesCoordinatesWithAFraction) {
    StandInServers servers;
    ASSERT_TRUE(servers.start());
    servers.ip().setPlace(IpPlace{"CN", "Hangzhou", "", 30.0, 120.0});
    auto a = call(servers.ip().http().port(), "GET", IpLookupServer::kPath);
    // Whole coordinates must keep their fraction, 30.0 and not 30.
    EXPECT_EQ(a.body, R"({"info":[{"city":"Hangzhou","country":"CN","ip":"127.0.0.1","lat":30.0,"lon":120.0}]})");
    servers.ip().http().script("GET", IpLookupServer::kPath, Script::reply(200, R"({"info":[]})"));
    EXPECT_EQ(call(servers.ip().http().port(), "GET", IpLookupServer::kPath).body, R"({"info":[]})");
    // The reset drops the scripted reply and the request count but keeps the place. The count is
    // read first, because the next call would raise it.
    servers.reset();
    EXPECT_EQ(servers.ip().http().requestCount(), 0u);
    EXPECT_EQ(json::parse(call(servers.ip().http().port(), "GET", IpLookupServer::kPath).body)["info"][0]["city"],
              "Hangzhou");
}

TEST(StandInServersTest, TakenPortFailsToStart) {
    StandInServers first;
    ASSERT_TRUE(first.start());
    StandInOptions options;
    options.matchPort = first.match().http().port();
    StandInServers second(options);
    EXPECT_FALSE(second.start());
    // A failed start must not leave the game server running.
    EXPECT_FALSE(second.game().http().running());
}

}  // namespace
}  // namespace standin
