// Runs against a real JVM (the test fixture's), so the plain build only: HotSpot's
// signal handlers and threads do not run under AddressSanitizer or ThreadSanitizer.
#include "engine/jni/Jni.h"

#include <gtest/gtest.h>

#include <thread>

#include "shell/testing/JvmTest.h"

namespace {

using engine::Jni;
using engine::JniArg;
using engine::JniLocal;
using shell::testing::ShellScript;

// The same four characters in two encodings. U+1F600 takes four bytes in UTF-8, while JNI's
// modified UTF-8 writes it as the surrogates D83D and DE00 with three bytes each. The other
// characters have the same bytes in both.
const std::string kEmojiUtf8 = "a\xF0\x9F\x98\x80\xC3\xA9\xE4\xB8\xAD";  // a 😀 é 中
const std::string kEmojiJava = "a\xED\xA0\xBD\xED\xB8\x80\xC3\xA9\xE4\xB8\xAD";

class JniTest : public shell::testing::JvmTest {
protected:
    // What Java sees of a text: its code points.
    static std::string codePoints(std::string_view text) {
        // The answer is plain ASCII such as "U+61", so a mistake in converting text back from Java
        // cannot hide one made on the way in.
        return Jni::callStaticString("tileduel/shell/Script", "codePoints", "(Ljava/lang/String;)Ljava/lang/String;",
                                     {text});
    }
    // A text to Java and back through String.valueOf.
    static std::string roundTrip(std::string_view text) {
        // The class name is written with dots here and with slashes elsewhere; both forms are
        // accepted.
        return Jni::callStaticString("java.lang.String", "valueOf", "(Ljava/lang/Object;)Ljava/lang/String;",
                                     {text});
    }
};

TEST_F(JniTest, TextReachesJavaAsTheRightCharacters) {
    EXPECT_EQ(codePoints(kEmojiUtf8), "U+61 U+1F600 U+E9 U+4E2D");
    // Text already in Java's form means the same characters.
    EXPECT_EQ(codePoints(kEmojiJava), "U+61 U+1F600 U+E9 U+4E2D");
    EXPECT_EQ(codePoints(""), "");
    // Bytes that are not UTF-8 do not break the call.
    EXPECT_EQ(codePoints("\xFF" "b\x80"), "U+FFFD U+62 U+FFFD");
}

// Results are not turned back into standard UTF-8. Text from Java that holds an emoji therefore
// differs in bytes from the literal that was sent, though a further trip changes nothing more.
TEST_F(JniTest, TextComesBackInJavasOwnForm) {
    EXPECT_EQ(roundTrip(kEmojiUtf8), kEmojiJava);
    EXPECT_EQ(roundTrip(kEmojiJava), kEmojiJava);
    EXPECT_EQ(roundTrip("plain"), "plain");
    // Java's form writes the zero character as C0 80, so three bytes come back as four and the
    // text is not cut. The literal is split because "b" would otherwise be read as part of the hex
    // escape.
    EXPECT_EQ(roundTrip(std::string("a\0b", 3)), "a\xC0\x80" "b");
    // A null string reads as the empty text.
    EXPECT_EQ(Jni::toText(env_, nullptr), "");
}

TEST_F(JniTest, ByteArraysBothWays) {
    // Holds a zero and bytes above 7F, which must pass as raw data and not as text.
    const std::string bytes("\x00\x01\xFF\x80z", 5);
    JniLocal<jobject> copy = Jni::callStaticObject("java/util/Arrays", "copyOf", "([BI)[B",
                                                   {JniArg::bytes(bytes.data(), bytes.size()), 7});
    ASSERT_TRUE(copy);
    const auto out = Jni::toBytes(env_, static_cast<jbyteArray>(copy.get()));
    // copyOf was asked for length 7, so Java fills the five bytes up with two zeros.
    EXPECT_EQ(std::string(out.begin(), out.end()), bytes + std::string(2, '\0'));
    // No data with length 0 gives a real empty array and not a null reference.
    JniLocal<jbyteArray> empty = Jni::newByteArray(env_, nullptr, 0);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(Jni::toBytes(env_, empty.get()).empty());
}

TEST_F(JniTest, NumbersAndResults) {
    EXPECT_EQ(Jni::callStaticInt("java/lang/Integer", "parseInt", "(Ljava/lang/String;)I", {"-1106"}), -1106);
    // Too large for 32 bits, so a result cut to an int would show.
    EXPECT_EQ(Jni::callStaticLong("java/lang/Long", "parseLong", "(Ljava/lang/String;)J", {"1700000000123"}),
              1700000000123);
    EXPECT_TRUE(Jni::callStaticBoolean("java/lang/Boolean", "parseBoolean", "(Ljava/lang/String;)Z", {"true"}));
    EXPECT_EQ(Jni::callStaticString("java/lang/Long", "toString", "(J)Ljava/lang/String;",
                                    {std::int64_t{-9000000000}}),
              "-9000000000");
}

// One way for a lookup to fail. Each row spoils a single part: the class, the method name, the
// signature, being static, or the form of the signature text.
struct MissingCase {
    const char* name;
    const char* className;
    const char* method;
    const char* signature;
};

TEST_F(JniTest, MissingClassOrMethodCallsNothingAndClearsTheException) {
    const MissingCase cases[] = {
        {"unknown class", "tileduel/shell/NoSuchClass", "gameCall", "(Ljava/lang/String;I)Z"},
        {"unknown method", "me/pindroke/brindolay/GameHelper", "noSuchMethod", "(Ljava/lang/String;I)Z"},
        {"other signature", "me/pindroke/brindolay/GameHelper", "gameCall", "(Ljava/lang/String;)Z"},
        {"not static", "java/lang/String", "length", "()I"},
        {"bad signature text", "me/pindroke/brindolay/GameHelper", "gameCall", "nonsense"},
    };
    // Answers that differ from the defaults expected below, so a call that got through by mistake
    // would be noticed.
    ShellScript::setAnswer("gameCall", true);
    ShellScript::setAnswer("getCurrentVersion", std::string("9.9"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Jni::hasStaticMethod(c.className, c.method, c.signature));
        EXPECT_FALSE(Jni::callStaticVoid(c.className, c.method, c.signature, {"1", 2}));
        EXPECT_FALSE(Jni::callStaticBoolean(c.className, c.method, c.signature, {"1", 2}));
        // The last argument is the value to return when the call cannot be made.
        EXPECT_EQ(Jni::callStaticInt(c.className, c.method, c.signature, {"1", 2}, -7), -7);
        EXPECT_EQ(Jni::callStaticString(c.className, c.method, c.signature, {"1", 2}), "");
        // The try variant leaves its output alone on failure, which lets a caller keep an earlier
        // value.
        std::string kept = "input";
        EXPECT_FALSE(Jni::tryCallStaticString(c.className, c.method, c.signature, {"1", 2}, kept));
        EXPECT_EQ(kept, "input");
        EXPECT_FALSE(Jni::callStaticObject(c.className, c.method, c.signature, {"1", 2}));
        // A failed lookup leaves a Java exception pending, and most JNI functions must not be
        // called in that state. It has to be cleared before returning to the caller.
        EXPECT_FALSE(env_->ExceptionCheck());
    }
    EXPECT_TRUE(ShellScript::calls().empty());
    // Calls work as before afterwards.
    EXPECT_TRUE(Jni::callStaticBoolean("me/pindroke/brindolay/GameHelper", "gameCall", "(Ljava/lang/String;I)Z",
                                       {"1", 2}));
}

// The method is found and runs, but throws. The caller sees the same as for a missing method: the
// default, an untouched output or false, with no exception left pending.
TEST_F(JniTest, ExceptionThrownByTheMethodIsClearedAndGivesTheDefault) {
    EXPECT_EQ(Jni::callStaticInt("java/lang/Integer", "parseInt", "(Ljava/lang/String;)I", {"x"}, 42), 42);
    std::string kept = "input";
    // Script.callMethod(99) throws: no such recorded call.
    EXPECT_FALSE(Jni::tryCallStaticString("tileduel/shell/Script", "callMethod", "(I)Ljava/lang/String;", {99}, kept));
    EXPECT_EQ(kept, "input");
    // Thread.sleep rejects a negative time with an exception. The argument is written as 64 bits
    // to fit the J in the signature.
    EXPECT_FALSE(Jni::callStaticVoid("java/lang/Thread", "sleep", "(J)V", {std::int64_t{-1}}));
    EXPECT_FALSE(env_->ExceptionCheck());
}

TEST_F(JniTest, NullStringResultReadsEmptyButCounts) {
    // A null answer is still an answer: the call returns true and overwrites "input" with the
    // empty text, unlike a failed call, which returns false and keeps it.
    ShellScript::setNullAnswer("getCurrentVersion");
    std::string out = "input";
    EXPECT_TRUE(Jni::tryCallStaticString("me/pindroke/brindolay/GameHelper", "getCurrentVersion",
                                         "()Ljava/lang/String;", {}, out));
    EXPECT_EQ(out, "");
}

TEST_F(JniTest, OtherThreadsAreAttachedAndDetached) {
    JavaVM* vm = Jni::javaVM();
    ASSERT_NE(vm, nullptr);
    const auto activeThreads = [] { return Jni::callStaticInt("java/lang/Thread", "activeCount", "()I"); };
    const std::int32_t before = activeThreads();
    std::int32_t during = 0;
    bool detachedByHand = false;
    std::thread worker([&] {
        // env() attaches the calling thread when needed, so the count taken next includes the
        // worker.
        ASSERT_NE(Jni::env(), nullptr);
        during = activeThreads();
        // Leaves a recorded call, whose thread name is checked after the join.
        Jni::callStaticBoolean("me/pindroke/brindolay/GameHelper", "isMessageServerLogin", "()Z");
        Jni::detachCurrentThread();
        void* env = nullptr;
        // GetEnv reports the state without attaching, which Jni::env() would do.
        detachedByHand = vm->GetEnv(&env, JNI_VERSION_1_6) == JNI_EDETACHED;
        ASSERT_NE(Jni::env(), nullptr);  // attached again, detached when the thread ends
    });
    // The variables written by the worker may be read only after this.
    worker.join();
    EXPECT_EQ(during, before + 1);
    EXPECT_TRUE(detachedByHand);
    // The worker ended while attached for the second time, so an unchanged count shows that the
    // end of a thread detaches it.
    EXPECT_EQ(activeThreads(), before);
    const auto calls = ShellScript::calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NE(calls[0].thread, "main");
    // The thread that made the VM stays attached.
    Jni::detachCurrentThread();
    void* env = nullptr;
    EXPECT_EQ(vm->GetEnv(&env, JNI_VERSION_1_6), JNI_OK);
}

TEST_F(JniTest, ManyCallsOnOneAttachedThreadKeepWorking) {
    // Each call releases its local references; an attached thread without a
    // Java frame would otherwise pile them up until it detaches, and the JVM's
    // checks would report it (see the fixture).
    std::thread worker([] {
        for (int i = 0; i < 20000; ++i) {
            const std::string text = std::to_string(i);
            const std::string s = roundTrip(text);
            const std::int32_t n = Jni::callStaticInt("java/lang/Integer", "parseInt", "(Ljava/lang/String;)I", {text});
            // Returns an object, whose local reference is released by the JniLocal at the end of
            // each round. Length 1 is valid for every text here, as even "0" has one byte.
            const auto bytes = Jni::callStaticObject("java/util/Arrays", "copyOf", "([BI)[B",
                                                     {JniArg::bytes(text.data(), text.size()), 1});
            if (s != text || n != i || !bytes) {
                // Stops at the first mismatch, so that a broken call does not report thousands of
                // failures.
                ADD_FAILURE() << s;
                return;
            }
        }
    });
    worker.join();
}

}  // namespace
