/*
 * Runs the shell's JVM inside this process and speaks to its Java classes through static JNI
 * calls. A successful start sets a flag that stopping, call printing and error reading test first,
 * so without a JVM they return a harmless answer and touch no Java. The log of shell calls is kept
 * on the Java side; here only the position of the next unprinted entry is held, so each entry is
 * printed once.
 */
#include "host/PhoneShell.h"

#include "host/PhoneOptions.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/base/FileUtils.h"
#include "engine/jni/Jni.h"
#include "shell/ShellJvm.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// GCC announces its sanitizers with these macros, while Clang answers through __has_feature below.
#define TD_PHONE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
// The test sits in its own nested #if because a compiler without __has_feature could not parse it
// on the same line as the defined() check.
#define TD_PHONE_SANITIZED 1
#endif
#endif

namespace phone {

namespace {

constexpr const char* kScript = "tileduel/shell/Script";
// The JVM's heap stays bounded however long the phone runs.
constexpr const char* kHeapLimit = "-Xmx64m";

// Asks Java's Runtime.maxMemory(); -1 when the class, a method or the object can't be had. The
// local references are deleted by hand, since native code that doesn't return to Java gets no
// automatic release.
long long maxHeapBytes() {
    JNIEnv* env = engine::Jni::env();
    jclass runtime = env->FindClass("java/lang/Runtime");
    if (!runtime) return -1;
    jmethodID get = env->GetStaticMethodID(runtime, "getRuntime", "()Ljava/lang/Runtime;");
    jmethodID max = env->GetMethodID(runtime, "maxMemory", "()J");
    jobject r = get ? env->CallStaticObjectMethod(runtime, get) : nullptr;
    const long long bytes = r && max ? env->CallLongMethod(r, max) : -1;
    if (r) env->DeleteLocalRef(r);
    env->DeleteLocalRef(runtime);
    return bytes;
}

// Asks for the argument as bytes first and as text only when that gives null. A byte array is
// shown by its length alone, as in <12 bytes>; text is quoted, so the string "null" differs from a
// missing value.
std::string argument(int call, int arg) {
    JNIEnv* env = engine::Jni::env();
    auto bytes = engine::Jni::callStaticObject(kScript, "callArgBytes", "(II)[B", {call, arg});
    if (bytes) return "<" + std::to_string(env->GetArrayLength(static_cast<jbyteArray>(bytes.get()))) + " bytes>";
    auto text = engine::Jni::callStaticObject(kScript, "callArgText", "(II)Ljava/lang/String;", {call, arg});
    return text ? "\"" + engine::Jni::toText(env, static_cast<jstring>(text.get())) + "\"" : "null";
}

}  // namespace

std::string PhoneShell::gameLibrary() {
    const char* env = std::getenv("TD_GAME_LIBRARY");
    // A variable that is set but empty counts as unset. The name on the right is fixed when the
    // program is built.
    return env && *env ? env : TD_GAME_LIBRARY;
}

std::vector<std::string> PhoneShell::properties(const PhoneOptions& options) {
    // Options left at their defaults leave the shell its own settings (its environment variables).
    const PhoneOptions defaults;
    std::vector<std::string> out;
    // Compared by value, so an explicit --version-result 0 adds nothing, just like leaving it out;
    // 2 gives -Dtileduel.phone.versionResult=2.
    if (options.versionResult != defaults.versionResult) {
        out.push_back("-Dtileduel.phone.versionResult=" + std::to_string(options.versionResult));
    }
    if (options.recordedVideoSeconds != defaults.recordedVideoSeconds) {
        out.push_back("-Dtileduel.phone.botVideoSeconds=" + std::to_string(options.recordedVideoSeconds));
    }
    return out;
}

bool PhoneShell::jvmSupported() {
#ifdef TD_PHONE_SANITIZED
    return false;
#else
    return true;
#endif
}

bool PhoneShell::start(bool withShell, const std::vector<std::string>& jvmOptions) {
    if (!withShell || !jvmSupported()) {
        // Running without a JVM counts as success: the result is true, but running_ stays false.
        std::printf("running without the shell%s: shell calls find no method\n",
                    withShell ? " (its JVM does not run in a sanitizer build)" : "");
        return true;
    }
    shell::JvmSettings settings;
    settings.options.push_back(kHeapLimit);  // the caller's options may set another
    settings.options.insert(settings.options.end(), jvmOptions.begin(), jvmOptions.end());
    // The shell keeps screenshots in the writable folder.
    settings.options.push_back("-Dtileduel.phone.writableDir=" + engine::FileUtils::instance().writablePath());
    settings.nativeLibrary = gameLibrary();
    if (!shell::startJvm(settings)) {
        std::fprintf(stderr, "headless phone: the JVM with the shell could not be started\n");
        return false;
    }
    // Set before the library is loaded, because errors() returns an empty string while this is
    // false and the failure message below needs the reason.
    running_ = true;
    // The shell loads the game's library now rather than at its first call, so
    // a library that does not load ends the run at once.
    if (!engine::Jni::callStaticBoolean("tileduel/shell/Shell", "loadConfiguredLibrary", "()Z")) {
        const std::string why = errors();
        std::fprintf(stderr, "headless phone: the game's library %s did not load: %s\n", settings.nativeLibrary.c_str(),
                     why.empty() ? "no reason given" : why.c_str());
        return false;
    }
    // The limit as the JVM reports it, shifted from bytes to megabytes: 67108864 >> 20 is 64.
    const long long heap = maxHeapBytes();
    std::printf("JVM heap at most %lld MB\n", heap >> 20);
    return true;
}

bool PhoneShell::playHeadlessPhone() {
    return engine::Jni::callStaticVoid("tileduel/shell/HeadlessPhone", "install", "()V");
}

bool PhoneShell::stop() {
    // With no JVM there are no threads to stop, so this counts as stopped.
    if (!running_) return true;
    return engine::Jni::callStaticBoolean("tileduel/shell/HeadlessPhone", "shutdown", "()Z");
}

std::size_t PhoneShell::printNewCalls(long frame) {
    if (!running_) return 0;
    // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
    // number and keep the loop running.
    const auto n = static_cast<std::size_t>(std::max(0, engine::Jni::callStaticInt(kScript, "callCount", "()I")));
    std::size_t shown = 0;
    // Continues where the last print ended: with printed_ at 3 and n at 5, entries 3 and 4 are
    // printed and 2 is returned.
    for (; printed_ < n; ++printed_, ++shown) {
        const int i = static_cast<int>(printed_);
        std::string line = engine::Jni::callStaticString(kScript, "callClass", "(I)Ljava/lang/String;", {i});
        line += "." + engine::Jni::callStaticString(kScript, "callMethod", "(I)Ljava/lang/String;", {i}) + "(";
        const int argc = engine::Jni::callStaticInt(kScript, "callArgCount", "(I)I", {i});
        // Only the second and later arguments get a comma in front; the closing bracket comes from
        // the printf format.
        for (int j = 0; j < argc; ++j) line += (j ? ", " : "") + argument(i, j);
        std::printf("frame %ld: shell call %s)\n", frame, line.c_str());
    }
    std::fflush(stdout);
    return shown;
}

std::string PhoneShell::errors() const {
    // Empty also when no JVM runs, so an empty result alone doesn't show that the shell worked.
    if (!running_) return {};
    return engine::Jni::callStaticString(kScript, "errors", "()Ljava/lang/String;");
}

}  // namespace phone
