#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "servers/StandInServers.h"
#include "tests/host/PhoneProcess.h"
#include "tests/support/TestCertificates.h"

namespace hosttest {
namespace {

constexpr int kWaitMs = 60000;

TEST(HeadlessLoginTest, FirstStartLogsInSociallyAndTheNextFromTheStoredUser) {
    const auto dir = std::filesystem::temp_directory_path() / ("td-headless-login-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    testsupport::TestCertificates certs;
    std::string error;
    ASSERT_TRUE(testsupport::writeTestCertificates(dir.string(), &certs, &error)) << error;
    standin::StandInOptions options;
    options.game.tls = standin::TlsIdentity::fromFiles(certs.loopback.certPath, certs.loopback.keyPath);
    standin::StandInServers servers(options);
    ASSERT_TRUE(servers.start());
    // The phone keeps a user for automatic log-in only with a mobile number and an account.
    standin::PlayerRecord mira;
    mira.nickname = "mira";
    mira.mobile = "5550100";
    mira.account = "mira@example";
    mira.country = "US";
    mira.locale = "en";
    mira.gold = 100;
    servers.game().addSocialAccount(13, "mira", mira);
    const std::string settings = (dir / "settings.txt").string();
    std::ofstream(settings) << servers.settingsText() << "ca_bundle=" << certs.caCertPath << "\n";
    const std::vector<std::string> env = {"TD_SERVER_SETTINGS=" + settings};
    const std::string data = (dir / "phone").string();

    PhoneProcess first({TD_HEADLESS_PHONE, "--login", "--data-dir", data, "--auth-code", "mira"}, env);
    ASSERT_EQ(first.finish(kWaitMs), 0) << first.output();
    EXPECT_NE(first.output().find("phone: version check answered 0"), std::string::npos);
    EXPECT_NE(first.output().find("phone: no stored user: social log-in with provider 13"), std::string::npos);
    EXPECT_NE(first.output().find("phone: log-in result 1"), std::string::npos);
    ASSERT_EQ(servers.message().logins().size(), 1u);
    const std::string user = servers.message().logins()[0].substr(0, servers.message().logins()[0].find(' '));
    EXPECT_NE(first.output().find("accepted user " + user), std::string::npos) << first.output();

    PhoneProcess next({TD_HEADLESS_PHONE, "--login", "--data-dir", data}, env);
    ASSERT_EQ(next.finish(kWaitMs), 0) << next.output();
    EXPECT_NE(next.output().find("phone: stored user " + user + " (mira): automatic log-in"), std::string::npos)
        << next.output();
    EXPECT_NE(next.output().find("phone: log-in result 1"), std::string::npos);
    const auto logins = servers.message().logins();
    ASSERT_EQ(logins.size(), 2u);
    EXPECT_NE(logins[1].find(" CN US -> 0"), std::string::npos) << logins[1];
    servers.stop();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace hosttest
