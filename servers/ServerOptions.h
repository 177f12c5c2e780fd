#pragma once
// The standin_servers program's command line.
#include <cstdint>
#include <optional>
#include <string>

#include "servers/StandInServers.h"

namespace standin {

struct ServerCommand {
    StandInOptions servers;
    std::string certFile, keyFile;  // PEM chain and key of the game server's HTTPS
    std::string tlsDir;             // a throw-away CA made there (absolute once parsed)
    std::string configFile;         // remote configuration file to serve
    std::string settingsOut;        // also write the settings there
    bool untilStdinCloses = false;
    bool help = false;
};

// False, with a message and the usage line in error, when the arguments are
// not understood. --help sets out.help and is not an error.
bool parseServerCommand(int argc, const char* const* argv, ServerCommand& out, std::string& error);
// The full help text that --help prints.
std::string serverUsage();

}  // namespace standin
