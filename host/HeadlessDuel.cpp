/*
 * Plays one duel by stepping the director in fixed slices of game time and printing what changes.
 * runDuel sets up the seed, texts and server before the scene exists, then loops: tap the skill if
 * wanted, step, and let DuelWatch compare the screen with what it last saw. DuelWatch's flags and
 * last values also feed the summary and the return code. In a live duel the connection must stand
 * before the scene is created, and its loss is handed to the module as the end of the call.
 */
#include "host/HeadlessDuel.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Random.h"
#include "engine/nodes/SceneDump.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "host/FrameClock.h"
#include "netlib/kxnetwork_test.h"
#include "src/core/PindrokeModule.h"
#include "src/data/KxClearData.h"
#include "src/data/KxLocalize.h"
#include "src/data/KxUserData.h"
#include "src/data/KxUserDataServer.h"
#include "src/duel/KxBrindolay.h"
#include "src/duel/KxBrindolayBar.h"
#include "src/duel/KxClearBox.h"
#include "src/duel/KxClearTile.h"
#include "src/duel/KxEndLayer.h"
#include "src/duel/KxGameLayer.h"
#include "src/duel/KxRunnerLayer.h"
#include "src/duel/KxSimPlayer.h"
#include "src/screens/KxMessageBox.h"

namespace host {

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kConnectWaitMs = 30000;

// This is the director's own count, not the loop's: it includes the step made before the loop and
// frames run before the duel.
long frameNow() { return static_cast<long>(engine::Director::instance().getTotalFrames()); }

// The duel mode has no game server: uploads of the result go nowhere.
class NoServer : public KxUserDataServer {
public:
    void getInfo(const std::string&, Reply) override {}
    void getPet(Reply) override {}
    void buyPet(const std::string&, int, int, Reply) override {}
    void uploadScore(const std::string&, int, Reply) override {}
    void uploadData(const std::string&, Reply) override {}
};

// Text tables are not part of the repository: the duel's texts name their keys.
void writeDuelTexts() {
    const char* keys[] = {"disconnectTip", "kickTip",    "beReport",     "quitgameTip", "aheadTip01",
                          "aheadTip02",    "aheadTip03", "behindTip01",  "behindTip02", "behindTip03",
                          "skillTip01",    "skillTip02", "selfToWinTip", "peerToWinTip"};
    auto& files = engine::FileUtils::instance();
    const std::string dir = files.writablePath() + "duelTexts/";
    files.createDirectories(dir, 0700);
    std::ofstream out(dir + KxLocalize::tableFile(kRegionEnglish));
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    // Text and key are the same, so a looked-up text can be recognised by its key in the output.
    for (const char* k : keys) out << "<key>" << k << "</key><string>" << k << "</string>\n";
    out << "</dict>\n</plist>\n";
    // Closing writes out the buffered text before the table can be looked up.
    out.close();
    // The new folder goes first in the list, ahead of the paths that were already there.
    std::vector<std::string> paths{dir};
    for (const auto& p : files.searchPaths()) paths.push_back(p);
    files.setSearchPaths(paths);
    KxLocalize::reset();
    KxLocalize::setRegion(kRegionEnglish);
}

// FNV-1a over the colours and special kinds of the 49 cells.
std::uint64_t boardHash(const KxClearBox* box) {
    std::uint64_t h = 1469598103934665603ull;
    for (int r = 0; r < kBoardRows; ++r)
        for (int c = 0; c < kBoardCols; ++c) {
            // The column is the first argument, although the walk goes row by row.
            const KxClearTile* t = box->tileInline(c, r);
            // Type 2 with special kind 3 gives 19; the pair stays unambiguous while the special
            // kind is 0 to 7. The running product makes the order count, so two swapped tiles
            // change the hash.
            h = (h ^ static_cast<std::uint64_t>(t->getType() * 8 + t->getSpecialType())) * 1099511628211ull;
        }
    return h;
}

// The player closes a message box over the duel with its confirm button.
void confirmMessageBox(engine::Node* root) {
    for (engine::Node* child : root->getChildren()) {
        if (auto* box = dynamic_cast<KxMessageBox*>(child)) {
            // Printed before the confirm, which may take the box and its label away.
            std::printf("duel: frame %ld: the player confirms the message box: %s\n", frameNow(),
                        box->getContentLabel() ? box->getContentLabel()->getString().c_str() : "");
            const auto buttons = box->buttons();
            // A box whose button pictures are missing has no button to tap: its confirm is called as a tap would.
            if (buttons.empty())
                box->buttonCallback(nullptr);
            else
                engine::Director::instance().getEventDispatcher().injectTap(
                    buttons.front()->convertToWorldSpaceAR(engine::Vec2(0, 0)));
            // The confirm may change the child list being walked, so this loop stops at once.
            // Callers further up still go on with their own next child.
            return;
        }
        confirmMessageBox(child);
    }
}

// Anything but 2 and 0 reads as even, also the -1 of an open result, so callers check decided_
// first.
const char* resultText(int result) { return result == 2 ? "won" : result == 0 ? "lost" : "even"; }
const char* colourText(int kind) { return kind == 0 ? "white" : kind == 1 ? "red" : "yellow"; }

// Prints what changed on the duel screen since the last frame.
class DuelWatch {
public:
    DuelWatch(KxGameLayer* layer, bool live, std::string picturesDir)
        : game_(layer->getBrindolay()), live_(live), picturesDir_(std::move(picturesDir)) {
        // Read when the watch is built, just after the first step, as the base for the change: 100
        // now and 120 at the overlay print as +20.
        coinsBefore_ = KxUserData::getInstance()->getUserInfo().gold;
    }

    // Meant to run once after each step; a change that comes and goes within a single step is not
    // seen.
    void look() {
        KxRunnerLayer* track = game_->getRunnerLayer();
        KxBrindolayBar* bar = game_->getBar();
        // Go is worked out from the frame count, not read from the game: with ready at frame 1 it
        // is printed at frame 61.
        if (!countdownGo_ && frameNow() >= startFrame_ + 60) {
            countdownGo_ = true;
            std::printf("duel: frame %ld: countdown: go\n", frameNow());
        }
        // The tile box being unlocked for the first time is taken as the start of play.
        if (!started_ && game_->getClearBox() && !game_->getClearBox()->isLock()) {
            started_ = true;
            playFrame_ = frameNow();
            std::printf("duel: frame %ld: play started\n", frameNow());
        }
        // Equality is enough because the count is looked at frame by frame: play from frame 200
        // gives the picture at frame 2000, once.
        if (started_ && frameNow() == playFrame_ + 30 * 60) picture("playing");
        // Both stored counts begin at 0, so the first look prints the starting hearts unless both
        // are 0.
        if (track->getSelfHearts() != own_ || track->getOtherHearts() != other_) {
            own_ = track->getSelfHearts();
            other_ = track->getOtherHearts();
            std::printf("duel: frame %ld: hearts: own %d, opponent %d\n", frameNow(), own_, other_);
        }
        // The fall back to not ready is stored without a line, so that the next charge is printed
        // again.
        if (bar->isSkillReady() != skillReady_) {
            skillReady_ = bar->isSkillReady();
            if (skillReady_) std::printf("duel: frame %ld: skill ready\n", frameNow());
        }
        // Only the last tip is compared; of two tips added in one frame the earlier one goes
        // unprinted.
        if (KxBarTip* tip = bar->getTips().back(); tip && tip != lastTip_.get()) {
            // Holding a reference keeps the old tip's address from being reused, which would make
            // a new tip look like the old one.
            lastTip_ = tip;
            if (tip->mText == KxLocalize::locString("skillTip01"))
                std::printf("duel: frame %ld: skill: the opponent used its skill\n", frameNow());
            std::printf("duel: frame %ld: tip (%s): %s\n", frameNow(), colourText(tip->mColorKind), tip->mText.c_str());
        }
        // runDuel switched the online flag on for a live duel, so finding it off means it was
        // cleared since.
        if (live_ && !peerGone_ && !KxClearData::instance()->getOnlineGame()) {
            peerGone_ = true;
            std::printf("duel: frame %ld: the opponent left: %s\n", frameNow(),
                        KxLocalize::locString("disconnectTip").c_str());
        }
        // The board as it stood when play ended (the end empties it).
        if (game_->isPlaying()) hash_ = boardHash(game_->getClearBox());
        // -1 stands for a result not known yet; both sides must have one before the outcome is
        // fixed, and it is read only once.
        if (!decided_ && game_->getGameResult() != -1 && game_->getPeerResult() != -1) {
            decided_ = true;
            result_ = game_->getGameResult();
            std::printf("duel: frame %ld: result: %s\n", frameNow(), resultText(result_));
        }
        if (!overlayShown_) {
            // A negative games number means the overlay has nothing to show yet, so it is looked
            // at again on the next frame.
            for (engine::Node* child : game_->getChildren())
                if (auto* end = dynamic_cast<KxEndLayer*>(child); end && end->shownGames() >= 0) {
                    overlayShown_ = true;
                    const int after = KxUserData::getInstance()->getUserInfo().gold;
                    std::printf("duel: frame %ld: overlay: games %d, streak %d, coins %d\n", frameNow(),
                                end->shownGames(), end->shownStreak(), end->shownCoins());
                    std::printf("duel: frame %ld: coins: %d -> %d (%+d)\n", frameNow(), coinsBefore_, after,
                                after - coinsBefore_);
                    picture("overlay");
                }
        }
    }
    void started() {
        startFrame_ = frameNow();
        std::printf("duel: frame %ld: countdown: ready\n", frameNow());
    }

    bool decided_ = false;
    int result_ = -1;
    bool overlayShown_ = false;
    int own_ = 0;
    int other_ = 0;
    std::uint64_t hash_ = 0;

private:
    // The frame being run, as drawn, for a person to look at.
    void picture(const char* what) {
        if (picturesDir_.empty()) return;
        const std::string path = picturesDir_ + "/duel-" + what + ".png";
        // The path is copied into the callback, so it stays valid if the callback runs after this
        // function has returned.
        engine::captureScreen(path, [path](bool ok, const std::string&) {
            std::printf("duel: picture %s %s\n", path.c_str(), ok ? "written" : "failed");
        });
    }

    // Not owned: runDuel's reference to the layer has to last as long as the watch.
    KxBrindolay* game_;
    bool live_;
    std::string picturesDir_;
    long playFrame_ = 0;
    long startFrame_ = 0;
    bool countdownGo_ = false;
    bool started_ = false;
    bool skillReady_ = false;
    bool peerGone_ = false;
    int coinsBefore_ = 0;
    engine::RefPtr<KxBarTip> lastTip_;
};

}  // namespace

int runDuel(const DuelOptions& options) {
    // Whole lines, so the engine's log on the other stream never splits one.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    auto& director = engine::Director::instance();
    // Seeded before the scene is made, so that draws during its creation depend on the seed too.
    engine::Random::instance().seed(options.seed);
    writeDuelTexts();
    KxUserData::getInstance()->setServer(std::make_shared<NoServer>());
    std::printf("duel: seed %llu, %s duel, character %d against %d, %g s of game time at most, skills %s%s\n",
                static_cast<unsigned long long>(options.seed), options.live ? "a live" : "a practice",
                options.character, options.opponent, options.seconds, options.skills ? "on" : "off",
                options.idle ? ", no moves" : "");

    PindrokeModule* module = PindrokeModule::getInstance();
    if (options.live) {
        // The network library finds the other phone; the call with it is then up.
        const int port = kxnet_listen_port();
        if (port >= 0) std::printf("duel: listening on port %d\n", port);
        // Gets the port line out before a wait of up to 30 seconds.
        std::fflush(stdout);
        if (kxnet_wait_connected(kConnectWaitMs) != 1) {
            std::fprintf(stderr, "headless phone: no phone joined through the network library\n");
            return 1;
        }
        // The peer is set before the call is reported as up, so the module already knows it by
        // then.
        KxUser peer;
        peer.userId = "headless-opponent";
        peer.nickName = "opponent";
        module->testSetPeer(peer);
        module->onGameCallSuccess();
        std::printf("duel: the opponent's phone is connected\n");
    }
    KxClearData::instance()->setOnlineGame(options.live);

    KxGameLayer* layer = nullptr;
    engine::Scene* scene = KxGameLayer::createScene(options.live ? 1 : -1, options.character, options.opponent, &layer);
    if (!scene || !layer) return 1;
    // These references keep scene and layer alive after the director has moved on. The loop still
    // compares the scene's address, and the watch still points into the layer.
    engine::RefPtr<engine::Scene> keepScene(scene);
    engine::RefPtr<KxGameLayer> keepLayer(layer);
    KxSimPlayer* player = nullptr;
    if (!options.idle) {
        player = KxSimPlayer::create(layer->getBrindolay()->getClearBox());
        scene->addChild(player);
    }
    if (director.getRunningScene())
        director.replaceScene(scene);
    else
        director.runWithScene(scene);

    // A live duel is paced even without the realtime option, since the phone at the other end runs
    // in its own time.
    phone::FrameClock clock(options.realtime || options.live, options.speed);
    auto step = [&] {
        clock.waitForNextFrame();
        director.step(kFrame);
    };
    // This frame is the one reported as ready, and the 60 frames to go count from it.
    step();
    DuelWatch watch(layer, options.live, options.picturesDir);
    watch.started();

    // Adding 0.5 rounds to the nearest frame: 150 s gives 9000, and 0.51 s gives 31 rather than
    // 30.
    const long limit = static_cast<long>(options.seconds * 60.0 + 0.5);
    // The loop counts from 0, so -1 is never reached and the phone stays.
    const long leaveFrame = options.leaveAt > 0 ? static_cast<long>(options.leaveAt * 60.0 + 0.5) : -1;
    bool connected = options.live;
    bool lobby = false;
    int moves = 0;
    for (long played = 0; played < limit && !director.isEnded(); ++played) {
        if (played == leaveFrame) {
            std::printf("duel: frame %ld: this phone leaves the duel\n", frameNow());
            std::fflush(stdout);
            // As if the phone vanished: no farewell, only the run's own folder goes.
            engine::FileUtils::instance().removeMadeWritableFolder();
            // _Exit runs no destructors or exit handlers and need not flush streams, which is why
            // the output is flushed and the folder removed by hand above.
            std::_Exit(0);
        }
        KxBrindolayBar* bar = layer->getBrindolay()->getBar();
        if (options.skills && bar->isSkillReady()) {
            std::printf("duel: frame %ld: skill: own character %d used its skill\n", frameNow(), options.character);
            // Tapped before the step, so the frame about to run already has it.
            director.getEventDispatcher().injectTap(bar->getSkillButton()->convertToWorldSpaceAR(engine::Vec2(0, 0)));
        }
        step();
        // Any other running scene counts as the new lobby. Leaving here skips the watch, which
        // would otherwise read a duel that is over.
        if (director.getRunningScene() != scene) {
            lobby = true;
            break;
        }
        // Copied each frame, so the summary need not touch the player once the scene has been
        // left; without a player it stays 0.
        if (player) moves = player->movesPlayed();
        watch.look();
        // Looked for every half second of game time, so a box can stay up for as many as 30 frames
        // before it is confirmed.
        if (played % 30 == 0) confirmMessageBox(scene);
        // The other phone vanished: its call ends, as a phone's call service reports it.
        if (connected && kxnet_is_connected() == 0) {
            // Cleared first, so the end of the call is reported once and not on each later frame.
            connected = false;
            module->onGameCallOver();
        }
    }
    if (lobby)
        std::printf("duel: frame %ld: new lobby\n", frameNow());
    else
        std::printf("duel: frame %ld: time is up\n", frameNow());
    std::printf("duel: summary: result %s, hearts own %d, opponent %d, moves %d, frames %ld, board %016llx\n",
                watch.decided_ ? resultText(watch.result_) : "none", watch.own_, watch.other_, moves, frameNow(),
                static_cast<unsigned long long>(watch.hash_));
    // After a finished duel the running scene is the lobby, so that is the graph printed; after a
    // time-out it is the duel's.
    if (options.dumpScene) std::fputs(engine::dumpSceneGraph(director.getRunningScene()).c_str(), stdout);
    std::fflush(stdout);
    // All three are needed for success: a result alone still fails if time ran out before the
    // lobby. The message names the first one missing, in the order in which they happen.
    if (!watch.decided_ || !watch.overlayShown_ || !lobby) {
        std::fprintf(stderr, "headless phone: the duel %s\n",
                     !watch.decided_        ? "reached no result"
                     : !watch.overlayShown_ ? "showed no overlay"
                                            : "did not leave for a new lobby");
        return 1;
    }
    return 0;
}

}  // namespace host
