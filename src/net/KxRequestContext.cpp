#include "src/net/KxRequestContext.h"

KxRequestContextSources& KxRequestContext::sources() {
    static KxRequestContextSources installed;
    return installed;
}

void KxRequestContext::install(KxRequestContextSources s) { sources() = std::move(s); }
void KxRequestContext::reset() { sources() = KxRequestContextSources{}; }

std::string KxRequestContext::sessionId() { return sources().sessionId ? sources().sessionId() : std::string(); }

std::string KxRequestContext::clientVersion() {
    return sources().clientVersion ? sources().clientVersion() : std::string("brindolay-");
}

std::string KxRequestContext::countryCode() {
    return sources().countryCode ? sources().countryCode() : std::string();
}

std::string KxRequestContext::storedNickname() {
    return sources().storedNickname ? sources().storedNickname() : std::string();
}

int KxRequestContext::storedSex() { return sources().storedSex ? sources().storedSex() : 0; }

void KxRequestContext::updateSelfPlace(const KxIpPlaceUpdate& update) {
    if (sources().updateSelfPlace) sources().updateSelfPlace(update);
}
