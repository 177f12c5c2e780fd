#pragma once
// The application base: the host calls launch() once, then steps frames, and
// reports background / foreground. The system derives from it and overrides
// the three callbacks.
#include <cstdint>
#include <string>

namespace engine {

enum class LanguageType {
    English,
    Chinese,
    Arabic,
    French,
    German,
    Spanish,
    Russian,
    Japanese,
    Korean,
    Other,
};

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The one live application (the most recently constructed), or null.
    static Application* getInstance();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}

    // Device language. Default: $TD_LANGUAGE ("zh", "en", "ar", ...), else English.
    LanguageType getCurrentLanguage() const { return language_; }
    // Two-letter code of the device language ("zh", "en", "ar", ..., "xx" for Other).
    std::string getCurrentLanguageCode() const;
    void setDeviceLanguage(LanguageType language) { language_ = language; }
    // From a code such as "zh", "zh-CN", "ar_EG"; unknown codes give Other.
    void setDeviceLanguageCode(const std::string& code);
    static LanguageType languageFromCode(const std::string& code);

    // ---- host side
    // Calls applicationDidFinishLaunching once; its result (later calls return the first).
    bool launch();
    bool isLaunched() const { return launched_; }
    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return background_; }

    // Ending the process, as after an update has been opened: the status is kept
    // and the director ends at the start of the next frame. The host sees the
    // request once its frame has returned, stops its own threads and exits with
    // the status; nothing exits from inside a frame. The first request wins.
    static void requestProcessExit(int status);
    static bool isProcessExitRequested();
    static int processExitStatus();
    // Tests and hosts: forgets a request.
    static void clearProcessExitRequest();

    // Launches (if not yet) and steps the director `frames` times with dt seconds
    // (0: the director's interval), stopping early when the director has ended.
    // Returns the frames that ran (a step while the loop is stopped runs none).
    std::uint64_t runHeadless(std::uint64_t frames, double dt = 0.0);

private:
    LanguageType language_ = LanguageType::English;
    bool launched_ = false;
    bool launchResult_ = false;
    bool background_ = false;
};

}  // namespace engine
