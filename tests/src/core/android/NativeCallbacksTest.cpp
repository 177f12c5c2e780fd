// The exported callbacks, called by the stand-in shell from its own thread.
// Runs against a real JVM: plain build only.
#include <gtest/gtest.h>

#include <cstdlib>

#include "src/core/GameServerLiserner.h"
#include "tests/src/core/android/BridgeJvmFixture.h"

namespace {

using bridgetest::ShellScript;
using engine::JniArg;

const bool kGameLibrary = shell::testing::useNativeLibrary(TD_GAME_LIBRARY);

class NativeCallbacksTest : public bridgetest::BridgeJvmFixture {};

TEST_F(NativeCallbacksTest, BeforeTheModuleExistsCallbacksAreDroppedAndQueriesAnswerEmpty) {
    ASSERT_TRUE(kGameLibrary);
    EXPECT_EQ(ShellScript::fireAndWait("onLoginMessage", {1106}), "");
    EXPECT_EQ(ShellScript::fireAndWait("onPeerVideoData",
                                       {JniArg::bytes("abcdefghijkl", 12), 4, 2, 0, false}), "");
    EXPECT_EQ(ShellScript::fireAndWait("getLanguage"), "-1");
    EXPECT_EQ(ShellScript::fireAndWait("getSelfNickName"), "");
    EXPECT_EQ(ShellScript::fireAndWait("isInMatchScene"), "false");
    EXPECT_EQ(ShellScript::fireAndWait("getAdsPriorityOrder", {2}), "");
    EXPECT_EQ(ShellScript::fireAndWait("getUserCountryCode"), "");
    EXPECT_EQ(PindrokeModule::existingInstance(), nullptr);
    EXPECT_EQ(bridge()->pendingEvents(), 0u);
}

TEST_F(NativeCallbacksTest, EventCallbacksPostOneEventEach) {
    struct Case {
        const char* callback;
        std::vector<JniArg> args;
        GameEvent expected;
    };
    auto ev = [](std::int32_t type, std::int32_t i1 = 0, std::string s = {}, std::int32_t i2 = 0) {
        return GameEvent{type, i1, i2, std::move(s)};
    };
    const std::vector<Case> cases = {
        {"onSystemMessage", {"{\"type\":\"x\"}"}, ev(1, 0, "{\"type\":\"x\"}")},
        {"onMessageServerKickoff", {}, ev(2)},
        {"onGameCallSuccess", {}, ev(3)},
        {"onGameCallHangup", {}, ev(4)},
        {"onLoginMessage", {1106}, ev(7, 1106)},
        {"onMessageServerDisconnetSucess", {}, ev(8)},
        {"onBotVideoDidEnd", {}, ev(9)},
        {"onSocialAuth", {0, "c\xC3\xA9", 13}, ev(10, 0, "c\xC3\xA9", 13)},
        {"onCheckVersionResult", {2}, ev(11, 2)},
        {"onGameCallAccept", {}, ev(12)},
        {"onGameCallReject", {}, ev(13)},
        {"onGameCallIncoming", {"12345", 3100}, ev(14, 3100, "12345")},
    };
    bridge();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.callback);
        EXPECT_EQ(ShellScript::fireAndWait(c.callback, c.args), "");
        const auto events = bridge()->queuedEvents();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].type, c.expected.type);
        EXPECT_EQ(events[0].intArg1, c.expected.intArg1);
        EXPECT_EQ(events[0].intArg2, c.expected.intArg2);
        EXPECT_EQ(events[0].strArg1, c.expected.strArg1);
        step();  // taken and handed to the module
        EXPECT_EQ(bridge()->pendingEvents(), 0u);
    }
}

TEST_F(NativeCallbacksTest, FramesAreCopiedIntoTheirMailboxAndCheckedFirst) {
    std::string frame(12, '\0');
    for (int i = 0; i < 12; ++i) frame[i] = static_cast<char>(i * 21);
    bridge()->setLisernPeerVideo(true);
    // Empty and undersized frames change nothing, even while armed.
    ShellScript::fireAndWait("onPeerVideoData", {JniArg::bytes("", 0), 4, 2, 270, true});
    ShellScript::fireAndWait("onPeerVideoData", {JniArg::bytes(frame.data(), 11), 4, 2, 270, true});
    ShellScript::fireAndWait("onPeerVideoData", {JniArg::bytes(frame.data(), 12), 0, 2, 270, true});
    EXPECT_EQ(bridge()->pendingEvents(), 0u);
    EXPECT_FALSE(bridge()->peerVideo().hasFrame());
    ShellScript::fireAndWait("onPeerVideoData", {JniArg::bytes(frame.data(), 12), 4, 2, 270, true});
    ShellScript::fireAndWait("onSelfVideoData", {JniArg::bytes(frame.data(), 12), 2, 4, 90, false});
    ShellScript::fireAndWait("onChatVideoPlayed", {true});
    ASSERT_EQ(bridge()->queuedEvents().size(), 1u);
    EXPECT_EQ(bridge()->queuedEvents()[0].type, PeerVideoDataComing);
    EXPECT_EQ(bridge()->peerVideo().lastSize(), 12);
    std::uint8_t* buffer = nullptr;
    std::int32_t w = 0, h = 0, r = 0;
    bool flag = false;
    ASSERT_TRUE(bridge()->getPeerVideoData(buffer, w, h, r, flag));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 12), frame);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(r, 270);
    EXPECT_TRUE(flag);
    std::free(buffer);
    // Clearing the own mailbox leaves a waiting opponent frame.
    ShellScript::fireAndWait("onPeerVideoData", {JniArg::bytes(frame.data(), 12), 4, 2, 0, false});
    ShellScript::fireAndWait("onClearVideoData", {true});
    EXPECT_FALSE(bridge()->selfVideo().hasFrame());
    EXPECT_TRUE(bridge()->peerVideo().hasFrame());
    ShellScript::fireAndWait("onClearVideoData", {false});
    EXPECT_FALSE(bridge()->peerVideo().hasFrame());
}

TEST_F(NativeCallbacksTest, DirectQueriesAnswerOnTheShellThread) {
    PindrokeModule* module = PindrokeModule::getInstance();
    KxLocalize::setRegion(kRegionArabic);
    KxUser user;
    user.userId = "42";
    user.nickName = "Ann\xF0\x9F\x98\x80";
    user.countryCode = "EG";
    KxClearData::instance()->setUserSelf(user);
    module->inMatchScene = true;
    module->setAdsPriorityOrderSource([](int type) { return type == 2 ? std::string("admob,fb") : std::string(); });
    EXPECT_EQ(ShellScript::fireAndWait("getLanguage"), "2");
    // The nickname reached Java as one character: it comes back in Java's form.
    EXPECT_EQ(ShellScript::fireAndWait("getSelfNickName"), "Ann\xED\xA0\xBD\xED\xB8\x80");
    EXPECT_EQ(ShellScript::fireAndWait("isInMatchScene"), "true");
    EXPECT_EQ(ShellScript::fireAndWait("getAdsPriorityOrder", {2}), "admob,fb");
    EXPECT_EQ(ShellScript::fireAndWait("getAdsPriorityOrder", {1}), "");
    EXPECT_EQ(ShellScript::fireAndWait("getUserCountryCode"), "EG");
}

TEST_F(NativeCallbacksTest, QueriesFromTheShellThreadWhileTheMainThreadWrites) {
    PindrokeModule* module = PindrokeModule::getInstance();
    for (int i = 0; i < 50; ++i) {
        ShellScript::fire("getSelfNickName");
        ShellScript::fire("getUserCountryCode");
        ShellScript::fire("isInMatchScene");
        ShellScript::fire("getAdsPriorityOrder", {1});
        ShellScript::fire("getLanguage");
    }
    for (int i = 0; i < 50; ++i) {
        KxUser user;
        user.nickName = std::to_string(i);
        KxClearData::instance()->setUserSelf(user);
        module->inMatchScene = i % 2 == 0;
        KxLocalize::setRegion(i % 3);
        module->setAdsPriorityOrderSource([i](int) { return std::to_string(i); });
    }
    EXPECT_TRUE(ShellScript::waitIdle());
}

class HeardListener : public GameServerLiserner {
public:
    void onBotVideoDidEnd() override { ++botVideoEnded; }
    int botVideoEnded = 0;
};

TEST_F(NativeCallbacksTest, AShellEventReachesTheListenerOnALaterFrame) {
    HeardListener listener;
    PindrokeModule::getInstance()->setGameServerLiserner(&listener);
    ShellScript::fireAndWait("onBotVideoDidEnd");
    EXPECT_EQ(listener.botVideoEnded, 0);
    step();
    EXPECT_EQ(listener.botVideoEnded, 1);
}

}  // namespace
