// Random and friend-code matching and the video-call set-up of the core module.
#include <cstdio>

#include "engine/base/Random.h"
#include "engine/data/Json.h"
#include "engine/scene/Actions.h"
#include "src/core/GameServerLiserner.h"
#include "src/core/PindrokeModule.h"
#include "src/core/android/PindrokeInterfaceAndroid.h"
#include "src/data/KxLocalUserData.h"
#include "src/net/KxMatchPlayerRequest.h"

namespace {

// Finds an opponent through the server and brings up the video call with them. matchPlayer sends a
// search under a fresh fromSeq, the match arrives in onSystemMessage, and onMatch has one side
// place the call while the other waits for it in onGameCallIncoming. A single time-out node guards
// first the search and then the call set-up, until onVideoMatch removes it. Both fromSeq and
// peerUser.userId decide which late notices and calls still count, so ending a search clears them.
constexpr char kHexDigits[] = "0123456789abcdef";

}  // namespace

// Sequence id and the caller rule ---------------------------------------------------------

std::string PindrokeModule::get_uuid() {
    std::string id;
    id.reserve(32);
    for (int i = 0; i < 16; ++i) {
        // In the range 0 to 254. For 31 the usual pair is "1f", while at i = 6 it gives "41",
        // since 31 % 15 is 1.
        const long d = engine::lrand48() % 255;
        // The fixed 4 here and the 8, 9, a or b at i = 8 follow the layout of a version 4 UUID,
        // written without dashes.
        if (i == 6) {
            id += '4';
            id += kHexDigits[d % 15];
        } else if (i == 8) {
            id += "89ab"[engine::lrand48() % 4];
            id += kHexDigits[d % 15];
        } else {
            char pair[3];
            // The padding keeps two digits for small values, 7 giving "07", so the id stays 32
            // long.
            std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned>(d));
            id += pair;
        }
    }
    return id;
}

std::string PindrokeModule::matchCondition(int matchSetting) {
    if (matchSetting == 1) return "{\"sex\":0}";
    if (matchSetting == 2) return "{\"sex\":1}";
    return std::string();
}

bool PindrokeModule::isGreaterUserId(const std::string& a, const std::string& b) {
    // std::string compares bytes as unsigned char, and a prefix is the smaller.
    return a.compare(b) > 0;
}

// Searching ---------------------------------------------------------------------------------

void PindrokeModule::matchPlayer(const std::string& word) {
    readyFlags = 0;
    // A ready time-out of the last match must not fire into this one.
    stopReadyTimer();
    disconnectPeer();
    // A new id makes onSystemMessage ignore a notice that belongs to an earlier search.
    fromSeq = get_uuid();
    matchWord = word;
    match();
}

void PindrokeModule::match() {
    if (pendingMatchRequest) {
        // Otherwise the old request's reply would clear the pointer to the new request, and a
        // failure would end the new search.
        pendingMatchRequest->setCallbackEmpty();
        pendingMatchRequest = nullptr;
    }
    // The request releases itself once its completion has run.
    auto* request = new KxMatchPlayerRequest();
    pendingMatchRequest = request;
    const std::string condition = matchCondition(KxLocalUserData::getMatchSetingIndex());
    request->matchPlayer(selfUser.userId, fromSeq, matchWord, condition,
                         [this](std::int32_t result, const std::string& /*reply*/) {
                             pendingMatchRequest = nullptr;
                             // Success only means the server took the search; the match comes as a notice.
                             if (result != 0) onMatch(false);
                         });
    startMatchTimeout(kMatchSearchTimeout, [this] { onMatch(false); });
}

void PindrokeModule::startMatchTimeout(float seconds, std::function<void()> onExpiry) {
    if (!matchTimerNode) {
        matchTimerNode = engine::Node::create();
        addChild(matchTimerNode);
    } else {
        // Reusing the one node means that at most one time-out runs: the set-up time-out replaces
        // that of the search.
        matchTimerNode->stopAllActions();
    }
    matchTimerNode->runAction(
        engine::Sequence::create({engine::Delay::create(seconds), engine::Call::create(std::move(onExpiry))}));
}

void PindrokeModule::removeMatchTimerNode() {
    if (!matchTimerNode) return;
    engine::Node* node = matchTimerNode;
    // Cleared first, so the next time-out makes a new node instead of using the removed one.
    matchTimerNode = nullptr;
    // The engine keeps a node whose action is running alive until its step ends.
    removeChild(node, true);
}

void PindrokeModule::onSystemMessage(const std::string& message) {
    const engine::Value root = engine::Json::parse(message);
    if (root["type"].asString() != "game_random_match") return;
    const engine::Value& info = root["info"];
    const std::string& own = selfUser.userId;
    if (own.empty()) return;  // no log-in: no notice is ours
    std::string opponent;
    std::string sequence;
    // Each side has its own sequence id in the notice. If the own user is "to", the opponent is
    // "from" and to_seq is the id to compare.
    if (info["from"].asString() == own) {
        opponent = info["to"].asString();
        sequence = info["from_seq"].asString();
    } else if (info["to"].asString() == own) {
        opponent = info["from"].asString();
        sequence = info["to_seq"].asString();
    } else {
        return;
    }
    // An ended search has an empty fromSeq, so its late notice stops here.
    if (fromSeq.empty() || sequence != fromSeq) return;
    // Set before the next two calls, as both the caller rule and the check of a held call compare
    // against it.
    peerUser.userId = opponent;
    onMatch(true);
    checkWaitingCall();
}

void PindrokeModule::onMatch(bool success) {
    // The notice can overtake the reply to the search request; a failure reported after it must
    // not end the match.
    if (pendingMatchRequest) {
        pendingMatchRequest->setCallbackEmpty();
        pendingMatchRequest = nullptr;
    }
    if (!success) {
        matchPlayerFailed();
        return;
    }
    startMatchTimeout(kCallSetupTimeout, [this] {
        onMatch(false);
        gameHangup();
    });
    callPeer();
}

void PindrokeModule::endMatchSearch() {
    fromSeq.clear();
    // Comes before the opponent is cleared, because gameHangup needs the id to tell the bridge
    // whom to hang up on.
    gameHangup();
    peerUser.userId.clear();
    removeMatchTimerNode();
}

void PindrokeModule::matchPlayerFailed() {
    endMatchSearch();
    if (listener) listener->onMatchUserResult(1, std::string());
}

void PindrokeModule::cancelMatchPlayer() {
    // The request in flight keeps its completion: a failure still reports.
    endMatchSearch();
    if (listener) listener->onMatchCanceled();
}

// The video call --------------------------------------------------------------------------

void PindrokeModule::callPeer() {
    // Both phones compare the same two ids, so only one of them calls. The order is by bytes, not
    // by number: "99" calls "100".
    if (isGreaterUserId(selfUser.userId, peerUser.userId)) gameCallup();
}

void PindrokeModule::gameCallup() {
    if (callState != 0) return;
    bridge->gameCallup(peerUser.userId, appId);
    callState = 1;
}

void PindrokeModule::gameRecall() {
    // Unlike gameCallup this does not ask for an idle state, and the state changes only if the
    // bridge accepts.
    if (bridge->gameReCall(peerUser.userId, appId)) callState = 1;
}

void PindrokeModule::gameHangup() {
    if (hasPeer()) {
        bridge->gameHangup(peerUser.userId, appId);
        callState = 0;
    }
    videoConnected = false;
}

void PindrokeModule::disconnectPeer() {
    gameHangup();
    peerUser.userId.clear();
}

void PindrokeModule::onGameCallIncoming(const std::string& callerId, int callType) {
    // The opponent's call is accepted, a call that comes before any opponent is known is held, and
    // other calls are rejected.
    if (hasPeer() && peerUser.userId == callerId && isGameCallType(callType)) {
        // A call of this caller still held ends here, so its expiry cannot
        // reject the call that is now up.
        if (waitingCallerId == callerId) {
            stopWaitingCallTimer();
            waitingCallerId.clear();
        }
        bridge->acceptGameCall(callerId, callType);
        callState = 2;
        if (listener) listener->onVideoCallStarting();
        return;
    }
    if (!hasPeer()) {
        // The notice may still be on its way: hold the call for a while. An
        // earlier hold ends here, so its expiry cannot touch this one.
        stopWaitingCallTimer();
        waitingCallerId = callerId;
        waitingCallType = callType;
        waitingCallTimer = runAction(engine::Sequence::create(
            {engine::Delay::create(kWaitingCallHold),
             engine::Call::create([this, callerId, callType] { rejectInvalidCall(callerId, callType); })}));
        return;
    }
    bridge->rejectGameCall(callerId, callType);
    callState = 0;
}

void PindrokeModule::stopWaitingCallTimer() {
    if (!waitingCallTimer) return;
    stopAction(waitingCallTimer);
    waitingCallTimer = nullptr;
}

void PindrokeModule::checkWaitingCall() {
    // The timer pointer doubles as the sign that a call is being held.
    if (!waitingCallTimer || peerUser.userId != waitingCallerId || !isGameCallType(waitingCallType)) return;
    bridge->acceptGameCall(waitingCallerId, waitingCallType);
    callState = 2;
    if (listener) listener->onVideoCallStarting();
    // Without this the expiry would reject the call just accepted, since its caller is now the
    // opponent.
    stopWaitingCallTimer();
    waitingCallerId.clear();
}

void PindrokeModule::rejectInvalidCall(const std::string& callerId, int callType) {
    if (hasPeer() && peerUser.userId == callerId) {
        bridge->rejectGameCall(callerId, callType);
        callState = 0;
    }
    waitingCallerId.clear();
    // The action that ran this has expired, so nothing may stop it through the old pointer.
    waitingCallTimer = nullptr;
}

void PindrokeModule::onGameCallAccept() {
    // An accept that comes after the call was hung up finds state 0 and is ignored.
    if (callState != 1) return;
    callState = 2;
    if (listener) listener->onVideoCallStarting();
}

// Opponent and set-up time-out stay, so gameRecall can still try again until the time-out ends the
// match.
void PindrokeModule::onGameCallReject() { callState = 0; }

void PindrokeModule::onGameCallSuccess() { onVideoMatch(true); }

void PindrokeModule::onVideoMatch(bool success) {
    removeMatchTimerNode();
    if (!success) {
        matchPlayerFailed();
        return;
    }
    if (listener) listener->onMatchUserResult(0, std::string());
    videoConnected = true;
}

void PindrokeModule::onGameCallOver() {
    callState = 0;
    // A call that ends before the video was up is a failed match; afterwards it means that the
    // opponent left.
    if (!videoConnected) {
        onVideoMatch(false);
        return;
    }
    // The opponent can still be read during this call. The fields are cleared after it, so a
    // search started inside it would lose its sequence id.
    if (listener) listener->onPeerQuit();
    fromSeq.clear();
    peerUser.userId.clear();
    videoConnected = false;
}
