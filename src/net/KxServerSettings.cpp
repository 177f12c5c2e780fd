#include "src/net/KxServerSettings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/http/HttpClient.h"

#ifndef TD_DEFAULT_GAME_API_HOST
#define TD_DEFAULT_GAME_API_HOST "api.game.invalid"
#endif
#ifndef TD_DEFAULT_MATCH_HOST
#define TD_DEFAULT_MATCH_HOST "match.game.invalid"
#endif
#ifndef TD_DEFAULT_IP_LOOKUP_HOST
#define TD_DEFAULT_IP_LOOKUP_HOST "ip.game.invalid"
#endif
#ifndef TD_DEFAULT_STATIC_CONTENT_HOST
#define TD_DEFAULT_STATIC_CONTENT_HOST "static.game.invalid"
#endif

namespace {

bool hasPort(const std::string& host) {
    std::size_t colon = host.rfind(':');
    std::size_t bracket = host.rfind(']');
    return colon != std::string::npos && (bracket == std::string::npos || colon > bracket);
}

const char* environment(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

}  // namespace

std::string kGameApiHost() {
    std::string host = KxServerSettings::instance().gameApiHost();
    return "https://" + host + (hasPort(host) ? "" : ":443");
}

std::string kMatchHost() { return "http://" + KxServerSettings::instance().matchHost(); }

std::string kIpLookupUrl() { return "http://" + KxServerSettings::instance().ipLookupHost() + "/api/tovu/ip/info"; }

std::string kStaticContentHost() { return "https://" + KxServerSettings::instance().staticContentHost(); }

std::string kRemoteConfigUrl() {
    return "https://" + KxServerSettings::instance().gameApiHost() + "/ztstatic/vorlink/ilsar.conf";
}

KxServerSettings& KxServerSettings::instance() {
    static KxServerSettings settings;
    return settings;
}

KxServerSettings::KxServerSettings() { reload(); }

std::string KxServerSettings::gameApiHost() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return gameApiHost_;
}

std::string KxServerSettings::staticContentHost() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return staticContentHost_;
}

std::string KxServerSettings::matchHost() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return matchHost_;
}

std::string KxServerSettings::ipLookupHost() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return ipLookupHost_;
}

bool KxServerSettings::isHostValue(const std::string& value) {
    std::string host = value;
    if (hasPort(value)) {
        std::size_t colon = value.rfind(':');
        std::string port = value.substr(colon + 1);
        if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return false;
        long n = std::strtol(port.c_str(), nullptr, 10);
        if (n < 1 || n > 65535) return false;
        host = value.substr(0, colon);
    }
    if (host.empty()) return false;
    if (host.front() == '[') {
        return host.size() > 2 && host.back() == ']' &&
               host.find_first_not_of("0123456789abcdefABCDEF:.", 1) == host.size() - 1;
    }
    return host.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-") ==
           std::string::npos;
}

bool KxServerSettings::setLocked(const std::string& key, const std::string& value) {
    std::string* slot = key == "game_api_host"         ? &gameApiHost_
                        : key == "match_host"          ? &matchHost_
                        : key == "ip_lookup_host"      ? &ipLookupHost_
                        : key == "static_content_host" ? &staticContentHost_
                                                       : nullptr;
    if (!slot || !isHostValue(value)) return false;
    *slot = value;
    return true;
}

bool KxServerSettings::set(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    return setLocked(key, value);
}

void KxServerSettings::resetToDefaults() {
    std::lock_guard<std::mutex> lock(mutex_);
    gameApiHost_ = TD_DEFAULT_GAME_API_HOST;
    matchHost_ = TD_DEFAULT_MATCH_HOST;
    ipLookupHost_ = TD_DEFAULT_IP_LOOKUP_HOST;
    staticContentHost_ = TD_DEFAULT_STATIC_CONTENT_HOST;
}

bool KxServerSettings::applyText(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    bool ok = true;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::size_t eq = line.find('=');
        std::string key = line.substr(0, eq);
        std::string value = eq == std::string::npos ? std::string() : line.substr(eq + 1);
        if (key == "ca_bundle") {
            if (!environment("TD_CA_BUNDLE") && !value.empty()) {
                engine::HttpSettings http = engine::HttpClient::shared().settings();
                http.caBundlePath = value;
                engine::HttpClient::shared().setSettings(http);
            }
            continue;
        }
        if (key == "ready") continue;  // the stand-in servers' last line
        if (!set(key, value)) {
            engine::log("server settings: ignored line \"%s\"", line.c_str());
            ok = false;
        }
    }
    return ok;
}

void KxServerSettings::reload() {
    resetToDefaults();
    if (const char* path = environment("TD_SERVER_SETTINGS")) {
        std::ifstream in(path);
        if (in) {
            std::ostringstream text;
            text << in.rdbuf();
            applyText(text.str());
        } else {
            engine::log("server settings: cannot read %s", path);
        }
    }
    const struct {
        const char* variable;
        const char* key;
    } overrides[] = {{"TD_GAME_API_HOST", "game_api_host"},
                     {"TD_MATCH_HOST", "match_host"},
                     {"TD_IP_LOOKUP_HOST", "ip_lookup_host"},
                     {"TD_STATIC_CONTENT_HOST", "static_content_host"}};
    for (const auto& o : overrides) {
        if (const char* v = environment(o.variable)) {
            if (!set(o.key, v)) engine::log("server settings: ignored %s=\"%s\"", o.variable, v);
        }
    }
}
