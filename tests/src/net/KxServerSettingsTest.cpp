/*
 * Checks how the process-wide server settings take host values from text, from a file and from
 * environment variables, and how the URL functions build on them. The tests act on the one shared
 * KxServerSettings instance and read the result through its getters or through functions such as
 * kGameApiHost(). Because that instance and the environment outlive a test, the fixture's TearDown
 * puts both back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/http/HttpClient.h"
#include "src/net/KxServerSettings.h"

namespace {

class KxServerSettingsTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (const char* v : {"TD_SERVER_SETTINGS", "TD_GAME_API_HOST", "TD_MATCH_HOST", "TD_IP_LOOKUP_HOST"}) {
            unsetenv(v);
        }
        KxServerSettings::instance().resetToDefaults();
    }
};

TEST_F(KxServerSettingsTest, BuildTimeDefaultsKeepTheSchemesAndPort443) {
    KxServerSettings::instance().resetToDefaults();
    std::string game = KxServerSettings::instance().gameApiHost();
    // The default game host carries no port of its own, so the URL function adds ":443". With a
    // port in the host value, as in the next test, that port stands and nothing is added.
    EXPECT_EQ(kGameApiHost(), "https://" + game + ":443");
    EXPECT_EQ(kRemoteConfigUrl(), "https://" + game + "/ztstatic/vorlink/ilsar.conf");
    EXPECT_EQ(kMatchHost(), "http://" + KxServerSettings::instance().matchHost());
    EXPECT_EQ(kIpLookupUrl(), "http://" + KxServerSettings::instance().ipLookupHost() + "/api/tovu/ip/info");
}

TEST_F(KxServerSettingsTest, OverriddenPortsAreKeptEverywhere) {
    // The text mixes a comment, a CRLF ending, a blank line, a bracketed IPv6 host and the bare
    // word "ready", which has no "=". None of these may count as an error, so the result must be
    // true.
    ASSERT_TRUE(KxServerSettings::instance().applyText(
        "# stand-in servers\ngame_api_host=127.0.0.1:4443\nmatch_host=127.0.0.1:8080\r\n\nip_lookup_host=[::1]:81\n"
        "static_content_host=127.0.0.1:8443\nready\n"));
    EXPECT_EQ(kGameApiHost(), "https://127.0.0.1:4443");
    EXPECT_EQ(kRemoteConfigUrl(), "https://127.0.0.1:4443/ztstatic/vorlink/ilsar.conf");
    // The match_host line ended in "\r\n". This exact match shows that the carriage return is not
    // kept in the value.
    EXPECT_EQ(kMatchHost(), "http://127.0.0.1:8080");
    EXPECT_EQ(kIpLookupUrl(), "http://[::1]:81/api/tovu/ip/info");
    EXPECT_EQ(kStaticContentHost(), "https://127.0.0.1:8443");
}

TEST_F(KxServerSettingsTest, RejectsValuesThatAreNotHostAndPort) {
    struct Case {
        const char* value;
        bool ok;
    } cases[] = {{"example.com", true}, {"a-b.example.com:65535", true},
                 {"127.0.0.1:1", true}, {"[::1]", true},
                 {"", false},           {"host:0", false},
                 {"host:65536", false}, {"host:", false},
                 {"host:8a", false},    {"evil.com/path", false},
                 {"user@host", false},  {"host name", false},
                 {"host?x=1", false},   {"http://host", false},
                 {":80", false},        {"[::1", false}};
    for (const auto& c : cases) EXPECT_EQ(KxServerSettings::isHostValue(c.value), c.ok) << c.value;
    KxServerSettings::instance().resetToDefaults();
    std::string before = KxServerSettings::instance().gameApiHost();
    EXPECT_FALSE(KxServerSettings::instance().set("game_api_host", "evil.com/x?"));
    EXPECT_FALSE(KxServerSettings::instance().set("unknown_host", "a.b"));
    EXPECT_FALSE(KxServerSettings::instance().set("static_content_host", "evil.com/terms?"));
    // A refused line makes the whole call return false but does not stop it. The game host keeps
    // its earlier value, while the next line still sets the match host to m.example:9.
    EXPECT_FALSE(KxServerSettings::instance().applyText("game_api_host=bad host\nmatch_host=m.example:9\n"));
    EXPECT_EQ(KxServerSettings::instance().gameApiHost(), before);
    EXPECT_EQ(KxServerSettings::instance().matchHost(), "m.example:9");
}

TEST_F(KxServerSettingsTest, SettingsFileNamesTheCaBundleOfTheSharedClient) {
    unsetenv("TD_CA_BUNDLE");
    // Dropping the shared client makes the shared() call below build a new one after the text is
    // applied, so the path it reports comes from the settings.
    engine::HttpClient::destroyShared();
    EXPECT_TRUE(KxServerSettings::instance().applyText("ca_bundle=/tmp/stand-in-ca.pem\n"));
    EXPECT_EQ(engine::HttpClient::shared().settings().caBundlePath, "/tmp/stand-in-ca.pem");
    engine::HttpClient::destroyShared();
}

TEST_F(KxServerSettingsTest, EnvironmentWinsOverTheSettingsFile) {
    std::string path = (std::filesystem::temp_directory_path() / ("td-settings-" + std::to_string(getpid()))).string();
    {
        // The inner scope closes the stream, which flushes the file to disk before reload() reads
        // it.
        std::ofstream out(path);
        out << "game_api_host=file.example:1000\nmatch_host=file.example:1001\n";
    }
    setenv("TD_SERVER_SETTINGS", path.c_str(), 1);
    setenv("TD_MATCH_HOST", "env.example:2001", 1);
    KxServerSettings::instance().reload();
    // Only the file names a game host, so port 1000 stands. Both sources name a match host, 1001
    // in the file and 2001 in the environment, and the environment's value is the one kept.
    EXPECT_EQ(KxServerSettings::instance().gameApiHost(), "file.example:1000");
    EXPECT_EQ(KxServerSettings::instance().matchHost(), "env.example:2001");
    std::filesystem::remove(path);
}

}  // namespace
