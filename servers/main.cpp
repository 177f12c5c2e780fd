// The stand-in servers as a program, for the headless phone: starts the game,
// match, IP-lookup and message servers on 127.0.0.1, prints the host settings
// that reach them ("key=value" lines, then "ready") and serves until SIGINT or
// SIGTERM (or until standard input closes, with --until-stdin-closes).
#include "servers/ServerOptions.h"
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

// Exit codes: 2 for a command line that cannot be used, 1 when files, certificates or servers
// fail, 0 after the help text or a normal stop.
int main(int argc, char** argv) {
    standin::ServerCommand command;
    std::string error;
    if (!standin::parseServerCommand(argc, argv, command, error)) {
        std::fprintf(stderr, "standin_servers: %s\n", error.c_str());
        return 2;
    }
    if (command.help) {
        std::printf("%s", standin::serverUsage().c_str());
        return 0;
    }
    standin::StandInOptions& options = command.servers;
    // Copies, because --tls-dir replaces both paths below with those of the certificates it has
    // just made.
    std::string certFile = command.certFile, keyFile = command.keyFile, caBundle;
    const std::string& tlsDir = command.tlsDir;
    const std::string& configFile = command.configFile;
    const std::string& settingsOut = command.settingsOut;
    const bool untilStdinCloses = command.untilStdinCloses;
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
        // Stays empty without --tls-dir, and then no ca_bundle line is printed.
        caBundle = certs.caCertPath;
#else
        std::fprintf(stderr, "standin_servers: built without the test CA maker; use --cert and --key\n");
        return 2;
#endif
    }
    // The identity is assigned inside the condition, and an empty result means that the files
    // could not be used. Without a certificate file the right side is not evaluated and
    // options.game.tls keeps its default.
    if (!certFile.empty() && (options.game.tls = standin::TlsIdentity::fromFiles(certFile, keyFile)).empty()) {
        std::fprintf(stderr, "standin_servers: cannot read %s or %s\n", certFile.c_str(), keyFile.c_str());
        return 1;
    }

    // Every thread started from here on inherits the blocked signals; sigwait takes them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Has to come before the servers are built, since a thread takes its mask from the one that
    // creates it. A thread with these signals unblocked could receive one, and the default action
    // would end the process without servers.stop().
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    standin::StandInServers servers(options);
    if (!configFile.empty()) {
        std::string text;
        if (!standin::readFileBytes(configFile, text)) {
            std::fprintf(stderr, "standin_servers: cannot read %s\n", configFile.c_str());
            return 1;
        }
        // Set before start(), so that the first request already gets this configuration.
        servers.game().setConfigText(text);
    }
    if (!servers.start()) {
        std::fprintf(stderr, "standin_servers: cannot start (port taken, bad database or TLS identity)\n");
        return 1;
    }
    std::string settings = servers.settingsText();
    if (!caBundle.empty()) settings += "ca_bundle=" + caBundle + "\n";
    // Written as a comment line because clients learn this address from the log-in reply; people
    // reading the output still see it.
    settings += "# message_server=" + servers.message().hostAndPort() + "\n";
    // The file is written before "ready" is printed, so whoever waits for that line can open it at
    // once.
    if (!settingsOut.empty()) {
        std::ofstream out(settingsOut, std::ios::trunc);
        out << settings;
        if (!out) {
            std::fprintf(stderr, "standin_servers: cannot write %s\n", settingsOut.c_str());
            return 1;
        }
    }
    std::printf("%sready\n", settings.c_str());
    // Output to a pipe is buffered in full, so without the flush "ready" would stay here and
    // ServerProcess::start would keep waiting.
    std::fflush(stdout);

    if (untilStdinCloses) {
        // Input lines are read and thrown away; only their end counts. The thread is detached
        // because after a SIGINT it may still sit in getline, and joining it would block the exit.
        std::thread([] {
            std::string line;
            while (std::getline(std::cin, line)) {
            }
            // Uses the same way out as an outside SIGTERM. The signal is blocked, so if the input
            // ends before sigwait is reached it stays pending and is not lost.
            kill(getpid(), SIGTERM);
        }).detach();
    }
    int signal = 0;
    // Returns for either signal; which one it was makes no difference to the stop.
    sigwait(&stopSignals, &signal);
    servers.stop();
    return 0;
}
