/*
 * Feeds JSON texts to a KxAdsConfig and checks what its getters return afterwards. Most cases go
 * through apply(), which parses a text and hands the tree to applyConfig on the member config.
 * That object lives for a whole test, so a later step sees what an earlier one left, and several
 * cases rely on this. The player's country and the stored bulletin and viewed-video values are
 * inputs too, so they are set before the load. The last two cases leave this path: one reads the
 * table from a second thread, the other drives the shared instance through AdsConfigReq.
 */
#include "src/data/KxAdsConfig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/data/Json.h"
#include "engine/http/HttpClient.h"
#include "src/data/KxLocalUserData.h"
#include "src/data/KxUserAddressData.h"
#include "tests/src/data/PlayerDataFixture.h"

namespace {

using Strings = std::vector<std::string>;

class KxAdsConfigTest : public playertest::LocalStoreTest {
protected:
    void SetUp() override {
        LocalStoreTest::SetUp();
        // The address object is shared between tests, and SecondIdenticalLoadDuplicatesNothing
        // leaves "US" in it. Without the reset that country could select an order_country entry in
        // another test.
        KxUserAddressData::getInstance()->getSelfAddress().country.clear();
    }
    void apply(const std::string& json) {
        engine::Value root;
        // A fatal assertion only returns from this helper, not from the calling test, which would
        // go on with the previous configuration. The text is therefore added to the message.
        // ASSERT macros also require the helper to return void.
        ASSERT_TRUE(engine::Json::parse(json, root)) << json;
        config.applyConfig(root);
    }
    KxAdsConfig config;
};

TEST_F(KxAdsConfigTest, DefaultsBeforeAnyConfiguration) {
    EXPECT_FALSE(config.IsAdsOn());
    EXPECT_FALSE(config.getBannerConfig().on);
    EXPECT_FALSE(config.getInterstitialConfig().on);
    EXPECT_FALSE(config.getBotConfig().on);
    EXPECT_FALSE(config.getBulletinConfig().on);
    EXPECT_EQ(config.getLuckyBoxConfig().countdown, 30);
    EXPECT_FALSE(config.getLuckyBoxConfig().loaded);
    EXPECT_TRUE(config.getLuckyBoxConfig().luckyChance.isNull());
    // Unlike the switches above, the random button starts on and its gender starts at -1. A loaded
    // section without a filter gives gender 0 instead, so -1 also tells that no section has been
    // read.
    EXPECT_TRUE(config.getRandomBtnConfig().on);
    EXPECT_EQ(config.getRandomBtnConfig().gender, -1);
    EXPECT_TRUE(config.unlockIds.empty());
    EXPECT_EQ(config.getAdsProrityOrder(2), "");
}

TEST_F(KxAdsConfigTest, OnSwitchIsExactlyOn) {
    struct Case {
        // A JSON fragment with its own trailing comma. The "x":0 placed behind it keeps the text
        // valid when the fragment is empty.
        const char* onoff;
        bool on;
    } cases[] = {
        {R"("onoff":{"android":"on"},)", true},   {R"("onoff":{"android":"ON"},)", false},
        {R"("onoff":{"android":"on "},)", false}, {R"("onoff":{"android":true},)", false},
        {R"("onoff":{"ios":"on"},)", false},      {"", false},
    };
    // One config serves all rows. The first row turns both switches on, so the later ones also
    // prove that a missing or unsuitable value turns a switch off and does not keep the old state.
    for (const Case& c : cases) {
        apply(std::string(R"({"ad_config":{)") + c.onoff + R"("x":0},"random_btn_config":{)" + c.onoff +
              R"("x":0}})");
        EXPECT_EQ(config.IsAdsOn(), c.on) << c.onoff;
        EXPECT_EQ(config.getRandomBtnConfig().on, c.on) << c.onoff;
    }
}

TEST_F(KxAdsConfigTest, PlacementsAndCountryLists) {
    struct Case {
        const char* country;
        Strings list;
    } cases[] = {
        {"CN,,US,", {"CN", "US"}}, {"", {}}, {"CN, US", {"CN", " US"}}, {",,", {}}, {"EG", {"EG"}},
    };
    // Empty pieces between commas are dropped, but blanks are kept: "CN,,US," gives two entries,
    // while "CN, US" gives "CN" and " US", and the latter would not match the country "US".
    for (const Case& c : cases) {
        std::string filter = std::string(R"("filter":{"gender":1,"country":")") + c.country + R"("})";
        // The interstitial has no switch of its own, so it must stay off although ad_config as a
        // whole is on. The random_video_config section is the one read back through getBotConfig.
        apply(R"({"ad_config":{"onoff":{"android":"on"},
                  "ad_banner_top":{"onoff":{"android":"on"},"frequent":3,)" + filter + R"(},
                  "ad_interstitial":{"frequent":"4",)" + filter + R"(}},
                 "random_video_config":{)" + filter + R"(},
                 "random_btn_config":{)" + filter + "}}");
        const KxAdsItem& banner = config.getBannerConfig();
        EXPECT_TRUE(banner.on);
        EXPECT_EQ(banner.frequent, 3);
        EXPECT_EQ(banner.gender, 1);
        EXPECT_EQ(banner.countries, c.list) << c.country;
        EXPECT_FALSE(config.getInterstitialConfig().on);
        EXPECT_EQ(config.getInterstitialConfig().frequent, 0);  // a text is no integer
        EXPECT_EQ(config.getInterstitialConfig().countries, c.list);
        EXPECT_EQ(config.getBotConfig().countries, c.list);
        EXPECT_EQ(config.getRandomBtnConfig().countries, c.list);
        EXPECT_EQ(config.getRandomBtnConfig().gender, 1);
    }
    // A section without a filter reads gender 0 and no countries.
    apply(R"({"random_btn_config":{"onoff":{"android":"on"}}})");
    // The loop left gender 1 and the countries of "EG" here, so both must be reset by a load that
    // does not mention them.
    EXPECT_EQ(config.getRandomBtnConfig().gender, 0);
    EXPECT_TRUE(config.getRandomBtnConfig().countries.empty());
}

TEST_F(KxAdsConfigTest, FindCountryIsExact) {
    Strings list{"CN", "US"};
    // The whole code must be equal: neither a different case, nor the prefix "U", nor an empty
    // country matches.
    EXPECT_TRUE(KxAdsConfig::findCountry("US", list));
    EXPECT_FALSE(KxAdsConfig::findCountry("us", list));
    EXPECT_FALSE(KxAdsConfig::findCountry("U", list));
    EXPECT_FALSE(KxAdsConfig::findCountry("", list));
    EXPECT_FALSE(KxAdsConfig::findCountry("US", {}));
}

TEST_F(KxAdsConfigTest, PriorityOrderByCountry) {
    // The first of two entries with the same type wins, so "second" must not show up. For "US" the
    // order_country entry replaces the order; "EG" has no entry and falls back to "a,b". Type 4
    // has a text where an object belongs, and its plain order is used.
    const char* file = R"({"ad_config":{"ad_priority":[
        {"type":2,"order":"a,b","order_country":{"US":"b,a"}},
        {"type":2,"order":"second"},
        {"type":4,"order":"c","order_country":"US"}]}})";
    struct Case {
        const char* country;
        const char* type2;
    } cases[] = {{"US", "b,a"}, {"EG", "a,b"}, {"", "a,b"}};
    for (const Case& c : cases) {
        KxUserAddressData::getInstance()->getSelfAddress().country = c.country;
        apply(file);
        EXPECT_EQ(config.getAdsProrityOrder(2), c.type2) << c.country;
        EXPECT_EQ(config.getAdsProrityOrder(4), "c");
        EXPECT_EQ(config.getAdsProrityOrder(3), "");
    }
    // An "ad_priority" that is no array keeps the table.
    apply(R"({"ad_config":{"ad_priority":{"type":2}}})");
    // The last pass ran with an empty country, so "a,b" is what the kept table holds.
    EXPECT_EQ(config.getAdsProrityOrder(2), "a,b");
    // An empty array is a valid table and replaces the old one, so type 2 has no order any more.
    apply(R"({"ad_config":{"ad_priority":[]}})");
    EXPECT_EQ(config.getAdsProrityOrder(2), "");
}

TEST_F(KxAdsConfigTest, RecordedVideosSkipViewedOnes) {
    KxLocalUserData::addViewedVideo(7);
    // Indexes are compared as numbers: "7" and "07" both count as the viewed 7 and are dropped.
    // The entry without an index reads 0, which has not been viewed, so two of the four entries
    // remain.
    apply(R"({"random_video_config":{"onoff":{"android":"on"},"frequent_init":3,"frequent_normal":5,
        "videos":[
          {"index":"7","name":"seen"},
          {"index":"8","name":"Amy","gender":"1","country":"US","city":"Austin","lat":"30.25","lon":"-97.5",
           "level":"12","win":"40","coin":"900","mask":"2","url":"http://v/8.mp4","avatar":"http://a/8.png"},
          {"name":"no index"},
          {"index":"07","name":"seen too"}]}})");
    const KxBotConfig& bot = config.getBotConfig();
    EXPECT_TRUE(bot.on);
    EXPECT_EQ(bot.frequentInit, 3);
    EXPECT_EQ(bot.frequentNormal, 5);
    // Fatal, because the following lines index into the list.
    ASSERT_EQ(bot.videos.size(), 2u);
    // Numbers of a video arrive as texts and are converted, unlike "frequent" of a placement,
    // where the text "4" reads 0.
    const KxBotVideo& v = bot.videos[0];
    EXPECT_EQ(v.index, 8);
    EXPECT_EQ(v.name, "Amy");
    EXPECT_EQ(v.gender, 1);
    EXPECT_EQ(v.country, "US");
    EXPECT_EQ(v.city, "Austin");
    EXPECT_DOUBLE_EQ(v.lat, 30.25);
    EXPECT_DOUBLE_EQ(v.lon, -97.5);
    EXPECT_EQ(v.level, 12);
    EXPECT_EQ(v.win, 40);
    EXPECT_EQ(v.coin, 900);
    EXPECT_EQ(v.mask, 2);
    EXPECT_EQ(v.url, "http://v/8.mp4");
    EXPECT_EQ(v.avatar, "http://a/8.png");
    EXPECT_EQ(bot.videos[1].index, 0);
    EXPECT_EQ(bot.videos[1].name, "no index");

    config.removeBotVieoWithIndex(5);  // outside the list: nothing
    config.removeBotVieoWithIndex(-1);
    // The argument is a position in the list, not a video's index field: 0 removes Amy, whose
    // index is 8, and leaves the entry whose index is 0.
    config.removeBotVieoWithIndex(0);
    ASSERT_EQ(config.getBotConfig().videos.size(), 1u);
    EXPECT_EQ(config.getBotConfig().videos[0].name, "no index");
}

TEST_F(KxAdsConfigTest, BulletinPopupAndVersion) {
    // "off" gives 0 and "first" gives 1, both matched with exact case. Any other text, and a
    // missing key, gives 2.
    struct Case {
        const char* popup;
        int mode;
    } cases[] = {{R"("popup":"off",)", 0}, {R"("popup":"first",)", 1}, {R"("popup":"First",)", 2},
                 {R"("popup":"always",)", 2}, {"", 2}};
    for (const Case& c : cases) {
        apply(std::string(R"({"bbs_config":{)") + c.popup + R"("version":"0"}})");
        EXPECT_EQ(config.getBulletinConfig().popup, c.mode) << c.popup;
    }

    // The stored version 3 is older than the file's 4. In mode "first" this must clear the opened
    // flag and store the 4.
    KxLocalUserData::saveBulletinConfigVer(3);
    KxLocalUserData::saveOpenBulletin(true);
    const char* file = R"({"bbs_config":{"onoff":{"android":"on"},"popup":"first","version":"4",
        "urls":{"all":"http://b/all","CN":"http://b/cn"}}})";
    apply(file);
    EXPECT_TRUE(config.getBulletinConfig().on);
    EXPECT_EQ(config.getBulletinConfig().version, 4);
    EXPECT_FALSE(KxLocalUserData::getOpenBulletin());
    EXPECT_EQ(KxLocalUserData::getBulletinConfigVer(), 4);
    EXPECT_EQ(config.getBulletinConfig().urls.size(), 2u);
    EXPECT_EQ(config.getBulletinConfig().urls["CN"], "http://b/cn");

    // The player opens it; the same file on the next log-in leaves the flag.
    KxLocalUserData::saveOpenBulletin(true);
    // The stored version is now 4, equal to the file's, so it no longer counts as new.
    apply(file);
    EXPECT_TRUE(KxLocalUserData::getOpenBulletin());
    EXPECT_EQ(config.getBulletinConfig().urls.size(), 2u);

    // A newer version in another mode touches no stored key.
    apply(R"({"bbs_config":{"popup":"on","version":"9","urls":{"US":"u"}}})");
    // The popup "on" reads as mode 2, so version 9 is not stored. The addresses are still
    // replaced: one entry is left, not three.
    EXPECT_EQ(KxLocalUserData::getBulletinConfigVer(), 4);
    EXPECT_EQ(config.getBulletinConfig().urls.size(), 1u);
}

TEST_F(KxAdsConfigTest, LuckyBoxAndUnlockIds) {
    apply(R"({"lucky_box_config":{"lucky_chance":{"hp_count":3}},"unlock_config":{"id":[4,"5",6]}})");
    // A section without a countdown gives 0, not the initial 30.
    EXPECT_EQ(config.getLuckyBoxConfig().countdown, 0);
    EXPECT_TRUE(config.getLuckyBoxConfig().loaded);
    EXPECT_EQ(config.getLuckyBoxConfig().luckyChance["hp_count"].asInt(), 3);
    // An id given as text becomes 0 and keeps its place; it is not dropped.
    EXPECT_EQ(config.unlockIds, (std::vector<int>{4, 0, 6}));
    // Equal addresses mean that both names denote one vector, so a change through either shows in
    // the other.
    EXPECT_EQ(&config.unlockPetIds, &config.unlockIds);

    apply(R"({"lucky_box_config":{"countdown":120,"lucky_chance":[1]},"unlock_config":{"id":[9]}})");
    EXPECT_EQ(config.getLuckyBoxConfig().countdown, 120);
    // The lucky chance is kept as the raw JSON value, so an array is taken as readily as the
    // object before it.
    EXPECT_TRUE(config.getLuckyBoxConfig().luckyChance.isArray());
    EXPECT_EQ(config.unlockIds, (std::vector<int>{9}));
}

TEST_F(KxAdsConfigTest, SectionsOfAnotherTypeChangeNothing) {
    apply(R"({"ad_config":{"onoff":{"android":"on"}},"lucky_box_config":{"countdown":60},
              "unlock_config":{"id":[1]}})");
    // Each text is valid JSON, as apply() asserts, but has a wrong type either at the root or in a
    // section. The expected values stay the same for every pass because none of them may change
    // anything.
    for (const char* file : {R"({"ad_config":[],"lucky_box_config":"x","unlock_config":5})", "[]", "7",
                             R"({"ad_config":null})"}) {
        apply(file);
        EXPECT_TRUE(config.IsAdsOn()) << file;
        EXPECT_EQ(config.getLuckyBoxConfig().countdown, 60) << file;
        EXPECT_EQ(config.unlockIds, (std::vector<int>{1})) << file;
    }
}

TEST_F(KxAdsConfigTest, SecondIdenticalLoadDuplicatesNothing) {
    KxUserAddressData::getInstance()->getSelfAddress().country = "US";
    const char* file = R"({
      "ad_config":{"onoff":{"android":"on"},
        "ad_banner_top":{"filter":{"country":"CN,US"}},
        "ad_interstitial":{"filter":{"country":"EG"}},
        "ad_priority":[{"type":1,"order":"x"},{"type":2,"order":"y"}]},
      "random_video_config":{"filter":{"country":"IN,PK"},"videos":[{"index":"1"},{"index":"2"}]},
      "bbs_config":{"urls":{"all":"a","US":"b"}},
      "unlock_config":{"id":[3,4]},
      "random_btn_config":{"filter":{"country":"BR"}}})";
    apply(file);
    const KxAdsConfig first = config;
    // A loader that appended without clearing would hold CN, US, CN, US after this call.
    apply(file);
    EXPECT_EQ(config.getBannerConfig().countries, (Strings{"CN", "US"}));
    EXPECT_EQ(config.getInterstitialConfig().countries, Strings{"EG"});
    EXPECT_EQ(config.getBotConfig().countries, (Strings{"IN", "PK"}));
    EXPECT_EQ(config.getBotConfig().videos.size(), 2u);
    EXPECT_EQ(config.getBulletinConfig().urls.size(), 2u);
    EXPECT_EQ(config.unlockIds, (std::vector<int>{3, 4}));
    EXPECT_EQ(config.getRandomBtnConfig().countries, Strings{"BR"});
    EXPECT_EQ(config.getAdsProrityOrder(1), "x");
    EXPECT_EQ(config.getAdsProrityOrder(2), "y");
    EXPECT_EQ(first.getAdsProrityOrder(2), "y");  // a copy keeps its own table
}

// The shell reads the priority table on its own thread while the main
// thread applies configurations: every read sees one whole table.
TEST_F(KxAdsConfigTest, PriorityReadFromAnotherThreadDuringLoads) {
    // The two orders for type 2 differ in length and content, so a mixture of both would show up
    // as a third text.
    const std::string fileA = R"({"ad_config":{"ad_priority":[{"type":2,"order":"a,b"},{"type":3,"order":"c"}]}})";
    const std::string fileB = R"({"ad_config":{"ad_priority":[{"type":2,"order":"b,a,longer-order"}]}})";
    const engine::Value a = engine::Json::parse(fileA);
    const engine::Value b = engine::Json::parse(fileB);
    // Loaded before the thread starts; otherwise an early read could return the empty order and
    // fail the check at the end.
    config.applyConfig(a);

    std::atomic<bool> stop{false};
    std::atomic<int> reads{0};
    std::set<std::string> seen;
    std::mutex m;
    std::condition_variable cv;
    std::thread shell([&] {
        // Results are collected in a local set, so the loop need not take the lock on each read.
        // They are handed over once, under the lock, when the loop ends.
        std::set<std::string> local;
        while (!stop.load()) {
            local.insert(config.getAdsProrityOrder(2));
            if (reads.fetch_add(1) == 0) {
                std::lock_guard<std::mutex> lock(m);
                cv.notify_all();
            }
        }
        std::lock_guard<std::mutex> lock(m);
        seen = local;
    });
    {
        std::unique_lock<std::mutex> lock(m);
        // Waits for the first read, since the loads could otherwise finish before the thread has
        // run at all. The time limit keeps a stuck thread from blocking here for good.
        cv.wait_for(lock, std::chrono::seconds(30), [&] { return reads.load() > 0; });
    }
    // Starts with b, as a is already loaded, so each pass really exchanges the table.
    for (int i = 0; i < 2000; ++i) config.applyConfig(i % 2 ? a : b);
    stop = true;
    shell.join();
    // After the join no other thread touches the set, so it is read without the lock.
    for (const std::string& s : seen) EXPECT_TRUE(s == "a,b" || s == "b,a,longer-order") << s;
    EXPECT_GT(reads.load(), 0);
}

// The fetch's completion applies a reply of status 200 only, and releases the request.
TEST_F(KxAdsConfigTest, CompletionAppliesOnlyStatus200) {
    // The completion has no config argument and writes to the shared instance, so that one is
    // reset before and after the test.
    KxAdsConfig* shared = KxAdsConfig::getInstance();
    *shared = KxAdsConfig();
    const std::string body = R"({"lucky_box_config":{"countdown":45}})";
    struct Case {
        bool hasResponse;
        bool succeeded;
        long code;
        int countdown;
    } cases[] = {{true, false, 500, 30}, {true, true, 204, 30}, {false, false, -1, 30},
                 {true, false, -1, 30},  {true, true, 200, 45}};
    // The row with status 200 must be last: its 45 would stay in the shared instance, while the
    // rows before it expect the initial 30. Success alone is not enough, as the row with 204
    // shows.
    for (const Case& c : cases) {
        auto* req = new AdsConfigReq();
        // Adds a reference for the test. The completion gives one up, so the count of 1 below
        // proves exactly one release and the object can still be inspected.
        req->retain();
        auto* record = new engine::HttpRequest();
        auto* response = new engine::HttpResponse(record, c.succeeded, c.code, body, "");
        req->onRequestComplete(nullptr, c.hasResponse ? response : nullptr);
        EXPECT_EQ(req->referenceCount(), 1u);
        EXPECT_EQ(shared->getLuckyBoxConfig().countdown, c.countdown) << c.code;
        req->release();
        response->release();
        record->release();
    }
    *shared = KxAdsConfig();
}

}  // namespace
