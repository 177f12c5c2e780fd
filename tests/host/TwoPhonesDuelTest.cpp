// Two headless phones in two processes play a live duel over the network
// library stand-in, from the countdown to the new lobby.
#include <gtest/gtest.h>

#include <regex>

#include "tests/host/PhoneProcess.h"

namespace hosttest {
namespace {

// Plays two phone processes against each other on loopback and judges the duel by the lines they
// print. playLive() starts the listening phone, reads its port from the output and passes it to
// the connecting phone through the environment. The tests then search both texts for results,
// coins and frame numbers. Times are compared in frames, because the phones run faster than the
// wall clock.
constexpr int kWaitMs = 90000;

// The codes stay -1 when playLive() gives up early, so a test's check for 0 fails and prints
// whatever output was collected.
struct Pair {
    std::string first, second;  // the two phones' output
    int firstRc = -1, secondRc = -1;
};

// The first phone listens, the second connects; frames run 8 times faster than the wall clock.
Pair playLive(const std::vector<std::string>& firstArgs, const std::vector<std::string>& secondArgs,
              const std::vector<std::string>& env = {}) {
    Pair out;
    std::vector<std::string> a{TD_HEADLESS_PHONE, "--duel", "--live", "--speed", "8"};
    a.insert(a.end(), firstArgs.begin(), firstArgs.end());
    // Each phone gets its own copy of env: the shared settings reach both, the listen address only
    // the first.
    std::vector<std::string> envA = env;
    // Port 0 lets the system pick a free port, so runs side by side do not collide.
    envA.push_back("KXNET_LISTEN=127.0.0.1:0");
    PhoneProcess first(a, envA);
    if (!first.started()) return out;
    // The second phone is started only after this line, when there is a port to connect to.
    auto listening = first.waitFor("duel: listening on port ", kWaitMs);
    if (!listening) {
        out.first = first.output();
        return out;
    }
    std::smatch m;
    if (!std::regex_search(*listening, m, std::regex("port ([0-9]+)"))) return out;
    std::vector<std::string> b{TD_HEADLESS_PHONE, "--duel", "--live", "--speed", "8"};
    b.insert(b.end(), secondArgs.begin(), secondArgs.end());
    std::vector<std::string> envB = env;
    envB.push_back("KXNET_CONNECT=127.0.0.1:" + m[1].str());
    PhoneProcess second(b, envB);
    out.secondRc = second.finish(kWaitMs);
    out.firstRc = first.finish(kWaitMs);
    out.first = first.output();
    out.second = second.output();
    return out;
}

// The first match counts: "frame 812: result: won" gives 812, and no match gives -1. what goes
// into the pattern unescaped, so characters special to a regex act as such.
long frameOf(const std::string& out, const std::string& what) {
    std::smatch m;
    return std::regex_search(out, m, std::regex("frame ([0-9]+): " + what)) ? std::stol(m[1].str()) : -1;
}

TEST(TwoPhonesDuelTest, OneWinsTheOtherLosesAndEachOverlayShowsItsCoins) {
    // The idle second phone settles who wins, so the results and coins can be checked exactly.
    const Pair p = playLive({"--seed", "1"}, {"--seed", "2", "--idle"});
    ASSERT_EQ(p.firstRc, 0) << p.first;
    ASSERT_EQ(p.secondRc, 0) << p.second;
    EXPECT_NE(p.first.find("result: won"), std::string::npos) << p.first;
    EXPECT_NE(p.first.find("overlay: games 1, streak 1, coins 5"), std::string::npos) << p.first;
    EXPECT_NE(p.first.find("coins: 0 -> 5 (+5)"), std::string::npos) << p.first;
    EXPECT_NE(p.second.find("result: lost"), std::string::npos) << p.second;
    EXPECT_NE(p.second.find("overlay: games 1, streak 0, coins 2"), std::string::npos) << p.second;
    EXPECT_NE(p.second.find("coins: 0 -> 2 (+2)"), std::string::npos) << p.second;
    // The loser saw the winner's hearts come in.
    EXPECT_NE(p.second.find("tip (red): peerToWinTip"), std::string::npos) << p.second;
    for (const std::string* out : {&p.first, &p.second}) EXPECT_NE(out->find("new lobby"), std::string::npos);
}

#ifdef TD_NETLIB_DROPS_SENT
TEST(TwoPhonesDuelTest, WithTheResultMessagesLostBothWinTenSecondsAfterTheirClaims) {
    // playLive() passes env to both phones, so both lose these messages and neither hears of the
    // other's result.
    const Pair p =
        playLive({"--seed", "1", "--skills"}, {"--seed", "4", "--skills"}, {"KXNET_DROP_SENT=cleartype\\\" : 12"});
    ASSERT_EQ(p.firstRc, 0) << p.first;
    ASSERT_EQ(p.secondRc, 0) << p.second;
    for (const std::string* out : {&p.first, &p.second}) {
        std::smatch m;
        // The pattern takes own hearts from 250 to 299 and finds the first such line, the frame of
        // the claim.
        ASSERT_TRUE(std::regex_search(*out, m, std::regex(R"(frame ([0-9]+): hearts: own (2[5-9][0-9]))"))) << *out;
        // 600 frames are ten seconds at 60 frames a second: a claim at frame 1500 has to win at
        // frame 2100 exactly.
        EXPECT_EQ(frameOf(*out, "result: won"), std::stol(m[1].str()) + 600) << *out;
        EXPECT_NE(out->find("overlay: games 1, streak 1, coins 5"), std::string::npos) << *out;
    }
}
#else
TEST(TwoPhonesDuelTest, WithTheResultMessagesLostBothWinTenSecondsAfterTheirClaims) {
    GTEST_SKIP() << "the network library stand-in cannot drop chosen messages yet";
}
#endif

TEST(TwoPhonesDuelTest, OnePhoneLeavingIsToldToTheOtherWhichWinsAlone) {
    const Pair p = playLive({"--seed", "1"}, {"--seed", "2", "--idle", "--leave-at", "10"});
    // Leaving early is a regular end for the phone that leaves, so it exits with 0 as well.
    ASSERT_EQ(p.secondRc, 0) << p.second;
    EXPECT_NE(p.second.find("this phone leaves the duel"), std::string::npos) << p.second;
    ASSERT_EQ(p.firstRc, 0) << p.first;
    const long left = frameOf(p.first, "the opponent left: disconnectTip");
    ASSERT_GT(left, 0) << p.first;
    // The win must come after the notice. Without a win frameOf() gives -1, which fails here too.
    EXPECT_GT(frameOf(p.first, "result: won"), left);
    EXPECT_NE(p.first.find("overlay: games 1, streak 1, coins 5"), std::string::npos) << p.first;
    EXPECT_NE(p.first.find("new lobby"), std::string::npos) << p.first;
}

}  // namespace
}  // namespace hosttest
