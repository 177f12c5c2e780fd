/*
 * Checks the distance in kilometres between the own and the opponent's address card, its display
 * text, and the clearing of the opponent's card. The cards live in one shared instance, so the
 * set-up empties both before each test. Tests write coordinates straight into the cards and then
 * ask for the distance, where -1.0 means that a place is missing.
 */
#include "src/data/KxUserAddressData.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class KxUserAddressDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = KxUserAddressData::getInstance();
        // getSelfAddress() returns a reference, so this assignment resets the shared card itself;
        // without it, places from an earlier test would remain.
        data->getSelfAddress() = KxUserAddress{};
        data->getPeerAddress() = KxUserAddress{};
    }
    void place(KxUserAddress& a, double lat, double lon) {
        a.latitude = lat;
        a.longitude = lon;
    }
    KxUserAddressData* data = nullptr;
};

TEST_F(KxUserAddressDataTest, OneInstanceWhoseCardsStartEmpty) {
    EXPECT_EQ(KxUserAddressData::getInstance(), data);
    KxUserAddress fresh;
    EXPECT_EQ(fresh.latitude, 0.0);
    EXPECT_EQ(fresh.longitude, 0.0);
    EXPECT_EQ(fresh.sex, 0);
    EXPECT_EQ(fresh.socialType, 0);
    EXPECT_EQ(data->getDistance(), -1.0);
}

TEST_F(KxUserAddressDataTest, MissingPlacesGiveNoDistance) {
    struct Case {
        double selfLat, selfLon, peerLat, peerLon;
    } cases[] = {
        {0.0, 0.0, 11, 20},      // own place before the lookup
        {10, 20, 0.0, 0.0},      // equator and prime meridian count as missing
        {10, 20, 1000.0, 1000.0},  // opponent just cleared
        {10, 20, 1000.0, 20},
        {1000.0, 20, 11, 20},
        {10, 1000.0, 11, 20},
    };
    for (const Case& c : cases) {
        place(data->getSelfAddress(), c.selfLat, c.selfLon);
        place(data->getPeerAddress(), c.peerLat, c.peerLon);
        EXPECT_EQ(data->getDistance(), -1.0) << c.selfLat << "," << c.selfLon << " " << c.peerLat << "," << c.peerLon;
    }
    // Only one coordinate 0.0 is a real place.
    place(data->getSelfAddress(), 0.0, 20);
    place(data->getPeerAddress(), 1, 20);
    // One degree of latitude along a meridian. The comparison is exact, so the expected value
    // depends on a result with four decimals.
    EXPECT_EQ(data->getDistance(), 111.3195);
}

TEST_F(KxUserAddressDataTest, DistanceBetweenTheCards) {
    place(data->getSelfAddress(), 10, 20);
    place(data->getPeerAddress(), 11, 20);
    EXPECT_EQ(data->getDistance(), 111.3195);
    EXPECT_EQ(KxUserAddressData::distanceText(data->getDistance()), "111.3 km");
    place(data->getPeerAddress(), 10, 20);
    EXPECT_EQ(data->getDistance(), 0.0);
    EXPECT_EQ(KxUserAddressData::distanceText(data->getDistance()), "0.0 m");
}

// From 10 km on, the text is in kilometres with one decimal; below, the value times 1000 is shown
// in metres, so 9.9999 gives 9999.9 m. Negative and NaN distances give an empty text.
TEST_F(KxUserAddressDataTest, DistanceTextSwitchesToKilometresAtTen) {
    struct Case {
        double km;
        const char* text;
    } cases[] = {
        {10.0, "10.0 km"}, {9.9999, "9999.9 m"}, {0.5, "500.0 m"}, {0.0, "0.0 m"},
        {12345.6789, "12345.7 km"}, {-1.0, ""}, {std::nan(""), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(KxUserAddressData::distanceText(c.km), c.text) << c.km;
}

TEST_F(KxUserAddressDataTest, ClearingThePeerKeepsNameSexAndAvatar) {
    KxUserAddress& p = data->getPeerAddress();
    // The values are matched to the members by position, so reordering the members of
    // KxUserAddress breaks this line.
    p = {"Mona", 1, "EG", "Cairo", "1.2.3.4", 31.2, 30.0, "http://h/m.png", 13, "fb-1"};
    data->clearPeerAddress();
    EXPECT_EQ(p.userName, "Mona");
    EXPECT_EQ(p.sex, 1);
    EXPECT_EQ(p.headUrl, "http://h/m.png");
    EXPECT_EQ(p.country, "");
    EXPECT_EQ(p.city, "");
    EXPECT_EQ(p.ip, "");
    EXPECT_EQ(p.socialId, "");
    EXPECT_EQ(p.socialType, 0);
    // 1000.0 lies outside any real latitude or longitude, and getDistance() answers -1.0 for it,
    // so a cleared opponent has no distance.
    EXPECT_EQ(p.latitude, 1000.0);
    EXPECT_EQ(p.longitude, 1000.0);
}

}  // namespace
