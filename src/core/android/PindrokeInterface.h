/*
 * Sets out, as an abstract class, the requests that the game makes of its platform: message login,
 * calls to a peer, media, video frames, ads, sharing and version checks. Requests return directly,
 * while later outcomes, such as a login result or an accepted call, come back as events that
 * PindrokeInterfaceAndroid::update hands to PindrokeModule. Video frames are fetched by the caller
 * and handed over through reference parameters.
 */
#pragma once
// Everything the core module may ask of the Java shell. The one
// implementation is PindrokeInterfaceAndroid.
#include <cstdint>
#include <string>

// A forward declaration is enough, because the type is used here only as a pointer.
class InterfaceLiserner;

class PindrokeInterface {
public:
    // Virtual, so that deleting an implementation through this type also runs the derived
    // destructor.
    virtual ~PindrokeInterface() = default;

    // The Android implementation ignores the argument and sends its events to the module instance.
    virtual void setInterfaceLiserner(InterfaceLiserner* liserner) = 0;
    // The bool is the shell's direct answer to the request; the login result code arrives
    // separately in a LoginMessageServer event.
    virtual bool loginMesssageServer(const std::string& userId, const std::string& sessionId,
                                     const std::string& server, const std::string& region,
                                     const std::string& countryCode) = 0;
    virtual void loginoutMesssageServer() = 0;
    virtual bool isMessageServerLogined() = 0;
    // The Android implementation does not pass the flag on, so true and false act alike there.
    virtual void mediaInit(bool) = 0;
    virtual void mediaRelease() = 0;
    virtual void pauseVideo() = 0;
    virtual void resumeVideo() = 0;
    virtual bool gameCallup(const std::string& peerId, int callType) = 0;
    virtual bool gameReCall(const std::string& peerId, int callType) = 0;
    virtual bool gameHangup(const std::string& peerId, int callType) = 0;
    virtual void acceptGameCall(const std::string& callerId, int callType) = 0;
    virtual void rejectGameCall(const std::string& callerId, int callType) = 0;
    // Frame takes: the caller owns the buffer and frees it with free().
    virtual bool getPeerVideoData(std::uint8_t*& buffer, std::int32_t& width, std::int32_t& height,
                                  std::int32_t& rotation, bool& flag) = 0;
    virtual bool getSelfVideoData(std::uint8_t*& buffer, std::int32_t& width, std::int32_t& height,
                                  std::int32_t& rotation, bool& flag) = 0;
    // Arms a one-time notice: the first peer frame after true uses it up, and the caller must set
    // it again for another.
    virtual void setLisernPeerVideo(bool listen) = 0;
    virtual void newVersion(const std::string& url) = 0;
    virtual void openUrl(const std::string& url) = 0;
    // Has no effect in the Android implementation.
    virtual void setSystemSleepDisable(bool disable) = 0;
    virtual void gaScreen(const std::string& screen) = 0;
    virtual void gaEvent(const std::string& category, const std::string& action, const std::string& label) = 0;
    virtual void facebookLogin() = 0;
    virtual void qqLogin() = 0;
    virtual void weChatLogin() = 0;
    virtual void socialLogout() = 0;
    virtual void popFeedback() = 0;
    virtual void showBulletin(const std::string& url) = 0;
    virtual void hideBulletin() = 0;
    virtual void showBannerAds() = 0;
    virtual void hideBannerAds() = 0;
    virtual void showInterstitial(int placement) = 0;
    virtual bool adIsReady(int adType) = 0;
    virtual void playBotVideo(const std::string& url) = 0;
    virtual void stopBotVideo() = 0;
    virtual bool getPeerFrame(int value, const std::string& name) = 0;
    virtual std::string getShotPathWithName(const std::string& name) = 0;
    virtual void shareRecordShot(const std::string& path) = 0;
    // Returns nothing, as the answer comes later in a CheckVersionResult event.
    virtual void checkVersionWithHostName(const std::string& host) = 0;
    virtual std::string getCurrentVersion() = 0;
    // The shell's re-decoding of the text's bytes; the input unchanged when the shell lacks it.
    virtual std::string stringUTF(const std::string& text) = 0;
    virtual void gotoAppComment() = 0;
    // The session id comes before the user id here, the reverse of loginMesssageServer; both are
    // strings, so the compiler will not notice a swap.
    virtual void onLoginComplete(const std::string& sessionId, const std::string& userId,
                                 std::int64_t createTime) = 0;
    virtual void gotoFacebook(const std::string& socialId) = 0;
};
