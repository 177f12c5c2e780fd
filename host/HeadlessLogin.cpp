/*
 * Starts the application and runs its frames in real time, either through a log-in or as one side
 * of a peer exchange. runLogin sets the device language that makes the wanted provider appear,
 * launches, and polls the screens and the module before each frame until the lobby shows, a
 * message box blocks, or the time runs out. It then hands the live application to the afterLogin
 * callback, whose result becomes the run's. runPeer waits for a network connection instead, sends
 * its messages and ready sign, and waits for the same from the other side. Both share one paced
 * frame loop, which runFramesUntil opens to other callers.
 */
#include "host/HeadlessLogin.h"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "engine/base/Log.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "host/HeadlessScreens.h"
#include "netlib/kxnetwork_test.h"
#include "src/core/GameServerLiserner.h"
#include "src/core/PindrokeApplication.h"
#include "src/core/PindrokeModule.h"
#include "src/data/KxUserData.h"

namespace host {

namespace {

// The format may hold at most two %s; arguments it does not use are ignored. Names and messages
// must come in as arguments, never as the format, since a percent sign in them would be read as a
// directive.
void say(const char* format, const std::string& a = "", const std::string& b = "") {
    std::printf(format, a.c_str(), b.c_str());
    std::printf("\n");
    std::fflush(stdout);
}

// Runs frames paced to the wall clock until done() or the time-out.
template <class Done>
bool runFrames(PindrokeApplication& app, double timeoutSeconds, Done done) {
    const auto period = std::chrono::microseconds(16667);
    auto next = std::chrono::steady_clock::now();
    // The limit is a number of frames, not a clock reading: 0.5 seconds are 30 frames, and slow
    // frames stretch the real time. A zero time-out runs no frame but still asks done() once.
    const long frames = static_cast<long>(timeoutSeconds * 60.0);
    for (long i = 0; i < frames; ++i) {
        if (done()) return true;
        std::this_thread::sleep_until(next);
        // The due time moves by a fixed period and not from the present moment, so after a slow
        // frame the next ones run without sleep until the pace is regained.
        next += period;
        app.runHeadless(1, 1.0 / 60.0);
    }
    return done();
}

// Watches the module and says what changed.
class LoginWatch {
public:
    // Meant to be called once per frame: each flag lets its line appear only the first time, while
    // the log-in state is printed at each change.
    void check() {
        PindrokeModule* module = PindrokeModule::getInstance();
        if (!sessionSeen_ && !module->getSessionId().empty()) {
            sessionSeen_ = true;
            say("phone: session of user %s (%s)", module->getUid(), module->getSelf().nickName);
        }
        // A non-empty list of characters serves as the sign that the player data has been loaded.
        const bool loaded = !KxUserData::getInstance()->getUserPets().empty();
        if (loaded && !dataSeen_) {
            dataSeen_ = true;
            say("phone: player data and character catalogue loaded, coins %s",
                std::to_string(KxUserData::getInstance()->getUserInfo().gold));
        }
        if (module->getLoginState() != state_) {
            state_ = module->getLoginState();
            say("phone: log-in state %s", std::to_string(state_));
        }
    }

private:
    bool sessionSeen_ = false;
    bool dataSeen_ = false;
    int state_ = -1;
};

// Passes the engine log on to stderr and keeps its last failed transfer.
class TransferFailures {
public:
    TransferFailures() {
        // The sink captures this object, so the destructor has to put the former sink back before
        // the members go. Only the text after the six characters of "http: " is kept, and each new
        // one replaces the last. The lock covers lines logged from another thread.
        previous_ = engine::setLogSink([this](std::string_view line) {
            if (line.rfind("http: ", 0) == 0) {
                std::lock_guard<std::mutex> lock(mutex_);
                last_.assign(line.substr(6));
            }
            std::fwrite(line.data(), 1, line.size(), stderr);
            std::fputc('\n', stderr);
        });
    }
    ~TransferFailures() { engine::setLogSink(std::move(previous_)); }
    std::string last() const {
        // Returns a copy made under the lock, so the caller's text cannot change while it is
        // printed.
        std::lock_guard<std::mutex> lock(mutex_);
        return last_;
    }

private:
    mutable std::mutex mutex_;
    std::string last_;
    engine::LogSink previous_;
};

}  // namespace

int runLogin(const LoginOptions& options) {
    // Declared before the application and therefore destroyed after it: lines logged while the
    // application shuts down still find the sink in place.
    TransferFailures failures;
    PindrokeApplication app;
    // The log-in scene offers WeChat in the Chinese region and Facebook elsewhere.
    if (options.provider == 10) {
        app.setDeviceLanguageCode("zh");
    } else if (options.provider == 13 && app.getCurrentLanguage() == engine::LanguageType::Chinese) {
        app.setDeviceLanguageCode("en");
    } else if (options.provider != 13) {
        say("phone: the log-in scene offers the providers 10 (WeChat) and 13 (Facebook) only");
        return 1;
    }
    if (!app.launch()) return 1;
    PindrokeModule* module = PindrokeModule::getInstance();
    LoginWatch watch;
    ScreenWatch screens(options.pressBox, true);
    bool versionSaid = false;
    bool autoLoginSaid = false;
    bool ended = false;
    say("phone: version check");
    const bool settled = runFrames(app, options.timeoutSeconds, [&] {
        screens.check("phone: ");
        watch.check();
        // Assigns and returns true in one step: the loop stops, and the flag tells this end apart
        // from a log-in result.
        if (processEndAsked()) return ended = true;
        if (options.eachFrame) options.eachFrame();
        const bool onWelcome = screens.sceneKind() == "WelcomeScene";
        // The answer is not reported directly but inferred: the welcome scene was left, it showed
        // a box, or it now waits for the log-in callback.
        if (!versionSaid && !screens.sceneKind().empty() &&
            (!onWelcome || screens.boxesShown() > 0 || module->isLoginCallbackWaiting())) {
            versionSaid = true;
            say("phone: version check answered %s", std::to_string(options.versionResult));
        }
        if (!autoLoginSaid && onWelcome && module->isLoginCallbackWaiting() && module->getLoginState() == 0) {
            autoLoginSaid = true;
            say("phone: stored user %s (%s): automatic log-in", module->getUid(), module->getSelf().nickName);
        }
        return screens.inLobby() || screens.stuckOnBox();
    });
    if (ended) return engine::Application::processExitStatus();
    if (!screens.inLobby()) {
        const std::string cause = failures.last();
        // Both formats carry one %s for the last failed transfer, which stays empty if none was
        // logged. An unsettled loop means that the time ran out.
        say(settled ? "phone: log-in result: a failure, shown in the message box above%s" : "phone: no log-in result%s",
            cause.empty() ? "" : " (transfer " + cause + ")");
        return 1;
    }
    say("phone: log-in result 1");
    say("phone: the message server accepted user %s: the lobby shows", module->getUid());
    return options.afterLogin ? options.afterLogin(app) : 0;
}

bool runFramesUntil(PindrokeApplication& app, double timeoutSeconds, const std::function<bool()>& done) {
    return runFrames(app, timeoutSeconds, done);
}

namespace {

class PeerListener : public GameServerLiserner {
public:
    void onPeerMessage(const std::string& message) override {
        ++received;
        std::string oneLine;
        // Line breaks and tabs are printed as escapes, so one message stays on one output line.
        for (char c : message) oneLine += c == '\n' ? std::string("\\n") : c == '\t' ? std::string("\\t") : std::string(1, c);
        say("peer: message %s", oneLine);
    }
    void onSelfReady(int v) override { say("peer: own ready %s", std::to_string(v)); }
    void onPeerReady(int) override { say("peer: opponent ready"); }
    void onAllReady() override {
        allReady = true;
        say("peer: all ready");
    }
    int received = 0;
    bool allReady = false;
};

}  // namespace

int runPeer(const PeerOptions& options) {
    PindrokeApplication app;
    if (!app.launch()) return 1;
    const int port = kxnet_listen_port();
    if (port >= 0) say("peer: listening on port %s", std::to_string(port));
    // The library takes milliseconds: 30.0 seconds become 30000.
    if (!kxnet_wait_connected(static_cast<int>(options.timeoutSeconds * 1000))) {
        say("peer: no opponent");
        return 1;
    }
    say("peer: connected");
    PindrokeModule* module = PindrokeModule::getInstance();
    PeerListener listener;
    // The module gets a pointer to a local object, so it must be cleared before this function
    // returns; the earlier returns come before it is set.
    module->setGameServerLiserner(&listener);
    for (int i = 0; i < options.messages; ++i) {
        // The hearts value numbers the messages: three messages carry 0, 1 and 2.
        module->sendGameServerMsgToPeer("{\n\t\"cleartype\" : 11,\n\t\"hearts\" : " + std::to_string(i) + "\n}");
    }
    module->selfReady();
    // Both conditions are needed, because the ready handshake and the last message are reported
    // separately. More messages than expected do no harm.
    const bool ok = runFrames(app, options.timeoutSeconds,
                              [&] { return listener.received >= options.messages && listener.allReady; });
    // The opponent may still be reading what this side sent.
    runFrames(app, 0.5, [] { return false; });
    module->setGameServerLiserner(nullptr);
    say(ok ? "peer: done" : "peer: incomplete");
    return ok ? 0 : 1;
}

}  // namespace host
