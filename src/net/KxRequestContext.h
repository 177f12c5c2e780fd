#pragma once
// What the header lines of the server requests need from the core module: the
// session id, the client version and the stored user's country code.
//
// The core module installs its sources once at start-up (its getSessionId,
// getClientVersion and getCountryCode). Until then the session is empty, the
// version is "brindolay-" and the country code is that of the user stored in
// KxClearData.
#include <functional>
#include <string>

struct KxRequestContextSources {
    std::function<std::string()> sessionId;      // empty while none is held
    std::function<std::string()> clientVersion;  // "brindolay-" and the shell's version text
    std::function<std::string()> countryCode;    // of the stored user
};

class KxRequestContext {
public:
    // Main thread. Replaces every source; empty members fall back to the defaults.
    static void install(KxRequestContextSources sources);
    static void reset();

    static std::string sessionId();
    static std::string clientVersion();
    static std::string countryCode();

private:
    static KxRequestContextSources& sources();
};
