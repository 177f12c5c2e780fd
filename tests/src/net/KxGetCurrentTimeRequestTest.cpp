/*
 * Runs the server time request against a scripted game server and checks the two ways its life can
 * end: the reply callback releases it by hand, or a cleared callback leaves the finished request
 * to free itself. Both tests compare a static destruction counter with a value taken beforehand,
 * since the counter carries over between tests.
 */
#include "src/net/KxGetCurrentTimeRequest.h"

#include "engine/data/Json.h"
#include "tests/src/net/NetTestSupport.h"

namespace {

class KxGetCurrentTimeRequestTest : public nettest::NetTest {};

TEST_F(KxGetCurrentTimeRequestTest, ReceiverReadsTheTimeAndReleases) {
    servers->game().setServerTime(1700000000123);
    using Counted = nettest::Counted<KxGetCurrentTimeRequest>;
    int before = Counted::destroyed;
    std::string time;
    (new Counted())->getTime([&](std::int32_t result, const std::string& reply, void* request) {
        EXPECT_EQ(result, 0);
        time = engine::Json::parse(reply)["time"].asString();
        static_cast<KxGetCurrentTimeRequest*>(request)->release();
    });
    ASSERT_TRUE(runUntil([&] { return Counted::destroyed > before; }));
    EXPECT_EQ(time, "1700000000123");
}

TEST_F(KxGetCurrentTimeRequestTest, ClearedCallbackAutoreleasesAtTheEndOfTheFrame) {
    using Counted = nettest::Counted<KxGetCurrentTimeRequest>;
    int before = Counted::destroyed;
    // The five-minute delay far outlasts the waits below, so the callback is certainly cleared
    // before any reply arrives; releaseDelayed then lets the reply go.
    game().script("GET", "/api/game/time", standin::Script::delayed(std::chrono::minutes(5)).once());
    auto* request = new Counted();
    bool called = false;
    request->getTime([&](std::int32_t, const std::string&, void*) { called = true; });
    ASSERT_TRUE(game().waitForRequests(1, std::chrono::seconds(10)));
    frame();
    EXPECT_EQ(Counted::destroyed, before);  // alive while in flight
    request->resetCallback();
    game().releaseDelayed();
    ASSERT_TRUE(runUntil([&] { return Counted::destroyed > before; }));
    EXPECT_FALSE(called);
    EXPECT_EQ(Counted::destroyed, before + 1);
}

}  // namespace
