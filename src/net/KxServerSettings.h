#pragma once
// Where the servers are. Host settings are "host" or "host:port" values with
// build-time defaults; at run time they can be replaced from a settings file
// (its path in TD_SERVER_SETTINGS, one "key=value" line each) and then from
// the environment (TD_GAME_API_HOST, TD_MATCH_HOST, TD_IP_LOOKUP_HOST,
// TD_STATIC_CONTENT_HOST).
//
// Keys: game_api_host, match_host, ip_lookup_host, static_content_host; the file may also name
// ca_bundle, the PEM file that the shared HTTP client trusts (TD_CA_BUNDLE wins).
// The scheme of each host is fixed: HTTPS for the game API, HTTP for the match
// server and the IP lookup, HTTPS for the static content (the terms pages).
#include <mutex>
#include <string>

// The game-server application id and the API version of the header lines.
inline constexpr const char* kAppId = "3100";
inline constexpr int kAppIdNumber = 3100;
inline constexpr const char* kApiVersion = "1.0";

// "https://host:443" (or the overridden port): base of every game-server URL.
std::string kGameApiHost();
// "http://host" or "http://host:port": base of the match URL.
std::string kMatchHost();
// "http://host[:port]/api/tovu/ip/info".
std::string kIpLookupUrl();
// "https://host/ztstatic/vorlink/ilsar.conf" on the game-API host, without the
// default port but with an overridden one.
std::string kRemoteConfigUrl();
// "https://host[:port]": base of the static-content pages.
std::string kStaticContentHost();

class KxServerSettings {
public:
    static KxServerSettings& instance();

    // Host values in force ("host" or "host:port").
    std::string gameApiHost() const;
    std::string matchHost() const;
    std::string ipLookupHost() const;
    std::string staticContentHost() const;

    // Sets one key ("game_api_host", "match_host", "ip_lookup_host",
    // "static_content_host"); false, and
    // nothing changed, for an unknown key or a value that is not host[:port].
    bool set(const std::string& key, const std::string& value);
    // Back to the build-time defaults, then the settings file and the environment.
    void reload();
    // Back to the build-time defaults only.
    void resetToDefaults();
    // Applies "key=value" lines; blank lines and lines starting with '#' are skipped.
    // Returns false when a line was rejected (the others still apply).
    bool applyText(const std::string& text);

    // True for "name", "1.2.3.4", "[::1]" with an optional ":port" (1 to 65535).
    static bool isHostValue(const std::string& value);

private:
    KxServerSettings();
    bool setLocked(const std::string& key, const std::string& value);

    mutable std::mutex mutex_;
    std::string gameApiHost_;
    std::string matchHost_;
    std::string ipLookupHost_;
    std::string staticContentHost_;
};
