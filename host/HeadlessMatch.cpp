/*
 * Runs a match up to a video call or a duel and prints each stage. runMatch replaces the lobby
 * with an empty scene, listens to the module itself, searches, takes camera frames from the
 * bridge, exchanges a message and sees the call end. runLobbyMatch works through the lobby's own
 * handlers instead: it makes the stored data look like a returning player's, presses a search
 * button, waits for the outcome, presses start and waits for the duel layer. Both need a logged-in
 * application, and both move forward by polling state between frames, with a time-out on each
 * wait.
 */
#include "host/HeadlessMatch.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EditBox.h"
#include "host/HeadlessLogin.h"
#include "src/core/GameServerLiserner.h"
#include "src/core/PindrokeApplication.h"
#include "src/core/PindrokeModule.h"
#include "src/core/android/PindrokeInterfaceAndroid.h"
#include "src/data/KxAdsConfig.h"
#include "src/data/KxClearData.h"
#include "src/duel/KxGameLayer.h"
#include "src/lobby/KxMatchFriendLayer.h"
#include "src/lobby/KxMatchScene.h"

namespace host {

namespace {

void say(const std::string& text) {
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}

// Prints what the module reports to the lobby.
class MatchWatch : public GameServerLiserner {
public:
    // Called while frames run; the stored value ends the wait in runMatch. It starts at -1 for no
    // answer yet, 0 means matched, and any other value is a search without a match.
    void onMatchUserResult(int r, const std::string&) override {
        result = r;
        say("match: result " + std::to_string(r));
    }
    void onMatchCanceled() override { say("match: cancelled"); }
    void onVideoCallStarting() override { say("match: video call starting"); }
    void onPeerQuit() override {
        // The flags are only ever set, never cleared, so an event that arrives during one wait is
        // still seen by the next.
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
    // The module's match runs without the lobby: under an empty scene no video view takes the frames
    // and the lobby hands back the listener as it goes.
    engine::Director::instance().replaceScene(engine::Scene::create());
    // Waits for the old lobby to clear its listener. If the watch were set earlier, the departing
    // lobby could still reset the listener afterwards and the match result would go nowhere.
    runFramesUntil(app, 2.0, [&] { return module->getGameServerLiserner() == nullptr; });
    MatchWatch watch;
    module->setGameServerLiserner(&watch);
    bridge->mediaInit(true);
    // An empty word selects the random search both here and in matchPlayer.
    say(options.word.empty() ? std::string("match: random search") : "match: search with friend code " + options.word);
    module->matchPlayer(options.word);
    runFramesUntil(app, options.timeoutSeconds, [&] { return watch.result != -1; });
    if (watch.result != 0) {
        say(watch.result == -1 ? "match: no result" : "match: no match");
        // The watch is a local object, so the module must forget it on this early return as well.
        module->setGameServerLiserner(nullptr);
        return 1;
    }
    const std::string& peer = module->getPeer().userId;
    // Comparing the two user ids gives the sides different roles without a message between them.
    // The same value later decides which side hangs up and which one waits for it.
    const bool caller = PindrokeModule::isGreaterUserId(module->getUid(), peer);
    say("match: video call up with user " + peer + (caller ? ", this side called" : ", the opponent called"));

    bool ownFrame = false;
    bool peerFrame = false;
    runFramesUntil(app, options.timeoutSeconds, [&] {
        // Once a flag is true the call after it is skipped, so each direction takes and prints one
        // frame only. A hang-up ends the wait too, as no more frames would come.
        ownFrame = ownFrame || takeFrame(bridge, true, "own camera");
        peerFrame = peerFrame || takeFrame(bridge, false, "opponent");
        return (ownFrame && peerFrame) || watch.peerQuit;
    });
    int rc = ownFrame && peerFrame ? 0 : 1;
    // The opponent's picture, as the history keeps it.
    const std::string shot = "match-opponent.png";
    // The picture is asked for only after a frame from the opponent has been seen, since before
    // that there is nothing to save.
    if (peerFrame && module->getPeerVideoFrame(1, shot)) {
        say("match: opponent picture saved at " + module->getShotPathWithName(shot));
    }
    // A game message each way: the network library found the opponent of the call.
    module->sendGameServerMsgToPeer("hello from user " + module->getUid());
    // A hang-up also ends the wait, so a true result does not prove that a message came; the
    // second test decides that.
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
    // The media is released before the listener is cleared, so what the module reports meanwhile
    // still reaches the watch.
    bridge->mediaRelease();
    module->setGameServerLiserner(nullptr);
    say(rc == 0 ? "match: done" : "match: incomplete");
    return rc;
}

namespace {

// Looks at direct children only and accepts a null parent, so it can be used on the running scene
// while there is none.
template <class T>
T* childOf(engine::Node* parent) {
    if (!parent) return nullptr;
    for (engine::Node* child : parent->getChildren()) {
        if (auto* t = dynamic_cast<T*>(child)) return t;
    }
    return nullptr;
}

engine::Scene* runningScene() { return engine::Director::instance().getRunningScene(); }

}  // namespace

int runLobbyMatch(PindrokeApplication& app, const LobbyMatchOptions& options) {
    KxClearData* data = KxClearData::instance();
    // Stored before the lobby is created, so that the new lobby finds the terms accepted and the
    // tutorial seen and does not open those layers over its buttons.
    data->setIsAgreeClause(true);
    data->setIsCourseShow(true);
    // The option counts characters from 0 and the stored id from 1: option 2 is stored as 3, and
    // -1 leaves the stored choice alone.
    if (options.character >= 0) data->setPetSelectId(options.character + 1);
    say("lobby: a returning player (terms accepted, tutorial seen), power " + std::to_string(data->getPower()));
    engine::Director::instance().replaceScene(KxMatchScene::createScene());
    KxMatchScene* lobby = nullptr;
    if (!runFramesUntil(app, 10.0, [&] {
            // Looked up anew before each frame, because the scene change takes effect only while
            // frames run. A busy lobby is not accepted yet, as it would not take the presses
            // below.
            lobby = childOf<KxMatchScene>(runningScene());
            return lobby && !lobby->isBusy();
        })) {
        say("lobby: did not become ready");
        return 1;
    }
    // Keeps the lobby alive after the duel scene has replaced it, since the raw pointer is in use
    // until the end.
    engine::RefPtr<KxMatchScene> keep(lobby);
    // The remote configuration (recorded opponents among it) comes after the log-in; give it a moment.
    const bool configured =
        runFramesUntil(app, 5.0, [] { return KxAdsConfig::getInstance()->getLuckyBoxConfig().loaded; });
    // A missing configuration is only mentioned and does not end the run.
    say(std::string("lobby: shown, idle") + (configured ? "" : " (no remote configuration yet)"));

    if (options.word.empty()) {
        say("lobby: random button");
        lobby->menuRandPressed(nullptr);
    } else {
        lobby->menuFRandPressed(nullptr);
        KxMatchFriendLayer* dialog = childOf<KxMatchFriendLayer>(lobby);
        if (!dialog) {
            say("lobby: no friend-code dialog");
            return 1;
        }
        // The text goes to the shared text input and not to the dialog, so the dialog has to be
        // open first. The edit box is read back to print what really arrived in it.
        engine::TextInput::instance().type(options.word);
        say("lobby: friend code \"" + dialog->getEditBox()->getText() + "\" typed, OK");
        dialog->okPressed(nullptr);
    }
    // Waits for the search to begin before waiting for its end. The status is idle before the
    // press takes effect, and without this step that would be taken for a failed search.
    runFramesUntil(app, 2.0, [&] { return lobby->getMatchStatus() == KxMatchScene::kMatchSearching; });
    if (lobby->getMatchStatus() != KxMatchScene::kMatchSearching) {
        say("lobby: no search started");
        return 1;
    }
    runFramesUntil(app, options.timeoutSeconds,
                   [&] { return lobby->getMatchStatus() != KxMatchScene::kMatchSearching; });
    const int status = lobby->getMatchStatus();
    if (status == KxMatchScene::kMatchConnected) {
        say("lobby: connected with user " + PindrokeModule::getInstance()->getPeer().userId);
        // The card is filled when the opponent's profile and statistics have arrived.
        runFramesUntil(app, 15.0, [&] {
            const std::string card = lobby->describePeerCard();
            // These two fragments are what the card's text holds while the name and the coins are
            // still empty. If the wording of the card changes, this test has to follow.
            return card.find("name \"\"") == std::string::npos && card.find("coins ,") == std::string::npos;
        });
        say("lobby: opponent card: " + lobby->describePeerCard());
        say("lobby: start pressed");
        lobby->menuReadyPressed(nullptr);
    } else if (status == KxMatchScene::kMatchIdle && lobby->isBotMatch()) {
        say("lobby: recorded opponent, card: " + lobby->describePeerCard());
        runFramesUntil(app, 5.0, [&] { return lobby->isPeerReady(); });
        say(std::string("lobby: the recorded opponent is ") + (lobby->isPeerReady() ? "ready" : "not ready") +
            "; start pressed");
        lobby->menuReadyPressed(nullptr);
    } else if (status == KxMatchScene::kMatchIdle) {
        say("lobby: the search failed: practice duel");
        lobby->menuReadyPressed(nullptr);
    } else {
        say("lobby: still searching");
        return 1;
    }
    KxGameLayer* duel = nullptr;
    // The assignment inside the condition keeps the layer that was found for the lines below; the
    // comparison with null ends the wait.
    if (!runFramesUntil(app, 30.0, [&] { return (duel = childOf<KxGameLayer>(runningScene())) != nullptr; })) {
        say("lobby: no duel started");
        return 1;
    }
    say("lobby: duel starts: kind " + std::to_string(duel->getPlayerType()) + ", own character " +
        std::to_string(duel->getOwnCharacter()) + ", opponent character " + std::to_string(duel->getPeerCharacter()));
    // The other phone may still wait for this one's messages.
    runFramesUntil(app, 2.0, [] { return false; });
    return 0;
}

}  // namespace host
