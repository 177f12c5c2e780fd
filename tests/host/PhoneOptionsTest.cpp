/*
 * Feeds command lines to parseOptions within the test process, without starting a phone, and
 * checks the fields, the defaults, the help text and the refusals. The parse helper stands in for
 * main by supplying the program name; each command line is parsed into a fresh PhoneOptions, so no
 * value carries over from an earlier one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/PhoneOptions.h"

namespace phone {
namespace {

// Callers pass only the real arguments. args is a copy, so putting the program name in front
// leaves the caller's list as it was, which the table of refused lines relies on.
bool parse(std::vector<const char*> args, PhoneOptions& out, std::string& error) {
    args.insert(args.begin(), "headless_phone");
    return parseOptions(static_cast<int>(args.size()), args.data(), out, error);
}

TEST(PhoneOptionsTest, ValuesAndFlagsLandInTheirFields) {
    PhoneOptions o;
    std::string error;
    ASSERT_TRUE(parse({"--frames", "120", "--pause-at", "0", "--pause-frames", "5", "--language", "zh", "--no-shell",
                       "--realtime", "--dump-scene"},
                      o, error))
        << error;
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.pauseAt, 0);
    EXPECT_EQ(o.pauseFrames, 5);
    EXPECT_EQ(o.language, "zh");
    // The one flag here that clears its field: withShell is true by default.
    EXPECT_FALSE(o.withShell);
    EXPECT_TRUE(o.realtime);
    EXPECT_TRUE(o.dumpScene);

    PhoneOptions m;
    ASSERT_TRUE(parse({"--match", "--word", "4711", "--data-dir", "/x", "--auth-code", "ann", "--provider", "11"}, m,
                      error))
        << error;
    EXPECT_TRUE(m.match);
    EXPECT_EQ(m.word, "4711");
    EXPECT_EQ(m.dataDir, "/x");
    EXPECT_EQ(m.authCode, "ann");
    // 11 is accepted, while the refused cases below include 12, so the provider is checked against
    // more than being a number.
    EXPECT_EQ(m.provider, 11);

    PhoneOptions d;
    ASSERT_TRUE(parse({"--duel", "--seconds", "30", "--seed", "1", "--skills"}, d, error)) << error;
    EXPECT_TRUE(d.duel);
    EXPECT_EQ(d.seconds, 30);
    EXPECT_EQ(d.seed, 1);
    EXPECT_TRUE(d.skills);
}

TEST(PhoneOptionsTest, NoArgumentsKeepTheDefaults) {
    PhoneOptions o;
    std::string error;
    ASSERT_TRUE(parse({}, o, error));
    // Comparing with a default-constructed object lets these defaults change without touching the
    // test. The values written out below are fixed on purpose by the checks: a seed of -1 when
    // none is given, the shell on and no mode chosen.
    const PhoneOptions defaults;
    EXPECT_EQ(o.frames, defaults.frames);
    EXPECT_EQ(o.provider, defaults.provider);
    EXPECT_EQ(o.seed, -1);
    EXPECT_TRUE(o.withShell);
    EXPECT_FALSE(o.login || o.peer || o.match || o.duel || o.help);
}

TEST(PhoneOptionsTest, HelpIsNotAnErrorAndListsEveryOption) {
    PhoneOptions o;
    std::string error;
    ASSERT_TRUE(parse({"--help"}, o, error));
    EXPECT_TRUE(o.help);
    const std::string help = usage();
    // A new option is covered only once its name is added to this list.
    for (const char* name : {"--frames", "--realtime", "--language", "--pause-at", "--pause-frames", "--no-shell",
                             "--dump-scene", "--login", "--peer", "--match", "--data-dir", "--auth-code", "--provider",
                             "--messages", "--word", "--duel", "--seconds", "--seed", "--skills"})
        EXPECT_NE(help.find(name), std::string::npos) << name;
}

// One command line that must be refused, given without the program name.
struct Refused {
    std::vector<const char*> args;
    const char* says;  // part of the message
};

TEST(PhoneOptionsTest, BadCommandLinesAreRefusedWithAMessageAndTheUsageLine) {
    // The numbers fail for different reasons. 99999999999999999999 is too large even for 64 bits;
    // 3000000000 fits there but exceeds 2147483647, the largest 32-bit int; -1 frames and a seed
    // of -2 are well-formed but out of range. An option at the end of the line lacks its value,
    // and two modes exclude each other.
    const std::vector<Refused> cases{
        {{"--frames", "99999999999999999999"}, "--frames"},
        {{"--frames", "abc"}, "--frames"},
        {{"--frames", "-1"}, "--frames"},
        {{"--seconds", "3000000000"}, "--seconds"},
        {{"--seed", "-2"}, "--seed"},
        {{"--frames"}, "--frames"},
        {{"--language"}, "--language"},
        {{"--data-dir"}, "--data-dir"},
        {{"--login", "--duel"}, "excludes"},
        {{"--peer", "--match"}, "excludes"},
        {{"--login", "--match"}, "excludes"},
        {{"--provider", "12"}, "--provider"},
        {{"--provider", "x"}, "--provider"},
        {{"--bogus"}, "--bogus"},
        {{"stray"}, "stray"},
    };
    for (const Refused& c : cases) {
        PhoneOptions o;
        std::string error;
        std::string line;
        // Rebuilds the command line as text so that a failure names its case.
        for (const char* a : c.args) line += std::string(a) + " ";
        EXPECT_FALSE(parse(c.args, o, error)) << line;
        EXPECT_NE(error.find(c.says), std::string::npos) << line << "-> " << error;
        // The message has to carry both the cause and the usage line.
        EXPECT_NE(error.find("usage: headless_phone"), std::string::npos) << line << "-> " << error;
    }
}

}  // namespace
}  // namespace phone
