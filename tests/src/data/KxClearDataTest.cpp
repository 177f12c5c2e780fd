#include "src/data/KxClearData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <functional>
#include <sys/stat.h>
#include <thread>

#include "engine/base/Log.h"
#include "src/util/WallClock.h"
#include "tests/src/data/DataFixture.h"

namespace {

using engine::RefPtr;

// 2023-11-14 22:13:20 UTC: in the fixed zone eight hours east it is already the 15th.
constexpr std::time_t kNov15Morning = 1700000000;
// Seconds in a day. The test zone has no daylight saving, so adding this always leads to the next
// local date.
constexpr std::time_t kDay = 24 * 3600;

class KxClearDataTest : public testutil::DataFixture {
protected:
    // The base must run first, as it creates the store that make() uses. In a POSIX TZ text the
    // offset counts westward, so "XST-8" lies eight hours east of UTC; tzset() makes the C library
    // take it up.
    void SetUp() override {
        DataFixture::SetUp();
        ::setenv("TZ", "XST-8", 1);
        ::tzset();
        // The lambda reads the member on each call, so changing now also moves the clock for
        // objects already made.
        KxWallClock::setSource([this] { return now; });
    }
    void TearDown() override {
        // The source captures this fixture and must be gone before the fixture is destroyed.
        KxWallClock::setSource(nullptr);
        DataFixture::TearDown();
    }

    // adopt takes over the reference that new created, so the object goes away with the returned
    // pointer. The object works on *store and must not outlive it; pointers local to a test body
    // are gone before TearDown resets the store.
    RefPtr<KxClearData> make() { return RefPtr<KxClearData>::adopt(new KxClearData(*store)); }

    static KxUser fullUser() {
        KxUser u;
        u.userId = "10001";
        // Markup characters, a quote and bytes outside ASCII check that a name comes back from the
        // file byte for byte.
        u.nickName = "Lin <&\"> \xed\xa0\xbd\xed\xb8\x80";
        u.mobile = "13800000000";
        u.sex = 1;
        u.avatarUrl = "http://a.example/h.png";
        u.countryCode = "CN";
        u.tcpServer = "10.0.0.1:9000";
        u.locale = "en_US";
        u.account = "lin";
        // Too large for 32 bits, so a narrowing on the way to the store or back would be noticed.
        u.createTime = 1700000000123LL;
        u.thirdPartId = "fb-77";
        u.socialType = 13;
        return u;
    }

    std::time_t now = kNov15Morning;
};

TEST_F(KxClearDataTest, FirstStartHasEveryDefaultAndAppliesSound) {
    auto d = make();
    EXPECT_TRUE(d->getOnlineGame());
    EXPECT_EQ(d->getGameLayerPos(), 0);
    EXPECT_EQ(d->getMask(), 0);
    EXPECT_EQ(d->getPeerMask(), 0);
    EXPECT_EQ(d->getDayPower(), 0);
    EXPECT_EQ(d->getMatchTimes(), 0);
    EXPECT_EQ(d->getFirendMatchText(), "");
    EXPECT_FALSE(d->getIsCourseShow());
    EXPECT_FALSE(d->getIsExplainShow());
    EXPECT_FALSE(d->getIsAgreeClause());
    EXPECT_FALSE(d->getMute());
    EXPECT_FALSE(d->getEffectDisable());
    EXPECT_FALSE(d->isSoundSuspended());
    EXPECT_EQ(d->getPetSelectId(), 1);
    EXPECT_EQ(d->getLanguage(), -1);
    EXPECT_FALSE(d->isAppCommet());
    EXPECT_EQ(d->getLastShowRandTime(), 0);
    EXPECT_EQ(d->getPower(), 0);
    EXPECT_EQ(d->getUserSelf(), KxUser{});
    EXPECT_EQ(d->botVideoUrl, "");
    // Building the object is enough to apply the sound settings. The effect call carries the
    // inverse of getEffectDisable(): not disabled means true.
    EXPECT_EQ(sound, (std::vector<SoundCall>{{"mute", false}, {"effect", true}}));
}

TEST_F(KxClearDataTest, StoredSettingsAreReadAndSoundApplied) {
    store->setString("userMatchText", "4321");
    store->setBool("isCourseShow", true);
    store->setBool("isExplainShow", true);
    store->setBool("isAgreeClause", true);
    store->setBool("soundMute", true);
    store->setBool("effectDisable", true);
    store->setInt("petSelId", 6);
    store->setInt("Language", 2);
    auto d = make();
    EXPECT_EQ(d->getFirendMatchText(), "4321");
    EXPECT_TRUE(d->getIsCourseShow());
    EXPECT_TRUE(d->getIsExplainShow());
    EXPECT_TRUE(d->getIsAgreeClause());
    EXPECT_TRUE(d->getMute());
    EXPECT_TRUE(d->getEffectDisable());
    EXPECT_EQ(d->getPetSelectId(), 6);
    EXPECT_EQ(d->getLanguage(), 2);
    EXPECT_EQ(sound, (std::vector<SoundCall>{{"mute", true}, {"effect", false}}));
}

// Each setter that writes only on change: an equal value leaves the store alone
// (shown by a value changed behind the object's back), a new one is written and flushed.
TEST_F(KxClearDataTest, ChangeOnlySettersWriteNewValuesAndFlushThem) {
    struct Case {
        const char* key;
        // Passes the default that an object built on an empty store already holds.
        std::function<void(KxClearData&)> setSame;
        std::function<void(KxClearData&)> setNew;
        // Must tell the new value from an absent key. For Language the new value is 0, so the
        // reader passes -1 as its fallback.
        std::function<bool(engine::UserDefaults&)> holdsNew;
    } cases[] = {
        {"isCourseShow", [](KxClearData& d) { d.setIsCourseShow(false); },
         [](KxClearData& d) { d.setIsCourseShow(true); }, [](engine::UserDefaults& s) { return s.getBool("isCourseShow"); }},
        {"isExplainShow", [](KxClearData& d) { d.setIsExplainShow(false); },
         [](KxClearData& d) { d.setIsExplainShow(true); }, [](engine::UserDefaults& s) { return s.getBool("isExplainShow"); }},
        {"isAgreeClause", [](KxClearData& d) { d.setIsAgreeClause(false); },
         [](KxClearData& d) { d.setIsAgreeClause(true); }, [](engine::UserDefaults& s) { return s.getBool("isAgreeClause"); }},
        {"petSelId", [](KxClearData& d) { d.setPetSelectId(1); }, [](KxClearData& d) { d.setPetSelectId(3); },
         [](engine::UserDefaults& s) { return s.getInt("petSelId") == 3; }},
        {"Language", [](KxClearData& d) { d.setLanguage(-1); }, [](KxClearData& d) { d.setLanguage(0); },
         [](engine::UserDefaults& s) { return s.getInt("Language", -1) == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Empties both memory and file, so that no row finds keys written by the row before.
        store->clear();
        store->flush();
        auto d = make();
        store->setString(c.key, "behind its back");
        c.setSame(*d);
        EXPECT_EQ(store->getString(c.key), "behind its back");
        // Removes the planted text, so what holdsNew finds can only come from the setter.
        store->removeKey(c.key);
        c.setNew(*d);
        EXPECT_TRUE(c.holdsNew(*store));
        EXPECT_TRUE(c.holdsNew(*reopenStore())) << "not flushed";
    }
}

TEST_F(KxClearDataTest, EveryCallSettersAndCountersAreFlushed) {
    auto d = make();
    // Planted after the object has read its settings: memory says false, the store says true. Only
    // a setter that writes without comparing brings the store back to false.
    store->setBool("soundMute", true);
    d->setMute(false);  // the same value in memory, written all the same
    d->setEffectDisable(true);
    d->setFirendMatchText("0815");
    d->setAppCommet();
    d->setLoginTimes();
    d->setLoginTimes();
    d->setRandTimes();
    auto disk = reopenStore();
    EXPECT_TRUE(disk->hasKey("soundMute"));
    // The fallback is true, so a false result must come from the file.
    EXPECT_FALSE(disk->getBool("soundMute", true));
    EXPECT_TRUE(disk->getBool("effectDisable"));
    EXPECT_EQ(disk->getString("userMatchText"), "0815");
    EXPECT_TRUE(disk->getBool("AppIsCommet"));
    EXPECT_EQ(disk->getInt("LoginTimes"), 2);
    EXPECT_EQ(disk->getInt("RandTimes"), 1);
    EXPECT_EQ(d->getLoginTimes(), 2);
    EXPECT_EQ(d->getRandTimes(), 1);
    EXPECT_TRUE(d->isAppCommet());
}

TEST_F(KxClearDataTest, LastShowRandTimeIsNotFlushed) {
    auto d = make();
    d->setLastShowRandTime(7);
    EXPECT_EQ(d->getLastShowRandTime(), 7);
    // The getter already returns 7, but the file lacks the key: until something flushes the store,
    // the value exists in this run only.
    EXPECT_FALSE(reopenStore()->hasKey("LastShowRandTime"));
}

TEST_F(KxClearDataTest, CountersContinueFromTheStoredValue) {
    store->setInt("LoginTimes", 41);
    store->setInt("RandTimes", 9);
    auto d = make();
    d->setLoginTimes();
    d->setRandTimes();
    // The object adds to the stored 41 and does not restart at 1.
    EXPECT_EQ(d->getLoginTimes(), 42);
    EXPECT_EQ(d->getRandTimes(), 10);
}

TEST_F(KxClearDataTest, SoundSuspensionLeavesTheStoredSettings) {
    auto d = make();
    // Drops the two calls made while the object was built.
    sound.clear();
    d->disableSoundForBotVideo();
    EXPECT_EQ(sound, (std::vector<SoundCall>{{"mute", true}, {"effect", false}}));
    d->disableSoundForBotVideo();
    // A second suspension makes no further calls.
    EXPECT_EQ(sound.size(), 2u);
    sound.clear();
    d->setMute(true);  // only stored while suspended
    EXPECT_TRUE(sound.empty());
    EXPECT_TRUE(d->getMute());
    d->resumeSoundForBotVideo();
    // Resuming follows the current settings: mute was turned on during the suspension, so only the
    // effects come back.
    EXPECT_EQ(sound, (std::vector<SoundCall>{{"effect", true}}));  // music stays muted
    sound.clear();
    d->resumeSoundForBotVideo();
    EXPECT_TRUE(sound.empty());
}

TEST_F(KxClearDataTest, SuspensionWithEffectsAlreadyOffDoesNotTouchEffects) {
    store->setBool("effectDisable", true);
    auto d = make();
    sound.clear();
    d->disableSoundForBotVideo();
    // The effects are off by setting, so there is nothing to suspend, and resuming must not turn
    // them on either.
    EXPECT_EQ(sound, (std::vector<SoundCall>{{"mute", true}}));
    sound.clear();
    d->resumeSoundForBotVideo();
    EXPECT_EQ(sound, (std::vector<SoundCall>{{"mute", false}}));
}

TEST_F(KxClearDataTest, PowerChangesUploadTheNewCounter) {
    auto d = make();
    // Adding nothing and reducing from 0 both leave the counter alone and upload nothing.
    d->addPower(0);
    d->reducePower();
    EXPECT_TRUE(uploads.empty());
    EXPECT_EQ(d->getPower(), 0);
    d->setPower(3);
    // A negative total is ignored, so the 3 stays.
    d->setPower(-1);
    EXPECT_EQ(d->getPower(), 3);
    EXPECT_TRUE(uploads.empty());  // setPower never uploads
    // From 3 the steps give 2, then 2 - 10 = -8, then -8 + 12 = 4. Each change uploads the
    // resulting total, not the difference, as a text inside the JSON body.
    d->reducePower();
    d->addPower(-10);  // no lower bound
    d->addPower(12);
    EXPECT_EQ(uploads, (std::vector<std::string>{"{\"userPower\":\"2\"}", "{\"userPower\":\"-8\"}",
                                                  "{\"userPower\":\"4\"}"}));
    EXPECT_EQ(requestsDestroyed, 3);  // each completion released its request
    EXPECT_EQ(d->getPower(), 4);
}

// The server's power total can be the largest 32-bit number; a bonus keeps it there.
TEST_F(KxClearDataTest, PowerAtItsLimitDoesNotWrap) {
    auto d = make();
    d->setPower(INT32_MAX);
    // The sum stops at the largest value, and the unchanged total is uploaded all the same.
    d->addPower(5);
    EXPECT_EQ(d->getPower(), INT32_MAX);
    d->setPower(0);
    // 0 plus INT32_MIN reaches the lower limit exactly; the following -1 must stay there and not
    // turn into a large positive number.
    d->addPower(INT32_MIN);
    d->addPower(-1);
    EXPECT_EQ(d->getPower(), INT32_MIN);
    EXPECT_EQ(uploads, (std::vector<std::string>{"{\"userPower\":\"2147483647\"}",
                                                  "{\"userPower\":\"-2147483648\"}",
                                                  "{\"userPower\":\"-2147483648\"}"}));
}

TEST_F(KxClearDataTest, FirstLoginStoresTodayInLocalTime) {
    auto d = make();
    engine::LogCapture log;
    d->setLoginTime("");
    // With no stored date there is no earlier day to compare with, so the very first log-in earns
    // nothing.
    EXPECT_EQ(d->getDayPower(), 0);
    EXPECT_EQ(reopenStore()->getString("lastLoginTime"), "20231115");  // local date, not the UTC 14th
    EXPECT_TRUE(log.contains("year = 2023"));
}

TEST_F(KxClearDataTest, LaterDayGivesFiveOnceTheLobbyCreditsIt) {
    store->setString("lastLoginTime", "20231114");
    auto d = make();
    d->setPower(2);
    d->setLoginTime("");
    ASSERT_EQ(d->getDayPower(), 5);
    // The old date stays while the 5 is pending. If today's date were stored here, a run that
    // ended before the lobby would lose the bonus.
    EXPECT_EQ(store->getString("lastLoginTime"), "20231114");
    // A second log-in the same day before reaching the lobby: still 5, never 10.
    d->setLoginTime("");
    ASSERT_EQ(d->getDayPower(), 5);
    // The lobby credits it.
    d->addPower(d->getDayPower());
    // Marks the bonus as credited; without this the next visit could add the same 5 again. After
    // the two calls today's date is in the file.
    d->setDayPower(0);
    EXPECT_EQ(d->getPower(), 7);
    EXPECT_EQ(uploads, (std::vector<std::string>{"{\"userPower\":\"7\"}"}));
    EXPECT_EQ(reopenStore()->getString("lastLoginTime"), "20231115");
    // Another log-in the same day: nothing more.
    d->setLoginTime("");
    EXPECT_EQ(d->getDayPower(), 0);
    // The next local day gives 5 again.
    now += kDay;
    d->setLoginTime("");
    // The clock now says the 16th and the file the 15th, so the comparison succeeds again.
    EXPECT_EQ(d->getDayPower(), 5);
}

TEST_F(KxClearDataTest, ClockSetBackGivesNothingAndKeepsTheDate) {
    store->setString("lastLoginTime", "20231120");
    auto d = make();
    d->setLoginTime("");
    EXPECT_EQ(d->getDayPower(), 0);
    // Keeping the later date means that turning the clock back and forward again earns nothing
    // before the 21st.
    EXPECT_EQ(store->getString("lastLoginTime"), "20231120");
}

TEST_F(KxClearDataTest, DateTextHasEightDigits) {
    now = 946684800 + 3600;  // 2000-01-01 09:00 local
    // Month and day are padded with zeros. With a fixed width, the order of the texts is the order
    // of the dates.
    EXPECT_EQ(make()->getLocalTime(), "20000101");
}

TEST_F(KxClearDataTest, SavedUserLoadsBackInANewRun) {
    // Captures from the start, since the session must not appear in any log line of the whole
    // round trip.
    engine::LogCapture log;
    const std::string session = "sess-6d1f0c2b9a";
    KxUser u = fullUser();
    {
        auto d = make();
        d->saveUserData(session, u);
        EXPECT_EQ(d->getUserSelf(), u);
        EXPECT_TRUE(d->isSelfFemale());
    }
    auto disk = reopenStore();
    EXPECT_EQ(disk->getString("create_time"), "1700000000123");
    EXPECT_EQ(disk->getString("me_sessionId"), session);
    // A second object on the reopened store stands for a new run. The store is declared first and
    // so outlives the object that uses it.
    auto d = RefPtr<KxClearData>::adopt(new KxClearData(*disk));
    std::string gotSession;
    KxUser got;
    ASSERT_TRUE(d->loadUserData(gotSession, got));
    EXPECT_EQ(gotSession, session);
    EXPECT_EQ(got, u);
    EXPECT_EQ(d->getUserSelf(), u);
    d->clearUserData();
    // Logging out empties the user id but leaves the other fields in memory, such as the nickname.
    EXPECT_EQ(d->getUserSelf().userId, "");
    EXPECT_EQ(d->getUserSelf().nickName, u.nickName);
    auto after = reopenStore();
    // The fallback "x" separates a key stored as empty from one that is missing.
    EXPECT_EQ(after->getString("me_sessionId", "x"), "");
    EXPECT_EQ(after->getString("me_id"), "10001");  // the other keys stay
    EXPECT_FALSE(d->loadUserData(gotSession, got));
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find(session), std::string::npos) << line;
    struct stat st {};
    ASSERT_EQ(::stat(storePath().c_str(), &st), 0);
    // Only the owner may read or write the file, which holds the session.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(KxClearDataTest, IncompleteStoredUserClearsTheSession) {
    const char* required[] = {"me_id", "me_mobile", "me_countrycode", "me_tcp_server", "account"};
    for (const char* key : required) {
        SCOPED_TRACE(key);
        auto d = make();
        d->saveUserData("s1", fullUser());
        // Blanks one required key per pass; the full user is saved again each time, so no other
        // field is missing.
        store->setString(key, "");
        // Marker values show that a failed load leaves both output arguments as they were.
        std::string session = "before";
        KxUser user;
        user.userId = "untouched";
        EXPECT_FALSE(d->loadUserData(session, user));
        EXPECT_EQ(session, "before");
        EXPECT_EQ(user.userId, "untouched");
        // The failed load also empties the stored session and flushes that, so the next start does
        // not try the same incomplete user again.
        EXPECT_EQ(reopenStore()->getString("me_sessionId", "x"), "");
        EXPECT_EQ(d->getUserSelf().userId, "");
    }
}

TEST_F(KxClearDataTest, LoadWithoutSessionChangesNothingAndEmptyLocaleReadsChinese) {
    auto d = make();
    KxUser u = fullUser();
    // Without a session the load fails, yet the other user keys remain, as me_id shows below.
    d->saveUserData("", u);
    store->setString("me_locale", "");
    std::string session = "keep";
    KxUser out;
    EXPECT_FALSE(d->loadUserData(session, out));
    EXPECT_EQ(session, "keep");
    EXPECT_EQ(store->getString("me_id"), "10001");
    store->setString("me_sessionId", "s2");
    store->setString("create_time", "");
    // Empty texts in these two keys do not make the user incomplete: the locale becomes "zh_CN"
    // and the creation time 0.
    ASSERT_TRUE(d->loadUserData(session, out));
    EXPECT_EQ(out.locale, "zh_CN");
    EXPECT_EQ(out.createTime, 0);
}

TEST_F(KxClearDataTest, InstanceIsMadeOnceOnTheHookedStore) {
    // Stored before the first instance() call, because the object reads its settings when it is
    // made.
    store->setInt("petSelId", 5);
    KxClearData* a = KxClearData::instance();
    EXPECT_EQ(a, KxClearData::instance());
    EXPECT_EQ(a->getPetSelectId(), 5);
    // The instance works on this test's store, which TearDown destroys, so it must be dropped
    // here. The next call would then make a new one.
    KxClearData::purgeInstance();
    EXPECT_EQ(KxClearData::mClearData, nullptr);
}

// The shell reads the nickname and country code on its own threads while the
// main thread logs users in and out.
TEST_F(KxClearDataTest, PublishedNicknameAndCountryAreWholeValuesOnOtherThreads) {
    auto d = make();
    KxUser a = fullUser();
    KxUser b = fullUser();
    // Long enough to need heap memory in common string implementations, so an unguarded read
    // during a change would be likely to show.
    b.nickName = std::string(300, 'b');
    b.countryCode = "EGY-long-code";
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::thread reader([&] {
        while (!stop.load()) {
            std::string n = d->copySelfNickName();
            std::string c = d->copySelfCountryCode();
            // Empty is allowed, because the main thread also clears the user. Any other text than
            // the two complete names counts as torn.
            if (!n.empty() && n != a.nickName && n != b.nickName) ++bad;
            if (!c.empty() && c != a.countryCode && c != b.countryCode) ++bad;
        }
    });
    for (int i = 0; i < 2000; ++i) {
        d->setUserSelf(i % 2 ? a : b);
        if (i % 7 == 0) d->clearUserSelf();
    }
    stop = true;
    reader.join();
    EXPECT_EQ(bad.load(), 0);
    // With the reader gone, a final set shows that the copies follow the last value and were not
    // left empty.
    d->setUserSelf(a);
    EXPECT_EQ(d->copySelfNickName(), a.nickName);
    EXPECT_EQ(d->copySelfCountryCode(), "CN");
}

}  // namespace
