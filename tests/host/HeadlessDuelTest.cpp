#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "tests/host/PhoneProcess.h"

namespace hosttest {
namespace {

constexpr int kWaitMs = 60000;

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
    for (std::string line; std::getline(in, line);)
        if (line.rfind("duel: ", 0) == 0) run.duel += line + "\n";
    return run;
}

std::string boardHash(const std::string& duel) {
    std::smatch m;
    return std::regex_search(duel, m, std::regex(R"(, board ([0-9a-f]{16})\n)")) ? m[1].str() : "";
}

TEST(HeadlessDuelTest, ASeedReplaysTheDuelAndHeartsRiseTo250) {
    const std::vector<std::string> args{"--seed", "7", "--seconds", "120", "--skills"};
    const DuelRun first = runDuel(args);
    const DuelRun second = runDuel(args);
    ASSERT_EQ(first.rc, 0) << first.all;
    ASSERT_EQ(second.rc, 0) << second.all;
    EXPECT_EQ(first.duel, second.duel);
    // The seed from the environment draws the same duel.
    EXPECT_EQ(runDuel({"--seconds", "120", "--skills"}, {"TD_RANDOM_SEED=7"}).duel, first.duel);

    const std::string& out = first.duel;
    EXPECT_NE(out.find("play started"), std::string::npos) << out;
    EXPECT_NE(out.find("skill 7"), std::string::npos) << out;
    int last = 0, changes = 0;
    const std::regex heart(R"(hearts \+([0-9]+) = ([0-9]+))");
    for (std::sregex_iterator it(out.begin(), out.end(), heart), end; it != end; ++it) {
        const int add = std::stoi((*it)[1].str()), total = std::stoi((*it)[2].str());
        EXPECT_GE(add, 3);
        EXPECT_EQ(total, last + add);
        last = total;
        ++changes;
    }
    EXPECT_GE(last, 250);
    EXPECT_NE(out.find("250 hearts reached"), std::string::npos) << out;
    EXPECT_LT(out.find("250 hearts reached"), out.find("board cleaned up"));
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, std::regex(R"(duel: hearts ([0-9]+), clears ([0-9]+), moves [0-9]+, effects made ([0-9]+), frames ([0-9]+))")));
    EXPECT_EQ(std::stoi(m[1].str()), last);
    EXPECT_EQ(std::stoi(m[2].str()), changes);
    EXPECT_GE(std::stoi(m[3].str()), 3);  // at least the three skills
    EXPECT_LT(std::stol(m[4].str()), 120 * 60);
    EXPECT_FALSE(boardHash(out).empty()) << out;
}

TEST(HeadlessDuelTest, AnotherSeedPlaysAnotherBoardAndTimeEndsTheDuel) {
    const DuelRun a = runDuel({"--seed", "7", "--seconds", "20"});
    const DuelRun b = runDuel({"--seed", "8", "--seconds", "20"});
    ASSERT_EQ(a.rc, 0) << a.all;
    ASSERT_EQ(b.rc, 0) << b.all;
    EXPECT_NE(boardHash(a.duel), boardHash(b.duel));
    EXPECT_FALSE(boardHash(a.duel).empty()) << a.duel;
    for (const DuelRun* run : {&a, &b}) {
        EXPECT_NE(run->duel.find("time is up"), std::string::npos) << run->duel;
        EXPECT_NE(run->duel.find("board cleaned up"), std::string::npos) << run->duel;
    }
}

}  // namespace
}  // namespace hosttest
