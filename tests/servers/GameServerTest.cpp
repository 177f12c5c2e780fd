#include "servers/GameServer.h"

#include "tests/servers/ServerTestClient.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>

namespace standin {
namespace {

using nlohmann::json;
using testing::Answer;
using testing::call;

class GameServerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.start()); }

    json login(const std::string& code, int which = 13) {
        Answer a = call(server.http().port(), "POST", "/api/user/oauth2_login",
                        "which=" + std::to_string(which) + "&code=" + code + "&useToken=1", {{"app-id", "3100"}});
        EXPECT_EQ(a.status, 200);
        json j = json::parse(a.body);
        session = j.value("session_id", "");
        return j;
    }
    Answer get(const std::string& target) {
        return call(server.http().port(), "GET", target, {}, {{"client-session", session}});
    }
    Answer post(const std::string& path, const std::string& body) {
        return call(server.http().port(), "POST", path, body, {{"client-session", session}});
    }
    json player(const std::string& id) {
        return json::parse(get("/api/game/clean/player?appId=3100&id=" + id).body);
    }

    GameServer server;
    std::string session;
};

TEST_F(GameServerTest, SocialLogInMakesOneAccountPerCode) {
    json first = login("alice");
    EXPECT_EQ(first["error_code"], 0);
    EXPECT_TRUE(first["session_id"].is_string());
    EXPECT_TRUE(first["id"].is_string());
    EXPECT_TRUE(first["sex"].is_number_integer());
    EXPECT_TRUE(first["create_time"].is_number_integer());
    EXPECT_TRUE(first["tcp_server"].is_array());
    // A new player has a mobile number and an account, so the phone keeps it for the next start.
    const std::string id = first["id"];
    EXPECT_EQ(first["mobile"], "+1555" + std::string(7 - id.size(), '0') + id);
    EXPECT_EQ(first["account"], "player" + id);
    EXPECT_EQ(first["nickname"], "alice");
    EXPECT_EQ(first["avatar"], server.avatarUrl(first["id"]));

    json again = login("alice");
    EXPECT_EQ(again["id"], first["id"]);
    EXPECT_NE(again["session_id"], first["session_id"]);
    EXPECT_NE(login("alice", 10)["id"], first["id"]);  // another provider, another account

    PlayerRecord bob;
    bob.nickname = "Bob";
    bob.sex = 1;
    bob.country = "EG";
    bob.gold = 7;
    server.addSocialAccount(11, "code-b", bob);
    json b = login("code-b", 11);
    EXPECT_EQ(b["nickname"], "Bob");
    EXPECT_EQ(b["sex"], 1);
    EXPECT_EQ(b["countrycode"], "EG");
    EXPECT_EQ(player(b["id"])[0]["gold"], 7);
    EXPECT_FALSE(b["mobile"].get<std::string>().empty());
    // A profile's own mobile number and account stay.
    PlayerRecord cy;
    cy.mobile = "5550100";
    cy.account = "cy@example";
    server.addSocialAccount(13, "cy", cy);
    json c = login("cy");
    EXPECT_EQ(c["mobile"], "5550100");
    EXPECT_EQ(c["account"], "cy@example");
}

TEST(GameServerOptionsTest, WithoutAssignedAccountsANewPlayerHasNone) {
    GameServerOptions options;
    options.assignAccounts = false;
    GameServer server(options);
    ASSERT_TRUE(server.start());
    Answer a = call(server.http().port(), "POST", "/api/user/oauth2_login", "which=13&code=dee&useToken=1",
                    {{"app-id", "3100"}});
    json j = json::parse(a.body);
    EXPECT_EQ(j["mobile"], "");
    EXPECT_TRUE(j["account"].is_null());
}

TEST(GameServerOptionsTest, RecordedVideosTimeAndStartingCoinsAndPowerFromTheOptions) {
    GameServerOptions options;
    options.recordedVideos = 2;
    options.serverTime = 1463493802000;
    options.startingGold = 5000;
    options.startingPower = 200;
    GameServer server(options);
    ASSERT_TRUE(server.start());
    json login = json::parse(call(server.http().port(), "POST", "/api/user/oauth2_login",
                                  "which=13&code=eve&useToken=1", {{"app-id", "3100"}})
                                 .body);
    const std::vector<std::pair<std::string, std::string>> session = {{"client-session", login["session_id"]}};
    EXPECT_EQ(call(server.http().port(), "GET", "/api/game/time", {}, session).body, R"({"time":"1463493802000"})");
    const std::string id = login["id"];
    const json player =
        json::parse(call(server.http().port(), "GET", "/api/game/clean/player?appId=3100&id=" + id, {}, session).body);
    EXPECT_EQ(player[0]["gold"], 5000);
    EXPECT_EQ(player[0]["attr"]["userPower"], "200");

    json config = json::parse(call(server.http().port(), "GET", "/ztstatic/vorlink/ilsar.conf").body);
    const json& bots = config["random_video_config"];
    EXPECT_EQ(bots["onoff"]["android"], "on");
    EXPECT_EQ(bots["frequent_init"], 1);
    EXPECT_EQ(bots["filter"]["gender"], -1) << "offered to players of either sex";
    ASSERT_EQ(bots["videos"].size(), 2u);
    for (const auto& v : bots["videos"]) {
        // Every member is a text; the picture and video live on this server.
        for (const auto& [key, value] : v.items()) EXPECT_TRUE(value.is_string()) << key;
        EXPECT_EQ(v["url"].get<std::string>().rfind(server.http().baseUrl(), 0), 0u);
    }
    EXPECT_EQ(bots["videos"][1]["index"], "2");
    // Off by default.
    EXPECT_EQ(json::parse(GameServer::defaultConfigText())["random_video_config"]["onoff"]["android"], "off");
}

TEST_F(GameServerTest, LogInFailuresCarryAnErrorCode) {
    struct Case {
        std::string body;
        std::string appId;
    } cases[] = {{"which=13&code=&useToken=1", "3100"}, {"which=12&code=x&useToken=1", "3100"},
                 {"which=13&code=x&useToken=1", ""}};
    for (const auto& c : cases) {
        Answer a = call(server.http().port(), "POST", "/api/user/oauth2_login", c.body, {{"app-id", c.appId}});
        EXPECT_EQ(a.status, 200);
        json j = json::parse(a.body);
        EXPECT_NE(j["error_code"], 0) << c.body;
        EXPECT_TRUE(j["error"].is_string());
    }
}

TEST_F(GameServerTest, PlayerReplyNeedsASessionAndUsesTheClientForms) {
    std::string id = login("carol")["id"];
    json p = player(id);
    ASSERT_TRUE(p.is_array());
    ASSERT_EQ(p.size(), 1u);
    for (const char* key : {"win", "max_straight", "cur_straight", "total", "gold", "level", "next_level_needed",
                            "next_level_experience"}) {
        EXPECT_TRUE(p[0][key].is_number_integer()) << key;
    }
    EXPECT_EQ(p[0]["gold"], 100);
    EXPECT_EQ(p[0]["attr"]["userPower"], "5");
    EXPECT_EQ(p[0]["attr"]["matchCard"], "0");
    EXPECT_TRUE(p[0]["roles"].is_object());
    EXPECT_EQ(player("99999"), json::array());

    session = "not-a-session";
    EXPECT_EQ(player(id), json::parse(R"({"error_code":401,"error":"session expired"})"));
    session = "";
    EXPECT_EQ(player(id)["error_code"], 401);
}

TEST_F(GameServerTest, CatalogueListsIdsAndPriceTexts) {
    server.store().setCatalogue({{3, "30"}, {1, "0"}});
    EXPECT_EQ(json::parse(get("/api/game/clean/roles?appId=3100").body),
              json::parse(R"([{"id":3,"attr":{"price":"30"}},{"id":1,"attr":{"price":"0"}}])"));
}

TEST_F(GameServerTest, BuyingChangesTheNextPlayerReply) {
    std::string id = login("dave")["id"];  // 100 coins; catalogue: id 2 costs 200, id 1 costs 0
    struct Step {
        std::string body;
        std::string reply;
    } steps[] = {
        {"appId=3100&roleId=2", R"({"-1":{"error_code":"-1"}})"},
        {"appId=3100&roleId=2&coins=0", R"({"-100":{"gold":"100"},"2":{"expiry":"-1"}})"},
        {"appId=3100&roleId=2&coins=0", R"({"-2":{"error_code":"-2"}})"},  // owned already
        {"appId=3100&roleId=42", R"({"-2":{"error_code":"-2"}})"},         // not in the catalogue
        {"appId=3100&roleId=x1", R"({"-2":{"error_code":"-2"}})"},
        {"appId=3100&roleId=3&coins=-5", R"({"-2":{"error_code":"-2"}})"},
        {"appId=3100&roleId=3&coins=60", R"({"-100":{"gold":"40"},"3":{"expiry":"-1"}})"},
    };
    for (const auto& s : steps) {
        Answer a = post("/api/game/clean/buy", s.body);
        EXPECT_EQ(a.status, 200);
        EXPECT_EQ(a.body, s.reply) << s.body;
    }
    json p = player(id)[0];
    EXPECT_EQ(p["gold"], 40);
    EXPECT_EQ(p["roles"], json::parse(R"({"2":{"expiry":"-1"},"3":{"expiry":"-1"}})"));

    session = "";
    EXPECT_EQ(post("/api/game/clean/buy", "appId=3100&roleId=1").status, 401);
}

TEST_F(GameServerTest, ScoresFollowTheDuelRulesAndLevelTable) {
    std::string id = login("erin")["id"];
    PlayerRecord p = *server.store().player(id);
    p.level = 3;
    p.nextLevelNeeded = 1;
    p.curStraight = 5;
    server.store().savePlayer(p);

    json won = json::parse(post("/api/game/clean/update_score", "appId=3100&mode=2&win=2").body);
    EXPECT_EQ(won["level"], 4);
    EXPECT_EQ(won["next_level_experience"], 2);
    EXPECT_EQ(won["next_level_needed"], 2);
    EXPECT_EQ(won["cur_straight"], 6);
    EXPECT_EQ(won["max_straight"], 6);
    EXPECT_EQ(won["cur_coins"], 107);  // streak 6 pays 7

    json even = json::parse(post("/api/game/clean/update_score", "appId=3100&mode=2&win=1").body);
    EXPECT_EQ(even["cur_coins"], 110);
    EXPECT_EQ(even["cur_straight"], 6);
    json lost = json::parse(post("/api/game/clean/update_score", "appId=3100&mode=2&win=0").body);
    EXPECT_EQ(lost["cur_coins"], 112);
    EXPECT_EQ(lost["cur_straight"], 0);
    EXPECT_EQ(lost["total"], 3);

    json now = player(id)[0];
    EXPECT_EQ(now["gold"], 112);
    EXPECT_EQ(now["win"], 1);
    EXPECT_EQ(now["level"], 4);
    EXPECT_EQ(post("/api/game/clean/update_score", "appId=3100&mode=2&win=7").status, 400);

    EXPECT_EQ(GameServer::levelExperience(49), 13);
    EXPECT_EQ(GameServer::levelExperience(50), 999);
    EXPECT_EQ(GameServer::levelExperience(-1), 1);
}

TEST_F(GameServerTest, DataUploadsSetAbsoluteValues) {
    std::string id = login("fay")["id"];
    Answer a = post("/api/game/clean/update_score",
                    "appId=3100&mode=2&win=-1&extraData=%7B%22gold%22%3A%22250%22%2C%22matchCard%22%3A%223%22%2C%22"
                    "userPower%22%3A%2212%22%7D");
    EXPECT_EQ(a.status, 200);
    json p = player(id)[0];
    EXPECT_EQ(p["gold"], 250);
    EXPECT_EQ(p["attr"]["matchCard"], "3");
    EXPECT_EQ(p["attr"]["userPower"], "12");
    EXPECT_EQ(p["total"], 0);

    EXPECT_EQ(post("/api/game/clean/update_score", "appId=3100&mode=2&win=-1&extraData=%7B%22gold%22%3A5%7D").status,
              400);  // a number, not a decimal text
    EXPECT_EQ(post("/api/game/clean/update_score", "appId=3100&mode=2&win=-1&extraData=nope").status, 400);
    EXPECT_EQ(player(id)[0]["gold"], 250);
}

TEST_F(GameServerTest, TimeConfigurationBlockReportAndFiles) {
    login("gus");
    server.setServerTime(1700000000123);
    EXPECT_EQ(get("/api/game/time").body, R"({"time":"1700000000123"})");
    server.setServerTime(std::nullopt);
    EXPECT_TRUE(json::parse(get("/api/game/time").body)["time"].is_string());

    EXPECT_TRUE(json::parse(get("/ztstatic/vorlink/ilsar.conf").body).is_object());
    server.setConfigText(R"({"lucky_box_config":{"countdown":5}})");
    EXPECT_EQ(get("/ztstatic/vorlink/ilsar.conf").body, R"({"lucky_box_config":{"countdown":5}})");

    EXPECT_EQ(post("/api/user/conversation/add", "entity_id=10009&type=2").status, 200);
    EXPECT_EQ(get("/api/game/report_offence?appId=3100&uid=10009&desc=bad%20%26%20rude%E2%80%A6").status, 200);
    ASSERT_EQ(server.store().blocks().size(), 1u);
    EXPECT_EQ(server.store().blocks()[0].entityId, "10009");
    ASSERT_EQ(server.store().reports().size(), 1u);
    EXPECT_EQ(server.store().reports()[0].desc, "bad & rude\xE2\x80\xA6");

    Answer avatar = get("/static/avatar/10001.png");
    EXPECT_EQ(avatar.status, 200);
    EXPECT_EQ(avatar.body.substr(1, 3), "PNG");
    server.addStaticFile("/static/a.gif", "GIF89a..", "image/gif");
    EXPECT_EQ(get("/static/a.gif").body, "GIF89a..");
    EXPECT_EQ(get("/static/none.txt").status, 404);
    EXPECT_EQ(get("/zt/vorlink/service/en.html").status, 200);
}

TEST(GameServerStoreTest, PlayersOutliveARestartInADatabaseFile) {
    std::string path = (std::filesystem::temp_directory_path() / ("standin-" + std::to_string(::getpid()) + ".db"));
    std::remove(path.c_str());
    std::string id;
    {
        GameServerOptions options;
        options.databasePath = path;
        GameServer server(options);
        ASSERT_TRUE(server.start());
        Answer a = call(server.http().port(), "POST", "/api/user/oauth2_login", "which=10&code=hal&useToken=0",
                        {{"app-id", "3100"}});
        id = json::parse(a.body)["id"];
        PlayerRecord p = *server.store().player(id);
        p.gold = 4321;
        p.roles = {{5, "-1"}, {1, "30"}};
        ASSERT_TRUE(server.store().savePlayer(p));
    }
    PlayerStore store(path);
    ASSERT_TRUE(store.ok());
    auto p = store.player(id);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->gold, 4321);
    EXPECT_EQ(p->roles, (std::vector<std::pair<int, std::string>>{{5, "-1"}, {1, "30"}}));
    EXPECT_EQ(store.playerBySocialId(p->socialId)->id, id);
    std::remove(path.c_str());
}

}  // namespace
}  // namespace standin
