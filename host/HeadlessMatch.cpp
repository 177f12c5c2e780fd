#include "host/HeadlessMatch.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "src/core/GameServerLiserner.h"
#include "src/core/PindrokeApplication.h"
#include "src/core/PindrokeModule.h"
#include "src/core/android/PindrokeInterfaceAndroid.h"
#include "host/HeadlessLogin.h"

namespace host {

namespace {

void say(const std::string& text) {
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}

// Prints what the module reports to the lobby.
class MatchWatch : public GameServerLiserner {
public:
    void onMatchUserResult(int r, const std::string&) override {
        result = r;
        say("match: result " + std::to_string(r));
    }
    void onMatchCanceled() override { say("match: cancelled"); }
    void onVideoCallStarting() override { say("match: video call starting"); }
    void onPeerQuit() override {
        peerQuit = true;
        say("match: the opponent hung up");
    }
    void onPeerMessage(const std::string& message) override {
        peerMessage = true;
        say("match: opponent's message " + message);
    }
    int result = -1;
    bool peerQuit = false;
    bool peerMessage = false;
};

// Takes the newest frame of one direction; true when one was waiting.
bool takeFrame(PindrokeInterfaceAndroid* bridge, bool own, const char* whose) {
    std::uint8_t* buffer = nullptr;
    std::int32_t w = 0, h = 0, rotation = 0;
    bool flag = false;
    const bool got = own ? bridge->getSelfVideoData(buffer, w, h, rotation, flag)
                         : bridge->getPeerVideoData(buffer, w, h, rotation, flag);
    if (!got) return false;
    std::free(buffer);
    say(std::string("match: ") + whose + " frame " + std::to_string(w) + "x" + std::to_string(h) + " I420");
    return true;
}

}  // namespace

int runMatch(PindrokeApplication& app, const MatchOptions& options) {
    PindrokeModule* module = PindrokeModule::getInstance();
    PindrokeInterfaceAndroid* bridge = module->getInterface();
    MatchWatch watch;
    module->setGameServerLiserner(&watch);
    bridge->mediaInit(true);
    say(options.word.empty() ? std::string("match: random search") : "match: search with friend code " + options.word);
    module->matchPlayer(options.word);
    runFramesUntil(app, options.timeoutSeconds, [&] { return watch.result != -1; });
    if (watch.result != 0) {
        say(watch.result == -1 ? "match: no result" : "match: no match");
        module->setGameServerLiserner(nullptr);
        return 1;
    }
    const std::string& peer = module->getPeer().userId;
    const bool caller = PindrokeModule::isGreaterUserId(module->getUid(), peer);
    say("match: video call up with user " + peer + (caller ? ", this side called" : ", the opponent called"));

    bool ownFrame = false;
    bool peerFrame = false;
    runFramesUntil(app, options.timeoutSeconds, [&] {
        ownFrame = ownFrame || takeFrame(bridge, true, "own camera");
        peerFrame = peerFrame || takeFrame(bridge, false, "opponent");
        return (ownFrame && peerFrame) || watch.peerQuit;
    });
    int rc = ownFrame && peerFrame ? 0 : 1;
    // The opponent's picture, as the history keeps it.
    const std::string shot = "match-opponent.png";
    if (peerFrame && module->getPeerVideoFrame(1, shot)) {
        say("match: opponent picture saved at " + module->getShotPathWithName(shot));
    }
    // A game message each way: the network library found the opponent of the call.
    module->sendGameServerMsgToPeer("hello from user " + module->getUid());
    if (!runFramesUntil(app, options.timeoutSeconds, [&] { return watch.peerMessage || watch.peerQuit; }) ||
        !watch.peerMessage) {
        say("match: no message from the opponent");
        rc = 1;
    }
    if (watch.peerQuit) {
        // The call ended on the other side (it hung up, or its phone vanished): this side is done.
        say("match: the call ended on the other side");
        rc = 0;
    } else if (caller) {
        // Long enough for the other side to see frames too.
        runFramesUntil(app, 2.0, [] { return false; });
        module->disconnectPeer();
        say("match: hung up");
    } else if (!runFramesUntil(app, options.timeoutSeconds, [&] { return watch.peerQuit; })) {
        say("match: the call did not end");
        rc = 1;
    }
    bridge->mediaRelease();
    module->setGameServerLiserner(nullptr);
    say(rc == 0 ? "match: done" : "match: incomplete");
    return rc;
}

}  // namespace host
