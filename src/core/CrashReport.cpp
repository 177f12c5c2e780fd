/*
 * Picks the crash-report application id from the environment or the default, and keeps the id last
 * given to init() for later queries; init() itself only stores and logs.
 */
#include "src/core/CrashReport.h"

#include <cctype>
#include <cstdlib>

#include "engine/base/Log.h"

namespace {
bool gInitialised = false;
std::string gAppId;

bool isNineDigits(const std::string& text) {
    if (text.size() != 9) return false;
    // Read as unsigned char because isdigit does not accept the negative values that bytes above
    // 127 can have.
    for (unsigned char c : text) {
        if (!std::isdigit(c)) return false;
    }
    return true;
}
}  // namespace

std::string CrashReport::appIdSetting() {
    const char* env = std::getenv("TD_CRASH_REPORT_APP_ID");
    if (env && isNineDigits(env)) return env;
    return kDefaultAppId;
}

void CrashReport::init(const std::string& appId, bool debug) {
    gInitialised = true;
    gAppId = appId;
    engine::log("crash report: app id %s, debug %s", appId.c_str(), debug ? "on" : "off");
}

bool CrashReport::isInitialised() { return gInitialised; }
const std::string& CrashReport::initialisedAppId() { return gAppId; }
