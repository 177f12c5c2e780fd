// The texts the lobby writes: its own game messages and the lucky box's wait message.
#include <gtest/gtest.h>

#include "src/data/KxUserData.h"
#include "src/lobby/KxLobbyMessages.h"
#include "src/lobby/KxLuckyBoxText.h"

namespace {

TEST(KxLobbyMessagesTest, MessagesInTheIndentedForm) {
    EXPECT_EQ(kxPeerEnterMatchText(), "{\n\t\"cleartype\" : 4\n}");
    EXPECT_EQ(kxPeerMaskText(3), "{\n\t\"cleartype\" : 6,\n\t\"masktype\" : 3\n}");
    KxUserInfo info;
    info.level = 4;
    info.nextLevelExperience = 12;
    info.nextLevelNeeded = 5;
    info.curStraight = 2;
    info.win = 31;
    info.gold = -7;
    info.total = 99;  // not sent
    EXPECT_EQ(kxPeerStatsText(info),
              "{\n\t\"cleartype\" : 9,\n\t\"userGold\" : -7,\n\t\"userLevel\" : 4,\n\t\"userLevelCurExp\" : 5,\n"
              "\t\"userLevelExp\" : 12,\n\t\"userWin\" : 31,\n\t\"userWinCommbo\" : 2\n}");
}

TEST(KxLuckyBoxTextTest, FirstIntegerConversionTakesTheNumber) {
    const struct {
        const char* format;
        const char* shown;
    } kCases[] = {
        {"Wait %d s", "Wait 5 s"},   {"%ld seconds", "5 seconds"},   {"[%5i]", "[5]"},
        {"%s then %d", "%s then 5"}, {"100%% in %d", "100%% in 5"},  {"%d and %d", "5 and %d"},
        {"no number", "no number"},  {"ends with %", "ends with %"}, {"", ""},
    };
    for (const auto& c : kCases) EXPECT_EQ(kxLuckyBoxTipText(c.format, 5), c.shown) << c.format;
}

TEST(KxLuckyBoxTextTest, DecimalTextsOfWholeNumbers) {
    const struct {
        const char* text;
        bool ok;
        long long value;
    } kCases[] = {
        {"1800000000123", true, 1800000000123LL},
        {"0", true, 0},
        {"-5", true, -5},
        {"9223372036854775807", true, 9223372036854775807LL},
        {"9223372036854775808", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"12ab", false, 0},
        {" 12", false, 0},
        {"1.5", false, 0},
    };
    for (const auto& c : kCases) {
        long long value = 0;
        EXPECT_EQ(kxParseDecimalText(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

}  // namespace
