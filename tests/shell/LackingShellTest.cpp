// The shell without any of its methods and without the sound manager class, in
// a process of its own (a JVM holds one class of a name). Runs against a real
// JVM: plain build only (HotSpot does not run under the sanitizers).
#include <gtest/gtest.h>

#include "shell/testing/JvmTest.h"
#include "tests/shell/ShellMethods.h"

namespace {

using engine::Jni;
using shell::testing::ShellScript;

const bool kLackingShell = shell::testing::useClassPath(shell::testing::lackingShellJar());

using LackingShellTest = shell::testing::JvmTest;

TEST_F(LackingShellTest, EveryMissingMethodGivesItsDefaultAndCallsNothing) {
    ASSERT_TRUE(kLackingShell);
    for (const auto& m : shelltest::shellMethods()) {
        SCOPED_TRACE(m.method);
        EXPECT_FALSE(Jni::hasStaticMethod(m.className, m.method, m.signature));
        switch (m.result) {
        case 'Z': EXPECT_FALSE(Jni::callStaticBoolean(m.className, m.method, m.signature, m.args)); break;
        case 'L': {
            EXPECT_EQ(Jni::callStaticString(m.className, m.method, m.signature, m.args), "");
            // The caller's input stays as it was (stringUTF then returns its input).
            std::string text = "abc";
            EXPECT_FALSE(Jni::tryCallStaticString(m.className, m.method, m.signature, m.args, text));
            EXPECT_EQ(text, "abc");
            break;
        }
        default: EXPECT_FALSE(Jni::callStaticVoid(m.className, m.method, m.signature, m.args)); break;
        }
        EXPECT_FALSE(env_->ExceptionCheck());
    }
    EXPECT_TRUE(ShellScript::calls().empty());
    // The class itself is there, with its native callbacks.
    EXPECT_TRUE(Jni::hasStaticMethod(shelltest::kGameHelper, "getLanguage", "()I"));
}

}  // namespace
