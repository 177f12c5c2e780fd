// Host settings come from a file and the environment and end up in URLs: no
// input may give a URL whose authority holds anything but host and port, and
// percent-encoded values keep only unreserved characters and '%'.
#include "src/net/KxRequestFrame.h"
#include "src/net/KxServerSettings.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

// The part of a URL between the scheme and the path.
std::string authority(const std::string& url, const char* scheme) {
    std::string rest = url.substr(std::string(scheme).size());
    return rest.substr(0, rest.find('/'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    KxServerSettings& settings = KxServerSettings::instance();
    settings.resetToDefaults();
    settings.applyText(text);
    for (const std::string& host : {settings.gameApiHost(), settings.matchHost(), settings.ipLookupHost()}) {
        check(KxServerSettings::isHostValue(host));
        check(host.find_first_of("/?#@ \t\r\n") == std::string::npos);
    }
    std::string game = authority(kGameApiHost(), "https://");
    check(game == settings.gameApiHost() || game == settings.gameApiHost() + ":443");
    check(authority(kRemoteConfigUrl(), "https://") == settings.gameApiHost());
    check(kIpLookupUrl().substr(kIpLookupUrl().size() - 17) == "/api/tovu/ip/info");
    check(authority(kIpLookupUrl(), "http://") == settings.ipLookupHost());

    std::string encoded = percentEncode(text);
    check(encoded.size() >= text.size());
    check(encoded.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~%") ==
          std::string::npos);
    return 0;
}
