// Runs against a real JVM: plain build only (HotSpot's signal handlers and
// threads do not run under AddressSanitizer or ThreadSanitizer).
#include <gtest/gtest.h>

#include "shell/testing/JvmTest.h"
#include "tests/shell/ShellMethods.h"

namespace {

using engine::Jni;
using shell::testing::RecordedCall;
using shell::testing::ShellScript;
using shelltest::shellMethods;

// The same emoji, U+1F600, in two encodings. Standard UTF-8 needs four bytes for it, while JNI's
// modified UTF-8 writes the surrogates D83D and DE00 as three bytes each. Scripts are given the
// first form and results come back in the second.
const std::string kAnswerUtf8 = "v2 \xF0\x9F\x98\x80";
const std::string kAnswerJava = "v2 \xED\xA0\xBD\xED\xB8\x80";

class GameHelperTest : public shell::testing::JvmTest {
protected:
    // Calls the method as the bridge does; the result as text ("true"/"false" for booleans).
    static std::string call(const shelltest::ShellMethod& m, bool* found) {
        // The letter is the kind of result: 'Z' for a boolean, 'L' for text, and anything else is
        // called as void.
        switch (m.result) {
        case 'Z': {
            *found = Jni::hasStaticMethod(m.className, m.method, m.signature);
            // A missing method also gives false here, so whether it exists has to be asked
            // separately.
            return Jni::callStaticBoolean(m.className, m.method, m.signature, m.args) ? "true" : "false";
        }
        case 'L': {
            // The start value shows up in a failed comparison if the method was never called.
            std::string out = "<missing>";
            *found = Jni::tryCallStaticString(m.className, m.method, m.signature, m.args, out);
            return out;
        }
        default:
            *found = Jni::callStaticVoid(m.className, m.method, m.signature, m.args);
            return "";
        }
    }
};

TEST_F(GameHelperTest, EveryShellMethodIsReachableWithItsSignatureAndRecorded) {
    const auto methods = shellMethods();
    ASSERT_EQ(methods.size(), 42u);  // 39 of the game helper, 3 of the sound manager
    for (const auto& m : methods) {
        SCOPED_TRACE(m.method);
        // stringUTF is left out because its answer comes from its own argument; a test of its own
        // covers it.
        const bool scriptedText = m.result == 'L' && std::string(m.method) != "stringUTF";
        // Unscripted booleans are false, so only a true answer shows that the script was used.
        if (m.result == 'Z') ShellScript::setAnswer(m.method, true);
        if (scriptedText) ShellScript::setAnswer(m.method, kAnswerUtf8);
        bool found = false;
        const std::string result = call(m, &found);
        EXPECT_TRUE(found);
        if (m.result == 'Z') {
            EXPECT_EQ(result, "true");
        } else if (scriptedText) {
            EXPECT_EQ(result, kAnswerJava);
        }
        const auto calls = ShellScript::calls();
        // Exactly one call is expected per round, so looking a method up must not be recorded as a
        // call.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].className, m.className);
        EXPECT_EQ(calls[0].method, m.method);
        EXPECT_EQ(calls[0].signature, m.signature);
        EXPECT_EQ(calls[0].args, m.recorded);
        EXPECT_EQ(calls[0].thread, "main");
        // Clears the record for the next round; without it the second method would find two calls.
        ShellScript::reset();
    }
}

TEST_F(GameHelperTest, UnscriptedAnswersAreFalseAndEmpty) {
    EXPECT_FALSE(Jni::callStaticBoolean(shelltest::kGameHelper, "gameCall", "(Ljava/lang/String;I)Z", {"1", 2}));
    // The start value makes the check below prove that the empty answer was really written.
    std::string out = "x";
    EXPECT_TRUE(Jni::tryCallStaticString(shelltest::kGameHelper, "getCurrentVersion", "()Ljava/lang/String;", {},
                                         out));
    EXPECT_EQ(out, "");
}

TEST_F(GameHelperTest, QueuedAnswersGoFirstThenTheStandingOne) {
    const auto gameCall = [] {
        return Jni::callStaticBoolean(shelltest::kGameHelper, "gameCall", "(Ljava/lang/String;I)Z", {"1", 2});
    };
    // The queued false is used up by the first call, and the standing true then answers the second
    // and third. The order of these two set-up lines does not decide which comes first.
    ShellScript::setAnswer("gameCall", true);
    ShellScript::queueAnswer("gameCall", false);
    ShellScript::queueAnswer("getCurrentVersion", std::string("1.0"));
    EXPECT_FALSE(gameCall());
    EXPECT_TRUE(gameCall());
    EXPECT_TRUE(gameCall());
    EXPECT_EQ(Jni::callStaticString(shelltest::kGameHelper, "getCurrentVersion", "()Ljava/lang/String;"), "1.0");
    // The queue is empty and there is no standing answer, so the text falls back to the unscripted
    // default.
    EXPECT_EQ(Jni::callStaticString(shelltest::kGameHelper, "getCurrentVersion", "()Ljava/lang/String;"), "");
}

TEST_F(GameHelperTest, AnotherBehaviourCanPlayThePhone) {
    ShellScript::setAnswer("gameCall", true);
    ASSERT_TRUE(ShellScript::useBehaviour("tileduel.shell.ScriptedPhone"));  // a fresh, unscripted phone
    // The answer set on the former phone does not carry over to the new one.
    EXPECT_FALSE(Jni::callStaticBoolean(shelltest::kGameHelper, "gameCall", "(Ljava/lang/String;I)Z", {"1", 2}));
    EXPECT_EQ(ShellScript::calls().size(), 1u);  // calls are recorded whatever the behaviour
    // Both an unknown class and an existing class that cannot act as a phone are refused by the
    // return value.
    EXPECT_FALSE(ShellScript::useBehaviour("tileduel.shell.NoSuchPhone"));
    EXPECT_FALSE(ShellScript::useBehaviour("java.lang.Object"));
}

TEST_F(GameHelperTest, StringUtfDecodesTheBytesIntoJavasForm) {
    // The phone's stringUTF turns UTF-8 bytes into a Java string; it comes back in Java's form.
    const std::string bytes = "code=\xF0\x9F\x98\x80&x=\xC3\xA9";
    std::string out;
    ASSERT_TRUE(Jni::tryCallStaticString(shelltest::kGameHelper, "stringUTF", "([B)Ljava/lang/String;",
                                         {engine::JniArg::bytes(bytes.data(), bytes.size())}, out));
    // Only the emoji changes its bytes. The letter U+00E9 is C3 A9 in both encodings.
    EXPECT_EQ(out, "code=\xED\xA0\xBD\xED\xB8\x80&x=\xC3\xA9");
    const auto calls = ShellScript::calls();
    ASSERT_EQ(calls.size(), 1u);
    // The record holds the bytes as they were passed, before any decoding.
    EXPECT_EQ(calls[0].args, std::vector<std::string>{bytes});
}

TEST_F(GameHelperTest, EmojiArgumentReachesTheShellAsOneCharacter) {
    Jni::callStaticVoid(shelltest::kGameHelper, "gaScreen", "(Ljava/lang/String;)V", {"\xF0\x9F\x98\x80!"});
    // Counting code points shows that the four bytes became one character; a byte-by-byte
    // conversion would list more than two entries.
    EXPECT_EQ(ShellScript::argCodePoints(0, 0), "U+1F600 U+21");
}

TEST_F(GameHelperTest, NullTextArgumentAndNullAnswer) {
    ShellScript::setNullAnswer("getShotPathWithName");
    std::string out = "x";
    // The cast passes the null as a text argument. The call returns true even though the answer is
    // null, so true means that the method ran, not that it had text to give.
    EXPECT_TRUE(Jni::tryCallStaticString(shelltest::kGameHelper, "getShotPathWithName",
                                         "(Ljava/lang/String;)Ljava/lang/String;", {static_cast<const char*>(nullptr)},
                                         out));
    EXPECT_EQ(out, "");
    const auto calls = ShellScript::calls();
    ASSERT_EQ(calls.size(), 1u);
    // The marker keeps a null argument apart from an empty one.
    EXPECT_EQ(calls[0].args, std::vector<std::string>{"<null>"});
}

}  // namespace
