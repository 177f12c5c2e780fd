// The standin_servers program run as the headless phone runs it.
#include "servers/ServerProcess.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace standin {
namespace {

// TD_BINARY_DIR must be set in the environment, since a std::string cannot be built from a null
// pointer.
std::string binary() { return std::string(std::getenv("TD_BINARY_DIR")) + "/servers/standin_servers"; }

int portOf(const std::string& hostAndPort) { return std::atoi(hostAndPort.substr(hostAndPort.rfind(':') + 1).c_str()); }

TEST(ServerProcessTest, PrintsItsSettingsServesAndStopsWhenStdinCloses) {
    // The process id keeps test programs that run at the same time out of each other's folder.
    std::string dir = (std::filesystem::temp_directory_path() / ("td-servers-" + std::to_string(getpid()))).string();
    std::vector<std::string> args;
#ifdef TD_HAVE_TEST_CA
    // Given relative, the folder's CA is printed with an absolute path.
    args = {"--tls-dir", std::filesystem::relative(dir).string()};
#endif
    ServerProcess p;
    ASSERT_TRUE(p.start(binary(), args));
    EXPECT_TRUE(p.running());
    for (const char* key : {"game_api_host", "match_host", "ip_lookup_host"}) {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(p.setting(key).rfind("127.0.0.1:", 0), 0u) << key;
    }
    EXPECT_NE(p.settingsText().find("match_host=" + p.setting("match_host") + "\n"), std::string::npos);

    httplib::Client ip("127.0.0.1", portOf(p.setting("ip_lookup_host")));
    auto r = ip.Get("/api/tovu/ip/info");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
#ifdef TD_HAVE_TEST_CA
    EXPECT_EQ(p.setting("ca_bundle"), (std::filesystem::path(dir) / "ca.pem").string());
    httplib::SSLClient game("127.0.0.1", portOf(p.setting("game_api_host")));
    // The request gets through only if the server's certificate is signed by the CA the program
    // itself reported.
    game.set_ca_cert_path(p.setting("ca_bundle").c_str());
    game.enable_server_certificate_verification(true);
    auto t = game.Get("/api/game/time");
    ASSERT_TRUE(t) << httplib::to_string(t.error());
    EXPECT_EQ(t->status, 200);
#endif
    // The result is a wait status as waitpid gives it, so the macros have to take it apart.
    int status = p.stop();
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(p.running());
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

TEST(ServerProcessTest, AProgramThatNeverGetsReadyFailsToStart) {
    // One object is used for several starts, so a failed start must leave it ready for another.
    ServerProcess p;
    EXPECT_FALSE(p.start(binary(), {"--no-such-option"}));
    EXPECT_FALSE(p.start(binary(), {"--game-port", "70000"}));
    EXPECT_FALSE(p.running());
    EXPECT_FALSE(p.start("/nonexistent/standin_servers"));
}

}  // namespace
}  // namespace standin
