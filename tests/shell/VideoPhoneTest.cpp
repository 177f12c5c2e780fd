// Two stand-in phones of one JVM signalling video calls to each other: plain
// build only (the JVM does not run under the sanitizers).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "shell/testing/JvmTest.h"

namespace {

using engine::Jni;

constexpr const char* kPhone = "tileduel/shell/VideoPhone";
constexpr int kType = 3100;
const std::string kBytes = std::to_string(160 * 120 * 3 / 2) + "B 160 120 ";
// A front camera: the own picture turned by 270 degrees, the opponent's by 90.
const std::string kOwnFrame = kBytes + "270 false";
const std::string kPeerFrame = kBytes + "90 false";

class VideoPhoneTest : public shell::testing::JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        Jni::callStaticVoid(kPhone, "testReset", "()V");
        for (const char* id : {"9", "10", "11"})
            Jni::callStaticVoid(kPhone, "testPhone", "(Ljava/lang/String;)V", {id});
    }
    void TearDown() override {
        Jni::callStaticVoid(kPhone, "testReset", "()V");
        JvmTest::TearDown();
    }

    // The game of phone id calls a shell method (with a user id and the call type, or with nothing).
    static bool game(const std::string& id, const char* method, const char* userId = nullptr) {
        return Jni::callStaticBoolean(kPhone, "testCall", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)Z",
                                      {id, method, userId, kType});
    }
    static bool await(const std::string& id, const std::string& prefix) {
        return Jni::callStaticBoolean(kPhone, "testAwait", "(Ljava/lang/String;Ljava/lang/String;J)Z",
                                      {id, prefix, std::int64_t{20000}});
    }
    static std::string events(const std::string& id) {
        return Jni::callStaticString(kPhone, "testEvents", "(Ljava/lang/String;)Ljava/lang/String;", {id});
    }
    static void signal(const std::string& to, const std::string& from, const std::string& what) {
        Jni::callStaticVoid(kPhone, "testSignal", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V",
                            {to, from, what, kType});
    }
    // Phone 9 calls phone 10, which accepts.
    static void connect() {
        ASSERT_TRUE(game("9", "gameCall", "10"));
        ASSERT_TRUE(await("10", "onGameCallIncoming 9"));
        game("10", "gameCallAccept", "9");
        ASSERT_TRUE(await("9", "onGameCallSuccess"));
    }
};

TEST_F(VideoPhoneTest, AnAcceptedCallConnectsBothSidesAndCarriesFrames) {
    EXPECT_TRUE(game("9", "gameCall", "10"));
    ASSERT_TRUE(await("10", "onGameCallIncoming 9 3100"));
    game("10", "gameCallAccept", "9");
    ASSERT_TRUE(await("9", "onGameCallSuccess"));
    // The network library hears of the call before the game does.
    EXPECT_EQ(events("9"), "callUp 10\nonGameCallAccept\nonGameCallSuccess\n");
    EXPECT_EQ(events("10"), "onGameCallIncoming 9 3100\ncallUp 9\nonGameCallSuccess\n");
    // While the call is up each side sees the other's picture.
    EXPECT_TRUE(await("9", "onPeerVideoData " + kPeerFrame));
    EXPECT_TRUE(await("10", "onPeerVideoData " + kPeerFrame));

    EXPECT_TRUE(game("9", "gameHangup", "10"));
    ASSERT_TRUE(await("10", "onGameCallHangup"));
    EXPECT_EQ(events("10"), "onGameCallIncoming 9 3100\ncallUp 9\nonGameCallSuccess\ncallDown\nonGameCallHangup\n");
    // The side that hung up hears nothing of it, and a second hang-up finds no call.
    EXPECT_EQ(events("9"), "callUp 10\nonGameCallAccept\nonGameCallSuccess\ncallDown\n");
    EXPECT_FALSE(game("10", "gameHangup", "9"));
}

TEST_F(VideoPhoneTest, ARejectedCallReachesTheCaller) {
    EXPECT_TRUE(game("9", "gameCall", "10"));
    ASSERT_TRUE(await("10", "onGameCallIncoming 9"));
    game("10", "gameCallReject", "9");
    ASSERT_TRUE(await("9", "onGameCallReject"));
    EXPECT_EQ(events("9"), "onGameCallReject\n");
    // Both are free again.
    EXPECT_TRUE(game("10", "gameCall", "9"));
    EXPECT_TRUE(await("9", "onGameCallIncoming 10 3100"));
}

TEST_F(VideoPhoneTest, APhoneInACallTurnsAnotherCallerAway) {
    game("9", "gameCall", "10");
    ASSERT_TRUE(await("10", "onGameCallIncoming 9"));
    game("11", "gameCall", "10");
    ASSERT_TRUE(await("11", "onGameCallReject"));
    EXPECT_EQ(events("10"), "onGameCallIncoming 9 3100\n");
    // A caller that hangs up before the answer ends the ringing on the other side.
    game("9", "gameHangup", "10");
    EXPECT_TRUE(await("10", "onGameCallHangup"));
}

TEST_F(VideoPhoneTest, TheCameraDeliversGeneratedI420Frames) {
    game("9", "beginMedia");
    EXPECT_TRUE(await("9", "onSelfVideoData " + kOwnFrame));
    game("9", "endMedia");
    EXPECT_EQ(events("10"), "");
}

TEST_F(VideoPhoneTest, ACallEndsWhenTheOtherPhoneVanishesOrTheOwnConnectionDrops) {
    ASSERT_NO_FATAL_FAILURE(connect());
    // The message server says phone 10 is gone.
    signal("9", "10", "lost");
    ASSERT_TRUE(await("9", "onGameCallHangup"));
    EXPECT_EQ(events("9"), "callUp 10\nonGameCallAccept\nonGameCallSuccess\ncallDown\nonGameCallHangup\n");
    // A "lost" of someone this phone has no call with changes nothing.
    signal("11", "10", "lost");

    // Phone 10 still believes in the call until its own connection drops.
    Jni::callStaticVoid(kPhone, "testConnectionLost", "(Ljava/lang/String;)V", {std::string("10")});
    ASSERT_TRUE(await("10", "onGameCallHangup"));
    EXPECT_EQ(events("10"), "onGameCallIncoming 9 3100\ncallUp 9\nonGameCallSuccess\ncallDown\nonGameCallHangup\n");
    Jni::callStaticVoid(kPhone, "testConnectionLost", "(Ljava/lang/String;)V", {std::string("11")});
    EXPECT_EQ(events("11"), "");
    // Both can call again.
    EXPECT_TRUE(game("10", "gameCall", "9"));
    EXPECT_TRUE(await("9", "onGameCallIncoming 10"));
}

TEST_F(VideoPhoneTest, ARecordedVideoPlaysAsTheOpponentAndReportsItsEnd) {
    Jni::callStaticObject("java/lang/System", "setProperty", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
                          {std::string("tileduel.phone.botVideoSeconds"), std::string("0.2")});
    game("9", "playBotVideo", "http://127.0.0.1/video/1.mp4");
    EXPECT_TRUE(await("9", "onPeerVideoData " + kPeerFrame));
    ASSERT_TRUE(await("9", "onBotVideoDidEnd"));
    EXPECT_EQ(events("9"), "onBotVideoDidEnd\n");
    // Stopped before its end, it reports nothing.
    Jni::callStaticObject("java/lang/System", "setProperty", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
                          {std::string("tileduel.phone.botVideoSeconds"), std::string("-1")});
    game("10", "playBotVideo", "http://127.0.0.1/video/2.mp4");
    EXPECT_TRUE(await("10", "onPeerVideoData " + kPeerFrame));
    game("10", "stopBotVideo");
    EXPECT_EQ(events("10"), "");
}

// The Y plane of a w x h frame turned clockwise by r degrees (what the game does when drawing it).
std::vector<std::uint8_t> turnClockwise(const std::vector<std::uint8_t>& frame, int w, int h, int r) {
    const bool quarter = r == 90 || r == 270;
    const int ow = quarter ? h : w;
    const int oh = quarter ? w : h;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(ow * oh));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int ox = x, oy = y;
            if (r == 90) ox = h - 1 - y, oy = x;
            if (r == 180) ox = w - 1 - x, oy = h - 1 - y;
            if (r == 270) ox = y, oy = w - 1 - x;
            out[static_cast<std::size_t>(oy * ow + ox)] = frame[static_cast<std::size_t>(y * w + x)];
        }
    }
    return out;
}

std::vector<std::uint8_t> javaFrame(const char* method, const char* signature,
                                    const std::vector<engine::JniArg>& args) {
    auto array = Jni::callStaticObject("tileduel/shell/CameraFrames", method, signature, args);
    auto bytes = Jni::toBytes(Jni::env(), static_cast<jbyteArray>(array.get()));
    return {bytes.begin(), bytes.end()};
}

TEST(CameraFrames, ASensorFrameTurnedByItsRotationIsTheUprightPicture) {
    ASSERT_NE(shell::testing::testEnv(), nullptr);
    for (int r : {0, 90, 180, 270}) {
        SCOPED_TRACE(r);
        const bool quarter = r == 90 || r == 270;
        const auto sensor = javaFrame("sensorI420", "(IIIII)[B", {160, 120, r, 3, 7});
        ASSERT_EQ(sensor.size(), 160u * 120u * 3u / 2u);
        const std::vector<std::uint8_t> y(sensor.begin(), sensor.begin() + 160 * 120);
        const int uw = quarter ? 120 : 160, uh = quarter ? 160 : 120;
        const auto upright = javaFrame("uprightI420", "(IIII)[B", {uw, uh, 3, 7});
        EXPECT_EQ(turnClockwise(y, 160, 120, r), std::vector<std::uint8_t>(upright.begin(), upright.begin() + uw * uh));
        // Upright: the mark in the top-left corner, brighter at the top than at the bottom.
        EXPECT_EQ(upright[0], 235);
        EXPECT_GT(upright[static_cast<std::size_t>(uw * 40 + uw - 1)],
                  upright[static_cast<std::size_t>(uw * (uh - 1) + uw - 1)]);
    }
}

TEST(CameraFrames, AreDeterministicWithTheirOwnTint) {
    ASSERT_NE(shell::testing::testEnv(), nullptr);
    auto frame = [](int n, int tint) { return javaFrame("sensorI420", "(IIIII)[B", {160, 120, 270, n, tint}); };
    auto a = frame(0, 1);
    EXPECT_NE(frame(1, 1), a);  // the bar moves
    EXPECT_EQ(frame(0, 1), a);  // deterministic
    const std::size_t u = 160 * 120;
    auto b = frame(0, 2);
    EXPECT_NE(b[u], a[u]);                                         // another user's tint
    EXPECT_TRUE(std::equal(a.begin(), a.begin() + u, b.begin()));  // the same picture
}

}  // namespace
