/*
 * Joins the game to the Java shell in both directions. Requests to the shell become static JNI
 * calls on one Java class, where method name, signature and argument order must match the Java
 * side. In the other direction, events wait in a queue guarded by a mutex, and update, scheduled
 * by init, hands at most one per frame to PindrokeModule. Video frames bypass that queue and are
 * kept in two slots, one for self and one for the peer, until they are fetched. A new peer frame
 * is announced through the queue only when setLisernPeerVideo has armed the notice.
 */
#include "src/core/android/PindrokeInterfaceAndroid.h"

#include "engine/jni/Jni.h"
#include "engine/scene/Director.h"
#include "src/core/PindrokeModule.h"

using engine::Jni;

namespace {

constexpr const char* C = PindrokeInterfaceAndroid::kClassName;
// In a JNI signature the brackets hold the parameter types and the last letter is the result: V
// for void here, Z for boolean in kStrInt. A signature that differs from the Java method makes the
// lookup fail.
constexpr const char* kStr = "(Ljava/lang/String;)V";
constexpr const char* kStrInt = "(Ljava/lang/String;I)Z";

// Gives the argument the fixed 32-bit type that matches the I, a Java int, in the signatures.
std::int32_t i32(int v) { return static_cast<std::int32_t>(v); }

}  // namespace

PindrokeInterfaceAndroid::PindrokeInterfaceAndroid() { init(); }

// The scheduler holds the bridge while its update is scheduled, so it goes only after that ends.
PindrokeInterfaceAndroid::~PindrokeInterfaceAndroid() = default;

// The slots must exist before the first frame comes in, since the video methods use them without a
// null check. The notice starts unarmed, so early peer frames are stored but raise no event.
void PindrokeInterfaceAndroid::init() {
    engine::Director::instance().getScheduler().scheduleUpdate(
        this, [this](float dt) { update(dt); }, 0, false);
    selfVideoSlot = std::make_unique<AndroidVideoData>();
    peerVideoSlot = std::make_unique<AndroidVideoData>();
    listenPeerVideo.store(false);
}

// Events ----------------------------------------------------------------------

void PindrokeInterfaceAndroid::addEvent(const GameEvent& event) {
    // The lock lets Java callbacks add events from their own threads while update takes them out.
    std::lock_guard<std::mutex> lock(eventLock);
    eventQueue.push_back(event);
}

// The count is true only for the moment of the call, as another thread may add an event right
// after the lock is released.
std::size_t PindrokeInterfaceAndroid::pendingEvents() const {
    std::lock_guard<std::mutex> lock(eventLock);
    return eventQueue.size();
}

// Copies the waiting events, oldest first, and leaves the queue itself untouched.
std::vector<GameEvent> PindrokeInterfaceAndroid::queuedEvents() const {
    std::lock_guard<std::mutex> lock(eventLock);
    return {eventQueue.begin(), eventQueue.end()};
}

// Takes one event per call, in order of arrival, so three events added together are handled over
// three frames. Handlers therefore run on the thread that drives the scheduler, not on the one
// that called addEvent.
void PindrokeInterfaceAndroid::update(float /*dt*/) {
    GameEvent event;
    {
        // The lock covers only the removal. A handler may add an event itself, and addEvent would
        // then lock the same std::mutex, which is not recursive and would deadlock if it were
        // still held.
        std::lock_guard<std::mutex> lock(eventLock);
        if (eventQueue.empty()) return;
        // The event is moved out before pop_front, which destroys the element that front refers
        // to.
        event = std::move(eventQueue.front());
        eventQueue.pop_front();
    }
    PindrokeModule* module = PindrokeModule::getInstance();
    // Each type fixes which of intArg1, strArg1 and intArg2 carry meaning, so a new type needs the
    // same layout here and where it is posted.
    switch (event.type) {
    case SystemMessage: module->onSystemMessage(event.strArg1); break;
    case MessageServerKick: module->onMessageServerKick(nullptr); break;
    case GameCallSuccess: module->onGameCallSuccess(); break;
    case GameCallOver: module->onGameCallOver(); break;
    case PeerVideoDataComing: module->onPeerVideoDataComing(); break;
    case AppResumeActive: module->appResumeActive(); break;
    case LoginMessageServer: module->onLoginMessageServer(event.intArg1); break;
    case MessageServerDisconnectSuccess: module->onMessageServerDisconnectSuccess(); break;
    case BotVideoDidEnd: module->onBotVideoDidEnd(); break;
    case SocialAuth: module->onSocialAuth(event.intArg1, event.strArg1, event.intArg2); break;
    case CheckVersionResult: module->onCheckVersionResult(event.intArg1); break;
    case GameCallAccept: module->onGameCallAccept(); break;
    case GameCallReject: module->onGameCallReject(); break;
    // The id is in strArg1 and the call type in intArg1, so the arguments are passed text first.
    case GameCallIncoming: module->onGameCallIncoming(event.strArg1, event.intArg1); break;
    default: break;  // an unknown type still used up this frame's turn
    }
}

// Video frames ------------------------------------------------------------------

void PindrokeInterfaceAndroid::setPeerVideoData(const void* bytes, std::int32_t size, std::int32_t width,
                                                std::int32_t height, std::int32_t rotation, bool flag) {
    // The exchange reads and clears the flag in one step, so two frames arriving together cannot
    // both see true. If 30 frames follow one setLisernPeerVideo(true), one event is queued and all
    // 30 still go to the slot.
    if (listenPeerVideo.exchange(false)) {
        GameEvent event;
        event.type = PeerVideoDataComing;
        addEvent(event);
    }
    peerVideoSlot->setVideoData(bytes, size, width, height, rotation, flag);
}

// Self frames raise no event; whoever wants them asks through getSelfVideoData.
void PindrokeInterfaceAndroid::setSelfVideoData(const void* bytes, std::int32_t size, std::int32_t width,
                                                std::int32_t height, std::int32_t rotation, bool flag) {
    selfVideoSlot->setVideoData(bytes, size, width, height, rotation, flag);
}

// True clears the self slot, false the peer slot. The notice flag and events already queued are
// left alone.
void PindrokeInterfaceAndroid::clearVideoData(bool self) {
    (self ? selfVideoSlot : peerVideoSlot)->clearVideoData();
}

bool PindrokeInterfaceAndroid::getPeerVideoData(std::uint8_t*& buffer, std::int32_t& width, std::int32_t& height,
                                                std::int32_t& rotation, bool& flag) {
    return peerVideoSlot->getVideoData(buffer, width, height, rotation, flag);
}

bool PindrokeInterfaceAndroid::getSelfVideoData(std::uint8_t*& buffer, std::int32_t& width, std::int32_t& height,
                                                std::int32_t& rotation, bool& flag) {
    return selfVideoSlot->getVideoData(buffer, width, height, rotation, flag);
}

// Passing false withdraws a notice not yet used, but an event already in the queue is still
// delivered.
void PindrokeInterfaceAndroid::setLisernPeerVideo(bool listen) { listenPeerVideo.store(listen); }

// Shell calls ---------------------------------------------------------------------

void PindrokeInterfaceAndroid::setInterfaceLiserner(InterfaceLiserner*) {
    // Events always go to the module instance.
}

// The signature lists five strings, matched by position to the argument list. Since all five have
// the same type, a changed order would still run but hand the Java method the wrong values.
bool PindrokeInterfaceAndroid::loginMesssageServer(const std::string& userId, const std::string& sessionId,
                                                   const std::string& server, const std::string& region,
                                                   const std::string& countryCode) {
    return Jni::callStaticBoolean(
        C, "loginMessageServer",
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Z",
        {userId, sessionId, server, region, countryCode});
}

void PindrokeInterfaceAndroid::loginoutMesssageServer() { Jni::callStaticVoid(C, "logoutMessageServer", "()V"); }
// The Java method is named isMessageServerLogin, without the final "ed", and is looked up by that
// exact text.
bool PindrokeInterfaceAndroid::isMessageServerLogined() {
    return Jni::callStaticBoolean(C, "isMessageServerLogin", "()Z");
}
// The Java beginMedia takes no parameter, so the flag ends here.
void PindrokeInterfaceAndroid::mediaInit(bool) { Jni::callStaticVoid(C, "beginMedia", "()V"); }
void PindrokeInterfaceAndroid::mediaRelease() { Jni::callStaticVoid(C, "endMedia", "()V"); }
void PindrokeInterfaceAndroid::pauseVideo() { Jni::callStaticVoid(C, "pauseVideo", "()V"); }
void PindrokeInterfaceAndroid::resumeVideo() { Jni::callStaticVoid(C, "resumeVideo", "()V"); }

// The three call methods share kStrInt, so each Java method must take a string and an int and
// return a boolean.
bool PindrokeInterfaceAndroid::gameCallup(const std::string& peerId, int callType) {
    return Jni::callStaticBoolean(C, "gameCall", kStrInt, {peerId, i32(callType)});
}
bool PindrokeInterfaceAndroid::gameReCall(const std::string& peerId, int callType) {
    return Jni::callStaticBoolean(C, "gameReCall", kStrInt, {peerId, i32(callType)});
}
bool PindrokeInterfaceAndroid::gameHangup(const std::string& peerId, int callType) {
    return Jni::callStaticBoolean(C, "gameHangup", kStrInt, {peerId, i32(callType)});
}
// This method and rejectGameCall spell out their signature because kStrInt ends in Z, while these
// Java methods return nothing.
void PindrokeInterfaceAndroid::acceptGameCall(const std::string& callerId, int callType) {
    Jni::callStaticVoid(C, "gameCallAccept", "(Ljava/lang/String;I)V", {callerId, i32(callType)});
}
void PindrokeInterfaceAndroid::rejectGameCall(const std::string& callerId, int callType) {
    Jni::callStaticVoid(C, "gameCallReject", "(Ljava/lang/String;I)V", {callerId, i32(callType)});
}

void PindrokeInterfaceAndroid::newVersion(const std::string& url) { Jni::callStaticVoid(C, "newVersion", kStr, {url}); }
void PindrokeInterfaceAndroid::openUrl(const std::string& url) { Jni::callStaticVoid(C, "openUrl", kStr, {url}); }
// Does nothing, so a caller cannot rely on it to keep the screen on.
void PindrokeInterfaceAndroid::setSystemSleepDisable(bool) {}
void PindrokeInterfaceAndroid::gaScreen(const std::string& screen) {
    Jni::callStaticVoid(C, "gaScreen", kStr, {screen});
}
void PindrokeInterfaceAndroid::gaEvent(const std::string& category, const std::string& action,
                                       const std::string& label) {
    Jni::callStaticVoid(C, "gaEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                        {category, action, label});
}
void PindrokeInterfaceAndroid::facebookLogin() { Jni::callStaticVoid(C, "facebookLogin", "()V"); }
void PindrokeInterfaceAndroid::qqLogin() { Jni::callStaticVoid(C, "qqLogin", "()V"); }
void PindrokeInterfaceAndroid::weChatLogin() { Jni::callStaticVoid(C, "weChatLogin", "()V"); }
void PindrokeInterfaceAndroid::socialLogout() { Jni::callStaticVoid(C, "socialLogout", "()V"); }
// The Java name is startFeedBack, so a search for popFeedback on the Java side will not find it.
void PindrokeInterfaceAndroid::popFeedback() { Jni::callStaticVoid(C, "startFeedBack", "()V"); }
void PindrokeInterfaceAndroid::showBulletin(const std::string& url) {
    Jni::callStaticVoid(C, "showBulletin", kStr, {url});
}
void PindrokeInterfaceAndroid::hideBulletin() { Jni::callStaticVoid(C, "hideBulletin", "()V"); }
void PindrokeInterfaceAndroid::showBannerAds() { Jni::callStaticVoid(C, "showBannerAds", "()V"); }
void PindrokeInterfaceAndroid::hideBannerAds() { Jni::callStaticVoid(C, "hideBannerAds", "()V"); }
void PindrokeInterfaceAndroid::showInterstitial(int placement) {
    Jni::callStaticVoid(C, "showInterstitial", "(I)V", {i32(placement)});
}
bool PindrokeInterfaceAndroid::adIsReady(int adType) {
    return Jni::callStaticBoolean(C, "isAdReady", "(I)Z", {i32(adType)});
}
void PindrokeInterfaceAndroid::playBotVideo(const std::string& url) {
    Jni::callStaticVoid(C, "playBotVideo", kStr, {url});
}
void PindrokeInterfaceAndroid::stopBotVideo() { Jni::callStaticVoid(C, "stopBotVideo", "()V"); }
// The int comes first in this signature, unlike in kStrInt, so that constant cannot be used here.
bool PindrokeInterfaceAndroid::getPeerFrame(int value, const std::string& name) {
    return Jni::callStaticBoolean(C, "getPeerFrame", "(ILjava/lang/String;)Z", {i32(value), name});
}
std::string PindrokeInterfaceAndroid::getShotPathWithName(const std::string& name) {
    return Jni::callStaticString(C, "getShotPathWithName", "(Ljava/lang/String;)Ljava/lang/String;", {name});
}
void PindrokeInterfaceAndroid::shareRecordShot(const std::string& path) {
    Jni::callStaticVoid(C, "shareRecordShot", kStr, {path});
}
// Starts the check only; the outcome enters through the native onCheckVersionResult and reaches
// the module by way of update.
void PindrokeInterfaceAndroid::checkVersionWithHostName(const std::string& host) {
    Jni::callStaticVoid(C, "checkVersionWithHostName", kStr, {host});
}
std::string PindrokeInterfaceAndroid::getCurrentVersion() {
    return Jni::callStaticString(C, "getCurrentVersion", "()Ljava/lang/String;");
}

std::string PindrokeInterfaceAndroid::stringUTF(const std::string& text) {
    // The bytes up to the first zero byte, as a Java byte array.
    const std::size_t n = text.find('\0');
    // For the five bytes 'a', 'b', zero, 'c', 'd' the length is 2; with no zero byte it is the
    // full size.
    const std::size_t length = n == std::string::npos ? text.size() : n;
    // Starting from the input makes it the fallback: if the try call yields no string, the text
    // goes back as it came, including what follows a zero byte.
    std::string out = text;
    // The bytes go over as [B, a Java byte array, and not as a string, so that the decoding is
    // left to the Java method.
    Jni::tryCallStaticString(C, "stringUTF", "([B)Ljava/lang/String;",
                             {engine::JniArg::bytes(text.data(), length)}, out);
    return out;
}

void PindrokeInterfaceAndroid::gotoAppComment() { Jni::callStaticVoid(C, "gotoAppComment", "()V"); }
// J stands for a Java long, so createTime must stay a 64-bit value; narrowing it would no longer
// match the signature.
void PindrokeInterfaceAndroid::onLoginComplete(const std::string& sessionId, const std::string& userId,
                                               std::int64_t createTime) {
    Jni::callStaticVoid(C, "onLoginComplete", "(Ljava/lang/String;Ljava/lang/String;J)V",
                        {sessionId, userId, createTime});
}
void PindrokeInterfaceAndroid::gotoFacebook(const std::string& socialId) {
    Jni::callStaticVoid(C, "gotoFacebook", kStr, {socialId});
}
// Not part of PindrokeInterface, so a caller needs the PindrokeInterfaceAndroid type to reach it.
void PindrokeInterfaceAndroid::appEnterForeground() { Jni::callStaticVoid(C, "appEnterForeground", "()V"); }
