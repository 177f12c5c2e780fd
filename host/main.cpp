// The headless phone: runs the system as a phone would, without a screen.
#include "engine/base/Log.h"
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

int main(int argc, char** argv) {
    long frames = 60;
    bool realtime = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            if (!parseCount(argv[++i], frames)) {
                std::fprintf(stderr, "headless phone: --frames wants a count, got \"%s\"\n", argv[i]);
                return 2;
            }
        } else if (std::strcmp(argv[i], "--realtime") == 0) {
            realtime = true;
        } else if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("usage: headless_phone [--frames N] [--realtime]\n"
                        "  --frames N   frames of 1/60 s to run (default 60)\n"
                        "  --realtime   pace the frames to the wall clock instead of running them at once\n");
            return 0;
        } else {
            std::fprintf(stderr, "headless phone: unknown argument \"%s\" (try --help)\n", argv[i]);
            return 2;
        }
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
