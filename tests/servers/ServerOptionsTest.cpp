/*
 * Checks the parser that turns the standin_servers command line into a ServerCommand. The tests go
 * through one helper that supplies the program name. They cover a full command line and an empty
 * one, refused values with their messages, and the help text. Each parse that is checked for its
 * values or for refusal starts from a fresh ServerCommand, so an earlier result cannot hide a
 * field the parser left alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "servers/ServerOptions.h"

namespace standin {
namespace {

// Puts the program name in front, as argv has it. No null pointer follows the last argument, so
// the parser has to go by the count.
bool parse(std::vector<const char*> args, ServerCommand& out, std::string& error) {
    args.insert(args.begin(), "standin_servers");
    return parseServerCommand(static_cast<int>(args.size()), args.data(), out, error);
}

TEST(ServerOptionsTest, ValuesLandInTheirFields) {
    ServerCommand c;
    std::string error;
    ASSERT_TRUE(parse({"--game-port",
                       "65535",
                       "--match-port",
                       "0",
                       "--ip-port",
                       "8081",
                       "--message-port",
                       "8082",
                       "--db",
                       "p.db",
                       "--start-coins",
                       "5000",
                       "--start-power",
                       "200",
                       "--time",
                       "1463493802000",
                       "--recorded-videos",
                       "2",
                       "--tls-dir",
                       "certs",
                       "--settings-out",
                       "s.txt",
                       "--until-stdin-closes"},
                      c, error))
        << error;
    // 65535 and 0 are the two ends of the port range, and both are accepted.
    EXPECT_EQ(c.servers.gamePort, 65535);
    EXPECT_EQ(c.servers.matchPort, 0);
    EXPECT_EQ(c.servers.ipPort, 8081);
    EXPECT_EQ(c.servers.messagePort, 8082);
    EXPECT_EQ(c.servers.game.databasePath, "p.db");
    EXPECT_EQ(c.servers.game.startingGold, 5000);
    EXPECT_EQ(c.servers.game.startingPower, 200);
    // This value does not fit in 32 bits, so the field and the number parsing both have to be 64
    // bits wide.
    EXPECT_EQ(c.servers.game.serverTime, 1463493802000);
    EXPECT_EQ(c.servers.game.recordedVideos, 2);
    // The folder whose CA path is printed is absolute.
    EXPECT_EQ(c.tlsDir, (std::filesystem::current_path() / "certs").string());
    EXPECT_EQ(c.settingsOut, "s.txt");
    EXPECT_TRUE(c.untilStdinCloses);

    ServerCommand defaults;
    ASSERT_TRUE(parse({}, defaults, error));
    EXPECT_EQ(defaults.servers.game.startingGold, 100);
    EXPECT_EQ(defaults.servers.game.startingPower, 5);
    // An empty optional keeps "no time given" apart from any time that was given, zero included.
    EXPECT_FALSE(defaults.servers.game.serverTime.has_value());
    EXPECT_EQ(defaults.servers.game.recordedVideos, 0);
}

TEST(ServerOptionsTest, BadCommandLinesAreRefusedWithAMessageAndTheUsageLine) {
    struct Case {
        std::vector<const char*> args;
        const char* says;  // a part of the message
    };
    // The cases cover values out of range, text that is no number, an option without its value, a
    // number too large for 64 bits, a certificate without its key, and two TLS sources at once.
    const Case cases[] = {
        {{"--game-port", "70000"}, "--game-port"},
        {{"--game-port", "abc"}, "abc"},
        {{"--game-port", "-1"}, "--game-port"},
        {{"--match-port"}, "--match-port"},
        {{"--start-coins", "-5"}, "--start-coins"},
        {{"--start-power", "-1"}, "--start-power"},
        {{"--start-coins", "99999999999999999999"}, "--start-coins"},
        {{"--time", "soon"}, "soon"},
        {{"--cert", "c.pem"}, "--key"},
        {{"--tls-dir", "d", "--cert", "c.pem", "--key", "k.pem"}, "--tls-dir"},
        {{"--no-such-option"}, "--no-such-option"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        ServerCommand out;
        std::string error;
        EXPECT_FALSE(parse(c.args, out, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_NE(error.find("usage: standin_servers"), std::string::npos) << error;
    }
}

TEST(ServerOptionsTest, HelpListsTheOptions) {
    ServerCommand c;
    std::string error;
    // Asking for help counts as a successful parse, so a caller has to look at the help flag
    // before it starts anything.
    ASSERT_TRUE(parse({"--help"}, c, error));
    EXPECT_TRUE(c.help);
    const std::string help = serverUsage();
    for (const char* o : {"--game-port", "--tls-dir", "--start-coins", "--time", "--recorded-videos"}) {
        EXPECT_NE(help.find(o), std::string::npos) << o;
    }
}

}  // namespace
}  // namespace standin
