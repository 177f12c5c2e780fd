// The headless phone: runs the system as a phone would, without a screen.
// The JVM with the stand-in shell loads the game's library; the application
// launches, the core module starts on the main thread, and the frame loop runs.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/nodes/SceneDump.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Director.h"
#include "host/FrameClock.h"
#include "host/HeadlessDuel.h"
#include "host/HeadlessLogin.h"
#include "host/HeadlessMatch.h"
#include "host/PhoneOptions.h"
#include "host/PhoneShell.h"
#include "src/core/PindrokeApplication.h"
#include "src/core/PindrokeModule.h"
#include "src/data/KxLocalize.h"

int main(int argc, char** argv) {
    phone::PhoneOptions options;
    std::string error;
    if (!phone::parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "headless phone: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::printf("%s", phone::usage().c_str());
        return 0;
    }
    if (options.login || options.peer || options.match) {
        if (!options.dataDir.empty()) {
            engine::FileUtils::instance().createDirectories(options.dataDir, 0700);
            engine::FileUtils::instance().setWritablePath(options.dataDir.back() == '/' ? options.dataDir
                                                                                        : options.dataDir + "/");
        }
        int rc = 1;
        if (options.peer) {
            // The peer mode needs no shell: the network library is the stand-in's.
            rc = host::runPeer({static_cast<int>(options.messages), 30.0});
        } else {
            phone::PhoneShell shell;
            std::vector<std::string> jvm;
            if (!options.authCode.empty()) jvm.push_back("-Dtileduel.phone.authCode=" + options.authCode);
            if (!shell.start(true, jvm) || !shell.running() || !shell.playHeadlessPhone()) return 1;
            host::LoginOptions login{static_cast<int>(options.provider), 30.0, nullptr};
            if (options.match) {
                const std::string word = options.word;
                login.afterLogin = [word](PindrokeApplication& app) { return host::runMatch(app, {word, 40.0}); };
            }
            rc = host::runLogin(login);
        }
        engine::Director::instance().reset();
        std::fflush(stdout);
        // The shell's and the network library's threads run to the end of the process.
        std::_Exit(rc);
    }
    if (options.duel) {
        // The duel needs no shell; the launch sets up the screen, folders and sound.
        const std::uint64_t seed = options.seed >= 0 ? static_cast<std::uint64_t>(options.seed)
                                                     : engine::Random::instance().currentSeed();
        PindrokeApplication app;
        if (!app.launch()) return 1;
        host::DuelOptions duel;
        duel.seconds = static_cast<double>(options.seconds);
        duel.seed = seed;
        duel.skills = options.skills;
        duel.realtime = options.realtime;
        duel.speed = static_cast<double>(options.speed);
        duel.dumpScene = options.dumpScene;
        duel.character = static_cast<int>(options.character);
        duel.opponent = static_cast<int>(options.opponent);
        duel.live = options.live;
        duel.idle = options.idle;
        duel.leaveAt = static_cast<double>(options.leaveAt);
        const int rc = host::runDuel(duel);
        std::fflush(stdout);
        // A live duel leaves the network library's thread running to the end of the process.
        if (options.live) std::_Exit(rc);
        engine::Director::instance().reset();
        return rc;
    }
    phone::PhoneShell shell;
    if (!shell.start(options.withShell)) return 1;

    PindrokeApplication app;
    if (!options.language.empty()) app.setDeviceLanguageCode(options.language);
    if (!app.launch()) {
        std::fprintf(stderr, "headless phone: the application did not launch\n");
        return 1;
    }
    auto& d = engine::Director::instance();
    std::printf("launched: design %gx%g, device language %s, text region %d\n", d.getDesignResolutionSize().width,
                d.getDesignResolutionSize().height, app.getCurrentLanguageCode().c_str(), KxLocalize::getRegion());
    std::string folders;
    for (const auto& f : engine::FileUtils::instance().searchPaths()) folders += (folders.empty() ? "" : ", ") + f;
    std::printf("resource folders: %s\n", folders.c_str());
    std::printf("the welcome scene is not built yet: the phone runs an empty first scene\n");
    // The module is made on the main thread before the shell can call in.
    PindrokeModule::getInstance();
    std::printf("core module started (app id %d)\n", PindrokeModule::getInstance()->getAppId());

    long ran = 0;
    phone::FrameClock clock(options.realtime);
    for (long frame = 1; frame <= options.frames && !d.isEnded(); ++frame) {
        clock.waitForNextFrame();
        if (d.step(d.getAnimationInterval())) ++ran;
        shell.printNewCalls(frame);
        if (options.pauseAt > 0 && frame == options.pauseAt) {
            std::printf("frame %ld: to the background for %ld frames\n", frame, options.pauseFrames);
            app.enterBackground();
        }
        if (options.pauseAt > 0 && frame == options.pauseAt + options.pauseFrames) {
            std::printf("frame %ld: back to the foreground\n", frame);
            app.enterForeground();
            shell.printNewCalls(frame);
        }
    }
    const std::string errors = shell.errors();
    if (!errors.empty()) std::printf("shell errors:\n%s\n", errors.c_str());
    std::printf("headless phone: %ld frames run, %zu shell calls, %.3f s of game time\n", ran, shell.callsPrinted(),
                engine::ticksToSeconds(d.getTotalTicks()));
    if (options.dumpScene) std::fputs(engine::dumpSceneGraph(d.getRunningScene()).c_str(), stdout);
    d.reset();
    return 0;
}
