/*
 * Checks the per-user settings, which live in one key-value store under a name, an underscore and
 * the current user id. Each test writes through the static functions and then looks at the raw
 * entry in the store, or plants a raw entry and reads it back. The user id is 10001 unless a test
 * assigns another, and an assignment takes effect from the next call.
 */
#include "src/data/KxLocalUserData.h"

#include <gtest/gtest.h>

#include "tests/src/data/DataFixture.h"

namespace {

using KxLocalUserDataTest = testutil::DataFixture;

TEST_F(KxLocalUserDataTest, MatchSettingReadsZeroAndMissingAsAnyone) {
    // Nothing is stored yet, so this is the default; the loop then shows that a stored 0 stays 0
    // in the store and becomes 3 only when read.
    EXPECT_EQ(KxLocalUserData::getMatchSetingIndex(), 3);
    struct Case {
        int stored, read;
    } cases[] = {{0, 3}, {1, 1}, {2, 2}, {3, 3}, {7, 7}};
    for (const Case& c : cases) {
        KxLocalUserData::saveMatchSetingIndex(c.stored);
        EXPECT_EQ(store->getInt("matchSetIndex_10001"), c.stored);
        EXPECT_EQ(KxLocalUserData::getMatchSetingIndex(), c.read) << c.stored;
    }
}

TEST_F(KxLocalUserDataTest, TwoUsersOnOneDeviceKeepTheirOwnValues) {
    userId = "alice";
    KxLocalUserData::saveMatchSetingIndex(2);
    KxLocalUserData::saveBulletinConfigVer(4);
    KxLocalUserData::saveOpenBulletin(true);
    KxLocalUserData::addViewedVideo(5);
    KxLocalUserData::saveGetRewardsTime(1700000000);
    // Bob must see defaults although Alice's values are already in the same store.
    userId = "bob";
    EXPECT_EQ(KxLocalUserData::getMatchSetingIndex(), 3);
    EXPECT_EQ(KxLocalUserData::getBulletinConfigVer(), 0);
    EXPECT_FALSE(KxLocalUserData::getOpenBulletin());
    EXPECT_TRUE(KxLocalUserData::getViewedVideoIndex().empty());
    EXPECT_EQ(KxLocalUserData::getGetRewardsTime(), 0);
    KxLocalUserData::saveMatchSetingIndex(1);
    userId = "alice";
    EXPECT_EQ(KxLocalUserData::getMatchSetingIndex(), 2);
    EXPECT_EQ(KxLocalUserData::getBulletinConfigVer(), 4);
    EXPECT_TRUE(KxLocalUserData::getOpenBulletin());
    EXPECT_EQ(KxLocalUserData::getViewedVideoIndex(), std::vector<int>{5});
    EXPECT_EQ(KxLocalUserData::getGetRewardsTime(), 1700000000);
    EXPECT_EQ(store->getInt("matchSetIndex_bob"), 1);
    EXPECT_EQ(store->getInt("matchSetIndex_alice"), 2);
}

TEST_F(KxLocalUserDataTest, EmptyUserIdGivesKeysEndingInTheUnderscore) {
    userId = "";
    KxLocalUserData::saveBulletinConfigVer(9);
    EXPECT_EQ(store->getInt("bulletinConfigVer_"), 9);
    EXPECT_EQ(KxLocalUserData::userKey("viewedVideo"), "viewedVideo_");
}

TEST_F(KxLocalUserDataTest, RewardTimeIsFourBytesLeastSignificantFirst) {
    KxLocalUserData::saveGetRewardsTime(0x12345678);
    EXPECT_EQ(store->getData("getRewardsTime_10001"), std::string("\x78\x56\x34\x12", 4));
    EXPECT_EQ(KxLocalUserData::getGetRewardsTime(), 0x12345678);
    // In two's complement -2 is 0xfffffffe, so the low byte fe comes first.
    KxLocalUserData::saveGetRewardsTime(-2);
    EXPECT_EQ(store->getData("getRewardsTime_10001"), std::string("\xfe\xff\xff\xff", 4));
    EXPECT_EQ(KxLocalUserData::getGetRewardsTime(), -2);
}

TEST_F(KxLocalUserDataTest, ShortOrMissingRewardBlobReadsZero) {
    EXPECT_EQ(KxLocalUserData::getGetRewardsTime(), 0);
    // Fewer than four bytes read as 0 rather than as a partial number, and bytes after the fourth
    // are ignored. The explicit lengths keep the zero bytes in the last blob.
    struct Case {
        std::string blob;
        std::int32_t read;
    } cases[] = {
        {"", 0},
        {std::string("\x78", 1), 0},
        {std::string("\x78\x56\x34", 3), 0},
        {std::string("\x01\x00\x00\x00\xff\xff", 6), 1},
    };
    for (const Case& c : cases) {
        store->setData("getRewardsTime_10001", c.blob);
        EXPECT_EQ(KxLocalUserData::getGetRewardsTime(), c.read) << c.blob.size() << " bytes";
    }
}

TEST_F(KxLocalUserDataTest, ViewedVideosAppendInOrder) {
    KxLocalUserData::addViewedVideo(4);
    KxLocalUserData::addViewedVideo(0);
    EXPECT_EQ(store->getString("viewedVideo_10001"), "4,0,");
    EXPECT_EQ(KxLocalUserData::getViewedVideoIndex(), (std::vector<int>{4, 0}));
    // Empty pieces are skipped but a piece that is not a number reads as 0, so ",7,,x,12," gives
    // 7, 0, 12.
    store->setString("viewedVideo_10001", ",7,,x,12,");
    EXPECT_EQ(KxLocalUserData::getViewedVideoIndex(), (std::vector<int>{7, 0, 12}));
}

TEST_F(KxLocalUserDataTest, WritesAreNotFlushed) {
    KxLocalUserData::saveMatchSetingIndex(2);
    KxLocalUserData::saveBulletinConfigVer(3);
    KxLocalUserData::saveOpenBulletin(true);
    KxLocalUserData::addViewedVideo(1);
    KxLocalUserData::saveGetRewardsTime(5);
    // The setters leave the flush to their caller, so a store opened anew knows none of the keys.
    auto disk = reopenStore();
    for (const char* key : {"matchSetIndex_10001", "bulletinConfigVer_10001", "openBulletin_10001",
                            "viewedVideo_10001", "getRewardsTime_10001"})
        EXPECT_FALSE(disk->hasKey(key)) << key;
}

}  // namespace
