/*
 * Builds a table with which a test can call the shell's methods over JNI and compare what the
 * shell says it received. A row holds the class, name and signature of a call, the arguments to
 * pass, the strings expected back and a letter for the kind of result. Rows borrow their names and
 * signatures through raw pointers, so that text has to outlive the returned vector; string
 * literals and function-level statics do.
 */
#pragma once
// Every static method of the stand-in shell that the native side calls, with
// its exact JNI signature and sample arguments.
#include <string>
#include <vector>

#include "engine/jni/Jni.h"

namespace shelltest {

// JNI wants class names with slashes instead of dots.
constexpr const char* kGameHelper = "me/pindroke/brindolay/GameHelper";
constexpr const char* kSoundManager = "me/pindroke/fennicar/util/SoundManager";

struct ShellMethod {
    const char* className;
    const char* method;
    // Parameter types in brackets, then the return type. JNI finds a method by its name and this
    // exact text, so one wrong letter makes the lookup fail.
    const char* signature;
    // The C++ type has to fit the signature: a plain int for I, std::int64_t for J, and
    // JniArg::bytes with an explicit length for [B.
    std::vector<engine::JniArg> args;
    // Numbers are expected in decimal, so -4 comes back as "-4". Text may differ from args: the
    // four-byte UTF-8 character sent to loginMessageServer is expected as two three-byte
    // surrogates, which is JNI's modified UTF-8, while the bytes given to stringUTF are expected
    // unchanged.
    std::vector<std::string> recorded;  // the arguments as the shell records them
    // Repeats the return type after the closing bracket of signature: void, boolean or an object
    // (here a String). Change the two together.
    char result;                        // 'V', 'Z' or 'L'
};

inline std::vector<ShellMethod> shellMethods() {
    const char* S = "(Ljava/lang/String;I)";
    auto sig = [](const char* params, const char* result) { return std::string(params) + result; };
    // Static because the rows keep the c_str() pointers: plain locals would be gone on return and
    // leave the gameCall rows dangling. The first one becomes "(Ljava/lang/String;I)Z".
    static const std::string gameSigZ = sig(S, "Z"), gameSigV = sig(S, "V");
    const char* G = kGameHelper;
    return {
        {G, "loginMessageServer",
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Z",
         {"u1", "pw", "srv", "cn", "x\xF0\x9F\x98\x80"}, {"u1", "pw", "srv", "cn", "x\xED\xA0\xBD\xED\xB8\x80"}, 'Z'},
        {G, "logoutMessageServer", "()V", {}, {}, 'V'},
        {G, "isMessageServerLogin", "()Z", {}, {}, 'Z'},
        {G, "beginMedia", "()V", {}, {}, 'V'},
        {G, "endMedia", "()V", {}, {}, 'V'},
        {G, "pauseVideo", "()V", {}, {}, 'V'},
        {G, "resumeVideo", "()V", {}, {}, 'V'},
        {G, "gameCall", gameSigZ.c_str(), {"12345", 3100}, {"12345", "3100"}, 'Z'},
        {G, "gameReCall", gameSigZ.c_str(), {"12345", 3100}, {"12345", "3100"}, 'Z'},
        {G, "gameHangup", gameSigZ.c_str(), {"12345", 3100}, {"12345", "3100"}, 'Z'},
        {G, "gameCallAccept", gameSigV.c_str(), {"777", 3100}, {"777", "3100"}, 'V'},
        {G, "gameCallReject", gameSigV.c_str(), {"777", 3100}, {"777", "3100"}, 'V'},
        {G, "newVersion", "(Ljava/lang/String;)V", {"http://h/app"}, {"http://h/app"}, 'V'},
        {G, "openUrl", "(Ljava/lang/String;)V", {"http://h/page"}, {"http://h/page"}, 'V'},
        {G, "gaScreen", "(Ljava/lang/String;)V", {"lobby"}, {"lobby"}, 'V'},
        {G, "gaEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", {"cat", "act", "lab"},
         {"cat", "act", "lab"}, 'V'},
        {G, "facebookLogin", "()V", {}, {}, 'V'},
        {G, "qqLogin", "()V", {}, {}, 'V'},
        {G, "weChatLogin", "()V", {}, {}, 'V'},
        {G, "socialLogout", "()V", {}, {}, 'V'},
        {G, "startFeedBack", "()V", {}, {}, 'V'},
        {G, "showBulletin", "(Ljava/lang/String;)V", {"http://h/b"}, {"http://h/b"}, 'V'},
        {G, "hideBulletin", "()V", {}, {}, 'V'},
        {G, "showBannerAds", "()V", {}, {}, 'V'},
        {G, "hideBannerAds", "()V", {}, {}, 'V'},
        {G, "showInterstitial", "(I)V", {2}, {"2"}, 'V'},
        {G, "isAdReady", "(I)Z", {1}, {"1"}, 'Z'},
        {G, "playBotVideo", "(Ljava/lang/String;)V", {"http://h/v.mp4"}, {"http://h/v.mp4"}, 'V'},
        {G, "stopBotVideo", "()V", {}, {}, 'V'},
        {G, "getPeerFrame", "(ILjava/lang/String;)Z", {-4, "shot"}, {"-4", "shot"}, 'Z'},
        {G, "getShotPathWithName", "(Ljava/lang/String;)Ljava/lang/String;", {"shot"}, {"shot"}, 'L'},
        {G, "shareRecordShot", "(Ljava/lang/String;)V", {"/tmp/s.png"}, {"/tmp/s.png"}, 'V'},
        {G, "checkVersionWithHostName", "(Ljava/lang/String;)V", {"game.example"}, {"game.example"}, 'V'},
        {G, "getCurrentVersion", "()Ljava/lang/String;", {}, {}, 'L'},
        {G, "stringUTF", "([B)Ljava/lang/String;", {engine::JniArg::bytes("ab\xF0\x9F\x98\x80", 6)},
         {"ab\xF0\x9F\x98\x80"}, 'L'},
        {G, "gotoAppComment", "()V", {}, {}, 'V'},
        {G, "onLoginComplete", "(Ljava/lang/String;Ljava/lang/String;J)V",
         {"sess", "uid", std::int64_t{1700000000123}}, {"sess", "uid", "1700000000123"}, 'V'},
        {G, "gotoFacebook", "(Ljava/lang/String;)V", {"fb1"}, {"fb1"}, 'V'},
        {G, "appEnterForeground", "()V", {}, {}, 'V'},
        {kSoundManager, "playBackgroundMusic", "(Ljava/lang/String;I)V", {"/w/brindolaySound/a.mp3", 10},
         {"/w/brindolaySound/a.mp3", "10"}, 'V'},
        {kSoundManager, "stopBackgroundMusic", "()V", {}, {}, 'V'},
        {kSoundManager, "playEffect", "(Ljava/lang/String;I)V", {"/w/brindolaySound/b.mp3", 2},
         {"/w/brindolaySound/b.mp3", "2"}, 'V'},
    };
}

}  // namespace shelltest
