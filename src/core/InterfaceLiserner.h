#pragma once
// What the shell bridge hands to the core module: the queued shell events
// and the shell's two direct queries that the module answers.
#include <string>

class InterfaceLiserner {
public:
    virtual void onLoginMessageServer(int result) = 0;
    // The reason is always null.
    virtual void onMessageServerKick(const char* reason) = 0;
    virtual void onMessageServerDisconnectSuccess() = 0;
    virtual void onGameCallIncoming(const std::string& callerId, int callType) = 0;
    virtual void onGameCallReject() = 0;
    virtual void onGameCallAccept() = 0;
    virtual void onGameCallOver() = 0;
    virtual void onGameCallSuccess() = 0;
    virtual void onSocialAuth(int result, const std::string& code, int provider) = 0;
    virtual void onPeerVideoDataComing() = 0;
    virtual void onBotVideoDidEnd() = 0;
    // The two queries run on shell threads.
    virtual std::string getSelfNickName() = 0;
    virtual std::string getAdsPriorityOrder(int adType) = 0;
    virtual void onCheckVersionResult(int result) = 0;
    virtual void onSystemMessage(const std::string& message) = 0;

protected:
    ~InterfaceLiserner() = default;
};
