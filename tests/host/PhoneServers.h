#pragma once
// The stand-in servers for headless phones run as child processes: a test
// folder with a throw-away CA, the servers on loopback, and the settings file
// the phones read through TD_SERVER_SETTINGS.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "servers/StandInServers.h"
#include "tests/support/TestCertificates.h"

namespace hosttest {

class PhoneServers {
public:
    explicit PhoneServers(const std::string& name)
        : dir(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~PhoneServers() {
        if (servers) servers->stop();
        std::filesystem::remove_all(dir);
    }

    // Call with ASSERT_NO_FATAL_FAILURE. With keepPlayers the players live in a
    // database file of the folder, so a restart() carries them on. Set options
    // (start coins, recorded videos, time) before; the TLS identity is made here.
    void start(bool keepPlayers = false) {
        std::string error;
        ASSERT_TRUE(testsupport::writeTestCertificates(dir.string(), &certs, &error)) << error;
        options.game.tls = standin::TlsIdentity::fromFiles(certs.loopback.certPath, certs.loopback.keyPath);
        if (keepPlayers) options.game.databasePath = (dir / "players.db").string();
        servers = std::make_unique<standin::StandInServers>(options);
        ASSERT_TRUE(servers->start());
        // A restart comes back on the same ports, which the phones have stored.
        options.gamePort = servers->game().http().port();
        options.matchPort = servers->match().http().port();
        options.ipPort = servers->ip().http().port();
        options.messagePort = servers->message().port();
        const std::string settings = (dir / "settings.txt").string();
        std::ofstream(settings) << servers->settingsText() << "ca_bundle=" << certs.caCertPath << "\n";
        env = {"TD_SERVER_SETTINGS=" + settings};
    }

    // Stops the servers and starts them again on the same ports and database.
    void restart() {
        servers.reset();
        servers = std::make_unique<standin::StandInServers>(options);
        ASSERT_TRUE(servers->start());
    }

    // A player whom the phone keeps for automatic log-in (it has a mobile number and an account).
    static standin::PlayerRecord player(const std::string& name) {
        standin::PlayerRecord p;
        p.nickname = name;
        p.mobile = "555" + name;
        p.account = name + "@example";
        p.country = "US";
        p.locale = "en";
        return p;
    }

    std::filesystem::path dir;
    testsupport::TestCertificates certs;
    standin::StandInOptions options;
    std::unique_ptr<standin::StandInServers> servers;
    std::vector<std::string> env;  // of the phone processes
};

}  // namespace hosttest
