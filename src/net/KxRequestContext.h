#pragma once
// What the server requests need from the core module and the player data:
// the session id, the client version and the stored user's country code for
// the header lines, and, for the IP place lookup, the stored user's nickname
// and sex and the own place card that the reply fills.
//
// The module installs its sources once at start-up; until then the values are
// empty ("brindolay-" for the version) and place updates go nowhere.
#include <functional>
#include <string>

// The part of a place card that the IP lookup writes.
struct KxIpPlaceUpdate {
    std::string userName;
    int sex = 0;
    bool hasPlace = false;  // false: only the user name and sex change
    std::string country;
    std::string city;
    std::string ip;
    double latitude = 0.0;
    double longitude = 0.0;
};

struct KxRequestContextSources {
    std::function<std::string()> sessionId;      // empty while none is held
    std::function<std::string()> clientVersion;  // "brindolay-" and the shell's version text
    std::function<std::string()> countryCode;    // of the stored user
    std::function<std::string()> storedNickname;
    std::function<int()> storedSex;
    std::function<void(const KxIpPlaceUpdate&)> updateSelfPlace;
};

class KxRequestContext {
public:
    // Main thread. Replaces every source; empty members fall back to the defaults.
    static void install(KxRequestContextSources sources);
    static void reset();

    static std::string sessionId();
    static std::string clientVersion();
    static std::string countryCode();
    static std::string storedNickname();
    static int storedSex();
    static void updateSelfPlace(const KxIpPlaceUpdate& update);

private:
    static KxRequestContextSources& sources();
};
