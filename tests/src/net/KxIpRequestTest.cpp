/*
 * Checks how the reply of an IP lookup ends up in the player's own address card. The tests script
 * the lookup server's answer, put known old values in the shared card, run one lookup to its end
 * and compare the fields. Name and sex come from the user stored in SetUp, the place comes from
 * the reply, and the head URL keeps its old value. A reply with an unusable body still refreshes
 * name and sex, while a failed transfer leaves the checked fields as they were.
 */
#include "src/net/KxIpRequest.h"

#include "src/data/KxClearData.h"
#include "src/data/KxUserAddressData.h"
#include "tests/src/net/NetTestSupport.h"

namespace {

class KxIpRequestTest : public nettest::NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        KxUser user;
        user.userId = "10001";
        user.nickName = "Ann";
        user.sex = 1;
        KxClearData::instance()->setUserSelf(user);
    }
    void TearDown() override {
        KxClearData::instance()->clearUserSelf();
        // The card lives in a process-wide instance, so without this reset its values would leak
        // into the next test.
        self() = KxUserAddress{};
        NetTest::TearDown();
    }
    static KxUserAddress& self() { return KxUserAddressData::getInstance()->getSelfAddress(); }

    // Runs one lookup; the request must have released itself once by the end.
    void lookup() {
        using Counted = nettest::Counted<KxIpRequest>;
        int before = Counted::destroyed;
        (new Counted())->getIp();
        EXPECT_TRUE(runUntil([&] { return Counted::destroyed > before; }));
        // The wait above stops at the first destruction. Finishing the transfers before the exact
        // comparison also catches a second one that comes late.
        finishTransfers();
        EXPECT_EQ(Counted::destroyed, before + 1);
    }
    // A card that shows which fields a reply changed.
    static KxUserAddress earlier() {
        KxUserAddress a;
        a.userName = "old";
        a.country = "XX";
        a.city = "Old Town";
        a.ip = "1.1.1.1";
        a.latitude = 5.5;
        a.longitude = 6.5;
        a.headUrl = "http://avatar";
        return a;
    }
};

TEST_F(KxIpRequestTest, FullReplyFillsTheOwnPlaceCard) {
    servers->ip().setPlace(standin::IpPlace{"CN", "Hangzhou", "10.1.2.3", 30.25, 120.5});
    self() = earlier();
    lookup();
    EXPECT_EQ(self().userName, "Ann");
    EXPECT_EQ(self().sex, 1);
    EXPECT_EQ(self().country, "CN");
    EXPECT_EQ(self().city, "Hangzhou");
    EXPECT_EQ(self().ip, "10.1.2.3");
    EXPECT_DOUBLE_EQ(self().latitude, 30.25);
    EXPECT_DOUBLE_EQ(self().longitude, 120.5);
    EXPECT_EQ(self().headUrl, "http://avatar");
}

TEST_F(KxIpRequestTest, ReplyCases) {
    // Without a filled info array the old place stays. With one, members of the first element that
    // are absent or of the wrong type become empty or 0.0. A lat written as 30 gives 0.0, while
    // 30.0 gives 30.0 and 1e2 gives 100.0.
    struct Case {
        const char* name;
        std::string body;
        std::string country, city;
        double lat, lon;
    } cases[] = {
        // Only the user name and sex change.
        {"info missing", R"({"other":1})", "XX", "Old Town", 5.5, 6.5},
        {"info empty", R"({"info":[]})", "XX", "Old Town", 5.5, 6.5},
        {"info not an array", R"({"info":{"country":"US"}})", "XX", "Old Town", 5.5, 6.5},
        {"not JSON", "<html>", "XX", "Old Town", 5.5, 6.5},
        {"empty body", "", "XX", "Old Town", 5.5, 6.5},
        // The first element is read whatever it is.
        {"first element not an object", R"({"info":["US",{"country":"US","lat":1.5}]})", "", "", 0.0, 0.0},
        {"lat written as an integer", R"({"info":[{"country":"US","city":"C","lat":30,"lon":120.0}]})", "US", "C",
         0.0, 120.0},
        {"lat written with a fraction", R"({"info":[{"country":"US","city":"C","lat":30.0,"lon":1e2}]})", "US", "C",
         30.0, 100.0},
        {"mistyped members", R"({"info":[{"country":7,"city":null,"lat":"30.0"}]})", "", "", 0.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ip().clearScripts();
        ip().script("GET", standin::IpLookupServer::kPath, standin::Script::reply(200, c.body));
        self() = earlier();
        lookup();
        EXPECT_EQ(self().userName, "Ann");
        EXPECT_EQ(self().sex, 1);
        EXPECT_EQ(self().country, c.country);
        EXPECT_EQ(self().city, c.city);
        EXPECT_DOUBLE_EQ(self().latitude, c.lat);
        EXPECT_DOUBLE_EQ(self().longitude, c.lon);
        EXPECT_EQ(self().headUrl, "http://avatar");
    }
}

TEST_F(KxIpRequestTest, FailedLookupChangesNothing) {
    // A 204 has no body and counts as a failure, unlike the 200 with an empty body above, which
    // still updates the name; here userName must stay "old".
    for (const auto& script : {standin::Script::reply(500, "x"), standin::Script::reply(204), standin::Script::dropped()}) {
        ip().clearScripts();
        ip().script("GET", standin::IpLookupServer::kPath, script);
        self() = earlier();
        lookup();
        EXPECT_EQ(self().userName, "old");
        EXPECT_EQ(self().country, "XX");
        EXPECT_DOUBLE_EQ(self().latitude, 5.5);
    }
}

}  // namespace
