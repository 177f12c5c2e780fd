#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/host/PhoneProcess.h"
#include "tests/host/PhoneServers.h"

namespace hosttest {
namespace {

constexpr int kWaitMs = 90000;

TEST(HeadlessShopTest, BuysACharacterAndGoodsAndTheServerAgrees) {
    PhoneServers world("td-headless-shop");
    ASSERT_NO_FATAL_FAILURE(world.start());
    standin::PlayerRecord nia = PhoneServers::player("nia");
    nia.gold = 1000;
    // Registered before the phone starts, under the same code that the phone passes as its
    // authorization code, so the log-in finds these 1000 coins.
    world.servers->game().addSocialAccount(13, "nia", nia);
    const std::string data = (world.dir / "phone").string();

    PhoneProcess phone({TD_HEADLESS_PHONE, "--shop", "--data-dir", data, "--auth-code", "nia"}, world.env);
    ASSERT_EQ(phone.finish(kWaitMs), 0) << phone.output();
    const std::string& out = phone.output();
    EXPECT_NE(out.find("shop: before: coins 1000, match cards 0"), std::string::npos) << out;
    // The amounts follow from each other: 1000 less 200 for the character leaves 800, and 10 less
    // for the goods leaves 790.
    EXPECT_NE(out.find("shop: character 2 bought: coins 800"), std::string::npos) << out;
    EXPECT_NE(out.find("shop: goods bought: coins 790"), std::string::npos) << out;
    EXPECT_NE(out.find("chooser: stored character 2"), std::string::npos) << out;
    EXPECT_NE(out.find("server: the totals agree"), std::string::npos) << out;
    EXPECT_NE(out.find("history: 0 games"), std::string::npos) << out;
}

// A history file of games against one opponent: (date, result) each, oldest first.
void writeHistory(const std::filesystem::path& folder, const std::vector<std::pair<std::string, int>>& games) {
    // Does no harm when the folder exists already; a history file in it is replaced.
    std::filesystem::create_directories(folder);
    std::ofstream out(folder / "gameRecord.plist");
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n<key>record</key>\n<array>\n";
    // One dictionary per game, in the order given. The date is a string of seconds since 1970 and
    // the result an integer; the opponent's fields are the same in each game.
    for (const auto& [date, result] : games) {
        out << "<dict><key>id</key><string>77</string><key>nickName</key><string>Ola</string>"
               "<key>lac</key><string>Oslo</string><key>distance</key><string>5km</string>"
               "<key>date</key><string>"
            << date << "</string><key>isWin</key><integer>" << result
            << "</integer><key>makIndex</key><integer>0</integer></dict>\n";
    }
    out << "</array>\n</dict>\n</plist>\n";
}

TEST(HeadlessShopTest, TheHistoryListsTheStoredGamesAndTheScore) {
    PhoneServers world("td-headless-history");
    ASSERT_NO_FATAL_FAILURE(world.start());
    standin::PlayerRecord nia = PhoneServers::player("nia");
    nia.gold = 1000;
    world.servers->game().addSocialAccount(13, "nia", nia);
    const std::filesystem::path data = world.dir / "phone";
    PhoneProcess first({TD_HEADLESS_PHONE, "--shop", "--data-dir", data.string(), "--auth-code", "nia"}, world.env);
    ASSERT_EQ(first.finish(kWaitMs), 0) << first.output();
    const std::string marker = "accepted user ";
    const std::size_t at = first.output().find(marker);
    ASSERT_NE(at, std::string::npos) << first.output();
    // Takes the text between the marker and the next colon. With "accepted user 12:" at position 0
    // the colon is at 16 and the marker is 14 long, which leaves 2 characters, "12".
    const std::string user =
        first.output().substr(at + marker.size(), first.output().find(':', at) - at - marker.size());
    // Two games with result 2 and one with 0 give the score 2 : 1 expected below.
    writeHistory(data / user, {{"1463493802", 2}, {"1463493900", 0}, {"1463494000", 2}});

    std::vector<std::string> env = world.env;
    // The expected dates are written in UTC: 1463493900 is 14:05:00 and 1463494000, 100 seconds
    // later, is 14:06:40. Another time zone would shift them.
    env.push_back("TZ=UTC");
    PhoneProcess next({TD_HEADLESS_PHONE, "--shop", "--renderer", "gles2", "--data-dir", data.string()}, env);
    ASSERT_EQ(next.finish(kWaitMs), 0) << next.output();
    const std::string& out = next.output();
    EXPECT_NE(out.find("history: 3 games"), std::string::npos) << out;
    EXPECT_NE(out.find("history: Ola | Oslo 5km | 2016-05-17 14:06:40 | result 2 (won)"), std::string::npos) << out;
    EXPECT_NE(out.find("history: Ola | Oslo 5km | 2016-05-17 14:05:00 | result 0"), std::string::npos) << out;
    EXPECT_NE(out.find("history: detail of Ola, score 2 : 1"), std::string::npos) << out;
    // The shared file is a JPEG of the screen, handed to the shell.
    const std::string shared = (data / "shareScreenShot.jpg").string();
    EXPECT_NE(out.find("shareRecordShot:" + shared), std::string::npos) << out;
    std::ifstream jpeg(shared, std::ios::binary);
    char magic[3] = {};
    jpeg.read(magic, 3);
    // A JPEG starts with the bytes FF D8 FF. If the file is missing, magic keeps its zeros and the
    // comparison fails.
    EXPECT_EQ(std::string(magic, 3), "\xff\xd8\xff");
}

}  // namespace
}  // namespace hosttest
