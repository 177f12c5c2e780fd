// The bridge over a shell that lacks every method and the sound manager: a
// process of its own (a JVM holds one class of a name). Plain build only.
#include <gtest/gtest.h>

#include "src/media/KxAudioEngineInterfaceAndroid.h"
#include "tests/src/core/android/BridgeJvmFixture.h"
#include "tests/src/core/android/BridgeOperations.h"

namespace {

using bridgetest::ShellScript;

const bool kLacking = shell::testing::useClassPath(shell::testing::lackingShellJar()) &&
                      shell::testing::useNativeLibrary(TD_GAME_LIBRARY);

class LackingShellBridgeTest : public bridgetest::BridgeJvmFixture {};

TEST_F(LackingShellBridgeTest, MissingMethodsCallNothingAndGiveTheirDefaults) {
    ASSERT_TRUE(kLacking);
    PindrokeInterfaceAndroid* b = bridge();
    for (const auto& op : bridgetest::bridgeOperations()) {
        SCOPED_TRACE(op.method);
        const std::string result = op.call(*b);
        if (op.answer == 'Z') {
            EXPECT_EQ(result, "false");
        }
        // Text results are empty, except stringUTF, which gives its input back.
        if (op.answer == 'L') {
            EXPECT_EQ(result, std::string(op.method) == "stringUTF" ? "abc" : "");
        }
        EXPECT_FALSE(env_->ExceptionCheck());
    }
    EXPECT_EQ(b->getCurrentVersion(), "");
    EXPECT_EQ(b->getShotPathWithName("x"), "");
    EXPECT_FALSE(b->gameCallup("p", 3100));
    EXPECT_TRUE(ShellScript::calls().empty());
}

TEST_F(LackingShellBridgeTest, AnEffectStillSucceedsWithoutTheSoundManager) {
    dir.write("click.mp3", "CLICK");
    KxAudioEngineInterfaceAndroid audio(std::make_unique<SoundManagerCalls>(), [] { return false; });
    EXPECT_EQ(audio.playEffect(dir.file("click.mp3"), 2.0f), 0);
    audio.playBackgroudMusic(dir.file("click.mp3"), 1.0f);
    audio.stopBackgroundMusic();
    EXPECT_TRUE(ShellScript::calls().empty());
}

TEST_F(LackingShellBridgeTest, TheCallbacksAreBoundAll) {
    bridge();
    for (const char* cb : {"onMessageServerKickoff", "onGameCallSuccess", "onGameCallHangup",
                           "onMessageServerDisconnetSucess", "onBotVideoDidEnd", "onGameCallAccept",
                           "onGameCallReject"}) {
        EXPECT_EQ(ShellScript::fireAndWait(cb), "") << cb;
    }
    EXPECT_EQ(bridge()->pendingEvents(), 7u);
}

}  // namespace
