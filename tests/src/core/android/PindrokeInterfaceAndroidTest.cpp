// Every bridge operation that talks to the shell, through the real JVM and
// the stand-in shell: method, signature and arguments as the shell records
// them, and the shell's answers. Plain build only.
#include <gtest/gtest.h>

#include <functional>

#include "src/media/KxAudioEngineInterfaceAndroid.h"
#include "tests/shell/ShellMethods.h"
#include "tests/src/core/android/BridgeJvmFixture.h"
#include "tests/src/core/android/BridgeOperations.h"

namespace {

using bridgetest::ShellScript;

const bool kGameLibrary = shell::testing::useNativeLibrary(TD_GAME_LIBRARY);

class PindrokeInterfaceAndroidTest : public bridgetest::BridgeJvmFixture {};

const shelltest::ShellMethod* findMethod(const std::vector<shelltest::ShellMethod>& all, const std::string& name) {
    for (const auto& m : all) {
        if (name == m.method) return &m;
    }
    return nullptr;
}

TEST_F(PindrokeInterfaceAndroidTest, EachOperationCallsItsShellMethodWithItsArguments) {
    ASSERT_TRUE(kGameLibrary);
    const auto methods = shelltest::shellMethods();
    PindrokeInterfaceAndroid* b = bridge();
    for (const auto& op : bridgetest::bridgeOperations()) {
        SCOPED_TRACE(op.method);
        ShellScript::reset();
        if (op.answer == 'Z') ShellScript::setAnswer(op.method, true);
        if (op.answer == 'L') ShellScript::setAnswer(op.method, std::string("answer"));
        const std::string result = op.call(*b);
        const auto* m = findMethod(methods, op.method);
        ASSERT_NE(m, nullptr);
        const auto calls = ShellScript::calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].className, PindrokeInterfaceAndroid::kClassName);
        EXPECT_EQ(calls[0].method, op.method);
        EXPECT_EQ(calls[0].signature, m->signature);
        EXPECT_EQ(calls[0].args, op.recorded);
        if (op.answer == 'Z') {
            EXPECT_EQ(result, "true");
        }
        if (op.answer == 'L') {
            EXPECT_EQ(result, "answer");
        }
    }
}

TEST_F(PindrokeInterfaceAndroidTest, StringUtfHandsOverTheBytesUpToTheZero) {
    ShellScript::setAnswer("stringUTF", std::string("Ann"));
    EXPECT_EQ(bridge()->stringUTF(std::string("Ann\0tail", 8)), "Ann");
    const auto calls = ShellScript::calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, std::vector<std::string>{"Ann"});
}

TEST_F(PindrokeInterfaceAndroidTest, OperationsWithoutAShellMethodCallNothing) {
    PindrokeInterfaceAndroid* b = bridge();
    b->setInterfaceLiserner(nullptr);
    b->setSystemSleepDisable(true);
    b->setLisernPeerVideo(true);
    std::uint8_t* buffer = nullptr;
    std::int32_t w = 0, h = 0, r = 0;
    bool flag = false;
    EXPECT_FALSE(b->getPeerVideoData(buffer, w, h, r, flag));
    EXPECT_FALSE(b->getSelfVideoData(buffer, w, h, r, flag));
    EXPECT_TRUE(ShellScript::calls().empty());
}

TEST_F(PindrokeInterfaceAndroidTest, TheSoundBackEndCallsTheShellsSoundManager) {
    dir.write("click.mp3", "CLICK");
    KxAudioEngineInterfaceAndroid audio(std::make_unique<SoundManagerCalls>(), [] { return false; });
    EXPECT_EQ(audio.playEffect(dir.file("click.mp3"), 2.0f), 0);
    audio.playBackgroudMusic(dir.file("click.mp3"), 0.125f);
    audio.stopBackgroundMusic();
    const std::string copy = audio.soundFolder() + "/click.mp3";
    const auto calls = ShellScript::calls();
    ASSERT_EQ(calls.size(), 3u);
    for (const auto& c : calls) EXPECT_EQ(c.className, SoundManagerCalls::kClassName);
    EXPECT_EQ(calls[0].method, "playEffect");
    EXPECT_EQ(calls[0].signature, "(Ljava/lang/String;I)V");
    EXPECT_EQ(calls[0].args, (std::vector<std::string>{copy, "2"}));
    EXPECT_EQ(calls[1].method, "playBackgroundMusic");
    EXPECT_EQ(calls[1].args, (std::vector<std::string>{copy, "10"}));
    EXPECT_EQ(calls[2].method, "stopBackgroundMusic");
}

}  // namespace
