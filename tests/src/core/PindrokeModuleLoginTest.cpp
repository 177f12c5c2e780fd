/*
 * Drives the module's log-in from a stored user or a social provider through to the message
 * server's answer, with the test giving the replies of both the shell and the game server. Player
 * info is requested first, then the pets, then the shell is asked to log in to the message server,
 * whose answer ends the sequence. A social log-in puts the provider's answer and an authorization
 * reply before these steps. The outcome arrives once, as a code and a text in results: 1 for
 * success, 0 or -1 for failure, -2 for an expired session. The login state is -1 when logged out,
 * 0 with a loaded user and 1 when logged in.
 */
#include "engine/data/Json.h"
#include "src/net/KxSocialAuthRequest.h"
#include "tests/src/core/ModuleFixture.h"

namespace coretest {
namespace {

const char* kPlayerReply = R"([{"win":4,"total":9,"gold":120,"level":5,"attr":{"userPower":"7","matchCard":"3"}}])";
const char* kPetReply = R"([{"id":1,"attr":{"price":"0"}}])";

class LoginTest : public ModuleTest {
protected:
    struct Result {
        int code;
        std::string message;
    };

    // Outcomes are appended, not overwritten, so a size of 1 proves both that the callback ran and
    // that it ran only once. It holds the fixture's address and must not be called after the test
    // ends.
    PindrokeModule::LoginCallback recorder() {
        return [this](int code, const std::string& message) { results.push_back({code, message}); };
    }

    // Saving alone is not enough: loadUserData() brings the stored user into the module and moves
    // the login state to 0.
    void storeUser() {
        KxUser user;
        user.userId = "42";
        user.nickName = "Ann";
        user.countryCode = "US";
        user.mobile = "555";
        user.account = "ann";
        user.tcpServer = R"(["127.0.0.1:7000"])";
        KxClearData::instance()->saveUserData("sess-9", user);
        ASSERT_TRUE(module->loadUserData());
    }

    // The order matters: a log-in starts with a single request, and the pets are asked for only
    // after the player info has arrived.
    void loadPlayerData() {
        server->answer("getInfo", 0, kPlayerReply);
        server->answer("getPet", 0, kPetReply);
    }

    // A social log-in whose shell answer is a code; the exchange's reply is given directly.
    void socialLoginWithReply(SocialType provider, const std::string& reply) {
        // Comes first because it hands over the callback through which the outcome of the reply is
        // reported.
        module->socialLogin(recorder(), provider);
        auto* request = new KxSocialAuthRequest();
        request->setWhich(provider);
        module->onSocialAuthComplete(0, reply, request);
    }

    std::vector<Result> results;
};

TEST_F(LoginTest, AutoLoginWithoutStoredUserCallsNothing) {
    EXPECT_FALSE(module->loadUserData());
    EXPECT_FALSE(module->autoLogin(recorder()));
    EXPECT_TRUE(server->calls.empty());
    EXPECT_TRUE(results.empty());
    // The callback is kept although autoLogin() returned false, and it has not been called.
    EXPECT_TRUE(module->isLoginCallbackWaiting());
    EXPECT_EQ(module->getLoginState(), -1);
}

TEST_F(LoginTest, AutoLoginReachesTheMessageServerAndItsAcceptance) {
    storeUser();
    EXPECT_EQ(module->getLoginState(), 0);
    ASSERT_TRUE(module->autoLogin(recorder()));
    ASSERT_EQ(server->calls.size(), 1u);
    EXPECT_EQ(server->calls[0].text, "42");
    loadPlayerData();
    // The shell receives the stored id, session and server list, with the stored country as the
    // last argument. The server list is passed on as the JSON text it was saved as.
    EXPECT_EQ(bridge->calls.back(), R"(loginMessageServer:42,sess-9,["127.0.0.1:7000"],CN,US)");
    EXPECT_TRUE(results.empty());
    // The two codes run opposite ways: 0 from the message server means accepted, and the log-in
    // callback then reports 1.
    module->onLoginMessageServer(0);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].code, 1);
    EXPECT_EQ(results[0].message, "");
    EXPECT_EQ(module->getLoginState(), 1);
    // A late second answer finds no callback.
    module->onLoginMessageServer(1108);
    EXPECT_EQ(results.size(), 1u);
    EXPECT_EQ(module->getLoginState(), 1);
}

TEST_F(LoginTest, ShellAlreadyLoggedInSucceedsAtOnce) {
    storeUser();
    bridge->messageServerLogined = true;
    module->autoLogin(recorder());
    loadPlayerData();
    // With the shell already connected there is no request to wait for, so success is reported as
    // soon as the pets have loaded.
    EXPECT_EQ(bridge->count("loginMessageServer"), 0);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].code, 1);
    EXPECT_EQ(module->getLoginState(), 1);
}

TEST_F(LoginTest, MessageServerRefusalsGiveTheirTextsAndKeepTheState) {
    // Two codes have texts of their own; any other, such as 7, gets the general message-server
    // text.
    const std::vector<std::pair<int, std::string>> cases = {
        {1106, "Login failed:session expired"},
        {1108, "Login failed:loginin another device"},
        {7, "Login failed:message server"},
    };
    storeUser();
    // A refusal leaves the state at 0 with the user still loaded, so the next pass can log in
    // again without storing the user anew.
    for (const auto& [code, text] : cases) {
        results.clear();
        module->autoLogin(recorder());
        loadPlayerData();
        module->onLoginMessageServer(code);
        ASSERT_EQ(results.size(), 1u) << code;
        EXPECT_EQ(results[0].code, 0) << code;
        EXPECT_EQ(results[0].message, text);
        EXPECT_EQ(module->getLoginErrorMessage(), text);
        EXPECT_EQ(module->getLoginState(), 0);
    }
}

TEST_F(LoginTest, ExpiredSessionClearsTheStoredSession) {
    storeUser();
    module->autoLogin(recorder());
    // The request itself succeeds with result 0; the expiry is read from error_code in the body.
    server->answer("getInfo", 0, R"({"error_code":401})");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].code, -2);
    // The two literals join without a space, so the expected text is "Login failedsession
    // Expired".
    EXPECT_EQ(results[0].message, "Login failed" "session Expired");
    EXPECT_EQ(module->getLoginState(), 0);
    std::string session = "x";
    KxUser user;
    // Loading fails because the saved session is gone, so a later automatic log-in cannot reuse
    // it.
    EXPECT_FALSE(KxClearData::instance()->loadUserData(session, user));
    EXPECT_EQ(bridge->count("loginMessageServer"), 0);
}

TEST_F(LoginTest, PlayerDataFailureTextFollowsTheRegion) {
    // In the Arabic region only the first part of the text is translated; the part in brackets
    // stays English.
    const std::vector<std::pair<KxRegion, std::string>> cases = {
        {kRegionChinese, "登录失败(获取用户信息失败)"},
        {kRegionEnglish, "Login failed(get user info failed)"},
        {kRegionArabic, "فشل(get user info failed)"},
    };
    storeUser();
    for (const auto& [region, text] : cases) {
        KxLocalize::setRegion(region);
        results.clear();
        module->autoLogin(recorder());
        server->answer("getInfo", -1, "");
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].code, 0);
        EXPECT_EQ(results[0].message, text);
    }
}

TEST_F(LoginTest, SocialLoginAsksTheProvidersShell) {
    // Provider 12 has no shell call, yet it is still noted as the social log-in in progress.
    const std::vector<std::pair<SocialType, std::string>> cases = {
        {13, "facebookLogin"}, {11, "qqLogin"}, {10, "weChatLogin"}, {12, ""}};
    for (const auto& [provider, call] : cases) {
        bridge->calls.clear();
        module->socialLogin(recorder(), provider);
        EXPECT_EQ(module->getInSocialLogin(), provider);
        EXPECT_EQ(bridge->calls, call.empty() ? std::vector<std::string>{} : std::vector<std::string>{call});
    }
}

TEST_F(LoginTest, ProviderFailuresGiveTheirTips) {
    struct Case {
        SocialType provider;
        // Any value but 0 is a failure. For provider 10 the value 3 has its own tip, saying that
        // the client is not installed.
        int result;
        bool called;
        std::string text;
    };
    const std::vector<Case> cases = {
        {11, 1, true, "QQ failed"},     {13, 2, true, "Facebook failed"}, {10, 1, true, "WeChat failed"},
        {10, 3, true, "未安装微信客户端"}, {12, 1, false, ""},
    };
    for (const auto& c : cases) {
        results.clear();
        module->socialLogin(recorder(), c.provider);
        module->onSocialAuth(c.result, "", c.provider);
        // Checked for provider 12 too: its failure calls nobody, but it still ends the log-in and
        // drops the waiting callback.
        EXPECT_EQ(module->getInSocialLogin(), 0);
        EXPECT_FALSE(module->isLoginCallbackWaiting());
        ASSERT_EQ(results.size(), c.called ? 1u : 0u) << c.provider;
        if (c.called) {
            EXPECT_EQ(results[0].code, -1);
            EXPECT_EQ(results[0].message, c.text);
        }
    }
}

TEST_F(LoginTest, AuthorizationReplyIsStoredAndTheSequenceRuns) {
    socialLoginWithReply(13, R"({"error_code":0,"session_id":"s-1","id":"77","nickname":"Bo","mobile":"555",
        "sex":1,"avatar":"http://a/b.png","countrycode":"SA","locale":"ar","third_part_id":"fb-9",
        "tcp_server":["10.0.0.1:9000","10.0.0.2:9000"],"account":null,"create_time":1700000000123})");
    const KxUser& self = module->getSelf();
    EXPECT_EQ(module->getSessionId(), "s-1");
    EXPECT_EQ(self.userId, "77");
    EXPECT_EQ(self.nickName, "Bo");
    EXPECT_EQ(self.mobile, "555");
    EXPECT_EQ(self.sex, 1);
    EXPECT_EQ(self.countryCode, "SA");
    EXPECT_EQ(self.thirdPartId, "fb-9");
    // Only the first of the two addresses is kept, and it is stored as a JSON array, not as a bare
    // address.
    EXPECT_EQ(self.tcpServer, R"(["10.0.0.1:9000"])");
    EXPECT_EQ(self.account, "");
    // The time is in milliseconds and does not fit into 32 bits, so the whole path has to carry it
    // as a 64-bit value.
    EXPECT_EQ(self.createTime, 1700000000123);
    EXPECT_EQ(self.socialType, 13);
    EXPECT_EQ(KxClearData::instance()->getUserSelf(), self);
    EXPECT_EQ(bridge->count("onLoginComplete:s-1,77,1700000000123"), 1);
    EXPECT_EQ(bridge->count("gaEvent:注册登录,facebook登录成功,facebook登录"), 1);
    // The reply leads straight on to the player-info request, made with the new user id.
    ASSERT_EQ(server->calls.size(), 1u);
    EXPECT_EQ(server->calls[0].text, "77");
    EXPECT_TRUE(results.empty());
    loadPlayerData();
    module->onLoginMessageServer(1108);
    ASSERT_EQ(results.size(), 1u);
    // The same refusal gives 0 after an automatic log-in; after a social one it is -1.
    EXPECT_EQ(results[0].code, -1);
    EXPECT_EQ(results[0].message, "Login failed:loginin another device");
}

TEST_F(LoginTest, AuthorizationFailuresGiveTheLogInFailureText) {
    // The server's error text is appended without a separator. A reply that is not JSON, or is
    // JSON but not an object, gives the plain text alone.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"error_code":7,"error":"bad code"})", "Login failedbad code"},
        {"not json", "Login failed"},
        {"[1]", "Login failed"},
    };
    for (const auto& [reply, text] : cases) {
        results.clear();
        socialLoginWithReply(11, reply);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].code, -1);
        EXPECT_EQ(results[0].message, text);
    }
    results.clear();
    module->socialLogin(recorder(), 11);
    auto* request = new KxSocialAuthRequest();
    // The body is a valid object, so the failure here comes from the non-zero result alone.
    module->onSocialAuthComplete(500, "{}", request);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].message, "Login failed");
    EXPECT_TRUE(server->calls.empty());
}

TEST_F(LoginTest, MessageServerAddressIsWrittenAsJson) {
    // The first address is written out again as JSON, so quotes and backslashes inside it must be
    // escaped anew. Without that, the second case would become ["a"],["b"], which is no longer one
    // array. An empty array or a value of another type gives an array holding one empty string.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"(["127.0.0.1:5000"])", R"(["127.0.0.1:5000"])"},
        {R"(["a\"],[\"b"])", R"(["a\"],[\"b"])"},
        {R"(["x\\y/z"])", R"(["x\\y/z"])"},
        {R"([])", R"([""])"},
        {R"("not an array")", R"([""])"},
    };
    // The name server hides the fixture's fake server inside this loop; here it is the JSON text
    // of the address.
    for (const auto& [server, stored] : cases) {
        socialLoginWithReply(10, std::string(R"({"id":"5","tcp_server":)") + server + "}");
        EXPECT_EQ(module->getSelf().tcpServer, stored) << server;
        engine::Value parsed;
        EXPECT_TRUE(engine::Json::parse(module->getSelf().tcpServer, parsed) && parsed.isArray());
    }
}

TEST_F(LoginTest, NullThirdPartIdKeepsThePreviousValue) {
    socialLoginWithReply(13, R"({"id":"5","third_part_id":"first"})");
    // The module keeps its user between log-ins and the second reply is applied over the first, so
    // null counts as "no new value" and does not clear the field.
    socialLoginWithReply(13, R"({"id":"5","third_part_id":null})");
    EXPECT_EQ(module->getSelf().thirdPartId, "first");
}

TEST_F(LoginTest, KickLogsOutOfTheMessageServerOnlyWhenLoggedIn) {
    storeUser();
    module->autoLogin(recorder());
    loadPlayerData();
    module->onLoginMessageServer(0);
    module->onMessageServerKick(nullptr);
    EXPECT_EQ(bridge->count("logoutMessageServer"), 1);
    EXPECT_EQ(module->getLoginState(), -1);
    EXPECT_EQ(listener.log, (std::vector<std::string>{"serverKick"}));

    // Loading the user puts the state back to 0, which is not logged in. The second kick therefore
    // makes no further shell call, but still ends at -1.
    ASSERT_TRUE(module->loadUserData());
    module->onMessageServerKick(nullptr);
    EXPECT_EQ(bridge->count("logoutMessageServer"), 1);
    EXPECT_EQ(module->getLoginState(), -1);
}

TEST_F(LoginTest, UserLoginoutLogsOutAndKeepsTheUser) {
    storeUser();
    module->autoLogin(recorder());
    loadPlayerData();
    module->onLoginMessageServer(0);
    module->userLoginout();
    EXPECT_EQ(bridge->count("logoutMessageServer"), 1);
    EXPECT_EQ(module->getLoginState(), -1);
    EXPECT_EQ(module->getUid(), "42");
    // The state is already -1, so a repeated log-out does not reach the shell again.
    module->userLoginout();
    EXPECT_EQ(bridge->count("logoutMessageServer"), 1);
}

TEST_F(LoginTest, ResumeDuringSocialLoginReportsTheTipFiveSecondsLater) {
    module->socialLogin(recorder(), 13);
    // Coming back to the application while a provider's answer is outstanding starts a five-second
    // wait: nothing has happened at 4.9 seconds, and by 5.1 the failure has been reported.
    module->appResumeActive();
    seconds(4.9);
    EXPECT_TRUE(results.empty());
    seconds(0.2);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].code, -1);
    EXPECT_EQ(results[0].message, "Facebook failed");
    // The shell's late answer is ignored.
    module->onSocialAuth(0, "late", 13);
    EXPECT_EQ(results.size(), 1u);
    EXPECT_TRUE(server->calls.empty());
}

TEST_F(LoginTest, AnAnswerWithinFiveSecondsStopsTheCheck) {
    module->socialLogin(recorder(), 11);
    module->appResumeActive();
    seconds(2);
    module->onSocialAuth(1, "", 11);
    ASSERT_EQ(results.size(), 1u);
    // This log-in starts two seconds after the resume, and four more seconds pass the five-second
    // mark. A check still running from the first log-in would wrongly fail this one and add a
    // second result.
    module->socialLogin(recorder(), 11);
    seconds(4);
    EXPECT_EQ(results.size(), 1u);
}

}  // namespace
}  // namespace coretest
