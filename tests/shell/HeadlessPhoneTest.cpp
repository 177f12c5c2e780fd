// The headless phone's screenshot answers: paths in the writable folder, and
// the opponent's picture written as a PNG. Plain build only (a JVM).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "servers/MessageServer.h"
#include "shell/testing/JvmTest.h"
#include "shell/testing/TestNatives.h"

namespace {

using engine::Jni;

// JNI names classes with slashes, unlike the dotted names that Java code uses.
constexpr const char* kPhone = "tileduel/shell/HeadlessPhone";

// An empty result stands for a refused name.
std::string shotPath(const std::string& name) {
    return Jni::callStaticString(kPhone, "shotPath", "(Ljava/lang/String;)Ljava/lang/String;", {name});
}

class HeadlessPhoneTest : public shell::testing::JvmTest {
protected:
    void SetUp() override {
        // The base class goes first because the property below can only be set in a running JVM.
        JvmTest::SetUp();
        dir_ = std::filesystem::temp_directory_path() / ("td-headless-shots-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        // This system property tells the phone where its writable folder is, so it has to be set
        // before a test asks for a path.
        Jni::callStaticObject("java/lang/System", "setProperty",
                              "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
                              {std::string("tileduel.phone.writableDir"), dir_.string()});
    }
    void TearDown() override {
        // The folder goes with all its contents, so each test begins with an empty one.
        std::filesystem::remove_all(dir_);
        JvmTest::TearDown();
    }
    std::filesystem::path dir_;
};

TEST_F(HeadlessPhoneTest, AScreenshotIsAPlainNameInTheWritableFolder) {
    EXPECT_EQ(shotPath("1463493802.png"), (dir_ / "1463493802.png").string());
    // Empty names, the two dot names and anything with a slash are refused, so a name cannot lead
    // out of the folder.
    for (const char* bad : {"", ".", "..", "../up.png", "a/b.png", "/abs.png"}) {
        EXPECT_EQ(shotPath(bad), "") << bad;
    }
}

TEST_F(HeadlessPhoneTest, TheOpponentsPictureIsWrittenAsAnUprightPng) {
    const auto target = dir_ / "shot.png";
    ASSERT_TRUE(
        Jni::callStaticBoolean(kPhone, "writePng", "(Ljava/lang/String;IIII)Z", {target.string(), 240, 320, 5, 9}));
    std::ifstream png(target, std::ios::binary);
    // A PNG starts with 8 signature bytes, then 4 for the chunk length and 4 for the chunk type.
    // Width and height follow at offset 16, so 24 bytes are enough.
    std::string head(24, '\0');
    png.read(head.data(), 24);
    EXPECT_EQ(head.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // Both sizes are big-endian: F0 is 240, and 01 40 is 256 + 64 = 320. The length 8 is given
    // because the text would otherwise end at its first zero byte.
    EXPECT_EQ(head.substr(16, 8), std::string("\0\0\0\xf0\0\0\x01\x40", 8));  // 240 x 320
    // Nothing is left under a temporary name.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

// The names of the native callbacks recorded so far, in order.
std::vector<std::string> callbackNames() {
    std::vector<std::string> names;
    for (const auto& c : shell::testing::TestNatives::calls()) names.push_back(c.name);
    return names;
}

TEST_F(HeadlessPhoneTest, ALostMessageServerConnectionEndsTheCallAndIsReported) {
    // The callbacks are bound to this library, so it must be loaded before the phone reports
    // anything.
    ASSERT_TRUE(shell::testing::loadTestNatives());
    shell::testing::TestNatives::clear();
    standin::MessageServer server;
    // User "7" is let in only with the session "s-7", which is what the login below sends.
    server.setSessionCheck([](const std::string& user, const std::string& session) { return session == "s-" + user; });
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(Jni::callStaticVoid(kPhone, "install", "()V"));
    const char* helper = "me/pindroke/brindolay/GameHelper";
    // The helper takes the addresses as a JSON array of strings, here with one entry.
    const std::string address = "[\"" + server.hostAndPort() + "\"]";
    ASSERT_TRUE(Jni::callStaticBoolean(
        helper, "loginMessageServer",
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Z",
        {std::string("7"), std::string("s-7"), address, std::string("CN"), std::string("US")}));
    // The login result comes through a callback, not the return value, so the test waits for it
    // before it places a call.
    ASSERT_TRUE(shell::testing::TestNatives::waitForCalls(1));
    EXPECT_EQ(shell::testing::TestNatives::calls()[0].name, "onLoginMessage");
    EXPECT_EQ(shell::testing::TestNatives::calls()[0].args, std::vector<std::string>{"0"});
    // A call is ringing when the connection goes.
    ASSERT_TRUE(Jni::callStaticBoolean(helper, "gameCall", "(Ljava/lang/String;I)Z", {std::string("8"), 3100}));
    server.stop();
    // The number counts from the last clear, so it includes the login: one earlier callback and
    // two new ones. The hang-up must come before the report of the lost connection.
    ASSERT_TRUE(shell::testing::TestNatives::waitForCalls(3));
    EXPECT_EQ(callbackNames(),
              (std::vector<std::string>{"onLoginMessage", "onGameCallHangup", "onMessageServerDisconnetSucess"}));
}

}  // namespace
