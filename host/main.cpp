// The headless phone: runs the system as a phone would, without a screen.
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/jni/Jni.h"
#include "host/HeadlessLogin.h"
#include "shell/ShellJvm.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

// Until the system's own application takes over: an empty first scene.
class HeadlessApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        auto& d = engine::Director::instance();
        d.setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::ShowAll);
        d.setDisplayStats(false);
        d.setAnimationInterval(1.0 / 60.0);
        d.runWithScene(engine::Scene::create());
        return true;
    }
};

bool parseCount(const char* text, long& out) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!end || *end != '\0' || v < 0) return false;
    out = v;
    return true;
}

}  // namespace

// Starts the JVM with the stand-in shell playing the phone.
bool startPhoneShell(const std::string& authCode) {
    shell::JvmSettings settings;
    settings.nativeLibrary = TD_GAME_LIBRARY;
    if (!authCode.empty()) settings.options.push_back("-Dtileduel.phone.authCode=" + authCode);
    if (!shell::startJvm(settings)) return false;
    return engine::Jni::callStaticVoid("tileduel/shell/HeadlessPhone", "install", "()V", {});
}

void useDataDir(const std::string& dir) {
    if (dir.empty()) return;
    engine::FileUtils::instance().createDirectories(dir, 0700);
    engine::FileUtils::instance().setWritablePath(dir.back() == '/' ? dir : dir + "/");
}

int main(int argc, char** argv) {
    long frames = 60;
    bool realtime = false;
    bool login = false;
    bool peer = false;
    std::string authCode;
    std::string dataDir;
    host::LoginOptions loginOptions;
    host::PeerOptions peerOptions;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--login") == 0) {
            login = true;
        } else if (std::strcmp(argv[i], "--peer") == 0) {
            peer = true;
        } else if (std::strcmp(argv[i], "--auth-code") == 0 && i + 1 < argc) {
            authCode = argv[++i];
        } else if (std::strcmp(argv[i], "--data-dir") == 0 && i + 1 < argc) {
            dataDir = argv[++i];
        } else if (std::strcmp(argv[i], "--provider") == 0 && i + 1 < argc) {
            long provider = 0;
            if (!parseCount(argv[++i], provider)) return 2;
            loginOptions.provider = static_cast<int>(provider);
        } else if (std::strcmp(argv[i], "--messages") == 0 && i + 1 < argc) {
            long n = 0;
            if (!parseCount(argv[++i], n)) return 2;
            peerOptions.messages = static_cast<int>(n);
        } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            if (!parseCount(argv[++i], frames)) {
                std::fprintf(stderr, "headless phone: --frames wants a count, got \"%s\"\n", argv[i]);
                return 2;
            }
        } else if (std::strcmp(argv[i], "--realtime") == 0) {
            realtime = true;
        } else if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("usage: headless_phone [--frames N] [--realtime]\n"
                        "       headless_phone --login [--data-dir DIR] [--auth-code CODE] [--provider 10|11|13]\n"
                        "       headless_phone --peer [--data-dir DIR] [--messages N]\n"
                        "  --login      version check and log-in against the stand-in servers (TD_SERVER_SETTINGS)\n"
                        "  --peer       exchange game messages through the network library (KXNET_LISTEN or KXNET_CONNECT)\n"
                        "  --frames N   frames of 1/60 s to run (default 60)\n"
                        "  --realtime   pace the frames to the wall clock instead of running them at once\n");
            return 0;
        } else {
            std::fprintf(stderr, "headless phone: unknown argument \"%s\" (try --help)\n", argv[i]);
            return 2;
        }
    }
    if (login || peer) {
        useDataDir(dataDir);
        if (login && !startPhoneShell(authCode)) {
            std::fprintf(stderr, "headless phone: cannot start the shell's JVM\n");
            return 1;
        }
        const int rc = login ? host::runLogin(loginOptions) : host::runPeer(peerOptions);
        engine::Director::instance().reset();
        std::fflush(stdout);
        // The shell's threads and the network library's stay to the end of the process.
        std::_Exit(rc);
    }
    HeadlessApp app;
    std::uint64_t ran = 0;
    if (realtime) {
        app.launch();
        auto next = std::chrono::steady_clock::now();
        const auto period = std::chrono::microseconds(16667);
        for (long i = 0; i < frames && !engine::Director::instance().isEnded(); ++i) {
            std::this_thread::sleep_until(next);
            next += period;
            ran += app.runHeadless(1, 1.0 / 60.0);
        }
    } else {
        ran = app.runHeadless(static_cast<std::uint64_t>(frames), 1.0 / 60.0);
    }
    auto& d = engine::Director::instance();
    engine::log("headless phone: %llu frames, %.3f s", static_cast<unsigned long long>(ran),
                engine::ticksToSeconds(d.getTotalTicks()));
    d.reset();
    return 0;
}
