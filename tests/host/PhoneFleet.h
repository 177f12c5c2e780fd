#pragma once
// Several headless phones at once against one set of stand-in servers: each
// with its own name, authorization code and data folder, started with the
// same mode arguments, finished together, their output read back by pattern.
// Modes come and go with the screens; the fleet only starts and reads phones.
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "tests/host/PhoneProcess.h"
#include "tests/host/PhoneServers.h"

namespace hosttest {

class PhoneFleet {
public:
    PhoneFleet(PhoneServers& world, int count, const std::string& prefix = "phone") : world_(world) {
        for (int i = 0; i < count; ++i) names_.push_back(prefix + std::to_string(i));
    }

    const std::string& name(int i) const { return names_[static_cast<std::size_t>(i)]; }
    std::string dataDir(int i) const { return (world_.dir / name(i)).string(); }
    int size() const { return static_cast<int>(names_.size()); }

    // Starts every phone: headless_phone <mode args> --data-dir <its folder> --auth-code <its name>
    // [--seed <its number + 1> with seeded]: phones with their own seeds play different games.
    void start(const std::vector<std::string>& modeArgs, const std::vector<std::string>& extraEnv = {},
               bool seeded = false) {
        std::vector<std::string> env = world_.env;
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        phones_.clear();
        for (int i = 0; i < size(); ++i) {
            std::vector<std::string> args = {TD_HEADLESS_PHONE};
            args.insert(args.end(), modeArgs.begin(), modeArgs.end());
            args.insert(args.end(), {"--data-dir", dataDir(i), "--auth-code", name(i)});
            if (seeded) args.insert(args.end(), {"--seed", std::to_string(i + 1)});
            phones_.push_back(std::make_unique<PhoneProcess>(args, env));
        }
    }

    // Waits for every phone to end (bounded); their exit statuses in order.
    std::vector<int> finish(int timeoutMs) {
        std::vector<int> statuses;
        for (auto& p : phones_) statuses.push_back(p->finish(timeoutMs));
        return statuses;
    }

    PhoneProcess& phone(int i) { return *phones_[static_cast<std::size_t>(i)]; }
    const std::string& output(int i) const { return phones_[static_cast<std::size_t>(i)]->output(); }

    // The first group of the first match of pattern in the phone's output.
    std::optional<std::string> find(int i, const std::string& pattern) const {
        std::smatch m;
        const std::string& out = output(i);
        if (!std::regex_search(out, m, std::regex(pattern)) || m.size() < 2) return std::nullopt;
        return m[1].str();
    }
    // The user id the phone logged in as.
    std::optional<std::string> user(int i) const { return find(i, "phone: session of user ([0-9]+)"); }

    // Every phone's output, each line marked with the phone's name (for failure messages).
    std::string transcript() const {
        std::string all;
        for (int i = 0; i < static_cast<int>(phones_.size()); ++i) {
            const std::string& out = output(i);
            std::size_t start = 0;
            for (std::size_t nl; (nl = out.find('\n', start)) != std::string::npos; start = nl + 1) {
                all += name(i) + ": " + out.substr(start, nl - start) + "\n";
            }
        }
        return all;
    }

private:
    PhoneServers& world_;
    std::vector<std::string> names_;
    std::vector<std::unique_ptr<PhoneProcess>> phones_;
};

}  // namespace hosttest
