// A JVM started with tileduel.nativeLibrary: GameHelper loads the library
// itself when it is first used, and the JVM binds the callbacks to it. A
// process of its own (the property is read once). Runs against a real JVM:
// plain build only (HotSpot does not run under the sanitizers).
#include "shell/testing/JvmTest.h"
#include "shell/testing/TestNatives.h"
#include "tests/shell/ShellMethods.h"

namespace {

using shell::testing::ShellScript;
using shell::testing::TestNatives;

const bool kWithLibrary = shell::testing::useNativeLibrary(shell::testing::testNativesLibrary());

using LibraryPropertyTest = shell::testing::JvmTest;

TEST_F(LibraryPropertyTest, GameHelperLoadsTheConfiguredLibrary) {
    ASSERT_TRUE(kWithLibrary);
    TestNatives::clear();
    // Initialising the class runs its static block, which loads the library.
    ASSERT_TRUE(engine::Jni::hasStaticMethod(shelltest::kGameHelper, "getLanguage", "()I"));
    EXPECT_EQ(ShellScript::fireAndWait("onLoginMessage", {7}), "") << ShellScript::errors();
    ASSERT_EQ(TestNatives::calls().size(), 1u);
    EXPECT_EQ(TestNatives::calls()[0].args, std::vector<std::string>{"7"});
}

}  // namespace
