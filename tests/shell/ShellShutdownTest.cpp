// The shell's threads stop for good when the process ends (after an update
// was opened): nothing is reported afterwards. The shell thread cannot start
// again, so this runs in a process of its own. Plain build only (a JVM).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "servers/MessageServer.h"
#include "shell/testing/JvmTest.h"
#include "shell/testing/TestNatives.h"

namespace {

using engine::Jni;
using shell::testing::TestNatives;

class ShellShutdownTest : public shell::testing::JvmTest {};

TEST_F(ShellShutdownTest, AfterTheShutdownTheShellReportsNothing) {
    ASSERT_TRUE(shell::testing::loadTestNatives());
    TestNatives::clear();
    standin::MessageServer server;
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(Jni::callStaticVoid("tileduel/shell/HeadlessPhone", "install", "()V"));
    const char* helper = "me/pindroke/brindolay/GameHelper";
    ASSERT_TRUE(Jni::callStaticBoolean(
        helper, "loginMessageServer",
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Z",
        {std::string("7"), std::string("s-7"), "[\"" + server.hostAndPort() + "\"]", std::string("CN"),
         std::string("US")}));
    ASSERT_TRUE(TestNatives::waitForCalls(1));
    Jni::callStaticVoid(helper, "beginMedia", "()V");  // the camera runs

    EXPECT_TRUE(Jni::callStaticBoolean("tileduel/shell/HeadlessPhone", "shutdown", "()Z"));
    const std::size_t before = TestNatives::calls().size();
    // The connection closed by the shutdown is not reported, nor is anything fired later.
    server.stop();
    Jni::callStaticVoid("tileduel/shell/Script", "fire", "(Ljava/lang/String;[Ljava/lang/Object;)V",
                        {std::string("onLoginMessage"), engine::JniArg::object(nullptr)});
    EXPECT_FALSE(Jni::callStaticBoolean("tileduel/shell/Script", "waitIdle", "(J)Z", {std::int64_t{100}}));
    EXPECT_EQ(TestNatives::calls().size(), before);
    for (const auto& c : TestNatives::calls()) EXPECT_NE(c.name, "onMessageServerDisconnetSucess");
}

}  // namespace
