// The headless phone: runs the system as a phone would, without a screen.
// The JVM with the stand-in shell loads the game's library; the application
// launches, the core module starts on the main thread, and the frame loop runs.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/data/UserDefaults.h"
#include "engine/nodes/SceneDump.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"
#include "host/FrameClock.h"
#include "host/HeadlessDuel.h"
#include "host/HeadlessLobby.h"
#include "host/HeadlessLogin.h"
#include "host/HeadlessMatch.h"
#include "host/HeadlessPlay.h"
#include "host/HeadlessShop.h"
#include "host/HeadlessScreens.h"
#include "host/PhoneOptions.h"
#include "host/PhoneShell.h"
#include "host/ScreenPictures.h"
#include "src/core/PindrokeApplication.h"
#include "src/core/PindrokeModule.h"
#include "src/data/KxLocalize.h"

#include <memory>

namespace {

// Ends a run whose JVM or network threads may still be running, skipping exit
// handlers: the settings are flushed and a writable folder the run made goes.
[[noreturn]] void endRun(int rc) {
    engine::UserDefaults::instance().flush();
    engine::FileUtils::instance().removeMadeWritableFolder();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(rc);
}

// The pictures the options ask for: the screens as the run goes, and the capture at the end.
class Pictures {
public:
    explicit Pictures(const phone::PhoneOptions& o) : captureFile_(o.captureFile) {
        if (!o.screensDir.empty()) {
            screens_ = std::make_unique<phone::ScreenPictures>(o.screensDir);
            screens_->start();
        }
    }
    // Before the director is reset.
    void finish() {
        if (screens_) screens_->finish();
        screens_.reset();
        if (captureFile_.empty()) return;
        bool done = false, ok = false;
        engine::captureScreen(captureFile_, [&](bool succeeded, const std::string&) {
            done = true;
            ok = succeeded;
        });
        // The picture is taken after the next frame is drawn; its completion comes a frame later.
        auto& d = engine::Director::instance();
        for (int i = 0; i < 3 && !done; ++i) d.step(d.getAnimationInterval());
        std::printf("capture: %s %s\n", captureFile_.c_str(), ok ? "written" : "failed");
        captureFile_.clear();
    }

private:
    std::unique_ptr<phone::ScreenPictures> screens_;
    std::string captureFile_;
};

}  // namespace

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
    if (!phone::chooseRenderer(options.renderer, !options.screensDir.empty() || !options.captureFile.empty(), error)) {
        std::fprintf(stderr, "headless phone: %s\n", error.c_str());
        return 1;
    }
    Pictures pictures(options);
    if (options.login || options.peer || options.match || options.lobbyMatch || options.shop || options.play) {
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
            std::vector<std::string> jvm = phone::PhoneShell::properties(options);
            if (!options.authCode.empty()) jvm.push_back("-Dtileduel.phone.authCode=" + options.authCode);
            if (!shell.start(true, jvm) || !shell.running() || !shell.playHeadlessPhone()) endRun(1);
            host::LoginOptions login{static_cast<int>(options.provider), 30.0, static_cast<int>(options.versionResult),
                                     options.pressBox, nullptr, nullptr};
            long loginFrame = 0;
            login.eachFrame = [&shell, &loginFrame] { shell.printNewCalls(++loginFrame); };
            if (options.match) {
                const std::string word = options.word;
                login.afterLogin = [word](PindrokeApplication& app) { return host::runMatch(app, {word, 40.0}); };
            } else if (options.lobbyMatch) {
                const host::LobbyMatchOptions lobby{options.word, 45.0, static_cast<int>(options.character)};
                login.afterLogin = [lobby](PindrokeApplication& app) { return host::runLobbyMatch(app, lobby); };
            } else if (options.play) {
                host::PlayOptions play;
                play.word = options.word;
                play.matches = static_cast<int>(options.playMatches);
                play.speed = static_cast<double>(options.playSpeed);
                play.seed = options.seed;
                login.afterLogin = [play](PindrokeApplication& app) { return host::runPlay(app, play); };
            } else if (options.shop) {
                login.afterLogin = [](PindrokeApplication& app) { return host::runShop(app, {}); };
            } else {
                const host::LobbyOptions lobby{options.presses, options.dumpScene};
                login.afterLogin = [lobby](PindrokeApplication& app) { return host::runLobby(app, lobby); };
            }
            rc = host::runLogin(login);
            // The application ended the process (after an update was opened): the shell's threads stop first.
            if (host::processEndAsked()) shell.stop();
        }
        pictures.finish();
        engine::Director::instance().reset();
        // The shell's and the network library's threads run to the end of the process.
        endRun(rc);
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
        duel.character = options.character >= 0 ? static_cast<int>(options.character) : 7;
        duel.opponent = static_cast<int>(options.opponent);
        duel.live = options.live;
        duel.idle = options.idle;
        duel.leaveAt = static_cast<double>(options.leaveAt);
        duel.picturesDir = options.screensDir;
        const int rc = host::runDuel(duel);
        pictures.finish();
        std::fflush(stdout);
        // A live duel leaves the network library's thread running to the end of the process.
        if (options.live) endRun(rc);
        engine::Director::instance().reset();
        return rc;
    }
    phone::PhoneShell shell;
    if (!shell.start(options.withShell, phone::PhoneShell::properties(options))) endRun(1);
    // The shell plays the phone: it answers the version check.
    if (shell.running() && !shell.playHeadlessPhone()) endRun(1);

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
    // The module is made on the main thread before the shell can call in.
    PindrokeModule::getInstance();
    std::printf("core module started (app id %d)\n", PindrokeModule::getInstance()->getAppId());

    long ran = 0;
    phone::FrameClock clock(options.realtime);
    host::ScreenWatch screens(options.pressBox, false);
    for (long frame = 1; frame <= options.frames && !d.isEnded(); ++frame) {
        clock.waitForNextFrame();
        if (d.step(d.getAnimationInterval())) ++ran;
        if (shell.running() && !options.realtime) host::waitForShell();
        shell.printNewCalls(frame);
        screens.check("frame " + std::to_string(frame) + ": ");
        if (host::processEndAsked()) break;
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
    if (d.isEnded() || host::processEndAsked()) {
        // The application ended the process (after an update was opened): the shell's threads stop first.
        std::printf("headless phone: the application ended the process%s\n",
                    shell.stop() ? "; the shell's threads stopped" : "; the shell's threads did not stop in time");
    }
    const std::string errors = shell.errors();
    if (!errors.empty()) std::printf("shell errors:\n%s\n", errors.c_str());
    std::printf("headless phone: %ld frames run, %zu shell calls, %.3f s of game time\n", ran, shell.callsPrinted(),
                engine::ticksToSeconds(d.getTotalTicks()));
    if (options.dumpScene) std::fputs(engine::dumpSceneGraph(d.getRunningScene()).c_str(), stdout);
    pictures.finish();
    d.reset();
    return host::processEndAsked() ? engine::Application::processExitStatus() : 0;
}
