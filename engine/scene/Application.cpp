/*
 * Tracks the current application object and drives its launch, background and foreground
 * callbacks, each guarded by a flag so that repeated calls do nothing new. Exit requests live in
 * process-wide atomics, apart from any instance, and end the Director. The headless loop launches
 * first, then steps the Director until the frame budget runs out or it has ended.
 */
#include "engine/scene/Application.h"

#include "engine/scene/Director.h"

#include <atomic>
#include <cctype>
#include <cstdlib>

namespace engine {

namespace {
Application* g_app = nullptr;
std::atomic<bool> g_exitRequested{false};
std::atomic<int> g_exitStatus{0};

struct LanguageCode {
    LanguageType type;
    const char* code;
};
constexpr LanguageCode kCodes[] = {
    {LanguageType::English, "en"}, {LanguageType::Chinese, "zh"}, {LanguageType::Arabic, "ar"},
    {LanguageType::French, "fr"},  {LanguageType::German, "de"},  {LanguageType::Spanish, "es"},
    {LanguageType::Russian, "ru"}, {LanguageType::Japanese, "ja"}, {LanguageType::Korean, "ko"},
};
}  // namespace

Application::Application() {
    g_app = this;
    if (const char* env = std::getenv("TD_LANGUAGE"); env && *env) setDeviceLanguageCode(env);
}

Application::~Application() {
    // A newer instance may have taken over the pointer, so only the current one clears it.
    if (g_app == this) g_app = nullptr;
}

Application* Application::getInstance() { return g_app; }

// Matches just the leading letters, lowercased: "zh-Hans" gives "zh" and Chinese, while "eng" or
// an empty code gives Other.
LanguageType Application::languageFromCode(const std::string& code) {
    std::string lead;
    for (char c : code) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        lead += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (const auto& lc : kCodes) {
        if (lead == lc.code) return lc.type;
    }
    return LanguageType::Other;
}

std::string Application::getCurrentLanguageCode() const {
    for (const auto& lc : kCodes) {
        if (lc.type == language_) return lc.code;
    }
    return "xx";
}

void Application::setDeviceLanguageCode(const std::string& code) { language_ = languageFromCode(code); }

void Application::requestProcessExit(int status) {
    bool expected = false;
    // The first request wins; later ones change neither the status nor the Director until the
    // request is cleared.
    if (!g_exitRequested.compare_exchange_strong(expected, true)) return;
    g_exitStatus = status;
    Director::instance().end();
}

bool Application::isProcessExitRequested() { return g_exitRequested.load(); }

int Application::processExitStatus() { return g_exitStatus.load(); }

void Application::clearProcessExitRequest() {
    g_exitRequested = false;
    g_exitStatus = 0;
}

bool Application::launch() {
    if (launched_) return launchResult_;
    // Set before the callback, so a nested call can't run it twice and a failed launch is not
    // retried.
    launched_ = true;
    launchResult_ = applicationDidFinishLaunching();
    return launchResult_;
}

void Application::enterBackground() {
    if (background_) return;
    background_ = true;
    applicationDidEnterBackground();
}

void Application::enterForeground() {
    if (!background_) return;
    background_ = false;
    applicationWillEnterForeground();
}

std::uint64_t Application::runHeadless(std::uint64_t frames, double dt) {
    if (!launch()) return 0;
    Director& d = Director::instance();
    std::uint64_t ran = 0;
    for (std::uint64_t i = 0; i < frames && !d.isEnded(); ++i) {
        // A step that returns false uses up an iteration uncounted, so the result can be below
        // frames.
        if (d.step(dt > 0 ? dt : d.getAnimationInterval())) ++ran;
    }
    return ran;
}

}  // namespace engine
