// The native methods of me/pindroke/brindolay/GameHelper, exported by the
// game's library under the names the JVM derives from the class and method.
#include <jni.h>

#include "engine/jni/Jni.h"
#include "src/core/android/PindrokeNatives.h"

using engine::Jni;

namespace {

// The Java string is turned into native text at once, because env and the jstring are valid only
// during this call while the event is handled later. Callers pass the two numbers side by side,
// but postEvent takes the text between them.
void postText(JNIEnv* env, std::int32_t type, jstring text, std::int32_t intArg1 = 0, std::int32_t intArg2 = 0) {
    PindrokeNatives::postEvent(type, intArg1, Jni::toText(env, text), intArg2);
}

// The holder gives up its local reference here, since the JVM needs it to be still valid when the
// native method returns it.
jstring answer(JNIEnv* env, const std::string& text) { return Jni::newString(env, text).release(); }

// Reads the frame for the duration of the call only; the mailbox keeps its own copy.
template <typename Store>
void frame(JNIEnv* env, jbyteArray array, jint width, jint height, jint rotation, jboolean flag, Store store) {
    // A null or empty array ends the call before anything is stored, so it does not replace a
    // frame that is already waiting.
    if (!array) return;
    const jsize length = env->GetArrayLength(array);
    if (length < 1) return;
    jbyte* bytes = env->GetByteArrayElements(array, nullptr);
    // Null means the JVM could not supply the bytes and may have left an exception pending. It is
    // cleared so that it does not surface in the Java caller, and this frame is dropped.
    if (!bytes) {
        Jni::clearException(env);
        return;
    }
    store(bytes, static_cast<std::int64_t>(length), width, height, rotation, flag == JNI_TRUE);
    // JNI_ABORT frees the elements without copying them back, which suits bytes that were only
    // read. The release must come after store, which still needs the pointer.
    env->ReleaseByteArrayElements(array, bytes, JNI_ABORT);
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_me_pindroke_brindolay_GameHelper_onSystemMessage(JNIEnv* env, jclass, jstring message) {
    postText(env, SystemMessage, message);
}

// The event has no arguments; update answers it with onMessageServerKick(nullptr).
JNIEXPORT void JNICALL Java_me_pindroke_brindolay_GameHelper_onMessageServerKickoff(JNIEnv*, jclass) {
    PindrokeNatives::postEvent(MessageServerKick);
}

JNIEXPORT void JNICALL Java_me_pindroke_brindolay_GameHelper_onGameCallSuccess(JNIEnv*, jclass) {
    PindrokeNatives::postEvent(GameCallSuccess);
}

JNIEXPORT void JNICALL Java_me_pindroke_brindolay_GameHelper_onGameCallHangup(JNIEnv*, jclass) {
    PindrokeNatives::postEvent(GameCallOver);
}

// The result code travels in intArg1, from which update passes it to onLoginMessageServer.
JNIEXPORT void JNICALL Java_me_pindroke_brindolay_GameHelper_onLoginMessage(JNIEnv*, jclass, jint result) {
    PindrokeNatives::postEvent(LoginMessageServer, result);
}

// The spelling of the method name is part of the exported symbol, so it can change only together
// with the Java declaration.
JNIEXPORT void JNICALL Java_me_pindroke_brindolay_GameHelper_onMessageServerDisconnetSucess(JNIEnv*, jclass) {
    PindrokeNatives::postEvent(MessageServerDisconnectSuccess);
}

JNIEXPORT void JNICALL Java_me_pindroke_brindolay_GameHelper_onBotVideoDidEnd(JNIEnv*, jclass) {
    PindrokeNatives::postEvent(BotVideoDidEnd);
}

// The result goes into intArg1, the code into strArg1 and the provider into intArg2; update reads
// them back in the order result, code, provider.
JNIEXPORT void JNICALL Java_me_pindroke_brindolay_GameHelper_onSocialAuth(JNIEnv* env, jclass, jint result,
                                                                          jstring code, jint provider) {
    postText(env, SocialAuth, code, result, provider);
}

// Ends the round trip begun by PindrokeModule::checkVersion: the event leads to
// onCheckVersionResult, which runs the stored callback.
JNIEXPORT void JNICALL Java_me_pindroke_brindolay_GameHelper_onCheckVersionResult(JNIEnv*, jclass, jint result) {
    PindrokeNatives::postEvent(CheckVersionResult, result);
}

JNIEXPORT void JNICALL Java_me_pindroke_brindolay_GameHelper_onGameCallAccept(JNIEnv*, jclass) {
    PindrokeNatives::postEvent(GameCallAccept);
}

JNIEXPORT void JNICALL Java_me_pindroke_brindolay_GameHelper_onGameCallReject(JNIEnv*, jclass) {
    PindrokeNatives::postEvent(GameCallReject);
}

// The call type takes intArg1 and the caller's id strArg1, so update swaps them back when it calls
// onGameCallIncoming(id, type).
JNIEXPORT void JNICALL Java_me_pindroke_brindolay_GameHelper_onGameCallIncoming(JNIEnv* env, jclass,
                                                                                jstring callerId, jint callType) {
    postText(env, GameCallIncoming, callerId, callType);
}

// Peer and self frames share the checks in frame and differ only in the store function they hand
// to it.
JNIEXPORT void JNICALL Java_me_pindroke_brindolay_GameHelper_onPeerVideoData(JNIEnv* env, jclass, jbyteArray data,
                                                                             jint width, jint height, jint rotation,
                                                                             jboolean flag) {
    frame(env, data, width, height, rotation, flag, &PindrokeNatives::peerVideoData);
}

JNIEXPORT void JNICALL Java_me_pindroke_brindolay_GameHelper_onSelfVideoData(JNIEnv* env, jclass, jbyteArray data,
                                                                             jint width, jint height, jint rotation,
                                                                             jboolean flag) {
    frame(env, data, width, height, rotation, flag, &PindrokeNatives::selfVideoData);
}

JNIEXPORT void JNICALL Java_me_pindroke_brindolay_GameHelper_onClearVideoData(JNIEnv*, jclass, jboolean self) {
    PindrokeNatives::clearVideoData(self == JNI_TRUE);
}

// The body is empty, but the symbol has to exist: a Java call to a native method with no matching
// function throws UnsatisfiedLinkError.
JNIEXPORT void JNICALL Java_me_pindroke_brindolay_GameHelper_onChatVideoPlayed(JNIEnv*, jclass, jboolean) {}

// This and the getters below must give Java a value before they return, so they ask
// PindrokeNatives directly and post no event.
JNIEXPORT jint JNICALL Java_me_pindroke_brindolay_GameHelper_getLanguage(JNIEnv*, jclass) {
    return PindrokeNatives::language();
}

JNIEXPORT jstring JNICALL Java_me_pindroke_brindolay_GameHelper_getSelfNickName(JNIEnv* env, jclass) {
    return answer(env, PindrokeNatives::selfNickName());
}

// The C++ bool is mapped to the JNI constants by hand, as jboolean is an 8-bit integer type.
JNIEXPORT jboolean JNICALL Java_me_pindroke_brindolay_GameHelper_isInMatchScene(JNIEnv*, jclass) {
    return PindrokeNatives::inMatchScene() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jstring JNICALL Java_me_pindroke_brindolay_GameHelper_getAdsPriorityOrder(JNIEnv* env, jclass,
                                                                                    jint adType) {
    return answer(env, PindrokeNatives::adsPriorityOrder(adType));
}

JNIEXPORT jstring JNICALL Java_me_pindroke_brindolay_GameHelper_getUserCountryCode(JNIEnv* env, jclass) {
    return answer(env, PindrokeNatives::userCountryCode());
}

}  // extern "C"
