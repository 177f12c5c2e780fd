#pragma once
// The process-wide core module: log-in state, the own and the opponent's
// user, match and video-call state, the peer message queue and the one
// listener (the scene that is shown). Every scene reaches the shell, the
// network library and the opponent through it.
//
// Made on the main thread on first use (getInstance) and never destroyed.
// Shell threads reach it only through the native callbacks, which use
// readyInstance() and never create it; the network library's thread only
// appends to the peer message queue.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "src/core/InterfaceLiserner.h"
#include "src/data/KxUser.h"

namespace engine {
class Action;
}
class GameServerLiserner;
class KxClearData;
class KxMatchPlayerRequest;
class PindrokeInterfaceAndroid;

// -1 logged out, 0 user data present, 1 logged in to the message server.
using LoginState = std::int32_t;
// 0 idle, 1 calling, 2 in call.
using CallState = std::int32_t;
// 10 WeChat, 11 QQ, 13 Facebook.
using SocialType = std::int32_t;

class PindrokeModule : public engine::Node, public InterfaceLiserner {
public:
    using LoginCallback = std::function<void(int result, const std::string& message)>;
    using CheckVersionCallback = std::function<void(int result)>;

    // Main thread: the instance, made (with its bridge) on first use.
    static PindrokeModule* getInstance();
    // Any thread: the instance, or null while none has been made. The network
    // thread may see it while its initialisation still runs.
    static PindrokeModule* existingInstance();
    // Any thread: the instance once made and initialised, else null (the shell's callbacks).
    static PindrokeModule* readyInstance();

    ~PindrokeModule() override;
    bool init() override;
    void update(float dt) override;

    // InterfaceLiserner.
    void onCheckVersionResult(int result) override;
    void onBotVideoDidEnd() override;
    std::string getSelfNickName() override;
    std::string getAdsPriorityOrder(int adType) override;
    void onSocialAuth(int result, const std::string& code, int provider) override;
    void onLoginMessageServer(int result) override;
    void onMessageServerKick(const char* reason) override;
    void onMessageServerDisconnectSuccess() override;
    void onGameCallIncoming(const std::string& callerId, int callType) override;
    void onGameCallReject() override;
    void onGameCallAccept() override;
    void onGameCallOver() override;
    void onGameCallSuccess() override;
    void onPeerVideoDataComing() override;
    void onSystemMessage(const std::string& message) override;

    // Any thread: the own user's country code as stored.
    std::string getCountryCode();
    // Main thread: where getAdsPriorityOrder reads (the remote configuration's
    // table). The source runs on shell threads and must be safe there.
    void setAdsPriorityOrderSource(std::function<std::string(int adType)> source);

    // Registers the peer-data callback with the network library and starts the per-frame update.
    void initUdpPlus();
    // Network thread: queues one received peer message.
    void onGameDataArrived(const char* text);
    std::size_t pendingPeerMessages() const;

    PindrokeInterfaceAndroid* getInterface() const { return bridge; }
    void setGameServerLiserner(GameServerLiserner* liserner) { listener = liserner; }
    GameServerLiserner* getGameServerLiserner() const { return listener; }

    const KxUser& getSelf() const { return selfUser; }
    const std::string& getUid() const { return selfUser.userId; }
    const std::string& getSessionId() const { return sessionId; }
    std::int64_t getCreateTime() const { return selfUser.createTime; }
    const KxUser& getPeer() const { return peerUser; }
    bool hasPeer() const { return !peerUser.userId.empty(); }
    LoginState getLoginState() const { return loginState; }
    CallState getCallState() const { return callState; }
    int getAppId() const { return appId; }

    // The application returned to the foreground (event 6).
    void appResumeActive();
    void setSleepDisable(bool disable);
    // After a resume: starts the delayed check of a social log-in that still waits.
    void checkIsLogin();
    // The delayed part of the check (log-in control).
    void checkIsLoginDelay();

    // True while the match lobby is shown; written by the lobby, read by the shell.
    std::atomic<bool> inMatchScene{false};

    static constexpr float kLoginCheckDelay = 5.0f;

    // Tests: how getInstance makes the bridge (null restores the shell bridge).
    static void setBridgeFactory(std::function<PindrokeInterfaceAndroid*()> factory);
    // Tests, main thread, with no shell or network thread calling in: drops the instance.
    static void destroyInstance();

private:
    PindrokeModule() = default;
    // One received peer message (the peer channel).
    void onGameDataProcess(const std::string& text);

    // Fields that matching, the peer channel and the ready handshake use are
    // marked until their code is in.
    SocialType inSocialLogin = 0;
    std::string sessionId;
    KxUser selfUser;
    KxUser peerUser;
    int appId = 0;
    CallState callState = 0;
    PindrokeInterfaceAndroid* bridge = nullptr;
    LoginState loginState = -1;
    CheckVersionCallback checkVersionCallback;
    LoginCallback loginCallback;
    GameServerLiserner* listener = nullptr;
    std::string waitingCallerId;
    [[maybe_unused]] int waitingCallType = 0;
    [[maybe_unused]] engine::Action* waitingCallTimer = nullptr;
    engine::Action* loginCheckTimer = nullptr;
    [[maybe_unused]] engine::Action* readyTimer = nullptr;
    std::string loginErrorMessage;
    std::string fromSeq;
    std::string matchWord;
    [[maybe_unused]] engine::Node* matchTimerNode = nullptr;
    mutable std::mutex peerDataLock;
    std::deque<std::string> peerDataQueue;
    [[maybe_unused]] std::int32_t readyFlags = 0;
    [[maybe_unused]] bool videoConnected = false;
    [[maybe_unused]] KxMatchPlayerRequest* pendingMatchRequest = nullptr;

    // What the shell's direct queries read: the settings store (published once,
    // at creation, for shell threads) and the advertising order source.
    std::atomic<KxClearData*> clearData_{nullptr};
    mutable std::mutex querySourceLock_;
    std::function<std::string(int)> adsPriorityOrderSource_;
};
