#pragma once
// The shell bridge over the static methods of me/pindroke/brindolay/GameHelper.
// Each call looks its method up again; a missing method calls nothing and
// gives false, the empty text or nothing (stringUTF gives its input back).
//
// It also owns the queue of shell events, drained one event per frame into
// the core module, and the two video mailboxes. addEvent and the frame
// operations may run on any thread; everything else on the main thread.
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/base/Ref.h"
#include "src/core/GameEvent.h"
#include "src/core/android/PindrokeInterface.h"
#include "src/media/AndroidVideoData.h"

class PindrokeInterfaceAndroid : public PindrokeInterface, public engine::Ref {
public:
    static constexpr const char* kClassName = "me/pindroke/brindolay/GameHelper";

    PindrokeInterfaceAndroid();
    ~PindrokeInterfaceAndroid() override;

    void setInterfaceLiserner(InterfaceLiserner* liserner) override;
    bool loginMesssageServer(const std::string& userId, const std::string& sessionId, const std::string& server,
                             const std::string& region, const std::string& countryCode) override;
    void loginoutMesssageServer() override;
    bool isMessageServerLogined() override;
    void mediaInit(bool) override;
    void mediaRelease() override;
    void pauseVideo() override;
    void resumeVideo() override;
    bool gameCallup(const std::string& peerId, int callType) override;
    bool gameReCall(const std::string& peerId, int callType) override;
    bool gameHangup(const std::string& peerId, int callType) override;
    void acceptGameCall(const std::string& callerId, int callType) override;
    void rejectGameCall(const std::string& callerId, int callType) override;
    bool getPeerVideoData(std::uint8_t*& buffer, std::int32_t& width, std::int32_t& height,
                          std::int32_t& rotation, bool& flag) override;
    bool getSelfVideoData(std::uint8_t*& buffer, std::int32_t& width, std::int32_t& height,
                          std::int32_t& rotation, bool& flag) override;
    void setLisernPeerVideo(bool listen) override;
    void newVersion(const std::string& url) override;
    void openUrl(const std::string& url) override;
    void setSystemSleepDisable(bool disable) override;
    void gaScreen(const std::string& screen) override;
    void gaEvent(const std::string& category, const std::string& action, const std::string& label) override;
    void facebookLogin() override;
    void qqLogin() override;
    void weChatLogin() override;
    void socialLogout() override;
    void popFeedback() override;
    void showBulletin(const std::string& url) override;
    void hideBulletin() override;
    void showBannerAds() override;
    void hideBannerAds() override;
    void showInterstitial(int placement) override;
    bool adIsReady(int adType) override;
    void playBotVideo(const std::string& url) override;
    void stopBotVideo() override;
    bool getPeerFrame(int value, const std::string& name) override;
    std::string getShotPathWithName(const std::string& name) override;
    void shareRecordShot(const std::string& path) override;
    void checkVersionWithHostName(const std::string& host) override;
    std::string getCurrentVersion() override;
    std::string stringUTF(const std::string& text) override;
    void gotoAppComment() override;
    void onLoginComplete(const std::string& sessionId, const std::string& userId, std::int64_t createTime) override;
    void gotoFacebook(const std::string& socialId) override;

    // Per frame, main thread: hands at most one queued event to the core module.
    virtual void update(float dt);

    // Any thread: appends a copy of the event.
    void addEvent(const GameEvent& event);
    // Any thread: the first opponent frame after arming also posts event 5.
    void setPeerVideoData(const void* bytes, std::int32_t size, std::int32_t width, std::int32_t height,
                          std::int32_t rotation, bool flag);
    void setSelfVideoData(const void* bytes, std::int32_t size, std::int32_t width, std::int32_t height,
                          std::int32_t rotation, bool flag);
    void clearVideoData(bool self);
    // Tells the shell that the application is in the foreground again.
    virtual void appEnterForeground();

    std::size_t pendingEvents() const;
    // A copy of the queue, oldest first.
    std::vector<GameEvent> queuedEvents() const;
    AndroidVideoData& selfVideo() { return *selfVideoSlot; }
    AndroidVideoData& peerVideo() { return *peerVideoSlot; }
    bool isListeningPeerVideo() const { return listenPeerVideo.load(); }

private:
    void init();

    std::deque<GameEvent> eventQueue;
    mutable std::mutex eventLock;
    std::unique_ptr<AndroidVideoData> selfVideoSlot;
    std::unique_ptr<AndroidVideoData> peerVideoSlot;
    std::atomic<bool> listenPeerVideo{false};
};
