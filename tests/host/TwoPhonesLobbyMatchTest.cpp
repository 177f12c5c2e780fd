// Headless phones in their own processes, from the log-in through the lobby
// to the duel's start, over the stand-in servers: a random match and a
// friend-code match of two phones, and a practice duel after a search that
// found nobody. The shells run in JVMs: plain build only.
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

#include "tests/host/PhoneProcess.h"
#include "tests/host/PhoneServers.h"

namespace hosttest {
namespace {

// Runs phones from the log-in to the duel's start and reads the lines they print about the lobby.
// twoPhones() is the shared body of the random and the friend-code match, which differ in the
// extra arguments; the other tests run a single phone. Accounts are added to the game server
// before a phone starts, because the phone logs in with the matching --auth-code. The kind printed
// at the duel's start tells the cases apart: 1 with a live opponent, 0 with a recorded one, -1 for
// practice.
constexpr int kWaitMs = 120000;

// Gives the rest of the first line holding the prefix, without the line break; a last line without
// one runs to the end of the text. A missing prefix gives an empty string, which the callers'
// checks then fail on.
std::string lineAfter(const std::string& out, const std::string& prefix) {
    const auto at = out.find(prefix);
    if (at == std::string::npos) return std::string();
    const auto end = out.find('\n', at);
    return out.substr(at + prefix.size(), end == std::string::npos ? std::string::npos : end - at - prefix.size());
}

// kind starts at -2 because -1 is a real value, the practice duel; a missing line must not look
// like one.
struct Duel {
    int kind = -2, own = -1, opponent = -1;
};
Duel duelOf(const std::string& out) {
    std::smatch m;
    Duel d;
    // Kept in a variable because the smatch points into the string it searched, which must live
    // until the numbers are read.
    const std::string line = lineAfter(out, "lobby: duel starts: ");
    if (std::regex_search(line, m,
                          std::regex("kind (-?[0-9]+), own character ([0-9]+), opponent character ([0-9]+)"))) {
        // All three are set together or not at all, so a line that does not fit the pattern leaves
        // the defaults.
        d.kind = std::stoi(m[1]);
        d.own = std::stoi(m[2]);
        d.opponent = std::stoi(m[3]);
    }
    return d;
}

// Returns void because the ASSERT macros need that. A fatal failure ends this function but not its
// caller, which is enough here, as the tests do nothing after the call.
void twoPhones(const std::vector<std::string>& extra) {
    PhoneServers world("td-two-phones-lobby");
    ASSERT_NO_FATAL_FAILURE(world.start());
    standin::StandInServers& servers = *world.servers;
    // The name given here is the one the phone later sends as its --auth-code, and also the
    // nickname the other phone's card must show.
    servers.game().addSocialAccount(13, "ann", PhoneServers::player("ann"));
    servers.game().addSocialAccount(13, "bo", PhoneServers::player("bo"));
    // The network library joins the opponent of the video call by itself.
    auto args = [&](const std::string& who, const char* character) {
        // The data folders lie inside the world's folder, one for each phone, and go away with it.
        std::vector<std::string> a = {
            TD_HEADLESS_PHONE, "--lobby-match", "--data-dir", (world.dir / who).string(), "--auth-code", who,
            "--character",     character};
        a.insert(a.end(), extra.begin(), extra.end());
        return a;
    };
    // Both phones are started before either is waited for: each needs the other to get its match.
    // Their characters differ, so that a mix-up of own and opponent shows in the checks below.
    PhoneProcess ann(args("ann", "2"), world.env);
    PhoneProcess bo(args("bo", "6"), world.env);
    ASSERT_TRUE(ann.started());
    ASSERT_TRUE(bo.started());
    EXPECT_EQ(ann.finish(kWaitMs), 0) << ann.output();
    EXPECT_EQ(bo.finish(kWaitMs), 0) << bo.output();

    // Each phone shows the other's card and both play the same two characters.
    const std::string annCard = lineAfter(ann.output(), "lobby: opponent card: ");
    const std::string boCard = lineAfter(bo.output(), "lobby: opponent card: ");
    EXPECT_NE(annCard.find("name \"bo\""), std::string::npos) << ann.output();
    EXPECT_NE(boCard.find("name \"ann\""), std::string::npos) << bo.output();
    for (const std::string* card : {&annCard, &boCard}) {
        // Only the form of the card is checked here; the numbers, the place and the distance may
        // be anything.
        EXPECT_TRUE(std::regex_search(*card, std::regex("coins [0-9]+, wins [0-9]+, level [0-9]+"))) << *card;
        EXPECT_NE(card->find("place \""), std::string::npos) << *card;
        EXPECT_NE(card->find("distance \""), std::string::npos) << *card;
    }
    const Duel a = duelOf(ann.output()), b = duelOf(bo.output());
    EXPECT_EQ(a.kind, 1) << ann.output();
    EXPECT_EQ(b.kind, 1) << bo.output();
    EXPECT_EQ(a.own, 2);
    EXPECT_EQ(b.own, 6);
    // Checked crosswise: ann's own 2 must be bo's opponent, and bo's own 6 must be ann's.
    EXPECT_EQ(a.own, b.opponent);
    EXPECT_EQ(a.opponent, b.own);
    // At least one search for each phone; more are fine.
    const auto searches = servers.match().searches();
    ASSERT_GE(searches.size(), 2u);
}

TEST(TwoPhonesLobbyMatchTest, ARandomMatchFromTheLobbyToTheDuel) { twoPhones({}); }

// Both phones get the same word, which is what brings them together.
TEST(TwoPhonesLobbyMatchTest, AFriendCodeMatchFromTheLobbyToTheDuel) { twoPhones({"--word", "4711"}); }

// A remote configuration whose one recorded opponent is due at the first random match.
const char* const kRecordedOpponentConfig = R"({
  "ad_config": {"onoff": {"android": "off"}},
  "random_video_config": {
    "onoff": {"android": "on"}, "frequent_init": 1, "frequent_normal": 1,
    "filter": {"gender": -1, "country": ""},
    "videos": [{"index": "1", "name": "Recorded 1", "gender": "1", "city": "Lyon", "country": "FR",
                "lat": "45.75", "lon": "4.85", "level": "4", "win": "12", "coin": "340", "mask": "1",
                "url": "http://127.0.0.1:9/static/video/1.mp4", "avatar": ""}]
  },
  "lucky_box_config": {"countdown": 30},
  "random_btn_config": {"onoff": {"android": "on"}, "filter": {"gender": -1, "country": ""}}
})";

TEST(TwoPhonesLobbyMatchTest, ARecordedOpponentFromTheLobbyToTheDuel) {
    PhoneServers world("td-one-phone-recorded");
    ASSERT_NO_FATAL_FAILURE(world.start());
    // After start(), since there is no game server before it, and before the phone runs, so that
    // the phone finds this configuration.
    world.servers->game().setConfigText(kRecordedOpponentConfig);
    world.servers->game().addSocialAccount(13, "di", PhoneServers::player("di"));
    PhoneProcess di({TD_HEADLESS_PHONE, "--lobby-match", "--data-dir", (world.dir / "di").string(), "--auth-code", "di",
                     "--character", "3"},
                    world.env);
    ASSERT_TRUE(di.started());
    EXPECT_EQ(di.finish(kWaitMs), 0) << di.output();
    const std::string card = lineAfter(di.output(), "lobby: recorded opponent, card: ");
    EXPECT_NE(card.find("name \"Recorded 1\", place \"Lyon  FR\""), std::string::npos) << di.output();
    // These are the coin, win and level values of the configuration's one video.
    EXPECT_NE(card.find("coins 340, wins 12, level 4"), std::string::npos) << di.output();
    const Duel d = duelOf(di.output());
    EXPECT_EQ(d.kind, 0) << di.output();
    EXPECT_EQ(d.own, 3);
    // The match server was never asked: the recorded opponent took the place of a search.
    EXPECT_TRUE(world.servers->match().searches().empty());
}

TEST(TwoPhonesLobbyMatchTest, ASearchThatFindsNobodyOffersAPracticeDuel) {
    PhoneServers world("td-one-phone-lobby");
    ASSERT_NO_FATAL_FAILURE(world.start());
    world.servers->game().addSocialAccount(13, "cy", PhoneServers::player("cy"));
    // No second phone is started, so there is nobody to be found.
    PhoneProcess cy(
        {TD_HEADLESS_PHONE, "--lobby-match", "--data-dir", (world.dir / "cy").string(), "--auth-code", "cy"},
        world.env);
    ASSERT_TRUE(cy.started());
    EXPECT_EQ(cy.finish(kWaitMs), 0) << cy.output();
    EXPECT_NE(cy.output().find("lobby: the search failed: practice duel"), std::string::npos) << cy.output();
    // The failed search is not an error for the phone: it exits with 0 and still reaches a duel,
    // of the practice kind.
    EXPECT_EQ(duelOf(cy.output()).kind, -1) << cy.output();
}

}  // namespace
}  // namespace hosttest
