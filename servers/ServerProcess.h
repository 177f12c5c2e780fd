#pragma once
// Runs the standin_servers program as a child process (for the headless
// phone): starts it, reads the "key=value" settings lines it prints up to
// "ready", and stops it by closing its standard input.
//
//   standin::ServerProcess servers;
//   if (servers.start(binaryPath, {"--tls-dir", dir})) {
//       write servers.settingsText() to the file named by TD_SERVER_SETTINGS ...
//   }
//   servers.stop();  // also done by the destructor
#include <chrono>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

namespace standin {

class ServerProcess {
public:
    ServerProcess() = default;
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Starts the program with "--until-stdin-closes" and the given arguments;
    // true once it printed "ready". On failure the child has been reaped.
    bool start(const std::string& binary, const std::vector<std::string>& args = {});
    // Closes its standard input and waits up to `timeout` for it to end (then
    // kills it). Returns its exit status as waitpid reports it, -1 when killed
    // or not running.
    int stop(std::chrono::milliseconds timeout = std::chrono::seconds(30));
    bool running() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // What it printed: game_api_host, match_host, ip_lookup_host, and ca_bundle with --tls-dir.
    const std::map<std::string, std::string>& settings() const { return settings_; }
    std::string setting(const std::string& key) const;
    // The same as "key=value" lines, the settings-file form.
    std::string settingsText() const;

private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    std::map<std::string, std::string> settings_;
};

}  // namespace standin
