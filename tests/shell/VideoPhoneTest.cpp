// Two stand-in phones of one JVM signalling video calls to each other: plain
// build only (the JVM does not run under the sanitizers).
#include <gtest/gtest.h>

#include <algorithm>

#include "shell/testing/JvmTest.h"

namespace {

using engine::Jni;

constexpr const char* kPhone = "tileduel/shell/VideoPhone";
constexpr int kType = 3100;
const std::string kFrame = std::to_string(160 * 120 * 3 / 2) + "B 160 120 0 false";

class VideoPhoneTest : public shell::testing::JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        Jni::callStaticVoid(kPhone, "testReset", "()V");
        for (const char* id : {"9", "10", "11"}) Jni::callStaticVoid(kPhone, "testPhone", "(Ljava/lang/String;)V", {id});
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
};

TEST_F(VideoPhoneTest, AnAcceptedCallConnectsBothSidesAndCarriesFrames) {
    EXPECT_TRUE(game("9", "gameCall", "10"));
    ASSERT_TRUE(await("10", "onGameCallIncoming 9 3100"));
    game("10", "gameCallAccept", "9");
    ASSERT_TRUE(await("9", "onGameCallSuccess"));
    EXPECT_EQ(events("9"), "onGameCallAccept\nonGameCallSuccess\n");
    EXPECT_EQ(events("10"), "onGameCallIncoming 9 3100\nonGameCallSuccess\n");
    // While the call is up each side sees the other's picture.
    EXPECT_TRUE(await("9", "onPeerVideoData " + kFrame));
    EXPECT_TRUE(await("10", "onPeerVideoData " + kFrame));

    EXPECT_TRUE(game("9", "gameHangup", "10"));
    ASSERT_TRUE(await("10", "onGameCallHangup"));
    // The side that hung up hears nothing of it, and a second hang-up finds no call.
    EXPECT_EQ(events("9"), "onGameCallAccept\nonGameCallSuccess\n");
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
    EXPECT_TRUE(await("9", "onSelfVideoData " + kFrame));
    game("9", "endMedia");
    EXPECT_EQ(events("10"), "");
}

TEST(CameraFrames, AreI420WithTheirOwnTint) {
    auto frame = [](int n, int tint) {
        auto* env = Jni::env();
        auto array = Jni::callStaticObject("tileduel/shell/CameraFrames", "i420", "(IIII)[B", {160, 120, n, tint});
        return Jni::toBytes(env, static_cast<jbyteArray>(array.get()));
    };
    ASSERT_NE(shell::testing::testEnv(), nullptr);
    auto a = frame(0, 1);
    ASSERT_EQ(a.size(), 160u * 120u * 3u / 2u);
    EXPECT_NE(frame(1, 1), a);                           // the bar moves
    EXPECT_EQ(frame(0, 1), a);                           // deterministic
    const std::size_t u = 160 * 120;
    auto b = frame(0, 2);
    EXPECT_NE(b[u], a[u]);                                          // another user's tint
    EXPECT_TRUE(std::equal(a.begin(), a.begin() + u, b.begin()));  // the same picture
}

}  // namespace
