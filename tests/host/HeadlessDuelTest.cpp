/*
 * Runs the headless phone in its duel mode as a child process and judges it by its exit status and
 * the text it prints. runDuel gathers the lines marked as duel lines, and boardHash and frameOf
 * pick single values out of them by pattern. Two runs can therefore be compared as plain text:
 * equal seeds must give equal lines, different seeds different board hashes.
 */
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "tests/host/PhoneProcess.h"

namespace hosttest {
namespace {

constexpr int kWaitMs = 60000;

// rc stays -1 when the phone did not start; PhoneProcess::finish gives the same value for a
// time-out or a death by signal.
struct DuelRun {
    int rc = -1;
    std::string all;   // everything the phone printed
    std::string duel;  // its duel lines
};

DuelRun runDuel(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    std::vector<std::string> argv{TD_HEADLESS_PHONE, "--duel"};
    argv.insert(argv.end(), args.begin(), args.end());
    PhoneProcess phone(argv, env);
    DuelRun run;
    if (!phone.started()) return run;
    run.rc = phone.finish(kWaitMs);
    run.all = phone.output();
    std::istringstream in(run.all);
    // rfind from position 0 matches only at the start of the line. Other output stays in all, so
    // it can differ between runs without upsetting the comparison of duel.
    for (std::string line; std::getline(in, line);)
        if (line.rfind("duel: ", 0) == 0) run.duel += line + "\n";
    return run;
}

// The newline in the pattern pins the 16 hex digits to the end of a line. Without a match the
// result is empty, so callers check for that separately.
std::string boardHash(const std::string& duel) {
    std::smatch m;
    return std::regex_search(duel, m, std::regex(R"(, board ([0-9a-f]{16})\n)")) ? m[1].str() : "";
}

// what becomes part of a regular expression, so callers escape its special characters, as in "tip
// \\(yellow\\)". The first match counts; -1 stands for no match.
long frameOf(const std::string& duel, const std::string& what) {
    std::smatch m;
    return std::regex_search(duel, m, std::regex("frame ([0-9]+): " + what)) ? std::stol(m[1].str()) : -1;
}

TEST(HeadlessDuelTest, ASeedReplaysThePracticeDuelFromTheCountdownToTheNewLobby) {
    const std::vector<std::string> args{"--seed", "7", "--skills"};
    const DuelRun first = runDuel(args);
    const DuelRun second = runDuel(args);
    ASSERT_EQ(first.rc, 0) << first.all;
    ASSERT_EQ(second.rc, 0) << second.all;
    EXPECT_EQ(first.duel, second.duel);
    // The seed from the environment draws the same duel.
    EXPECT_EQ(runDuel({"--skills"}, {"TD_RANDOM_SEED=7"}).duel, first.duel);

    const std::string& out = first.duel;
    long last = 0;
    for (const char* step :
         {"countdown: ready", "countdown: go", "play started", "skill ready", "skill: own character 7 used its skill",
          "tip \\(yellow\\): skillTip02", "result: ", "overlay: ", "coins: ", "new lobby"}) {
        const long at = frameOf(out, step);
        // Equal frames pass, since two steps may fall in one frame. A missing step gives -1 and
        // fails against a last that starts at 0.
        EXPECT_GE(at, last) << step << "\n" << out;
        last = at;
    }
    // Own hearts only rise; the simulated opponent's rise by 3 a second (character 0).
    int own = 0, other = 0;
    const std::regex hearts(R"(hearts: own ([0-9]+), opponent ([0-9]+))");
    for (std::sregex_iterator it(out.begin(), out.end(), hearts), end; it != end; ++it) {
        EXPECT_GE(std::stoi((*it)[1].str()), own);
        EXPECT_GE(std::stoi((*it)[2].str()), other);
        own = std::stoi((*it)[1].str());
        other = std::stoi((*it)[2].str());
    }
    // The player's own count may overshoot 250, while the opponent's has to stop at exactly 250.
    EXPECT_TRUE(own >= 250 || other == 250) << out;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, std::regex(R"(result: (won|lost)\n)"))) << out;
    // Copied out because the searches below overwrite m.
    const std::string result = m[1].str();
    ASSERT_TRUE(std::regex_search(out, m, std::regex(R"(overlay: games 1, streak ([01]), coins ([0-9]+)\n)"))) << out;
    EXPECT_EQ(m[2].str(), result == "won" ? "5" : "2");
    ASSERT_TRUE(std::regex_search(out, m, std::regex(R"(coins: 0 -> ([0-9]+) \(\+([0-9]+)\))"))) << out;
    EXPECT_EQ(m[2].str(), result == "won" ? "5" : "2");
    EXPECT_NE(out.find("duel: summary: result " + result), std::string::npos) << out;
    EXPECT_FALSE(boardHash(out).empty()) << out;
}

TEST(HeadlessDuelTest, TheSimulatedOpponentBeatsAnIdlePlayerAtItsSecond) {
    const DuelRun run = runDuel({"--seed", "3", "--idle", "--opponent", "6"});
    ASSERT_EQ(run.rc, 0) << run.all;
    const long play = frameOf(run.duel, "play started");
    // 63 seconds of 60 frames make 3780 frames: play started at frame 200 means a loss at frame
    // 3980. A missing result line gives -1, which cannot equal the sum.
    EXPECT_EQ(frameOf(run.duel, "result: lost"), play + 63 * 60) << run.duel;
    EXPECT_NE(run.duel.find("hearts: own 0, opponent 4\n"), std::string::npos) << run.duel;
    EXPECT_NE(run.duel.find("tip (red): peerToWinTip"), std::string::npos) << run.duel;
    EXPECT_NE(run.duel.find("overlay: games 1, streak 0, coins 2"), std::string::npos) << run.duel;
}

TEST(HeadlessDuelTest, AnotherSeedPlaysAnotherBoardAndTimeEndsTheDuel) {
    const DuelRun a = runDuel({"--seed", "7", "--seconds", "20"});
    const DuelRun b = runDuel({"--seed", "8", "--seconds", "20"});
    EXPECT_NE(boardHash(a.duel), boardHash(b.duel));
    // Needed beside the comparison above, which an empty hash against a filled one would also
    // pass.
    EXPECT_FALSE(boardHash(a.duel).empty()) << a.duel;
    for (const DuelRun* run : {&a, &b}) {
        EXPECT_EQ(run->rc, 1) << run->all;
        EXPECT_NE(run->duel.find("time is up"), std::string::npos) << run->duel;
        EXPECT_NE(run->duel.find("result none"), std::string::npos) << run->duel;
    }
}

}  // namespace
}  // namespace hosttest
