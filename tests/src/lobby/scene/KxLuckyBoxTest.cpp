// The lucky box: the countdown against the device clock, the claim against the
// stand-in game server's time on loopback, one request at a time, and leaving
// with a request in flight. Frames wait for the HTTP client, never for a clock.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "engine/http/HttpClient.h"
#include "servers/StandInServers.h"
#include "src/data/KxLocalUserData.h"
#include "src/net/KxServerSettings.h"
#include "tests/src/lobby/scene/LobbyFixture.h"
#include "tests/support/TestCertificates.h"

namespace lobbytest {
namespace {

class KxLuckyBoxTest : public LobbyTest {
protected:
    static void SetUpTestSuite() {
        dir_ = (std::filesystem::temp_directory_path() / ("td-lucky-" + std::to_string(::getpid()))).string();
        certs_ = std::make_unique<testsupport::TestCertificates>();
        std::string error;
        ASSERT_TRUE(testsupport::writeTestCertificates(dir_, certs_.get(), &error)) << error;
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    void SetUp() override {
        LobbyTest::SetUp();
        standin::StandInOptions options;
        options.game.tls = standin::TlsIdentity::fromFiles(certs_->loopback.certPath, certs_->loopback.keyPath);
        servers = std::make_unique<standin::StandInServers>(options);
        ASSERT_TRUE(servers->start());
        KxServerSettings::instance().resetToDefaults();
        ASSERT_TRUE(KxServerSettings::instance().applyText(servers->settingsText()));
        engine::HttpSettings http;
        http.caBundlePath = certs_->caCertPath;
        engine::HttpClient::shared().setSettings(http);
    }

    void TearDown() override {
        if (servers) servers->game().http().releaseDelayed();
        LobbyTest::TearDown();
        KxServerSettings::instance().resetToDefaults();
        servers.reset();
    }

    // Steps frames, each after the client's transfers, until done holds.
    bool runUntil(const std::function<bool()>& done, int maxFrames = 30) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            engine::HttpClient::shared().waitUntilIdle(std::chrono::seconds(20));
            steps(1);
        }
        return done();
    }
    std::size_t timeRequests() const {
        std::size_t n = 0;
        for (const auto& r : servers->game().http().requests()) n += r.path == "/api/game/time";
        return n;
    }
    // A lobby whose box is claimable at its first status step.
    void enterClaimable() {
        KxLocalUserData::saveGetRewardsTime(static_cast<std::int32_t>(kLastClaim));
        enterLobby();
        seconds(1.0);
        ASSERT_TRUE(lobby->mLuckyBoxButton->isEnabled());
    }
    void serverTimeSinceClaim(std::int64_t seconds, int millis = 0) {
        servers->game().setServerTime((kLastClaim + seconds) * 1000 + millis);
    }

    static constexpr std::int64_t kLastClaim = kClockStart - 100;
    std::unique_ptr<standin::StandInServers> servers;
    static inline std::string dir_;
    static inline std::unique_ptr<testsupport::TestCertificates> certs_;
};

TEST_F(KxLuckyBoxTest, CountdownFollowsTheDeviceClockUntilTheBoxCanBeClaimed) {
    // Claimed 10 s before the first status step, one second after entry.
    KxLocalUserData::saveGetRewardsTime(static_cast<std::int32_t>(kClockStart + 1 - 10));
    enterLobby();
    steps(59);
    EXPECT_FALSE(lobby->mLuckyBoxTimeBg->isVisible());
    EXPECT_FALSE(lobby->mLuckyBoxButton->isEnabled());
    steps(1);
    EXPECT_TRUE(lobby->mLuckyBoxTimeBg->isVisible());
    EXPECT_EQ(lobby->mLuckyBoxTimeLabel->getString(), "00:20");
    seconds(1.0);
    EXPECT_EQ(lobby->mLuckyBoxTimeLabel->getString(), "00:19");
    seconds(18.0);
    EXPECT_EQ(lobby->mLuckyBoxTimeLabel->getString(), "00:01");
    EXPECT_FALSE(lobby->mLuckyBoxButton->isEnabled());
    seconds(1.0);
    EXPECT_TRUE(lobby->mLuckyBoxButton->isEnabled());
    EXPECT_EQ(lobby->mLuckyBoxButton->getOpacity(), 255);
    EXPECT_FALSE(lobby->mLuckyBoxTimeBg->isVisible());
    steps(3);
    EXPECT_NE(lobby->mLuckyBoxButton->getRotation(), 0.0f);  // shaking
}

TEST_F(KxLuckyBoxTest, ServerTimeDecidesAgainstTheDeviceClock) {
    enterClaimable();
    serverTimeSinceClaim(25);
    lobby->mLuckyBoxButton->activate();
    EXPECT_FALSE(lobby->mLuckyBoxButton->isVisible());
    ASSERT_NE(lobby->mLuckyBoxWaiting, nullptr);
    ASSERT_TRUE(runUntil([&] { return lobby->mTimeRequest == nullptr; }));
    EXPECT_EQ(lobby->mLuckyBoxWaiting, nullptr);
    EXPECT_TRUE(lobby->mLuckyBoxButton->isVisible());
    EXPECT_TRUE(lobby->mLuckyBoxButton->isEnabled());
    EXPECT_EQ(KxLocalUserData::getGetRewardsTime(), kLastClaim);
    auto* box = childOfKind(lobby, "MessageBox");
    ASSERT_NE(box, nullptr);
    EXPECT_NE(engine::dumpSceneGraph(box).find("Wait 5 s"), std::string::npos);
    EXPECT_EQ(childrenOfKind(lobby, "RandomRewardsLayer"), 0);
}

TEST_F(KxLuckyBoxTest, ConfirmedClaimStoresTheServerTimeAndOpensThePrize) {
    enterClaimable();
    // The server's clock agrees with the device's (the claim was 100 s ago).
    serverTimeSinceClaim(101, 999);
    lobby->mLuckyBoxButton->activate();
    ASSERT_TRUE(runUntil([&] { return lobby->mTimeRequest == nullptr; }));
    EXPECT_EQ(KxLocalUserData::getGetRewardsTime(), kLastClaim + 101);
    EXPECT_FALSE(lobby->mLuckyBoxButton->isEnabled());
    EXPECT_EQ(lobby->mLuckyBoxButton->getOpacity(), 100);
    EXPECT_EQ(childrenOfKind(lobby, "RandomRewardsLayer"), 1);
    EXPECT_EQ(childrenOfKind(lobby, "MessageBox"), 0);
    EXPECT_EQ(bridge->count("gaEvent:ads,lucky_box_click,"), 1);
    seconds(0.1);
    EXPECT_EQ(lobby->mLuckyBoxButton->getRotation(), 0.0f);
    // The countdown restarts from the stored server time.
    seconds(1.0);
    EXPECT_TRUE(lobby->mLuckyBoxTimeBg->isVisible());
    EXPECT_FALSE(lobby->mLuckyBoxButton->isEnabled());
    EXPECT_EQ(lobby->mLuckyBoxTimeLabel->getString().substr(0, 4), "00:2");
}

TEST_F(KxLuckyBoxTest, BusyLobbyAsksNothing) {
    enterClaimable();
    lobby->menuPowerPressed(nullptr);
    lobby->mLuckyBoxButton->activate();
    steps(2);
    EXPECT_TRUE(lobby->mLuckyBoxButton->isVisible());
    EXPECT_EQ(lobby->mTimeRequest, nullptr);
    EXPECT_EQ(timeRequests(), 0u);
}

TEST_F(KxLuckyBoxTest, OneRequestAtATime) {
    enterClaimable();
    servers->game().http().script("GET", "/api/game/time", standin::Script::delayed(std::chrono::minutes(5)).once());
    lobby->mLuckyBoxButton->activate();
    ASSERT_TRUE(servers->game().http().waitForRequests(1, std::chrono::seconds(10)));
    lobby->menuAdsPowerPressed(nullptr);  // a press that still arrives while the button is hidden
    steps(2);
    EXPECT_EQ(timeRequests(), 1u);
    servers->game().http().releaseDelayed();
    ASSERT_TRUE(runUntil([&] { return lobby->mTimeRequest == nullptr; }));
    EXPECT_EQ(timeRequests(), 1u);
}

TEST_F(KxLuckyBoxTest, FailedRequestsOnlyRestoreTheButton) {
    const struct {
        const char* what;
        standin::Script reply;
    } kCases[] = {
        {"server error", standin::Script::reply(500, "oops")},
        {"no time", standin::Script::reply(200, "{}")},
        {"time not decimal", standin::Script::reply(200, R"({"time":"17e11"})")},
        {"time as a number", standin::Script::reply(200, R"({"time":1800000000000})")},
    };
    for (const auto& c : kCases) {
        enterClaimable();
        servers->game().http().script("GET", "/api/game/time", standin::Script(c.reply).once());
        lobby->mLuckyBoxButton->activate();
        ASSERT_TRUE(runUntil([&] { return lobby->mTimeRequest == nullptr; })) << c.what;
        EXPECT_TRUE(lobby->mLuckyBoxButton->isVisible()) << c.what;
        EXPECT_TRUE(lobby->mLuckyBoxButton->isEnabled()) << c.what;
        EXPECT_EQ(lobby->mLuckyBoxWaiting, nullptr);
        EXPECT_EQ(childrenOfKind(lobby, "MessageBox"), 0) << c.what;
        EXPECT_EQ(childrenOfKind(lobby, "RandomRewardsLayer"), 0);
        EXPECT_EQ(KxLocalUserData::getGetRewardsTime(), kLastClaim);
    }
}

TEST_F(KxLuckyBoxTest, LeavingWithARequestInFlightLosesTheClaimQuietly) {
    enterClaimable();
    serverTimeSinceClaim(40);
    servers->game().http().script("GET", "/api/game/time", standin::Script::delayed(std::chrono::minutes(5)).once());
    lobby->mLuckyBoxButton->activate();
    ASSERT_TRUE(servers->game().http().waitForRequests(1, std::chrono::seconds(10)));
    engine::Director::instance().replaceScene(engine::Scene::create());
    steps(2);  // the lobby is gone
    lobby = nullptr;
    servers->game().http().releaseDelayed();
    ASSERT_TRUE(runUntil([] { return engine::HttpClient::shared().pendingCount() == 0; }));
    steps(1);
    EXPECT_EQ(KxLocalUserData::getGetRewardsTime(), kLastClaim);
}

}  // namespace
}  // namespace lobbytest
