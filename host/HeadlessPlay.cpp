/*
 * Plays whole matches in a row the way a person would, from the lobby through search, video call
 * and duel back to the lobby. Play holds the sequence, and its waits go through one frame loop
 * that also watches the screens and confirms message boxes. Small watchers are polled from the
 * conditions of those waits: one answers the lobby's dialogs, one notes the camera views, one
 * prints the duel's progress and keeps its result. During the duel a simulated player added to the
 * scene makes the moves. After each match the recorded history is compared with its former length,
 * and a stage that fails ends the run with 1.
 */
#include "host/HeadlessPlay.h"

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "engine/base/FileUtils.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/MenuItem.h"
#include "host/FrameClock.h"
#include "host/HeadlessScreens.h"
#include "src/core/PindrokeApplication.h"
#include "src/core/PindrokeModule.h"
#include "src/data/KxClearData.h"
#include "src/data/KxRecordMgr.h"
#include "src/data/KxUserData.h"
#include "src/duel/KxBrindolay.h"
#include "src/duel/KxClearBox.h"
#include "src/duel/KxEndLayer.h"
#include "src/duel/KxGameLayer.h"
#include "src/duel/KxRunnerLayer.h"
#include "src/duel/KxSimPlayer.h"
#include "src/lobby/KxMatchFriendLayer.h"
#include "src/lobby/KxMatchScene.h"
#include "src/media/ChatVideoLayer.h"
#include "src/screens/KxAppCommentLayer.h"
#include "src/screens/KxClausePromptLayer.h"
#include "src/screens/KxCourseLayer.h"
#include "src/screens/KxMessageBox.h"
#include "src/shop/KxGameRecordLayer.h"

namespace host {

namespace {

constexpr double kFrame = 1.0 / 60.0;
// About one second of frames between two presses of the disconnect button.
constexpr int kPressAgainFrames = 60;

void say(const std::string& text) {
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}

// The same codes serve the duel's result and the history's record. Any value other than 0, 1 or 2,
// such as the -1 of an undecided duel, prints as none.
const char* resultText(int result) {
    return result == 2 ? "won" : result == 1 ? "even" : result == 0 ? "lost" : "none";
}

// Searches depth first, tests the node itself before its children, and returns the first match in
// child order. A null node gives null, so the running scene can be passed unchecked.
template <class T>
T* find(engine::Node* node) {
    if (!node) return nullptr;
    if (auto* t = dynamic_cast<T*>(node)) return t;
    for (engine::Node* child : node->getChildren())
        if (T* t = find<T>(child)) return t;
    return nullptr;
}

engine::Scene* running() { return engine::Director::instance().getRunningScene(); }

// Sends a real tap through the event dispatcher instead of calling a handler, so it reaches
// whatever takes touches at that point. The centre is worked out in the node's own space, (50, 20)
// for a node of 100 by 40, and then converted to world space.
void tapCentre(engine::Node* node) {
    const engine::Size size = node->getContentSize();
    engine::Director::instance().getEventDispatcher().injectTap(
        node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
}

std::string statsText() {
    const KxUserInfo& info = KxUserData::getInstance()->getUserInfo();
    return "coins " + std::to_string(info.gold) + ", wins " + std::to_string(info.win) + " of " +
           std::to_string(info.total) + ", streak " + std::to_string(info.curStraight) + ", best streak " +
           std::to_string(info.maxStraight) + ", level " + std::to_string(info.level);
}

// The player reads each message box for half a second, then confirms it.
class BoxAnswers {
public:
    // Called once per frame. A box starts at 0 when first seen and is confirmed when its count
    // reaches 30, which is at the 31st call.
    void answer() {
        std::vector<KxMessageBox*> boxes;
        collect(running(), boxes);
        std::map<const KxMessageBox*, int> still;
        for (KxMessageBox* box : boxes) {
            // Keyed by address among the boxes shown now: a new box may take a gone one's address.
            const int frames = frames_.count(box) ? frames_[box] + 1 : 0;
            if (frames < kReadFrames) {
                still[box] = frames;
                // Only boxes stored here keep their count. One that is gone, or was just
                // confirmed, is forgotten; if a confirmed box stays up, it is read for another
                // half second before the next attempt.
                continue;
            }
            say("screen: the player confirms the message box");
            // The confirm button is known by its tag. A box without one gets its callback called
            // directly, so it cannot hold up the run.
            engine::MenuItem* confirm = nullptr;
            for (engine::MenuItem* b : box->buttons())
                if (b->getTag() == KxMessageBox::kConfirmTag) confirm = b;
            if (confirm) {
                tapCentre(confirm);
            } else {
                box->buttonCallback(nullptr);
            }
            // One box per call: a confirmation may change the node tree, and the remaining
            // pointers in the list might then be stale.
            break;
        }
        frames_.swap(still);
    }

private:
    static constexpr int kReadFrames = 30;
    static void collect(engine::Node* node, std::vector<KxMessageBox*>& out) {
        if (!node) return;
        // Children are searched even below a box that was found, so nested boxes are collected
        // too, the outer one first.
        if (auto* box = dynamic_cast<KxMessageBox*>(node)) out.push_back(box);
        for (engine::Node* child : node->getChildren()) collect(child, out);
    }
    std::map<const KxMessageBox*, int> frames_;
};

// Runs the frames paced to the wall clock (speed times faster), watching the
// screens, until done() or the game-time limit; done()'s last answer.
class Frames {
public:
    Frames(PindrokeApplication& app, ScreenWatch& screens) : app_(app), screens_(screens) {}

    bool run(double seconds, double speed, const std::function<bool()>& done) {
        // Each run gets a clock of its own, so time spent between two runs is not made up by
        // hurried frames.
        phone::FrameClock clock(true, speed);
        // Counts game time, not real time: 60 seconds are 3600 frames at any speed, which at speed
        // 4 pass in about 15 real seconds.
        const long frames = static_cast<long>(seconds * 60.0);
        for (long i = 0; i < frames; ++i) {
            if (done()) return true;
            clock.waitForNextFrame();
            app_.runHeadless(1, kFrame);
            // Screens are checked before boxes are answered, so a box is reported before its
            // confirmation can remove it.
            screens_.check("screen: ");
            boxes_.answer();
        }
        return done();
    }
    void idle(double seconds) {
        // The condition never holds, so the full time passes while screens and boxes are still
        // served.
        run(seconds, 1.0, [] { return false; });
    }

private:
    PindrokeApplication& app_;
    ScreenWatch& screens_;
    BoxAnswers boxes_;
};

// Answers what the lobby opens on its own as a player would: the tutorial is
// read to its end, the terms are accepted, the daily gift is taken.
class LobbyDialogs {
public:
    void answer(KxMatchScene* lobby) {
        // Only the children still there are remembered: a new dialog may take a gone one's address.
        std::set<const engine::Node*> present;
        for (engine::Node* child : lobby->getChildren())
            if (seen_.count(child)) present.insert(child);
        seen_.swap(present);
        // Walks a copy of the list, because the answers below remove children from the lobby.
        for (engine::Node* child : std::vector<engine::Node*>(lobby->getChildren())) {
            // A dialog is answered only on the first look; until it leaves the lobby, later calls
            // pass over it, so its handler is not run twice while it closes.
            if (!seen_.insert(child).second) continue;
            if (auto* course = dynamic_cast<KxCourseLayer*>(child)) {
                say("lobby: the tutorial shows; the player reads it to its end");
                course->quit_course_layer();
            } else if (auto* terms = dynamic_cast<KxClausePromptLayer*>(child)) {
                say("lobby: the terms prompt shows; the player agrees");
                terms->menuAgressPressed(nullptr);
            } else if (auto* rating = dynamic_cast<KxAppCommentLayer*>(child)) {
                say("lobby: the rating prompt shows; the player answers later");
                rating->menuLaterPressed(nullptr);
            } else if (child->getTag() == KxMatchScene::kDailyGiftTag) {
                // The gift has no type to test for here; its tag identifies it, and the lobby's
                // own handler takes it.
                say("lobby: the daily gift shows; the player takes it");
                lobby->menuDailyEventPressed(nullptr);
            } else if (child->getLocalZOrder() == KxMatchScene::kDialogZOrder && !dynamic_cast<KxMessageBox*>(child)) {
                say(std::string("lobby: a dialog shows: ") + child->getDescriptionKind());
            }
        }
    }

private:
    std::set<const engine::Node*> seen_;
};

// The video call as the lobby shows it: each side's view once it has a frame.
class VideoWatch {
public:
    void look() {
        std::vector<ChatVideoLayer*> views;
        collect(running(), views);
        for (ChatVideoLayer* v : views) {
            // A view may exist before its camera delivers, so only one whose sprite has a frame
            // counts.
            if (!v->getVideoSprite() || !v->getVideoSprite()->hasFrame()) continue;
            // A reference to the flag of the view's side, so the lines below serve both cameras
            // and report each one once.
            bool& seen = v->isOwnCamera() ? own_ : peer_;
            if (seen) continue;
            seen = true;
            say(v->isOwnCamera() ? "video: the own camera shows" : "video: the opponent's camera shows");
        }
    }
    bool both() const { return own_ && peer_; }
    bool own() const { return own_; }

private:
    static void collect(engine::Node* node, std::vector<ChatVideoLayer*>& out) {
        if (!node) return;
        if (auto* v = dynamic_cast<ChatVideoLayer*>(node)) out.push_back(v);
        for (engine::Node* child : node->getChildren()) collect(child, out);
    }
    bool own_ = false;
    bool peer_ = false;
};

// What the duel screen shows as it changes: the countdown's end, hearts by
// tens, tips, the opponent's departure, the result and the overlay.
class DuelWatch {
public:
    // The coins are read when the watch is made, before the duel can change them, so the overlay
    // line can show the difference. The game pointer is not owned, and the caller has to keep the
    // duel alive.
    DuelWatch(KxBrindolay* game, bool live) : game_(game), live_(live), coinsBefore_(KxUserData::getInstance()->getUserInfo().gold) {}

    void look() {
        // The box is locked during the countdown; the first look that finds it unlocked marks the
        // start.
        if (!started_ && game_->getClearBox() && !game_->getClearBox()->isLock()) {
            started_ = true;
            say("duel: play starts");
        }
        // The remembered pointer is only compared, never followed. It keeps the same picture from
        // being tapped again while it goes away.
        if (auto* rules = find<KxExplainLayer>(game_); rules && rules != rules_) {
            rules_ = rules;
            say("duel: the rules picture shows; the player taps it away");
            tapCentre(rules);
        }
        KxRunnerLayer* track = game_->getRunnerLayer();
        // Whole steps of 50 raw units keep the output short: 149 is step 2 and 150 is step 3. The
        // stored steps start at -1, so the first look prints a line even at zero.
        const int own = track->getSelfHearts() / 50, other = track->getOtherHearts() / 50;
        if (own != ownStep_ || other != otherStep_) {
            ownStep_ = own;
            otherStep_ = other;
            say("duel: hearts own " + std::to_string(track->getSelfHearts()) + ", opponent " +
                std::to_string(track->getOtherHearts()));
        }
        if (!nearTip_ && game_->isPeerEndTipShown()) {
            nearTip_ = true;
            say("duel: the opponent is close to the goal (warning tip)");
        }
        // Asked only in a live duel, since the online flag says nothing about a departure when the
        // opponent is recorded or absent.
        if (live_ && !peerGone_ && !KxClearData::instance()->getOnlineGame()) {
            peerGone_ = true;
            say("duel: the opponent has left (disconnect tip)");
        }
        // Decided once both sides' results are known (a claim waits for the answer).
        if (!decided_ && game_->getGameResult() != -1 && game_->getPeerResult() != -1) {
            decided_ = true;
            result = game_->getGameResult();
            say(std::string("duel: result ") + resultText(result) + " (hearts own " +
                std::to_string(track->getSelfHearts()) + ", opponent " + std::to_string(track->getOtherHearts()) +
                ")");
        }
        if (!overlay_) {
            // A count of -1 or less means that the overlay exists but is not filled in yet, so the
            // line waits for a later look.
            if (auto* end = find<KxEndLayer>(game_); end && end->shownGames() >= 0) {
                overlay_ = true;
                const int after = KxUserData::getInstance()->getUserInfo().gold;
                say("duel: result overlay: games " + std::to_string(end->shownGames()) + ", streak " +
                    std::to_string(end->shownStreak()) + ", coins " + std::to_string(end->shownCoins()) + " (" +
                    std::to_string(coinsBefore_) + " -> " + std::to_string(after) + ")");
            }
        }
    }
    // Stays -1 until both results are known. playDuel reads it after the scene has changed and
    // treats -1 as a duel left undecided.
    int result = -1;

private:
    KxBrindolay* game_;
    bool live_;
    int coinsBefore_;
    bool started_ = false;
    bool decided_ = false;
    bool overlay_ = false;
    bool peerGone_ = false;
    bool nearTip_ = false;
    int ownStep_ = -1;
    int otherStep_ = -1;
    const engine::Node* rules_ = nullptr;
};

KxMatchScene* lobbyShown() {
    // The lobby must also be the module's listener. During a scene change this keeps one that is
    // not registered, or no longer so, from being used.
    auto* lobby = find<KxMatchScene>(running());
    return lobby && PindrokeModule::getInstance()->getGameServerLiserner() == lobby ? lobby : nullptr;
}

// The newest game of the history, with its saved opponent frame.
void sayHistory() {
    const KxGameRecordArray records = KxRecordMgr::getInstance()->getRecordArr();
    say("history: " + std::to_string(records.size()) + (records.size() == 1 ? " game" : " games"));
    if (records.empty()) return;
    // The front entry is taken as the newest, and the empty list has been ruled out above.
    const KxGameRecord& r = *records.front();
    const std::string shot = r.peerShotName.empty() ? "" : KxRecordMgr::getInstance()->getShotPathWithName(r.peerShotName);
    // A recorded name is not enough; the picture counts as saved only if its file is there.
    const bool saved = !shot.empty() && engine::FileUtils::instance().isFileExist(shot);
    say("history: newest: " + (r.nickName.empty() ? std::string("(no name)") : r.nickName) + ", result " +
        resultText(r.isWin) + ", opponent " + (r.id.empty() ? std::string("none") : r.id) + ", frame " +
        (r.peerShotName.empty() ? std::string("none") : r.peerShotName + (saved ? " saved" : " missing")));
}

// The process's peak resident memory so far (VmHWM), in KB; -1 when unknown.
long peakMemoryKb() {
    // This status file exists on Linux; where it cannot be opened or has no matching line the
    // result is -1.
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    long kb = -1;
    char line[256];
    // The space in the pattern takes any run of blanks, so "VmHWM:    51200 kB" gives 51200. Other
    // lines fail at their first characters and leave the value untouched.
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
    std::fclose(f);
    return kb;
}

class Play {
public:
    Play(PindrokeApplication& app, const PlayOptions& options)
        : options_(options), screens_("none", false), frames_(app, screens_) {}

    int run() {
        KxMatchScene* lobby = waitForLobby();
        if (!lobby) return 1;
        for (int i = 1; i <= options_.matches; ++i) {
            say("play: match " + std::to_string(i) + " of " + std::to_string(options_.matches));
            // Taken before the match, so the length afterwards shows whether this game was
            // recorded.
            const int before = static_cast<int>(KxRecordMgr::getInstance()->getRecordArr().size());
            if (!playMatch(lobby)) return 1;
            // The duel replaced the scene, so the former lobby pointer must not be used again; the
            // next round works with the new one.
            lobby = waitForLobby();
            if (!lobby) return 1;
            const int after = static_cast<int>(KxRecordMgr::getInstance()->getRecordArr().size());
            sayHistory();
            say("play: match " + std::to_string(i) + " over, peak memory " + std::to_string(peakMemoryKb()) + " KB");
            // A history of 4 games must hold 5 after the match. Practice duels are exempt, and so
            // is a history that was already full, because its length can no longer grow.
            if (!practice_ && after != before + 1 && before < static_cast<int>(KxRecordMgr::kMaxRecords)) {
                say("play: the history did not gain the game");
                return 1;
            }
            frames_.idle(options_.lingerSeconds);
        }
        // With no matches to play, the loop has printed no history yet, so it is printed once
        // here.
        if (options_.matches == 0) sayHistory();
        showHistory(lobby);
        say("play: done");
        return 0;
    }

private:
    KxMatchScene* waitForLobby() {
        KxMatchScene* lobby = nullptr;
        const bool shown = frames_.run(20.0, 1.0, [&] {
            lobby = lobbyShown();
            // Dialogs are answered inside the condition because they keep the lobby busy: without
            // the answers the wait could only run out.
            if (lobby) dialogs_.answer(lobby);
            return lobby && !lobby->isBusy();
        });
        if (!shown) {
            say("lobby: not ready");
            return nullptr;
        }
        say("lobby: ready: " + statsText() + ", power " + std::to_string(KxClearData::instance()->getPower()));
        return lobby;
    }

    // Until the lobby takes presses again (no dialog, no box open).
    void waitForPresses(KxMatchScene* lobby) {
        // The outcome is not used: after ten seconds the caller goes on and presses anyway, and
        // the wait that follows shows whether the press was taken.
        frames_.run(10.0, 1.0, [&] {
            dialogs_.answer(lobby);
            return !lobby->isBusy() && !find<KxMessageBox>(lobby);
        });
    }

    // The search until the lobby is connected, has a recorded opponent, or the search failed.
    bool search(KxMatchScene* lobby) {
        waitForPresses(lobby);
        if (options_.word.empty()) {
            say("lobby: the player presses random match");
            lobby->menuRandPressed(nullptr);
        } else {
            say("lobby: the player presses friend match");
            lobby->menuFRandPressed(nullptr);
            auto* dialog = find<KxMatchFriendLayer>(lobby);
            if (!dialog) {
                say("lobby: no friend-code dialog");
                return false;
            }
            // The dialog must be open before the text is typed, as the shared text input passes it
            // on to the edit box.
            engine::TextInput::instance().type(options_.word);
            say("lobby: friend code \"" + dialog->getEditBox()->getText() + "\" typed, OK");
            dialog->okPressed(nullptr);
        }
        // Waits until the press has taken effect, since the idle status of before would end the
        // next wait at once. A recorded opponent may be found without a searching status being
        // seen, hence the other two signs.
        frames_.run(3.0, 1.0, [&] {
            dialogs_.answer(lobby);
            return lobby->getMatchStatus() == KxMatchScene::kMatchSearching || lobby->isBotFoundPending() ||
                   lobby->isBotMatch();
        });
        say("lobby: searching");
        frames_.run(options_.searchSeconds, 1.0, [&] {
            dialogs_.answer(lobby);
            // A recorded opponent that is found but not yet set up still counts as searching;
            // ending here would make it look like a failed search.
            return lobby->getMatchStatus() != KxMatchScene::kMatchSearching && !lobby->isBotFoundPending();
        });
        // True only means that the search was made. Its outcome, even a search still going on, is
        // sorted out by playMatch.
        return true;
    }

    // A new lobby keeps the call with the last opponent: the player ends it (the
    // random button's disconnect face asks in a box, which the screens confirm).
    bool endLastCall(KxMatchScene* lobby) {
        // Any one of the three signs is enough, because the lobby's status, the recorded opponent
        // and the module's peer need not change in the same frame.
        const auto inCall = [&] {
            return lobby->getMatchStatus() == KxMatchScene::kMatchConnected || lobby->isBotMatch() ||
                   PindrokeModule::getInstance()->hasPeer();
        };
        if (!inCall()) return true;
        say("lobby: the player ends the call with the last opponent");
        // The box is answered before the next search even when the opponent ended the call first,
        // so its late confirm cannot end the next call. A press the lobby ignored (busy) is made again.
        int sincePress = kPressAgainFrames;
        const bool ended = frames_.run(15.0, 1.0, [&] {
            dialogs_.answer(lobby);
            const bool box = find<KxMessageBox>(lobby) != nullptr;
            if (!inCall() && !lobby->isBusy() && !box) return true;
            if (inCall() && !lobby->isBusy() && !box && ++sincePress >= kPressAgainFrames) {
                sincePress = 0;
                lobby->menuRandPressed(nullptr);
            }
            return false;
        });
        say(ended ? std::string("lobby: the call has ended")
                  : "lobby: the call did not end (status " + std::to_string(lobby->getMatchStatus()) + ", recorded " +
                        std::to_string(lobby->isBotMatch()) + ", opponent " +
                        std::to_string(PindrokeModule::getInstance()->hasPeer()) + ", busy " +
                        std::to_string(lobby->isBusy()) + ")");
        return ended;
    }

    bool playMatch(KxMatchScene* lobby) {
        // Reset for every match, because run() reads it afterwards to decide whether the history
        // had to grow.
        practice_ = false;
        if (!endLastCall(lobby)) return false;
        if (!search(lobby)) return false;
        VideoWatch video;
        const int status = lobby->getMatchStatus();
        if (status == KxMatchScene::kMatchConnected) {
            say("match: matched with user " + PindrokeModule::getInstance()->getPeer().userId +
                "; the video call is up");
        } else if (lobby->isBotMatch()) {
            say("match: a recorded opponent");
        } else if (status == KxMatchScene::kMatchIdle) {
            say("match: the search failed; a practice duel");
            practice_ = true;
        } else {
            say("match: still searching");
            return false;
        }
        if (!practice_) {
            // The opponent's card fills when its profile and statistics arrive, the views with the first frames.
            frames_.run(15.0, 1.0, [&] {
                video.look();
                const std::string card = lobby->describePeerCard();
                // A recorded opponent is not waited for on camera, so the own view is enough
                // there; a live call needs both views.
                const bool views = lobby->isBotMatch() ? video.own() : video.both();
                return views && card.find("name \"\"") == std::string::npos &&
                       card.find("coins ,") == std::string::npos;
            });
            say("match: opponent's card: " + lobby->describePeerCard());
        }
        // Something may have opened during the wait for the card, and a busy lobby would ignore
        // the start press.
        waitForPresses(lobby);
        say("lobby: the player presses start (own character " + std::to_string(lobby->getSelfCharacter()) + ")");
        lobby->menuReadyPressed(nullptr);
        KxGameLayer* duel = nullptr;
        bool peerReady = false;
        const bool reached = frames_.run(40.0, 1.0, [&] {
            // Views that were late for the card are still reported while the duel is awaited.
            video.look();
            if (!peerReady && lobby->isPeerReady()) {
                peerReady = true;
                say("match: the opponent is ready");
            }
            duel = find<KxGameLayer>(running());
            return duel != nullptr;
        });
        if (!reached) {
            say("match: no duel started");
            return false;
        }
        return playDuel(duel);
    }

    bool playDuel(KxGameLayer* duel) {
        const int kind = duel->getPlayerType();
        say(std::string("duel: ") + (kind == 1 ? "live" : kind == 0 ? "recorded opponent" : "practice") +
            ", own character " + std::to_string(duel->getOwnCharacter()) + ", opponent's character " +
            std::to_string(duel->getPeerCharacter()));
        // Keeps the duel layer alive when the last frame of the run replaces its scene, as the
        // watch holds a raw pointer taken from it.
        engine::RefPtr<KxGameLayer> keep(duel);
        engine::Scene* scene = running();
        // Added to the scene so that it is updated with every frame and goes away with the scene;
        // it plays on the duel's own clear box.
        scene->addChild(KxSimPlayer::create(duel->getBrindolay()->getClearBox()));
        DuelWatch watch(duel->getBrindolay(), kind == 1);
        // The only run that uses the speed option; the lobby, search and call waits stay at real
        // time.
        const bool left = frames_.run(options_.duelSeconds, options_.speed, [&] {
            // Tested before the watch looks, since after the scene change the duel's nodes are no
            // longer on screen. The old scene's pointer is only compared here.
            if (running() != scene) return true;
            watch.look();
            return false;
        });
        if (!left) {
            say("duel: no result in time");
            return false;
        }
        // Leaving the scene does not prove a finished game, so a duel without a decided result
        // fails the match too.
        if (watch.result == -1) {
            say("duel: left without a result");
            return false;
        }
        say("result: applied: " + statsText());
        return true;
    }

    // The history list opens over the lobby (a picture when screens are taken) and closes again.
    void showHistory(KxMatchScene* lobby) {
        lobby->menuGameRecordPressed(nullptr);
        frames_.idle(0.5);
        // If the list did not open, nothing is printed and the run still succeeds.
        if (auto* list = find<KxGameRecordLayer>(lobby)) {
            say("history: the list shows " + std::to_string(list->getRecords().size()) + " rows");
            list->menuClosePressed(nullptr);
            frames_.idle(0.3);
        }
    }

    // A reference, not a copy: the caller's options must outlive this object, which holds in
    // runPlay, where it exists for a single expression.
    const PlayOptions& options_;
    // Declared before frames_, which is built with a reference to it.
    ScreenWatch screens_;
    Frames frames_;
    LobbyDialogs dialogs_;
    bool practice_ = false;
};

}  // namespace

int runPlay(PindrokeApplication& app, const PlayOptions& options) {
    // A negative seed leaves the generator as it is, while 0 is a seed like any other. Seeding
    // comes before the first match, so the draws made during play follow from it.
    if (options.seed >= 0) engine::Random::instance().seed(static_cast<std::uint64_t>(options.seed));
    return Play(app, options).run();
}

}  // namespace host
