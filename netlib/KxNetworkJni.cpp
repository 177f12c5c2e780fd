// The stand-in shell tells the library about the video call through these
// natives of tileduel.shell.PeerAgent (the JVM finds them in this library when
// the game's library, which needs it, has been loaded).
#include <jni.h>

#include <string>

#include "netlib/kxnetwork_test.h"

namespace {

std::string text(JNIEnv* env, jstring s) {
    if (s == nullptr) return {};
    const char* chars = env->GetStringUTFChars(s, nullptr);
    if (chars == nullptr) return {};
    std::string out(chars);
    env->ReleaseStringUTFChars(s, chars);
    return out;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) JNIEXPORT void JNICALL
Java_tileduel_shell_PeerAgent_callUp(JNIEnv* env, jclass, jstring server, jstring user, jstring session, jstring peer) {
    const std::string s = text(env, server), u = text(env, user), k = text(env, session), p = text(env, peer);
    kxnet_set_call(s.c_str(), u.c_str(), k.c_str(), p.c_str());
}

extern "C" __attribute__((visibility("default"))) JNIEXPORT void JNICALL
Java_tileduel_shell_PeerAgent_callDown(JNIEnv*, jclass) {
    kxnet_set_call(nullptr, nullptr, nullptr, nullptr);
}
