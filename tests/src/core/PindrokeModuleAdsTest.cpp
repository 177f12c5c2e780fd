/*
 * Checks when the module shows ads, bulletins and recorded videos by setting up configuration,
 * counters and the player's card, calling the module and comparing the exact shell calls that the
 * bridge recorded. The helpers edit the same shared objects that the module reads, so a test must
 * set them before its call. Taking the record also empties it, so a check sees just the calls made
 * since the last one. Recorded videos follow a sequence: the random-match count goes up, a URL is
 * requested, and a video is played only if one came back.
 */
#include "engine/base/Random.h"
#include "engine/data/Json.h"
#include "src/data/KxLocalUserData.h"
#include "src/data/KxModuleLinks.h"
#include "tests/src/core/MatchFixture.h"

namespace {

using coretest::ModuleTest;
using Calls = std::vector<std::string>;

class AdsPolicyTest : public ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        // Placements are excluded by comparing their gender and countries with this card, so the
        // tests start from known values.
        card().sex = 0;
        card().country = "US";
    }

    // The global switch on (with an ad-network order table), every placement open.
    void adsOn(bool on = true) {
        config().applyConfig(engine::Json::parse(
            std::string("{\"ad_config\":{\"onoff\":{\"android\":\"") + (on ? "on" : "off") +
            "\"},\"ad_priority\":[{\"type\":2,\"order\":\"a,b\",\"order_country\":{\"EG\":\"b,a\"}}]}}"));
        // The placements stay open even when the global switch is turned off, so a case with the
        // switch off tests that switch alone. A frequency of 1 makes every count a multiple, and
        // gender -1 excludes nobody.
        for (KxAdsItem* item : {&config().getBannerConfig(), &config().getInterstitialConfig()}) {
            item->on = true;
            item->frequent = 1;
            item->gender = -1;
            item->countries.clear();
        }
    }
    // The first video is due at random match frequentInit, later ones frequentNormal matches after
    // the last one shown. Video indexes start at 100 so that they cannot be confused with
    // positions in the list, which start at 0.
    void bots(int frequentInit, int frequentNormal, int videoCount = 3) {
        KxBotConfig& b = config().getBotConfig();
        b.on = true;
        b.frequentInit = frequentInit;
        b.frequentNormal = frequentNormal;
        b.gender = -1;
        b.videos.clear();
        for (int i = 0; i < videoCount; ++i) {
            KxBotVideo v;
            v.index = 100 + i;
            v.url = "video" + std::to_string(i);
            b.videos.push_back(v);
        }
    }
    // One random-match start as the lobby makes it: count, ask, play what came.
    std::string randomMatch() {
        KxClearData::instance()->setRandTimes();
        std::string url = module->getBotVideoUrl();
        // An empty URL means that no video is to be shown, so nothing is played and the last-shown
        // count stays as it was.
        if (!url.empty()) module->playBotVideo(url);
        return url;
    }

    static KxAdsConfig& config() { return *KxAdsConfig::getInstance(); }
    static KxUserAddress& card() { return KxUserAddressData::getInstance()->getSelfAddress(); }
    static KxClearData& data() { return *KxClearData::instance(); }
};

TEST_F(AdsPolicyTest, BannerRules) {
    struct Case {
        const char* name;
        bool adsOn;
        // The banner shows when the log-in count is a multiple of this: 6 with 3 shows, 7 with 3
        // does not. Zero and negative values need a check of their own, since 4 % -2 is 0 in C++
        // and a remainder by zero is undefined.
        int frequent;
        int loginTimes;
        const char* excludedCountry;
        int excludedSex;
        bool shown;
    } cases[] = {
        {"a multiple of the frequency", true, 3, 6, "", -1, true},
        {"not a multiple", true, 3, 7, "", -1, false},
        {"global switch off", false, 3, 6, "", -1, false},
        {"own country excluded", true, 1, 1, "US", -1, false},
        {"own sex excluded", true, 1, 1, "", 0, false},
        {"frequency 0 never shows", true, 0, 0, "", -1, false},
        {"negative frequency never shows", true, -2, 4, "", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        adsOn(c.adsOn);
        KxAdsItem& banner = config().getBannerConfig();
        banner.frequent = c.frequent;
        banner.gender = c.excludedSex;
        // The excluded country stands second in the list, so a match has to be found beyond the
        // first entry. With an empty name the list stays as adsOn() cleared it.
        if (*c.excludedCountry) banner.countries = {"EG", c.excludedCountry};
        KxClearData::mLoginTimes = c.loginTimes;
        module->showBannerAds();
        EXPECT_EQ(bridge->take(), c.shown ? Calls{"showBannerAds"} : Calls{});
    }
    // Hiding follows no display rule: the last case showed no banner, yet the call still reaches
    // the shell.
    module->hideBannerAds();
    EXPECT_EQ(bridge->take(), Calls{"hideBannerAds"});
}

TEST_F(AdsPolicyTest, InterstitialRules) {
    struct Case {
        const char* name;
        bool adsOn;
        int frequent;
        int matchTimes;
        bool ownCountryExcluded;
        int placement;
        // Force overrides the country and frequency rules but not the global switch: with the
        // switch off even a forced call returns false.
        bool force;
        bool shown;
        // A display by rule sets the match count back to 0, while a forced one leaves it alone: 4
        // with frequency 2 becomes 0, but a forced display at 5 keeps 5.
        int matchTimesAfter;
    } cases[] = {
        {"count 0 is a multiple", true, 2, 0, false, 1, false, true, 0},
        {"count 1 is not", true, 2, 1, false, 1, false, false, 1},
        {"count 4 shows and resets", true, 2, 4, false, 1, false, true, 0},
        {"forced with the switch off", false, 2, 0, false, 3, true, false, 0},
        {"own country excluded", true, 1, 0, true, 1, false, false, 0},
        {"excluded but forced", true, 2, 1, true, 2, true, true, 1},
        {"frequency 0 never shows by rule", true, 0, 0, false, 1, false, false, 0},
        {"negative frequency never shows", true, -1, 3, false, 1, false, false, 3},
        {"frequency 0 still shows when forced", true, 0, 5, false, 4, true, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        card().country = "EG";
        adsOn(c.adsOn);
        KxAdsItem& item = config().getInterstitialConfig();
        item.frequent = c.frequent;
        if (c.ownCountryExcluded) item.countries = {"EG"};
        data().setMatchTimes(c.matchTimes);
        EXPECT_EQ(module->showInterstitial(c.placement, c.force), c.shown);
        EXPECT_EQ(bridge->take(), c.shown ? Calls{"showInterstitial " + std::to_string(c.placement)} : Calls{});
        EXPECT_EQ(data().getMatchTimes(), c.matchTimesAfter);
    }
}

TEST_F(AdsPolicyTest, AdReadinessAsksTheShellOnlyWithAdsOn) {
    EXPECT_FALSE(module->adIsReady(2));  // the defaults: everything off
    adsOn(false);
    EXPECT_FALSE(module->adIsReady(2));
    EXPECT_TRUE(bridge->take().empty());
    adsOn();
    EXPECT_TRUE(module->adIsReady(2));
    bridge->adReadyAnswer = false;
    EXPECT_FALSE(module->adIsReady(2));
    // One record for each query made with ads on, whether the shell answered yes or no.
    EXPECT_EQ(bridge->take(), (Calls{"adIsReady 2", "adIsReady 2"}));
    // The lucky-box draw asks the same way.
    bridge->adReadyAnswer = true;
    EXPECT_TRUE(KxModuleLinks::get().isAdReady(2));
    // The switch is on and the shell would answer yes, so the false below comes from the module
    // being gone.
    PindrokeModule::destroyInstance();
    EXPECT_FALSE(KxModuleLinks::get().isAdReady(2));
    // destroyInstance() left the fixture's pointer dangling, so it is fetched again before
    // anything else uses it.
    module = PindrokeModule::getInstance();
}

TEST_F(AdsPolicyTest, TheDefaultsShowNothing) {
    KxClearData::mLoginTimes = 1;
    bots(1, 1);
    // Must come after bots(), because assigning a default object wipes the videos just added. The
    // counts are due, so what keeps everything quiet is the default configuration.
    config() = KxAdsConfig();
    module->showBannerAds();
    EXPECT_FALSE(module->showInterstitial(2, true));
    module->showBulletin();
    EXPECT_EQ(randomMatch(), "");
    EXPECT_TRUE(bridge->take().empty());
}

TEST_F(AdsPolicyTest, BulletinChoosesTheOwnCountryThenAll) {
    struct Case {
        const char* name;
        bool on;
        const char* country;
        // The own country's entry is used unless its URL is empty, and then the one under "all":
        // EG mapped to an empty text shows "u".
        std::map<std::string, std::string> urls;
        const char* shown;  // empty: nothing
    } cases[] = {
        {"empty own entry falls back to all", true, "EG", {{"EG", ""}, {"all", "u"}}, "u"},
        {"own entry wins", true, "EG", {{"EG", "eg-page"}, {"all", "u"}}, "eg-page"},
        {"no country, no all", true, "", {{"EG", "eg-page"}}, ""},
        {"no country takes all", true, "", {{"all", "u"}}, "u"},
        {"switched off", false, "EG", {{"EG", "eg-page"}, {"all", "u"}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KxBulletin& b = config().getBulletinConfig();
        b.on = c.on;
        b.urls = c.urls;
        card().country = c.country;
        module->showBulletin();
        EXPECT_EQ(bridge->take(), *c.shown ? Calls{std::string("showBulletin ") + c.shown} : Calls{});
    }
    module->hideBulletin();
    EXPECT_EQ(bridge->take(), Calls{"hideBulletin"});
}

TEST_F(AdsPolicyTest, RecordedVideosComeAtTheFirstCountThenEveryNormalCount) {
    // The first video comes at match 3, the next at 3 + 5 = 8 and then at 13. Match 18 would be
    // the fourth, beyond the 14 played here, so one of the four videos remains.
    bots(3, 5, 4);
    std::vector<int> withVideo;
    for (int r = 1; r <= 14; ++r) {
        if (!randomMatch().empty()) withVideo.push_back(r);
    }
    EXPECT_EQ(withVideo, (std::vector<int>{3, 8, 13}));
    EXPECT_EQ(data().getLastShowRandTime(), 13);
    // Each played video left the list and was stored as viewed.
    EXPECT_EQ(config().getBotConfig().videos.size(), 1u);
    EXPECT_EQ(KxLocalUserData::getViewedVideoIndex().size(), 3u);
}

TEST_F(AdsPolicyTest, PlayingAVideoRecordsItAndTakesItOutOfTheList) {
    bots(1, 1, 3);
    engine::Random::instance().seed(5);
    // Counting up from 0 gives 1, which equals frequentInit, so a video is due at once.
    KxClearData::mRandTimes = 0;
    data().setRandTimes();
    const std::string url = module->getBotVideoUrl();
    ASSERT_FALSE(url.empty());
    const int position = KxClearData::mRandVideoIndex;
    ASSERT_GE(position, 0);
    EXPECT_EQ(url, "video" + std::to_string(position));
    // The text passed in has no effect: the module plays the entry at mRandVideoIndex, which
    // getBotVideoUrl() chose.
    module->playBotVideo("ignored");
    EXPECT_EQ(bridge->take(), Calls{"playBotVideo " + url});
    EXPECT_EQ(data().botVideoUrl, url);
    EXPECT_EQ(data().getLastShowRandTime(), 1);
    // What is stored is the video's own index, not its list position: position 2 is saved as 102.
    EXPECT_EQ(KxLocalUserData::getViewedVideoIndex(), std::vector<int>{100 + position});
    ASSERT_EQ(config().getBotConfig().videos.size(), 2u);
    for (const KxBotVideo& v : config().getBotConfig().videos) EXPECT_NE(v.url, url);

    module->stopBotVideo();
    EXPECT_EQ(bridge->take(), Calls{"stopBotVideo"});
    EXPECT_EQ(data().botVideoUrl, "");

    // An index outside the shortened list plays nothing.
    KxClearData::mRandVideoIndex = 2;
    module->playBotVideo("");
    KxClearData::mRandVideoIndex = -1;
    module->playBotVideo("");
    EXPECT_TRUE(bridge->take().empty());
}

TEST_F(AdsPolicyTest, RecordedVideoRefusals) {
    struct Case {
        const char* name;
        int ownSex;
        bool ownCountryExcluded;
        int matchSetting;
        int videoCount;
        bool emptyUrls;
    } cases[] = {
        {"own sex excluded", 1, false, 3, 3, false},
        {"own country excluded", 0, true, 3, 3, false},
        {"male partners only", 0, false, 1, 3, false},
        {"no videos", 0, false, 3, 0, false},
        {"the chosen video has no URL", 0, false, 3, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bots(1, 0, c.videoCount);  // due at every random match
        KxBotConfig& b = config().getBotConfig();
        b.gender = 1;
        if (c.ownCountryExcluded) b.countries = {"US"};
        if (c.emptyUrls) {
            for (KxBotVideo& v : b.videos) v.url.clear();
        }
        card().sex = c.ownSex;
        KxLocalUserData::saveMatchSetingIndex(c.matchSetting);
        // The lists here hold at most three videos, so a drawn position could never be 7 and any
        // write to the index would be noticed.
        KxClearData::mRandVideoIndex = 7;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(randomMatch(), "");
        EXPECT_EQ(KxClearData::mRandVideoIndex, 7);  // unchanged by a refusal
        EXPECT_TRUE(bridge->take().empty());
    }
}

TEST_F(AdsPolicyTest, ANormalFrequencyOfZeroOrLessMakesEveryMatchDue) {
    for (int normal : {0, -4}) {
        // The initial count of 50 is far beyond these few matches, so a video can only be due
        // through the normal frequency. Ten videos are enough for four plays, each of which
        // removes one.
        bots(50, normal, 10);
        data().setLastShowRandTime(0);
        for (int i = 0; i < 4; ++i) EXPECT_FALSE(randomMatch().empty()) << normal;
    }
}

TEST_F(AdsPolicyTest, TheShellsOrderQueryReadsTheConfiguration) {
    EXPECT_EQ(module->getAdsPriorityOrder(2), "");
    adsOn();
    EXPECT_EQ(module->getAdsPriorityOrder(2), "a,b");
    // The order table has an entry for type 2 only, so type 1 gives an empty text.
    EXPECT_EQ(module->getAdsPriorityOrder(1), "");
    card().country = "EG";
    // The configuration is applied again after the country has changed, and the EG entry then
    // takes the place of the general order.
    adsOn();
    EXPECT_EQ(module->getAdsPriorityOrder(2), "b,a");
}

TEST_F(AdsPolicyTest, TheRecordedVideosEndReachesTheListener) {
    event(BotVideoDidEnd);
    EXPECT_EQ(listener.take(), Calls{"onBotVideoDidEnd"});
    // Without a listener the same event must pass quietly. The take() above emptied the record, so
    // anything heard would be new.
    module->setGameServerLiserner(nullptr);
    event(BotVideoDidEnd);
    EXPECT_TRUE(listener.heard.empty());
}

}  // namespace
