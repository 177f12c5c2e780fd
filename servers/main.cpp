// The stand-in servers as a program, for the headless phone: starts the game,
// match and IP-lookup servers on 127.0.0.1, prints the host settings that reach
// them ("key=value" lines, then "ready") and serves until SIGINT or SIGTERM
// (or until standard input closes, with --until-stdin-closes).
#include "servers/StandInServers.h"
#ifdef TD_HAVE_TEST_CA
#include "tests/support/TestCertificates.h"
#endif

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

namespace {

int usage(int code) {
    std::fprintf(code ? stderr : stdout,
                 "usage: standin_servers [options]\n"
                 "  --game-port N, --match-port N, --ip-port N   ports (default: free ports)\n"
                 "  --cert FILE --key FILE    PEM certificate chain and key: the game server uses HTTPS\n"
                 "  --tls-dir DIR             make a throw-away CA and a 127.0.0.1 certificate in DIR\n"
                 "                            (prints ca_bundle=DIR/ca.pem): the game server uses HTTPS\n"
                 "  --db FILE                 SQLite file of the players (default: in memory)\n"
                 "  --config FILE             remote configuration file to serve\n"
                 "  --message-server ADDR     \"tcp_server\" of the log-in reply\n"
                 "  --settings-out FILE       also write the host settings to FILE\n"
                 "  --until-stdin-closes      stop when standard input reaches its end\n");
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    standin::StandInOptions options;
    std::string certFile, keyFile, configFile, settingsOut, tlsDir, caBundle;
    bool untilStdinCloses = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "standin_servers: %s needs a value\n", a.c_str());
                std::exit(usage(2));
            }
            return argv[++i];
        };
        if (a == "--game-port") options.gamePort = std::stoi(next());
        else if (a == "--match-port") options.matchPort = std::stoi(next());
        else if (a == "--ip-port") options.ipPort = std::stoi(next());
        else if (a == "--cert") certFile = next();
        else if (a == "--key") keyFile = next();
        else if (a == "--tls-dir") tlsDir = next();
        else if (a == "--db") options.game.databasePath = next();
        else if (a == "--config") configFile = next();
        else if (a == "--message-server") options.game.messageServerAddress = next();
        else if (a == "--settings-out") settingsOut = next();
        else if (a == "--until-stdin-closes") untilStdinCloses = true;
        else if (a == "--help") return usage(0);
        else {
            std::fprintf(stderr, "standin_servers: unknown option %s\n", a.c_str());
            return usage(2);
        }
    }
    if (!tlsDir.empty()) {
#ifdef TD_HAVE_TEST_CA
        testsupport::TestCertificates certs;
        std::string error;
        if (!testsupport::writeTestCertificates(tlsDir, &certs, &error)) {
            std::fprintf(stderr, "standin_servers: cannot make certificates in %s: %s\n", tlsDir.c_str(),
                         error.c_str());
            return 1;
        }
        certFile = certs.loopback.certPath;
        keyFile = certs.loopback.keyPath;
        caBundle = certs.caCertPath;
#else
        std::fprintf(stderr, "standin_servers: built without the test CA maker; use --cert and --key\n");
        return 2;
#endif
    }
    if (certFile.empty() != keyFile.empty()) {
        std::fprintf(stderr, "standin_servers: --cert and --key go together\n");
        return 2;
    }
    if (!certFile.empty() && (options.game.tls = standin::TlsIdentity::fromFiles(certFile, keyFile)).empty()) {
        std::fprintf(stderr, "standin_servers: cannot read %s or %s\n", certFile.c_str(), keyFile.c_str());
        return 1;
    }

    // Every thread started from here on inherits the blocked signals; sigwait takes them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    standin::StandInServers servers(options);
    if (!configFile.empty()) {
        std::string text;
        if (!standin::readFileBytes(configFile, text)) {
            std::fprintf(stderr, "standin_servers: cannot read %s\n", configFile.c_str());
            return 1;
        }
        servers.game().setConfigText(text);
    }
    if (!servers.start()) {
        std::fprintf(stderr, "standin_servers: cannot start (port taken, bad database or TLS identity)\n");
        return 1;
    }
    std::string settings = servers.settingsText();
    if (!caBundle.empty()) settings += "ca_bundle=" + caBundle + "\n";
    settings += "# message_server=" + servers.message().hostAndPort() + "\n";
    if (!settingsOut.empty()) {
        std::ofstream out(settingsOut, std::ios::trunc);
        out << settings;
        if (!out) {
            std::fprintf(stderr, "standin_servers: cannot write %s\n", settingsOut.c_str());
            return 1;
        }
    }
    std::printf("%sready\n", settings.c_str());
    std::fflush(stdout);

    if (untilStdinCloses) {
        std::thread([] {
            std::string line;
            while (std::getline(std::cin, line)) {
            }
            kill(getpid(), SIGTERM);
        }).detach();
    }
    int signal = 0;
    sigwait(&stopSignals, &signal);
    servers.stop();
    return 0;
}
