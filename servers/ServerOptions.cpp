/*
 * Turns the program's arguments into a ServerCommand with CLI11. declareOptions ties option names
 * to fields of the command, so parsing writes straight into them; parseServerCommand runs that and
 * then settles the time and the TLS folder. serverUsage declares the same options on a throw-away
 * command, which keeps the help text and the accepted arguments in step.
 */
#include "servers/ServerOptions.h"

#include <CLI/CLI.hpp>
#include <climits>
#include <filesystem>

namespace standin {

namespace {

constexpr const char* kUsageLine = "usage: standin_servers [OPTIONS] (--help lists them)";

// CLI11 keeps references to the fields of c and to time, so both must outlive the last use of app.
void declareOptions(CLI::App& app, ServerCommand& c, std::int64_t& time) {
    app.set_help_flag("--help", "print this help and exit");
    const char* ports = "Ports (default: free ports on 127.0.0.1)";
    // The four ports share one declaration; 0 passes the range check because it asks for a free
    // port.
    for (auto [name, port] :
         {std::pair{"--game-port", &c.servers.gamePort}, std::pair{"--match-port", &c.servers.matchPort},
          std::pair{"--ip-port", &c.servers.ipPort}, std::pair{"--message-port", &c.servers.messagePort}}) {
        app.add_option(name, *port, "port of that server")
            ->type_name("PORT")
            ->check(CLI::Range(0, 65535))
            ->group(ports);
    }

    const char* tls = "HTTPS of the game server";
    CLI::Option* cert = app.add_option("--cert", c.certFile, "PEM certificate chain")->type_name("FILE")->group(tls);
    CLI::Option* key = app.add_option("--key", c.keyFile, "PEM private key")->type_name("FILE")->group(tls);
    // Needed in both directions: --cert alone and --key alone are then both parse errors.
    cert->needs(key);
    key->needs(cert);
    // Must follow cert and key, whose pointers excludes() takes; the folder brings its own
    // certificate and key.
    app.add_option("--tls-dir", c.tlsDir,
                   "make a throw-away CA and a 127.0.0.1 certificate in DIR (prints ca_bundle=DIR/ca.pem)")
        ->type_name("DIR")
        ->excludes(cert)
        ->excludes(key)
        ->group(tls);

    const char* game = "Game server";
    app.add_option("--db", c.servers.game.databasePath, "SQLite file of the players (default: in memory)")
        ->type_name("FILE")
        ->group(game);
    app.add_option("--config", c.configFile, "remote configuration file to serve")->type_name("FILE")->group(game);
    app.add_option("--message-server", c.servers.game.messageServerAddress,
                   "\"tcp_server\" of the log-in reply (default: the message server started here)")
        ->type_name("HOST:PORT")
        ->group(game);
    // capture_default_str reads the field at this moment, so the help shows the value it holds
    // before parsing.
    app.add_option("--start-coins", c.servers.game.startingGold, "coins a new player starts with")
        ->type_name("N")
        ->check(CLI::Range(0, INT_MAX))
        ->capture_default_str()
        ->group(game);
    app.add_option("--start-power", c.servers.game.startingPower, "power a new player starts with")
        ->type_name("N")
        ->check(CLI::Range(0, INT_MAX))
        ->capture_default_str()
        ->group(game);
    // The range starts at 0, so the -1 that stands for "not given" cannot be typed, while --time 0
    // is a real time.
    app.add_option("--time", time, "the servers' current time, in milliseconds since 1970 (default: the clock)")
        ->type_name("MS")
        ->check(CLI::Range(std::int64_t{0}, std::int64_t{253402300799999}))
        ->group(game);
    app.add_option("--recorded-videos", c.servers.game.recordedVideos,
                   "recorded opponent videos in the default remote configuration, due from the first random match")
        ->type_name("N")
        ->check(CLI::Range(0, 50))
        ->capture_default_str()
        ->group(game);

    const char* run = "Running";
    app.add_option("--settings-out", c.settingsOut, "also write the host settings to FILE")
        ->type_name("FILE")
        ->group(run);
    app.add_flag("--until-stdin-closes", c.untilStdinCloses, "stop when standard input reaches its end")->group(run);
}

}  // namespace

bool parseServerCommand(int argc, const char* const* argv, ServerCommand& out, std::string& error) {
    CLI::App app("The stand-in servers on loopback: game, match, IP lookup and message server.", "standin_servers");
    std::int64_t time = -1;
    declareOptions(app, out, time);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // CallForHelp is itself a ParseError, so its handler must come first; otherwise --help
        // would be reported as an error.
        out.help = true;
        return true;
    } catch (const CLI::ParseError& e) {
        error = std::string(e.what()) + "\n" + kUsageLine;
        return false;
    }
    if (time >= 0) out.servers.game.serverTime = time;
    // Printed paths must work from any folder.
    std::error_code ec;
    // Run in /work, --tls-dir a/../certs becomes /work/certs. An empty value is left alone, since
    // main takes it to mean that the option was not given.
    if (!out.tlsDir.empty()) out.tlsDir = std::filesystem::absolute(out.tlsDir, ec).lexically_normal().string();
    return true;
}

std::string serverUsage() {
    // A fresh command, so the defaults shown are the structs' own and not values from a parsed
    // command line.
    ServerCommand defaults;
    std::int64_t time = -1;
    CLI::App app("The stand-in servers on loopback: game, match, IP lookup and message server.", "standin_servers");
    declareOptions(app, defaults, time);
    return app.help();
}

}  // namespace standin
