// Runs against a real JVM: plain build only (HotSpot's signal handlers and
// threads do not run under AddressSanitizer or ThreadSanitizer).
#include <gtest/gtest.h>

#include <thread>

#include "shell/testing/JvmTest.h"
#include "shell/testing/TestNatives.h"
#include "tests/shell/ShellMethods.h"

namespace {

using engine::Jni;
using engine::JniArg;
using shell::testing::ShellScript;
using shell::testing::TestNatives;

// Gives each test the loaded native library, an unscripted shell and an empty list of recorded
// callbacks.
class NativeCallbacksTest : public shell::testing::JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        ASSERT_TRUE(shell::testing::loadTestNatives()) << ShellScript::errors();
        // Both records are cleared after loading, so a test sees only what it caused itself.
        ShellScript::reset();
        TestNatives::clear();
    }
    void TearDown() override {
        // Waits for the shell's thread to finish before the next test starts; a late callback
        // would otherwise land in that test's record.
        EXPECT_TRUE(ShellScript::waitIdle());
        JvmTest::TearDown();
    }
};

TEST_F(NativeCallbacksTest, TheLoadedLibraryKeepsTheVmThroughJniOnLoad) {
    EXPECT_TRUE(shell::testing::testNativesOnLoadKeptVm());
}

TEST_F(NativeCallbacksTest, EventCallbacksRunOnTheShellThreadWithTheirArguments) {
    // These calls do not wait for the callbacks, which still have to arrive in the order they were
    // fired.
    ShellScript::fire("onLoginMessage", {1106});
    ShellScript::fire("onSystemMessage", {"{\"m\":\"\xF0\x9F\x98\x80\"}"});
    ShellScript::fire("onSocialAuth", {0, "code\xC3\xA9", 2});
    ShellScript::fire("onGameCallIncoming", {"12345", 3100});
    ASSERT_TRUE(TestNatives::waitForCalls(4));
    const auto calls = TestNatives::calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].name, "onLoginMessage");
    EXPECT_EQ(calls[0].args, std::vector<std::string>{"1106"});
    EXPECT_EQ(calls[1].name, "onSystemMessage");
    // Text from Java arrives in Java's own form.
    EXPECT_EQ(calls[1].args, std::vector<std::string>{"{\"m\":\"\xED\xA0\xBD\xED\xB8\x80\"}"});
    // Numbers are recorded as text. The accented letter has the same bytes in both encodings, so
    // it looks unchanged.
    EXPECT_EQ(calls[2].args, (std::vector<std::string>{"0", "code\xC3\xA9", "2"}));
    EXPECT_EQ(calls[3].args, (std::vector<std::string>{"12345", "3100"}));
    // None of them may run on the test's own thread, so native code has to expect them from
    // another one.
    for (const auto& c : calls) EXPECT_NE(c.thread, std::this_thread::get_id()) << c.name;
}

TEST_F(NativeCallbacksTest, FrameBytesArriveUnchanged) {
    std::string frame(12, '\0');
    // The bytes run from 0 up to 11 * 21 = 231. The zero at the start and the values above 127
    // would be damaged if the frame were handled as text.
    for (int i = 0; i < 12; ++i) frame[i] = static_cast<char>(i * 21);
    ShellScript::fire("onPeerVideoData", {JniArg::bytes(frame.data(), frame.size()), 4, 2, 270, true});
    ASSERT_TRUE(TestNatives::waitForCalls(1));
    EXPECT_EQ(TestNatives::calls()[0].args, (std::vector<std::string>{frame, "4", "2", "270", "true"}));
}

TEST_F(NativeCallbacksTest, DirectQueriesAnswerTheShell) {
    // A negative number shows that the sign survives the way through Java.
    TestNatives::setLanguage(-1);
    TestNatives::setSelfNickName("Ann\xF0\x9F\x98\x80");
    TestNatives::setInMatchScene(true);
    EXPECT_EQ(ShellScript::fireAndWait("getLanguage"), "-1");
    // The nickname reached Java as a real character: it comes back as its surrogate pair.
    EXPECT_EQ(ShellScript::fireAndWait("getSelfNickName"), "Ann\xED\xA0\xBD\xED\xB8\x80");
    EXPECT_EQ(ShellScript::fireAndWait("isInMatchScene"), "true");
}

TEST_F(NativeCallbacksTest, ACallbackTheLibraryDoesNotExportFailsOnTheJavaSide) {
    // A failed callback gives no value at all, which differs from the empty text of one that ran
    // without a result.
    EXPECT_EQ(ShellScript::fireAndWait("onBotVideoDidEnd"), std::nullopt);
    EXPECT_NE(ShellScript::errors().find("UnsatisfiedLinkError"), std::string::npos) << ShellScript::errors();
    EXPECT_TRUE(TestNatives::calls().empty());
}

TEST_F(NativeCallbacksTest, AScriptedReactionFiresACallbackAfterTheShellCall) {
    // As a phone answers a version check later, from its own thread.
    ShellScript::react("checkVersionWithHostName", "onLoginMessage", {5});
    EXPECT_TRUE(Jni::callStaticVoid(shelltest::kGameHelper, "checkVersionWithHostName", "(Ljava/lang/String;)V",
                                    {"game.example"}));
    // The callback may come after the shell call has returned, so the test waits before it reads
    // the record.
    ASSERT_TRUE(TestNatives::waitForCalls(1));
    EXPECT_EQ(TestNatives::calls()[0].name, "onLoginMessage");
    EXPECT_EQ(TestNatives::calls()[0].args, std::vector<std::string>{"5"});
}

}  // namespace
