#pragma once
// A small library of the game's native callbacks for tests. The stand-in shell
// loads it with System.load (see loadTestNatives), so the JVM binds
// GameHelper's native methods to its exported names exactly as a phone binds
// them to the game's library. It exports onSystemMessage, onLoginMessage,
// onSocialAuth, onGameCallIncoming, onGameCallHangup,
// onMessageServerDisconnetSucess, onPeerVideoData, getLanguage,
// getSelfNickName and isInMatchScene; the others stay unbound. The test program
// links this same library, so both sides see one copy of its records.
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace shell::testing {

struct NativeCall {
    std::string name;               // "onLoginMessage"
    std::vector<std::string> args;  // texts in Java's own byte form, numbers and booleans in decimal, bytes as they are
    std::thread::id thread;
};

class TestNatives {
public:
    static std::vector<NativeCall> calls();
    static void clear();
    // Waits (bounded) until at least n calls were recorded.
    static bool waitForCalls(std::size_t n);

    // Answers of the direct queries.
    static void setLanguage(std::int32_t region);
    static void setSelfNickName(std::string bytes);
    static void setInMatchScene(bool shown);
};

// Loads the test natives into the test JVM once; true when loaded. The first load
// also checks that the library's JNI_OnLoad handed its JavaVM to engine::Jni.
bool loadTestNatives();
bool testNativesOnLoadKeptVm();

}  // namespace shell::testing
