/*
 * Answers each query through an installed function or, when that one is empty, a fixed fallback.
 * The functions live in one shared static set.
 */
#include "src/net/KxRequestContext.h"

#include "src/data/KxClearData.h"

KxRequestContextSources& KxRequestContext::sources() {
    static KxRequestContextSources installed;
    return installed;
}

// Replaces the whole set: a function left empty in s returns to its fallback.
void KxRequestContext::install(KxRequestContextSources s) { sources() = std::move(s); }
void KxRequestContext::reset() { sources() = KxRequestContextSources{}; }

std::string KxRequestContext::sessionId() { return sources().sessionId ? sources().sessionId() : std::string(); }

std::string KxRequestContext::clientVersion() {
    return sources().clientVersion ? sources().clientVersion() : std::string("brindolay-");
}

std::string KxRequestContext::countryCode() {
    return sources().countryCode ? sources().countryCode() : KxClearData::instance()->copySelfCountryCode();
}
