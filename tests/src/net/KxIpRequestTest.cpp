#include "src/net/KxIpRequest.h"

#include "tests/src/net/NetTestSupport.h"

namespace {

class KxIpRequestTest : public nettest::NetTest {
protected:
    // Runs one lookup against a scripted reply; returns the place updates made.
    std::vector<KxIpPlaceUpdate> lookup(const standin::Script& script) {
        ip().clearScripts();
        ip().script("GET", standin::IpLookupServer::kPath, script);
        context.places.clear();
        using Counted = nettest::Counted<KxIpRequest>;
        int before = Counted::destroyed;
        (new Counted())->getIp();
        EXPECT_TRUE(runUntil([&] { return Counted::destroyed > before; }));
        EXPECT_EQ(Counted::destroyed, before + 1);
        return context.places;
    }
};

TEST_F(KxIpRequestTest, FullReplyFillsThePlace) {
    servers->ip().setPlace(standin::IpPlace{"CN", "Hangzhou", "10.1.2.3", 30.25, 120.5});
    using Counted = nettest::Counted<KxIpRequest>;
    int before = Counted::destroyed;
    (new Counted())->getIp();
    ASSERT_TRUE(runUntil([&] { return Counted::destroyed > before; }));
    ASSERT_EQ(context.places.size(), 1u);
    const KxIpPlaceUpdate& p = context.places[0];
    EXPECT_EQ(p.userName, "Ann");
    EXPECT_EQ(p.sex, 1);
    EXPECT_TRUE(p.hasPlace);
    EXPECT_EQ(p.country, "CN");
    EXPECT_EQ(p.city, "Hangzhou");
    EXPECT_EQ(p.ip, "10.1.2.3");
    EXPECT_DOUBLE_EQ(p.latitude, 30.25);
    EXPECT_DOUBLE_EQ(p.longitude, 120.5);
}

TEST_F(KxIpRequestTest, ReplyCases) {
    struct Case {
        const char* name;
        std::string body;
        bool hasPlace;
        std::string country;
        double lat, lon;
    } cases[] = {
        {"info missing", R"({"other":1})", false, "", 0.0, 0.0},
        {"info empty", R"({"info":[]})", false, "", 0.0, 0.0},
        {"info not an array", R"({"info":{"country":"US"}})", false, "", 0.0, 0.0},
        {"not JSON", "<html>", false, "", 0.0, 0.0},
        {"first element not an object", R"({"info":["US",{"country":"US","lat":1.5}]})", true, "", 0.0, 0.0},
        {"lat written as an integer", R"({"info":[{"country":"US","lat":30,"lon":120.0}]})", true, "US", 0.0, 120.0},
        {"lat written with a fraction", R"({"info":[{"country":"US","lat":30.0,"lon":1e2}]})", true, "US", 30.0, 100.0},
        {"mistyped texts", R"({"info":[{"country":7,"lat":"30.0"}]})", true, "", 0.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto places = lookup(standin::Script::reply(200, c.body));
        ASSERT_EQ(places.size(), 1u);
        EXPECT_EQ(places[0].userName, "Ann");
        EXPECT_EQ(places[0].sex, 1);
        EXPECT_EQ(places[0].hasPlace, c.hasPlace);
        EXPECT_EQ(places[0].country, c.country);
        EXPECT_EQ(places[0].city, "");
        EXPECT_DOUBLE_EQ(places[0].latitude, c.lat);
        EXPECT_DOUBLE_EQ(places[0].longitude, c.lon);
    }
}

TEST_F(KxIpRequestTest, FailedLookupChangesNothing) {
    EXPECT_TRUE(lookup(standin::Script::reply(500, "x")).empty());
    EXPECT_TRUE(lookup(standin::Script::reply(204)).empty());
    EXPECT_TRUE(lookup(standin::Script::dropped()).empty());
}

}  // namespace
