#pragma once
// The process-wide core module: log-in state, the own and the opponent's
// user, match and video-call state, the peer message queue and the one
// listener (the scene that is shown). Every scene reaches the shell, the
// network library and the opponent through it.
//
// Made on the main thread on first use (getInstance); the phone never destroys
// it (tests do). Shell threads reach it only through the native callbacks,
// which hold it (PindrokeModule::Hold) and never create it; the network
// library's thread only appends to the peer message queue, also under a hold.
// destroyInstance waits for the holds taken before it to end.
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
class Value;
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

    // Other threads: the ready instance (or, with `existing`, the instance as soon
    // as it is made), kept from being freed while the hold lives. Null when there
    // is none. Keep it short: destroyInstance waits for it.
    class Hold {
    public:
        explicit Hold(bool existing = false);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        PindrokeModule* get() const { return module_; }
        PindrokeModule* operator->() const { return module_; }
        explicit operator bool() const { return module_ != nullptr; }

    private:
        PindrokeModule* module_;
    };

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

    // Matching and video-call set-up (main thread). An empty word asks for a
    // random match, any other word is a friend code.
    void matchPlayer(const std::string& word);
    void cancelMatchPlayer();
    // Hangs up and forgets the opponent; the search's sequence id stays.
    void disconnectPeer();
    // The side whose user id is greater places the call.
    void callPeer();
    void gameRecall();
    bool isVideoConnected() const { return videoConnected; }
    const std::string& getFromSeq() const { return fromSeq; }
    // 32 lower-case hexadecimal digits drawn from lrand48.
    static std::string get_uuid();
    // The match condition text for a match setting: {"sex":0}, {"sex":1} or empty.
    static std::string matchCondition(int matchSetting);
    // True when a is greater than b byte by byte (a longer text beats its prefix).
    static bool isGreaterUserId(const std::string& a, const std::string& b);

    static constexpr float kMatchSearchTimeout = 30.0f;
    static constexpr float kCallSetupTimeout = 30.0f;
    static constexpr float kWaitingCallHold = 5.0f;

    // Advertising, bulletin and recorded-opponent video (main thread).
    void showBulletin();
    void hideBulletin();
    void showBannerAds();
    void hideBannerAds();
    bool showInterstitial(int placement, bool force);
    bool adIsReady(int adType);
    // The URL of a recorded opponent video when one is due, else empty.
    std::string getBotVideoUrl();
    void playBotVideo(const std::string& unused);
    void stopBotVideo();

    // Tests: the own user, as a log-in sets it.
    void testSetSelf(const KxUser& user) { selfUser = user; }
    // Tests and the headless phone's duel: the opponent, as a connected match sets it.
    void testSetPeer(const KxUser& user) { peerUser = user; }

    // True while the match lobby is shown; written by the lobby, read by the shell.
    std::atomic<bool> inMatchScene{false};

    static constexpr float kLoginCheckDelay = 5.0f;

    // Tests: how getInstance makes the bridge (null restores the shell bridge).
    static void setBridgeFactory(std::function<PindrokeInterfaceAndroid*()> factory);
    // Tests, main thread: drops the instance. Callbacks that hold it finish first;
    // later ones find none.
    static void destroyInstance();

    // Peer channel (main thread). Envelope "type" values.
    static constexpr std::int32_t kPeerEnvelopeReady = 23;
    static constexpr std::int32_t kPeerEnvelopeGame = 26;
    static constexpr float kReadyTimeout = 20.0f;
    // The envelope texts, in the JSON writer's indented form.
    static std::string peerReadyEnvelope();
    static std::string peerGameEnvelope(const std::string& message);
    // Sends a game message to the opponent; a refused one is lost silently.
    void sendGameServerMsgToPeer(const std::string& message);
    // Converts the emoji to the channel's form and sends; the library's result.
    int sendPeerMessage(const char* text);
    // The own ready message: onSelfReady(0), then the handshake or a 20 s time-out.
    void selfReady();
    // Stops a ready time-out that is still running; a new search calls it too.
    void stopReadyTimer();
    std::int32_t getReadyFlags() const { return readyFlags; }

    // Log-in control (main thread).
    bool loadUserData();
    bool autoLogin(LoginCallback callback);
    void afterLogin();
    void onUserDataComplete(int result);
    void userLoginout();
    void serversLoginout();
    void socialLogin(LoginCallback callback, SocialType provider);
    void socialLogout();
    void onSocialAuthComplete(int result, const std::string& reply, void* request);
    void onLoginComplete(const std::string& sessionId, const std::string& userId, std::int64_t createTime);
    const std::string& getLoginErrorMessage() const { return loginErrorMessage; }
    SocialType getInSocialLogin() const { return inSocialLogin; }
    bool isLoginCallbackWaiting() const { return static_cast<bool>(loginCallback); }

    // Shell pass-throughs (main thread).
    void mediaInit(bool init);
    void mediaRelease();
    void pauseVideo();
    void resumeVideo();
    void setLisernPeerVideo(bool listen);
    bool getSelfVideoData(std::uint8_t*& buffer, std::int32_t& width, std::int32_t& height, std::int32_t& rotation,
                          bool& flag);
    bool getPeerVideoData(std::uint8_t*& buffer, std::int32_t& width, std::int32_t& height, std::int32_t& rotation,
                          bool& flag);
    void newVersion(const std::string& url);
    void openUrl(const std::string& url);
    void gaScreen(const std::string& screen);
    void gaEvent(const std::string& category, const std::string& action, const std::string& label);
    void popFeedback();
    void gotoAppComment();
    void gotoFacebook(const std::string& socialId);
    void shareRecordShot(const std::string& path);
    std::string getShotPathWithName(const std::string& name);
    bool getPeerVideoFrame(int value, const std::string& name);
    std::string getCurrentVer();
    // "brindolay-" and the shell's version text.
    std::string getClientVersion();
    void checkVersion(CheckVersionCallback callback);
    // Power and match cards bought with coins, uploaded as new totals.
    void buyGoods(int power, int matchCards, int coins);
    void uploadProductCallback(int result, const std::string& reply, engine::Ref* request);
    // The update-check host handed to the shell (a setting).
    static void setUpdateCheckHost(const std::string& host);
    static std::string getUpdateCheckHost();

private:
    PindrokeModule() = default;
    // One received peer message (the peer channel).
    void onGameDataProcess(const std::string& text);
    // Matching and video-call set-up.
    void match();
    void onMatch(bool success);
    void matchPlayerFailed();
    void onVideoMatch(bool success);
    void gameCallup();
    void gameHangup();
    void rejectInvalidCall(const std::string& callerId, int callType);
    void checkWaitingCall();
    // Ends the search or set-up: sequence, call, opponent and time-out.
    void endMatchSearch();
    // Starts one time-out on matchTimerNode, stopping whatever ran there.
    void startMatchTimeout(float seconds, std::function<void()> onExpiry);
    void removeMatchTimerNode();
    void stopWaitingCallTimer();
    bool isGameCallType(int callType) const { return callType == appId || callType == 0; }
    // Points the player data's ad check at the policy.
    void initAdsPolicy();
    void onPeerReady();
    void onPeerMessage(const engine::Value& envelope);
    void onAllReady();
    void readyTimeout();
    // Log-in: the failure text of a provider, empty for an unknown provider.
    static std::string providerFailureText(SocialType provider, int result);
    void finishLogin(int result, const std::string& message);
    // What the server requests read of the module, installed once.
    void linkRequestContext();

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
    int waitingCallType = 0;
    engine::Action* waitingCallTimer = nullptr;
    engine::Action* loginCheckTimer = nullptr;
    engine::Action* readyTimer = nullptr;
    std::string loginErrorMessage;
    std::string fromSeq;
    std::string matchWord;
    engine::Node* matchTimerNode = nullptr;
    mutable std::mutex peerDataLock;
    std::deque<std::string> peerDataQueue;
    std::int32_t readyFlags = 0;
    bool videoConnected = false;
    KxMatchPlayerRequest* pendingMatchRequest = nullptr;

    // What the shell's direct queries read: the settings store (published once,
    // at creation, for shell threads) and the advertising order source.
    std::atomic<KxClearData*> clearData_{nullptr};
    mutable std::mutex querySourceLock_;
    std::function<std::string(int)> adsPriorityOrderSource_;
};
