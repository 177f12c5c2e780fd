// Two headless phones play whole matches while something goes wrong: a phone
// dies in the duel, the message server stops, the score upload fails, the
// servers restart between matches, a phone dies as it writes its history.
// Each ends with nothing lost. JVMs: plain build only.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>

#include "tests/host/PhoneFleet.h"
#include "tests/host/PlayOutcome.h"

namespace hosttest {
namespace {

// Each test builds a PhoneServers world, runs a two-phone fleet on it with --play, breaks one
// thing and then compares two accounts of the match: what PlayOutcome reads from a phone's output
// and what the game server's store holds for the user named there. world.start() comes before the
// fleet, since it writes the settings file and fills the env that point phones at the servers.
// Faults meant for the duel are timed by a line of phone output rather than by a sleep.
constexpr int kWaitMs = 120000;
// Used both to script the failure and to count the requests afterwards, so the two look at the
// same path.
constexpr const char* kUpload = "/api/game/clean/update_score";

// Waits until both phones' duels have begun (bounded by the phones' output).
::testing::AssertionResult bothPlaying(PhoneFleet& fleet) {
    // The phones are waited for in turn and the limit holds for each wait, so two phones may take
    // up to 240 s. The AssertionResult carries the whole transcript to the caller's ASSERT_TRUE,
    // which then stops the test before a fault is set off too early.
    for (int i = 0; i < fleet.size(); ++i)
        if (!fleet.phone(i).waitFor("duel: play starts", kWaitMs))
            return ::testing::AssertionFailure() << fleet.name(i) << " never played\n" << fleet.transcript();
    return ::testing::AssertionSuccess();
}

// Every file of a history folder that was moved aside as unreadable.
int historiesMovedAside(const std::filesystem::path& dataDir) {
    // A find() result of 0 means the name starts with the text, so a suffix after "bad" still
    // counts. The walk is recursive, so the caller passes the phone's data folder; a folder that
    // does not exist makes the iterator throw.
    int n = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dataDir))
        if (e.path().filename().string().find("gameRecord.plist.bad") == 0) ++n;
    return n;
}

// SIGKILL cannot be caught, so the dying phone gets no chance to say goodbye, and the survivor has
// to notice the loss by itself.
TEST(PlayFaultsTest, APhoneKilledInTheDuelLeavesTheOtherToWinAloneWithItsRecordAndCoinsSaved) {
    PhoneServers world("td-play-killed");
    ASSERT_NO_FATAL_FAILURE(world.start());
    PhoneFleet fleet(world, 2);
    fleet.start({"--play"}, {}, true);
    ASSERT_TRUE(bothPlaying(fleet));
    // A kill that cannot be delivered ends the test here; otherwise it would go on to judge a
    // match in which nothing went wrong.
    ASSERT_EQ(::kill(fleet.phone(1).pid(), SIGKILL), 0);

    EXPECT_EQ(fleet.phone(0).finish(kWaitMs), 0) << fleet.output(0);
    const PlayOutcome o = PlayOutcome::read(fleet.output(0));
    EXPECT_TRUE(o.opponentLeft) << fleet.output(0);
    EXPECT_EQ(o.result, "won") << "250 hearts without a claim win";
    EXPECT_EQ(o.wins, 1);
    EXPECT_EQ(o.games, 1);
    EXPECT_EQ(o.newestResult, "won");
    // The servers live in the test process, so their store can be read directly, under the user
    // number the phone printed at log-in.
    const auto stored = world.servers->game().store().player(o.user);
    ASSERT_TRUE(stored);
    // coins stays -1 when the phone printed no totals line, so a result that was never applied
    // does not pass for a saved one.
    EXPECT_EQ(stored->gold, o.coins);
    EXPECT_EQ(stored->win, 1);
}

TEST(PlayFaultsTest, TheMessageServerStoppingInTheDuelLeavesBothPhonesToPlayOnAndKeepTheirGames) {
    PhoneServers world("td-play-message-down");
    ASSERT_NO_FATAL_FAILURE(world.start());
    PhoneFleet fleet(world, 2);
    fleet.start({"--play"}, {}, true);
    ASSERT_TRUE(bothPlaying(fleet));
    // Stopped only once both duels have begun, so that the match-making before them is not
    // disturbed. The game server keeps running and can still take the uploads.
    world.servers->message().stop();

    const std::vector<int> statuses = fleet.finish(kWaitMs);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(fleet.name(i));
        const PlayOutcome o = PlayOutcome::read(fleet.output(i));
        EXPECT_TRUE(o.opponentLeft) << fleet.output(i);
        // Both phones are expected to win the same match: each sees its opponent as gone and
        // settles the duel alone.
        EXPECT_EQ(o.result, "won") << fleet.output(i);
        EXPECT_EQ(o.games, 1);
        EXPECT_EQ(o.newestResult, "won");
        const auto stored = world.servers->game().store().player(o.user);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->gold, o.coins) << "the game server still takes the upload";
        EXPECT_EQ(stored->total, 1);
        (void)statuses;
    }
}

TEST(PlayFaultsTest, AFailedScoreUploadIsNotRetriedThePhoneKeepsItsTotalsAndTheServerItsOld) {
    struct Case {
        const char* name;
        standin::Script script;
    };
    const Case cases[] = {{"500", standin::Script::reply(500, "oops")}, {"dropped", standin::Script::dropped()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case. The fleet is declared after the world and so is destroyed before
        // it, which keeps the servers up for as long as the fleet exists.
        PhoneServers world(std::string("td-play-upload-") + c.name);
        // Set before start(), which hands the options to the servers. With 100 as the known start,
        // a server that took no upload still shows exactly 100, while the phone must show more.
        world.options.game.startingGold = 100;
        ASSERT_NO_FATAL_FAILURE(world.start());
        // Scripted before the phones start, so the fault is in place for the first upload they
        // send.
        world.servers->game().http().script("POST", kUpload, c.script);
        PhoneFleet fleet(world, 2);
        fleet.start({"--play"}, {}, true);
        const std::vector<int> statuses = fleet.finish(kWaitMs);
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(fleet.name(i));
            EXPECT_EQ(statuses[static_cast<std::size_t>(i)], 0) << fleet.output(i);
            const PlayOutcome o = PlayOutcome::read(fleet.output(i));
            EXPECT_EQ(o.total, 1) << "the phone keeps its local totals";
            // Checked for both phones, so the loser of the match has to gain coins too.
            EXPECT_GT(o.coins, 100);
            EXPECT_EQ(o.games, 1);
            const auto stored = world.servers->game().store().player(o.user);
            ASSERT_TRUE(stored);
            EXPECT_EQ(stored->gold, 100) << "the server keeps its old totals";
            EXPECT_EQ(stored->total, 0);
        }
        // The result's uploads carry its code (the other uploads of the path carry "win=-1").
        int scores = 0;
        // The comparison adds 1 for a "win" field other than "-1" and 0 for the rest. Two phones
        // with one result upload each give 2; a single retry would make it 3.
        for (const auto& r : world.servers->game().http().requests("POST", kUpload))
            for (const auto& [key, value] : r.form) scores += key == "win" && value != "-1";
        EXPECT_EQ(scores, 2) << "one score upload a phone, not retried";
    }
}

TEST(PlayFaultsTest, ServersRestartedBetweenTwoMatchesCarryThePlayersOn) {
    PhoneServers world("td-play-restart");
    // true puts the players into players.db in the world's folder. restart() builds new servers
    // from the same options, and that file is what brings the players back.
    ASSERT_NO_FATAL_FAILURE(world.start(true));
    PhoneFleet fleet(world, 2);
    fleet.start({"--play"}, {}, true);
    // finish() is waited out for both phones before the restart, so the servers go down between
    // the matches and not during one.
    for (int status : fleet.finish(kWaitMs)) ASSERT_EQ(status, 0) << fleet.transcript();
    ASSERT_NO_FATAL_FAILURE(world.restart());

    // The second start logs in from the stored users and plays again.
    fleet.start({"--play"}, {}, true);
    for (int status : fleet.finish(kWaitMs)) EXPECT_EQ(status, 0) << fleet.transcript();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(fleet.name(i));
        EXPECT_NE(fleet.output(i).find("automatic log-in"), std::string::npos) << fleet.output(i);
        const PlayOutcome o = PlayOutcome::read(fleet.output(i));
        // One match before the restart and one after it make 2, in the phone's totals, in its
        // history and in the server's store alike.
        EXPECT_EQ(o.total, 2);
        EXPECT_EQ(o.games, 2);
        const auto stored = world.servers->game().store().player(o.user);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->total, 2);
        EXPECT_EQ(stored->gold, o.coins);
        EXPECT_EQ(stored->win, o.wins);
    }
}

TEST(PlayFaultsTest, APhoneKilledAsItWritesItsHistoryReadsItBackWhole) {
    PhoneServers world("td-play-history-kill");
    ASSERT_NO_FATAL_FAILURE(world.start());
    PhoneFleet fleet(world, 2);
    fleet.start({"--play"}, {}, true);
    // The game is written to the history as the result is applied.
    ASSERT_TRUE(fleet.phone(0).waitFor("duel: result ", kWaitMs)) << fleet.transcript();
    // The kill races with the write of the history: it may land before, during or after it. That
    // is why the checks below accept either 0 or 1 games.
    ASSERT_EQ(::kill(fleet.phone(0).pid(), SIGKILL), 0);
    // The other phone just runs to its end; how its match came out does not matter here, so its
    // status is not checked.
    fleet.phone(1).finish(kWaitMs);

    // A new process on the killed phone's data folder. With --matches 0 it adds no game of its
    // own, so the history it prints is what the killed run left.
    PhoneProcess again({TD_HEADLESS_PHONE, "--play", "--matches", "0", "--data-dir", fleet.dataDir(0)}, world.env);
    ASSERT_EQ(again.finish(kWaitMs), 0) << again.output();
    const PlayOutcome o = PlayOutcome::read(again.output());
    // If the history line is missing, games stays -1 and this fails, so a phone that printed
    // nothing about its history does not pass.
    EXPECT_TRUE(o.games == 0 || o.games == 1) << again.output();
    if (o.games == 1) EXPECT_FALSE(o.newestResult.empty());
    EXPECT_EQ(historiesMovedAside(fleet.dataDir(0)), 0) << "the file was whole";
}

}  // namespace
}  // namespace hosttest
