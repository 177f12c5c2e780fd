#include "src/net/KxRequestFrame.h"

#include "src/data/KxClearData.h"

#include "src/net/KxBlockRequest.h"
#include "src/net/KxBuyPetRequest.h"
#include "src/net/KxGetCurrentTimeRequest.h"
#include "src/net/KxIpRequest.h"
#include "src/net/KxMatchPlayerRequest.h"
#include "src/net/KxReportRequest.h"
#include "src/net/KxSocialAuthRequest.h"
#include "src/net/KxUploadDataRequest.h"
#include "src/net/KxUploadScoreRequest.h"
#include "src/net/KxUserInfoRequest.h"
#include "src/net/KxUserPetRequest.h"
#include "tests/src/net/NetTestSupport.h"
#include "tests/support/TestHttpServer.h"

namespace {

using nettest::Completion;
using nettest::Counted;
using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST(PercentEncodeTest, KeepsOnlyUnreservedCharacters) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"&=+?/#%", "%26%3D%2B%3F%2F%23%25"},
        {"\xC3\xA9\xE4\xB8\xAD", "%C3%A9%E4%B8%AD"},
        {std::string("\x00\x7F\xFF", 3), "%00%7F%FF"},
        {"{\"sex\":1}", "%7B%22sex%22%3A1%7D"},
    };
    for (const auto& c : cases) EXPECT_EQ(percentEncode(c.in), c.out) << c.in;
}

TEST(HeaderLinesTest, EmptyValuesStillGiveTheirLines) {
    KxRequestContext::reset();
    EXPECT_EQ(kxnet::headerLines(kxnet::FourthHeader::RegionCode),
              (std::vector<std::string>{"client-session:", "api-version:1.0", "client-version:brindolay-",
                                        "Region-Code:"}));
    KxRequestContextSources s;
    s.sessionId = [] { return std::string("abc"); };
    s.clientVersion = [] { return std::string("brindolay-1.0"); };
    s.countryCode = [] { return std::string("EG"); };
    KxRequestContext::install(s);
    EXPECT_EQ(kxnet::headerLines(kxnet::FourthHeader::AppId),
              (std::vector<std::string>{"client-session:abc", "api-version:1.0", "client-version:brindolay-1.0",
                                        "app-id:3100"}));
    EXPECT_EQ(kxnet::headerLines(kxnet::FourthHeader::None).size(), 3u);

    // Without a module, the country code is the stored user's.
    KxRequestContext::reset();
    KxUser user;
    user.countryCode = "SA";
    KxClearData::instance()->setUserSelf(user);
    EXPECT_EQ(kxnet::headerLines(kxnet::FourthHeader::RegionCode).back(), "Region-Code:SA");
    KxClearData::instance()->clearUserSelf();
}

class KxRequestFrameTest : public nettest::NetTest {
protected:
    RequestCallback releasing(Completion& c) {
        return [&c](std::int32_t result, const std::string& reply, void* request) {
            ++c.calls;
            c.result = result;
            c.reply = reply;
            c.request = request;
            static_cast<engine::Ref*>(request)->release();
        };
    }
    // Sends a user-info request and returns what its callback received.
    Completion userInfo() {
        Completion c;
        (new KxUserInfoRequest())->getInfo("10001", releasing(c));
        EXPECT_TRUE(runUntil([&] { return c.calls > 0; }));
        return c;
    }
};

struct WireCase {
    const char* name;
    std::function<void()> send;  // sends one request; the receiver releases it
    const char* server;          // "game", "match" or "ip"
    std::string method;
    std::string target;
    std::string body;
    Pairs members;                  // decoded form (POST) or query (GET)
    const char* fourth;             // "Region-Code", "app-id" or nullptr
    std::string fourthValue;
};

TEST_F(KxRequestFrameTest, EveryClassSendsItsMethodUrlBodyAndHeaderLines) {
    auto drop = [](std::int32_t, const std::string&, void* r) { static_cast<engine::Ref*>(r)->release(); };
    const std::string odd = "a&b=c d\xC3\xA9";  // would gain members if not encoded
    const std::string oddEncoded = "a%26b%3Dc%20d%C3%A9";
    const std::string seq = "0123456789abcdef0123456789abcdef";
    std::vector<WireCase> cases = {
        {"social auth WeChat", [&] { auto* r = new KxSocialAuthRequest(); r->setWhich(10); r->socialAuth(10, odd, drop); },
         "game", "POST", "/api/user/oauth2_login", "which=10&code=" + oddEncoded + "&useToken=0",
         {{"which", "10"}, {"code", odd}, {"useToken", "0"}}, "app-id", "3100"},
        {"social auth Facebook", [&] { (new KxSocialAuthRequest())->socialAuth(13, "c1", drop); },
         "game", "POST", "/api/user/oauth2_login", "which=13&code=c1&useToken=1",
         {{"which", "13"}, {"code", "c1"}, {"useToken", "1"}}, "app-id", "3100"},
        {"social auth QQ", [&] { (new KxSocialAuthRequest())->socialAuth(11, "c2", drop); },
         "game", "POST", "/api/user/oauth2_login", "which=11&code=c2&useToken=1",
         {{"which", "11"}, {"code", "c2"}, {"useToken", "1"}}, "app-id", "3100"},
        {"random match", [&] { (new KxMatchPlayerRequest())->matchPlayer("10001", seq, "", "", nullptr); },
         "match", "POST", "/game_random/3100/match", "from=10001&from_seq=" + seq + "&word=",
         {{"from", "10001"}, {"from_seq", seq}, {"word", ""}}, "Region-Code", "US"},
        {"friend match with condition",
         [&] { (new KxMatchPlayerRequest())->matchPlayer("10001", seq, "1234", "{\"sex\":1}", nullptr); },
         "match", "POST", "/game_random/3100/match",
         "from=10001&from_seq=" + seq + "&word=1234&condition=%7B%22sex%22%3A1%7D",
         {{"from", "10001"}, {"from_seq", seq}, {"word", "1234"}, {"condition", "{\"sex\":1}"}}, "Region-Code", "US"},
        {"ip lookup", [&] { (new KxIpRequest())->getIp(); }, "ip", "GET", "/api/tovu/ip/info", "", {}, "Region-Code",
         "US"},
        {"player", [&] { (new KxUserInfoRequest())->getInfo(odd, drop); }, "game", "GET",
         "/api/game/clean/player?appId=3100&id=" + oddEncoded, "", {{"appId", "3100"}, {"id", odd}}, "Region-Code",
         "US"},
        {"catalogue", [&] { (new KxUserPetRequest())->getPet(drop); }, "game", "GET", "/api/game/clean/roles?appId=3100",
         "", {{"appId", "3100"}}, "Region-Code", "US"},
        {"buy at the catalogue price", [&] { (new KxBuyPetRequest())->buyPet("3", drop, -1); }, "game", "POST",
         "/api/game/clean/buy", "appId=3100&roleId=3", {{"appId", "3100"}, {"roleId", "3"}}, "Region-Code", "US"},
        {"free grant", [&] { (new KxBuyPetRequest())->buyPet("3", drop, 0); }, "game", "POST", "/api/game/clean/buy",
         "appId=3100&roleId=3&coins=0", {{"appId", "3100"}, {"roleId", "3"}, {"coins", "0"}}, "Region-Code", "US"},
        {"score won", [&] { (new KxUploadScoreRequest())->uploadScore("2", 2, drop); }, "game", "POST",
         "/api/game/clean/update_score", "appId=3100&mode=2&win=2", {{"appId", "3100"}, {"mode", "2"}, {"win", "2"}},
         "Region-Code", "US"},
        {"score lost", [&] { (new KxUploadScoreRequest())->uploadScore("2", 0, drop); }, "game", "POST",
         "/api/game/clean/update_score", "appId=3100&mode=2&win=0", {{"appId", "3100"}, {"mode", "2"}, {"win", "0"}},
         "Region-Code", "US"},
        {"score even", [&] { (new KxUploadScoreRequest())->uploadScore("2", 1, drop); }, "game", "POST",
         "/api/game/clean/update_score", "appId=3100&mode=2&win=1", {{"appId", "3100"}, {"mode", "2"}, {"win", "1"}},
         "Region-Code", "US"},
        {"score unknown counts as even", [&] { (new KxUploadScoreRequest())->uploadScore("2", -1, drop); }, "game",
         "POST", "/api/game/clean/update_score", "appId=3100&mode=2&win=1",
         {{"appId", "3100"}, {"mode", "2"}, {"win", "1"}}, "Region-Code", "US"},
        {"data upload",
         [&] {
             (new KxUploadDataRequest())->uploadData("{\"gold\":\"125\"}", [](std::int32_t, const std::string&,
                                                                             engine::Ref* r) { r->release(); });
         },
         "game", "POST", "/api/game/clean/update_score", "appId=3100&mode=2&win=-1&extraData=%7B%22gold%22%3A%22125%22%7D",
         {{"appId", "3100"}, {"mode", "2"}, {"win", "-1"}, {"extraData", "{\"gold\":\"125\"}"}}, "Region-Code", "US"},
        {"server time", [&] { (new KxGetCurrentTimeRequest())->getTime(drop); }, "game", "GET", "/api/game/time", "", {},
         nullptr, ""},
        {"block", [&] { auto* r = new KxBlockRequest(); r->block("10009"); r->autorelease(); }, "game", "POST",
         "/api/user/conversation/add", "entity_id=10009&type=2", {{"entity_id", "10009"}, {"type", "2"}},
         "Region-Code", "US"},
        {"report", [&] { auto* r = new KxReportRequest(); r->report("10009", "too rude \xE2\x80\x94 &="); r->autorelease(); }, "game",
         "GET", "/api/game/report_offence?appId=3100&uid=10009&desc=too%20rude%20%E2%80%94%20%26%3D", "",
         {{"appId", "3100"}, {"uid", "10009"}, {"desc", "too rude \xE2\x80\x94 &="}}, "Region-Code", "US"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        servers->reset();
        standin::LoopbackHttpServer& server =
            std::string(c.server) == "game" ? game() : std::string(c.server) == "match" ? match() : ip();
        c.send();
        ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(10)));
        finishTransfers();
        auto log = server.requests();
        ASSERT_EQ(log.size(), 1u);
        const standin::RecordedRequest& r = log[0];
        EXPECT_EQ(r.method, c.method);
        EXPECT_EQ(r.target, c.target);
        EXPECT_EQ(r.body, c.body);
        EXPECT_EQ(c.method == "POST" ? r.form : r.query, c.members);
        EXPECT_EQ(r.header("client-session"), "sess-1");
        EXPECT_EQ(r.header("api-version"), "1.0");
        EXPECT_EQ(r.header("client-version"), "brindolay-2.3");
        for (const char* h : {"Region-Code", "app-id"}) {
            if (c.fourth && std::string(c.fourth) == h) {
                EXPECT_EQ(r.header(h), c.fourthValue) << h;
            } else {
                EXPECT_FALSE(r.hasHeader(h)) << h;
            }
        }
        if (c.method == "POST") {
            EXPECT_EQ(r.header("content-type"), "application/x-www-form-urlencoded");
        }
    }
}

TEST_F(KxRequestFrameTest, HeaderLinesGoOutInOrderAndAnEmptySessionKeepsItsLine) {
    // A server that keeps every header as it came, empty values included.
    testsupport::TestHttpServer raw(certs_->loopback);
    ASSERT_TRUE(raw.start());
    raw.route("/api/game/clean/player", testsupport::reply(200, "[]"));
    ASSERT_TRUE(KxServerSettings::instance().set("game_api_host", "127.0.0.1:" + std::to_string(raw.port())));
    context.session = "";
    context.country = "";
    Completion got = userInfo();
    EXPECT_EQ(got.result, 0);
    EXPECT_EQ(got.reply, "[]");
    std::vector<std::pair<std::string, std::string>> ours;
    for (const auto& [name, value] : raw.lastRequest().headers) {
        for (const char* n : {"client-session", "api-version", "client-version", "Region-Code"}) {
            if (name == n) ours.emplace_back(name, value);
        }
    }
    EXPECT_EQ(ours, (Pairs{{"client-session", ""}, {"api-version", "1.0"}, {"client-version", "brindolay-2.3"},
                           {"Region-Code", ""}}));
}

TEST_F(KxRequestFrameTest, ResultTableAgainstTheServer) {
    using standin::Script;
    struct Case {
        const char* name;
        Script script;
        int result;
        bool emptyText;
    } cases[] = {
        {"200 with an empty body", Script::reply(200, ""), 0, true},
        {"204", Script::reply(204), -1, true},
        {"404", Script::reply(404, "missing"), 404, false},
        {"500", Script::reply(500, "broken"), 500, false},
        {"dropped before any byte", Script::dropped(), -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game().clearScripts();
        game().script("GET", "/api/game/clean/player", c.script);
        Completion got = userInfo();
        EXPECT_EQ(got.calls, 1);
        EXPECT_EQ(got.result, c.result);
        EXPECT_EQ(got.reply.empty(), c.emptyText) << got.reply;
        EXPECT_NE(got.reply, "get user info failed");
    }
    game().clearScripts();
    game().script("GET", "/api/game/clean/player", Script::reply(200, std::string("[{\"a\":1}]\0\xFF", 11)));
    Completion body = userInfo();
    EXPECT_EQ(body.result, 0);
    EXPECT_EQ(body.reply, std::string("[{\"a\":1}]\0\xFF", 11));  // byte for byte
}

TEST_F(KxRequestFrameTest, ALineBreakInAHeaderValueSendsNothing) {
    context.session = "s\r\nX-Injected: 1";  // as a hostile log-in reply could make it
    Completion got = userInfo();
    EXPECT_EQ(got.calls, 1);
    EXPECT_EQ(got.result, -1);
    EXPECT_EQ(game().requestCount(), 0u);
}

TEST_F(KxRequestFrameTest, RefusedConnectionGivesTheTransportText) {
    testsupport::RefusingPort refusing;
    ASSERT_TRUE(KxServerSettings::instance().set("game_api_host", "127.0.0.1:" + std::to_string(refusing.port())));
    Completion got = userInfo();
    EXPECT_EQ(got.result, -1);
    EXPECT_FALSE(got.reply.empty());
    EXPECT_NE(got.reply, "get user info failed");
}

TEST_F(KxRequestFrameTest, TimeOutArrivesAsAFailedTransfer) {
    engine::HttpSettings http = engine::HttpClient::shared().settings();
    http.readTimeout = std::chrono::milliseconds(300);
    engine::HttpClient::shared().setSettings(http);
    game().script("GET", "/api/game/time", standin::Script::delayed(std::chrono::minutes(5)));
    Completion got;
    (new KxGetCurrentTimeRequest())->getTime(releasing(got));
    ASSERT_TRUE(runUntil([&] { return got.calls > 0; }));
    EXPECT_EQ(got.result, -1);
    EXPECT_FALSE(got.reply.empty());
    EXPECT_NE(got.reply, "get currentTime failed");
}

TEST_F(KxRequestFrameTest, NoResponseGivesTheFixedFailureTexts) {
    engine::HttpClient::shared().shutdown();
    struct Case {
        const char* text;
        std::function<void(RequestCallback)> send;
    } cases[] = {
        {"social auth failed", [](RequestCallback cb) { (new KxSocialAuthRequest())->socialAuth(13, "x", cb); }},
        {"get user info failed", [](RequestCallback cb) { (new KxUserInfoRequest())->getInfo("1", cb); }},
        {"get Pet failed", [](RequestCallback cb) { (new KxUserPetRequest())->getPet(cb); }},
        {"get server address failed", [](RequestCallback cb) { (new KxBuyPetRequest())->buyPet("1", cb, -1); }},
        {"get server address failed", [](RequestCallback cb) { (new KxUploadScoreRequest())->uploadScore("2", 2, cb); }},
        {"get currentTime failed", [](RequestCallback cb) { (new KxGetCurrentTimeRequest())->getTime(cb); }},
    };
    for (const auto& c : cases) {
        Completion got;
        c.send(releasing(got));
        EXPECT_EQ(got.calls, 0);  // never inside the send operation
        ASSERT_TRUE(runUntil([&] { return got.calls > 0; }));
        EXPECT_EQ(got.result, -1);
        EXPECT_EQ(got.reply, c.text);
    }
    Completion data;
    (new KxUploadDataRequest())->uploadData("{}", [&](std::int32_t result, const std::string& reply, engine::Ref* r) {
        data.calls++;
        data.result = result;
        data.reply = reply;
        r->release();
    });
    ASSERT_TRUE(runUntil([&] { return data.calls > 0; }));
    EXPECT_EQ(data.reply, "get server address failed");
    int matchResult = 0;
    std::string matchText;
    (new KxMatchPlayerRequest())->matchPlayer("1", "s", "", "", [&](std::int32_t result, const std::string& text) {
        matchResult = result;
        matchText = text;
    });
    ASSERT_TRUE(runUntil([&] { return !matchText.empty(); }));
    EXPECT_EQ(matchResult, -1);
    EXPECT_EQ(matchText, "match player failed");
    engine::HttpClient::destroyShared();
}

// Every path releases each request exactly once (ASan catches a second release).
TEST_F(KxRequestFrameTest, EveryRequestIsReleasedExactlyOnce) {
    using T1 = Counted<KxSocialAuthRequest>;
    using T2 = Counted<KxUserInfoRequest>;
    using T3 = Counted<KxUserPetRequest>;
    using T4 = Counted<KxBuyPetRequest>;
    using T5 = Counted<KxUploadScoreRequest>;
    using T6 = Counted<KxUploadDataRequest>;
    using T7 = Counted<KxGetCurrentTimeRequest>;
    using T8 = Counted<KxMatchPlayerRequest>;
    using T9 = Counted<KxIpRequest>;
    using T10 = Counted<KxBlockRequest>;
    using T11 = Counted<KxReportRequest>;
    auto total = [] {
        return T1::destroyed + T2::destroyed + T3::destroyed + T4::destroyed + T5::destroyed + T6::destroyed +
               T7::destroyed + T8::destroyed + T9::destroyed + T10::destroyed + T11::destroyed;
    };
    int before = total();
    int calls = 0;
    auto receiver = [&](std::int32_t, const std::string&, void* r) {
        ++calls;
        static_cast<engine::Ref*>(r)->release();
    };
    auto refReceiver = [&](std::int32_t, const std::string&, engine::Ref* r) {
        ++calls;
        r->release();
    };
    // With receivers that release.
    (new T1())->socialAuth(13, "c", receiver);
    (new T2())->getInfo("1", receiver);
    (new T3())->getPet(receiver);
    (new T4())->buyPet("1", receiver, -1);
    (new T5())->uploadScore("2", 2, receiver);
    (new T6())->uploadData("{}", refReceiver);
    (new T7())->getTime(receiver);
    (new T8())->matchPlayer("1", "s", "", "", [&](std::int32_t, const std::string&) { ++calls; });
    (new T9())->getIp();
    auto* block = new T10();
    block->block("2");
    block->autorelease();
    auto* report = new T11();
    report->report("2", "r");
    report->autorelease();
    // Without callbacks, or with callbacks cleared in flight.
    (new T1())->socialAuth(13, "c", nullptr);
    (new T2())->getInfo("1", nullptr);
    (new T3())->getPet(nullptr);
    (new T4())->buyPet("1", nullptr, 0);
    (new T5())->uploadScore("2", 0, nullptr);
    (new T6())->uploadData("{}", nullptr);
    auto* time = new T7();
    time->getTime(receiver);
    time->resetCallback();
    auto* match = new T8();
    match->matchPlayer("1", "s", "", "", [&](std::int32_t, const std::string&) { ++calls; });
    match->setCallbackEmpty();

    ASSERT_TRUE(runUntil([&] { return total() - before == 19; }));
    finishTransfers();
    EXPECT_EQ(total() - before, 19);
    EXPECT_EQ(calls, 8);
    EXPECT_EQ(T10::destroyed + T11::destroyed, 2);
}

TEST_F(KxRequestFrameTest, AReceiverMayStartTheNextRequestFromItsCallback) {
    Completion second;
    int first = 0;
    (new KxUserInfoRequest())->getInfo("1", [&](std::int32_t, const std::string&, void* r) {
        ++first;
        static_cast<engine::Ref*>(r)->release();
        (new KxUserPetRequest())->getPet(releasing(second));
    });
    ASSERT_TRUE(runUntil([&] { return second.calls > 0; }));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second.result, 0);
    EXPECT_EQ(second.reply.substr(0, 8), "[{\"attr\"");
}

}  // namespace
