#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/TestHttpServer.h"

#include "tests/host/PhoneProcess.h"
#include "tests/host/PhoneServers.h"

namespace hosttest {
namespace {

constexpr int kWaitMs = 60000;

TEST(HeadlessLoginTest, FirstStartLogsInSociallyAndTheNextFromTheStoredUser) {
    PhoneServers world("td-headless-login");
    ASSERT_NO_FATAL_FAILURE(world.start());
    standin::StandInServers& servers = *world.servers;
    // No account prepared: the game server makes one, with a mobile number, on the first log-in.
    const std::vector<std::string>& env = world.env;
    const auto& dir = world.dir;
    const std::string data = (dir / "phone").string();

    PhoneProcess first({TD_HEADLESS_PHONE, "--login", "--data-dir", data, "--auth-code", "mira"}, env);
    ASSERT_EQ(first.finish(kWaitMs), 0) << first.output();
    EXPECT_NE(first.output().find("phone: version check answered 0"), std::string::npos);
    EXPECT_NE(first.output().find("phone: no stored user: social log-in with provider 13"), std::string::npos);
    EXPECT_NE(first.output().find("phone: log-in result 1"), std::string::npos);
    // Has to be an ASSERT: the next line reads entry 0, which must exist.
    ASSERT_EQ(servers.message().logins().size(), 1u);
    // The user id is the text before the first space of the entry, so an entry that begins "12 "
    // gives "12".
    const std::string user = servers.message().logins()[0].substr(0, servers.message().logins()[0].find(' '));
    EXPECT_NE(first.output().find("accepted user " + user), std::string::npos) << first.output();

    // No authorization code this time, so the log-in has to rest on what the first start left in
    // the data folder.
    PhoneProcess next({TD_HEADLESS_PHONE, "--login", "--data-dir", data}, env);
    ASSERT_EQ(next.finish(kWaitMs), 0) << next.output();
    EXPECT_NE(next.output().find("phone: stored user " + user + " (mira): automatic log-in"), std::string::npos)
        << next.output();
    EXPECT_NE(next.output().find("phone: log-in result 1"), std::string::npos);
    const auto logins = servers.message().logins();
    ASSERT_EQ(logins.size(), 2u);
    EXPECT_NE(logins[1].find(" CN US -> 0"), std::string::npos) << logins[1];
}

TEST(HeadlessLoginTest, ALogInWithTheMessageServerGoneEndsWithItsFailure) {
    PhoneServers world("td-headless-login-down");
    ASSERT_NO_FATAL_FAILURE(world.start());
    // Stopped after the world is up and before the phone starts; the test stops no other server.
    world.servers->message().stop();
    PhoneProcess phone({TD_HEADLESS_PHONE, "--login", "--data-dir", (world.dir / "phone").string(), "--auth-code",
                        "nell"},
                       world.env);
    // Exactly 1 shows that the phone ended by itself with a failure: finish would give -1 had it
    // been killed by a signal.
    EXPECT_EQ(phone.finish(kWaitMs), 1) << phone.output();
    // Both checks are needed. The first demands that a result is printed at all, the second that
    // it is not 1; the second alone would pass on a phone that printed nothing.
    EXPECT_NE(phone.output().find("phone: log-in result"), std::string::npos) << phone.output();
    EXPECT_EQ(phone.output().find("phone: log-in result 1"), std::string::npos) << phone.output();
}

TEST(HeadlessLoginTest, AFailedTransferIsPrintedBesideTheLogInResult) {
    PhoneServers world("td-headless-login-fails");
    ASSERT_NO_FATAL_FAILURE(world.start());
    std::vector<std::string> env = world.env;
    testsupport::RefusingPort refusing;
    const std::string api = refusing.url("/").substr(std::string("http://").size());
    env.push_back("TD_GAME_API_HOST=" + api.substr(0, api.size() - 1));
    PhoneProcess phone({TD_HEADLESS_PHONE, "--login", "--data-dir", (world.dir / "phone").string()}, env);
    EXPECT_NE(phone.finish(kWaitMs), 0) << phone.output();
    std::string result;
    std::istringstream lines(phone.output());
    // Accepts either wording at the start of a line and keeps the last such line, so the checks
    // below prove that the failure stands on the result line itself and not somewhere else in the
    // output.
    for (std::string line; std::getline(lines, line);)
        if (line.find("phone: log-in result") == 0 || line.find("phone: no log-in result") == 0) result = line;
    EXPECT_NE(result.find("(transfer "), std::string::npos) << phone.output();
    EXPECT_NE(result.find(" https://" + api), std::string::npos) << result;
    EXPECT_NE(result.find(" failed: "), std::string::npos) << result;
}

// The log-in request fails in two ways, by an error status and by a dropped connection. Each case
// gets its own world and so its own servers and data folder, which keeps one case from affecting
// the other.
TEST(HeadlessLoginTest, AGameServerThatFailsTheLogInLeavesNoUserStoredAndTheNextStartTriesAfresh) {
    struct Case {
        const char* name;
        standin::Script script;
    };
    const Case cases[] = {{"500", standin::Script::reply(500, "oops")}, {"dropped", standin::Script::dropped()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhoneServers world(std::string("td-headless-login-") + c.name);
        ASSERT_NO_FATAL_FAILURE(world.start());
        world.servers->game().http().script("POST", "/api/user/oauth2_login", c.script);
        const std::string data = (world.dir / "phone").string();
        PhoneProcess failing({TD_HEADLESS_PHONE, "--login", "--data-dir", data, "--auth-code", "ora"}, world.env);
        EXPECT_EQ(failing.finish(kWaitMs), 1) << failing.output();
        EXPECT_EQ(failing.output().find("phone: log-in result 1"), std::string::npos) << failing.output();
        // The failure comes before the message server has recorded any log-in.
        EXPECT_TRUE(world.servers->message().logins().empty());

        // Once the server answers again, the next start logs in socially: nothing half-stored was kept.
        world.servers->game().http().clearScripts();
        // The same data folder as the failed start: a user left there would show up as an
        // automatic log-in instead of the social one expected below.
        PhoneProcess next({TD_HEADLESS_PHONE, "--login", "--data-dir", data, "--auth-code", "ora"}, world.env);
        EXPECT_EQ(next.finish(kWaitMs), 0) << next.output();
        EXPECT_NE(next.output().find("phone: no stored user: social log-in"), std::string::npos) << next.output();
    }
}

}  // namespace
}  // namespace hosttest
