#pragma once
// The crash-report service's start. The service itself lives outside the
// game; its application id is a setting ($TD_CRASH_REPORT_APP_ID, nine
// decimal digits, default "518274603").
#include <string>

class CrashReport {
public:
    static constexpr const char* kDefaultAppId = "518274603";

    // The application id in force: the setting when it is nine decimal digits, else the default.
    static std::string appIdSetting();
    static void init(const std::string& appId, bool debug);

    static bool isInitialised();
    static const std::string& initialisedAppId();
};
