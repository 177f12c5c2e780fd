#include "servers/LoopbackHttpServer.h"

#include "tests/servers/ServerTestClient.h"

#include <gtest/gtest.h>

#include <future>

namespace standin {
namespace {

using testing::call;

class LoopbackHttpServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.route("GET", "/hello", [](const RecordedRequest&) { return Reply{200, "real"}; });
        server.route("POST", "/echo", [](const RecordedRequest& r) { return Reply{200, r.param("a") + "|" + r.param("b")}; });
        server.routePrefix("GET", "/files/", [](const RecordedRequest& r) { return Reply{200, r.path, "text/plain"}; });
        ASSERT_TRUE(server.start());
    }
    LoopbackHttpServer server{"test"};
};

TEST_F(LoopbackHttpServerTest, ServesRoutesAndRecordsRequests) {
    EXPECT_GT(server.port(), 0);
    EXPECT_EQ(server.baseUrl(), "http://127.0.0.1:" + std::to_string(server.port()));
    auto a = call(server.port(), "GET", "/hello?x=%26%3D&y=");
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.body, "real");
    EXPECT_EQ(call(server.port(), "POST", "/echo", "a=1%202&b=%C3%A9", {{"Client-Session", "s1"}}).body, "1 2|\xC3\xA9");
    EXPECT_EQ(call(server.port(), "GET", "/files/a/b.png").body, "/files/a/b.png");
    EXPECT_EQ(call(server.port(), "GET", "/nothing").status, 404);

    auto log = server.requests();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].path, "/hello");
    EXPECT_EQ(log[0].target, "/hello?x=%26%3D&y=");
    ASSERT_EQ(log[0].query.size(), 2u);
    EXPECT_EQ(log[0].query[0], (std::pair<std::string, std::string>{"x", "&="}));
    EXPECT_EQ(log[0].query[1], (std::pair<std::string, std::string>{"y", ""}));
    EXPECT_EQ(log[1].method, "POST");
    EXPECT_EQ(log[1].body, "a=1%202&b=%C3%A9");
    EXPECT_TRUE(log[1].hasHeader("client-session"));
    EXPECT_EQ(log[1].header("CLIENT-SESSION"), "s1");
    EXPECT_EQ(server.requests("GET", "/files/a/b.png").size(), 1u);
}

TEST_F(LoopbackHttpServerTest, ScriptsOverrideARouteForAsManyRequestsAsAsked) {
    server.script("GET", "/hello", Script::reply(500, "broken").once());
    server.script("GET", "/hello", Script::reply(204));
    auto first = call(server.port(), "GET", "/hello");
    EXPECT_EQ(first.status, 500);
    EXPECT_EQ(first.body, "broken");
    EXPECT_EQ(call(server.port(), "GET", "/hello").status, 204);
    EXPECT_EQ(call(server.port(), "GET", "/hello").status, 204);
    server.clearScripts();
    EXPECT_EQ(call(server.port(), "GET", "/hello").body, "real");
    // A scripted status for a path without a route.
    server.script("GET", "/ghost", Script::reply(200, ""));
    auto ghost = call(server.port(), "GET", "/ghost");
    EXPECT_EQ(ghost.status, 200);
    EXPECT_EQ(ghost.body, "");
}

TEST_F(LoopbackHttpServerTest, DroppedConnectionGivesNoReplyAtAll) {
    server.script("GET", "/hello", Script::dropped().once());
    EXPECT_FALSE(call(server.port(), "GET", "/hello").arrived);
    EXPECT_EQ(call(server.port(), "GET", "/hello").body, "real");
}

TEST_F(LoopbackHttpServerTest, DelayedReplyWaitsUntilReleased) {
    server.script("GET", "/hello", Script::delayed(std::chrono::minutes(5)));
    auto pending = std::async(std::launch::async, [&] { return call(server.port(), "GET", "/hello"); });
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(10)));
    EXPECT_EQ(pending.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    server.releaseDelayed();
    auto a = pending.get();
    EXPECT_EQ(a.body, "real");
}

TEST_F(LoopbackHttpServerTest, StopEndsDelayedRepliesAndFreesThePort) {
    server.script("GET", "/hello", Script::delayed(std::chrono::minutes(5)));
    auto pending = std::async(std::launch::async, [&] { return call(server.port(), "GET", "/hello"); });
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(10)));
    int port = server.port();
    server.stop();
    pending.get();
    EXPECT_FALSE(server.running());
    LoopbackHttpServer again("again");
    again.route("GET", "/hello", [](const RecordedRequest&) { return Reply{200, "again"}; });
    ASSERT_TRUE(again.start(port));
    EXPECT_EQ(call(port, "GET", "/hello").body, "again");
}

TEST(ParseFormTest, DecodesMembersInOrder) {
    struct Case {
        std::string text;
        std::vector<std::pair<std::string, std::string>> pairs;
    } cases[] = {
        {"", {}},
        {"a=1&b=2", {{"a", "1"}, {"b", "2"}}},
        {"word=&x", {{"word", ""}, {"x", ""}}},
        {"d=%26%3D%20%E4%B8%AD", {{"d", "&= \xE4\xB8\xAD"}}},
        {"p=a+b&&q=%zz%4", {{"p", "a+b"}, {"q", "%zz%4"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(parseForm(c.text), c.pairs) << c.text;
}

}  // namespace
}  // namespace standin
