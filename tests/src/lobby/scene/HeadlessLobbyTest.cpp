// The headless phone after log-in: the lobby it shows and what scripted presses open.
#include <gtest/gtest.h>

#include "tests/host/PhoneProcess.h"
#include "tests/host/PhoneServers.h"

namespace hosttest {
namespace {

constexpr int kWaitMs = 90000;

TEST(HeadlessLobbyTest, PhoneShowsTheLobbyAndWhatEachPressOpens) {
    PhoneServers world("td-headless-lobby");
    ASSERT_NO_FATAL_FAILURE(world.start());
    standin::PlayerRecord ann = PhoneServers::player("ann");
    ann.gold = 120;
    world.servers->game().addSocialAccount(13, "ann", ann);
    const std::string data = (world.dir / "phone").string();
    PhoneProcess phone(
        {TD_HEADLESS_PHONE, "--login", "--data-dir", data, "--auth-code", "ann", "--press",
         "shop,chooser,settings,matchsetting,records,mask,powerhelp,report,start,nosuch", "--dump-scene"},
        world.env);
    EXPECT_EQ(phone.finish(kWaitMs), 1) << phone.output();  // the unknown button
    const std::string out = phone.output();
    for (const char* line : {
             "lobby: shown",
             "lobby: own card ann (user ",
             "coins 120",
             "lobby: power 5",
             "lobby: button random face 0 sp_suiji_en.png (missing) enabled",
             "lobby: button start sp_ks_en.png (missing) disabled",
             "lobby: button report shiping_jubao_en.png (missing) enabled hidden",
             "lobby: lucky box ",
             "lobby: no opponent",
             "lobby: open on entry: CourseLayer",
             "press shop: opened ShopLayer",
             "press chooser: opened ChooseLayer",
             "press settings: opened ConfigLayer",
             "press matchsetting: opened MatchSettingLayer",
             "press records: opened GameRecordLayer",
             "press mask: nothing opened, video mask 1",
             "press powerhelp: opened power help",
             "press report: the button is hidden",
             "press start: the button is disabled",
             "press nosuch: no such button",
             "MatchScene pos=(0,0)",
         }) {
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    }
}

}  // namespace
}  // namespace hosttest
