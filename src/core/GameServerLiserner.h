#pragma once
// The listener of the shown scene: the core module reports to it. Every
// default does nothing, so a scene overrides what it needs.
#include <string>

class GameServerLiserner {
public:
    // 0 when the matched opponent's video call is up, 1 when the search or set-up failed.
    virtual void onMatchUserResult(int result, const std::string& text) {}
    virtual void onMatchCanceled() {}
    virtual void onPeerQuit() {}
    virtual void onPeerReady(int) {}
    // 0 when the own ready message was sent, 1 when the ready time-out fired.
    virtual void onSelfReady(int) {}
    virtual void onAllReady() {}
    virtual void onPeerMessage(const std::string& message) {}
    virtual void onAppResume() {}
    virtual void onServerKick() {}
    virtual void onVideoCallStarting() {}
    virtual void onPeerVideoDataComing() {}
    virtual void onBotVideoDidEnd() {}
    virtual void onUserDataUpdate() {}

protected:
    ~GameServerLiserner() = default;
};
