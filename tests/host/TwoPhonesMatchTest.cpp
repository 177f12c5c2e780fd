// Two headless phones in two processes log in, search, are paired by the
// stand-in match server, connect their video call and hang up. The shells
// run in JVMs: plain build only.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <regex>

#include "tests/host/PhoneFleet.h"
#include "tests/host/PhoneProcess.h"
#include "tests/host/PhoneServers.h"

namespace hosttest {
namespace {

constexpr int kWaitMs = 90000;

TEST(TwoPhonesMatchTest, ARandomMatchConnectsTheVideoCallOfTwoPhones) {
    PhoneServers world("td-two-phones-match");
    ASSERT_NO_FATAL_FAILURE(world.start());
    standin::StandInServers& servers = *world.servers;
    servers.game().addSocialAccount(13, "ann", PhoneServers::player("ann"));
    servers.game().addSocialAccount(13, "bo", PhoneServers::player("bo"));
    const std::vector<std::string>& env = world.env;
    const auto& dir = world.dir;

    PhoneProcess ann({TD_HEADLESS_PHONE, "--match", "--data-dir", (dir / "ann").string(), "--auth-code", "ann"}, env);
    PhoneProcess bo({TD_HEADLESS_PHONE, "--match", "--data-dir", (dir / "bo").string(), "--auth-code", "bo"}, env);
    ASSERT_TRUE(ann.started());
    ASSERT_TRUE(bo.started());
    EXPECT_EQ(ann.finish(kWaitMs), 0) << ann.output();
    EXPECT_EQ(bo.finish(kWaitMs), 0) << bo.output();

    const auto logins = servers.message().logins();
    ASSERT_EQ(logins.size(), 2u);
    std::vector<std::string> users;
    for (const auto& l : logins) users.push_back(l.substr(0, l.find(' ')));
    const auto searches = servers.match().searches();
    EXPECT_EQ(searches.size(), 2u);

    int callers = 0;
    int hungUpOn = 0;
    for (const PhoneProcess* phone : {&ann, &bo}) {
        const std::string& out = phone->output();
        // Each phone saw the other as its opponent, and frames of both cameras.
        const bool withFirst = out.find("match: video call up with user " + users[0]) != std::string::npos;
        const bool withSecond = out.find("match: video call up with user " + users[1]) != std::string::npos;
        EXPECT_TRUE(withFirst != withSecond) << out;
        EXPECT_NE(out.find("match: own camera frame 160x120 I420"), std::string::npos) << out;
        EXPECT_NE(out.find("match: opponent frame 160x120 I420"), std::string::npos) << out;
        EXPECT_NE(out.find("match: video call starting"), std::string::npos) << out;
        // A game message each way, through the opponent the network library found by itself.
        const std::string other = withFirst ? users[0] : users[1];
        EXPECT_NE(out.find("match: opponent's message hello from user " + other), std::string::npos) << out;
        // The opponent's picture: a PNG in the phone's own writable folder.
        std::smatch saved;
        ASSERT_TRUE(std::regex_search(out, saved, std::regex("match: opponent picture saved at ([^\\n]+)"))) << out;
        EXPECT_EQ(saved[1].str().rfind(dir.string(), 0), 0u) << saved[1];
        std::ifstream png(saved[1].str(), std::ios::binary);
        std::string head(24, '\0');
        png.read(head.data(), 24);
        EXPECT_EQ(head.substr(0, 8), "\x89PNG\r\n\x1a\n");
        // Portrait, as the picture stands upright: 240 x 320.
        EXPECT_EQ(head.substr(16, 8), std::string("\0\0\0\xf0\0\0\x01\x40", 8));
        callers += out.find("this side called") != std::string::npos;
        hungUpOn += out.find("match: the opponent hung up") != std::string::npos;
    }
    EXPECT_EQ(callers, 1);
    EXPECT_EQ(hungUpOn, 1);
}

// Both phones matched and in their call; the caller first.
struct CallingPair {
    PhoneProcess* caller = nullptr;
    PhoneProcess* callee = nullptr;
};

CallingPair startCall(PhoneProcess& ann, PhoneProcess& bo) {
    CallingPair pair;
    for (PhoneProcess* p : {&ann, &bo}) {
        auto up = p->waitFor("match: video call up with user", kWaitMs);
        if (!up) return {};
        (up->find("this side called") != std::string::npos ? pair.caller : pair.callee) = p;
    }
    return pair;
}

TEST(TwoPhonesMatchTest, TheSurvivorsCallEndsWhenTheOtherPhoneIsKilledOrTheMessageServerStops) {
    for (const bool stopServer : {false, true}) {
        SCOPED_TRACE(stopServer ? "message server stopped" : "caller killed");
        PhoneServers world(stopServer ? "td-two-phones-stop" : "td-two-phones-kill");
        ASSERT_NO_FATAL_FAILURE(world.start());
        standin::StandInServers& servers = *world.servers;
        servers.game().addSocialAccount(13, "ann", PhoneServers::player("ann"));
        servers.game().addSocialAccount(13, "bo", PhoneServers::player("bo"));
        const auto& dir = world.dir;
        PhoneProcess ann({TD_HEADLESS_PHONE, "--match", "--data-dir", (dir / "ann").string(), "--auth-code", "ann"},
                         world.env);
        PhoneProcess bo({TD_HEADLESS_PHONE, "--match", "--data-dir", (dir / "bo").string(), "--auth-code", "bo"},
                        world.env);
        const CallingPair pair = startCall(ann, bo);
        ASSERT_TRUE(pair.caller && pair.callee) << ann.output() << bo.output();
        if (stopServer) {
            servers.message().stop();
        } else {
            ::kill(pair.caller->pid(), SIGKILL);
        }
        // The survivor hears that the call is over and ends well, without waiting for its time limit.
        EXPECT_EQ(pair.callee->finish(kWaitMs), 0) << pair.callee->output();
        EXPECT_NE(pair.callee->output().find("match: the opponent hung up"), std::string::npos);
    }
}

TEST(TwoPhonesMatchTest, ServersRestartedBetweenTwoMatchesCarryThePlayersOn) {
    PhoneServers world("td-two-phones-restart");
    ASSERT_NO_FATAL_FAILURE(world.start(true));
    PhoneFleet fleet(world, 2, "player");
    std::vector<std::string> users;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        if (round == 1) ASSERT_NO_FATAL_FAILURE(world.restart());
        fleet.start({"--match"});
        const auto statuses = fleet.finish(kWaitMs);
        for (int i = 0; i < 2; ++i) {
            ASSERT_EQ(statuses[static_cast<std::size_t>(i)], 0) << fleet.transcript();
            const auto user = fleet.user(i);
            ASSERT_TRUE(user) << fleet.transcript();
            if (round == 0) {
                users.push_back(*user);
            } else {
                // The second start logs in from the stored user, whom the restarted server still knows.
                EXPECT_EQ(*user, users[static_cast<std::size_t>(i)]);
                EXPECT_NE(fleet.output(i).find("phone: stored user " + *user), std::string::npos) << fleet.output(i);
            }
        }
    }
    EXPECT_EQ(world.servers->game().store().playerIds().size(), 2u);
}

}  // namespace
}  // namespace hosttest
