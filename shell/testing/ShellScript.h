#pragma once
// C++ side of the stand-in shell's scripting surface (Java class tileduel.shell.Script):
// script the phone's answers, read the calls the native side made, fire native
// callbacks from the shell's own thread. Needs the test JVM (TestJvm.h).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/jni/Jni.h"

namespace shell::testing {

struct RecordedCall {
    std::string className;  // "me/pindroke/brindolay/GameHelper"
    std::string method;
    std::string signature;
    // Arguments as text in Java's own byte form: strings as they are ("<null>"
    // for null), numbers and booleans in decimal; byte arrays as their bytes.
    std::vector<std::string> args;
    std::string thread;  // name of the Java thread that made the call
};

class ShellScript {
public:
    // Forgets calls, answers, reactions and errors (waits for the shell thread first).
    static void reset();

    static void setAnswer(const std::string& method, bool answer);
    static void setAnswer(const std::string& method, const std::string& answer);
    static void setNullAnswer(const std::string& method);
    // One-call answers, used in order before the standing answer.
    static void queueAnswer(const std::string& method, bool answer);
    static void queueAnswer(const std::string& method, const std::string& answer);
    // A Java PhoneBehaviour class (public, no arguments) plays the phone until reset.
    static bool useBehaviour(const std::string& className);
    // Each later call of method fires the native callback with args on the shell thread.
    static void react(const std::string& method, const std::string& callback, engine::JniArgs args = {});

    static std::vector<RecordedCall> calls();
    // Code points of argument j of call i as Java holds them ("U+61 U+1F600").
    static std::string argCodePoints(int call, int arg);

    // Fires a native callback on the shell thread; fire returns at once.
    static void fire(const std::string& callback, engine::JniArgs args = {});
    // Waits for the callback; its result as text ("" for void), nothing on failure.
    static std::optional<std::string> fireAndWait(const std::string& callback, engine::JniArgs args = {});
    // Waits (bounded) until the shell thread has run all that was posted.
    static bool waitIdle();

    static bool loadLibrary(const std::string& path);
    // Failures of native calls and loads, one per line.
    static std::string errors();

    static constexpr std::int64_t kTimeoutMs = 20000;
};

}  // namespace shell::testing
