/*
 * Starts the one JVM that a test process shares and loads the test natives into it. The class path
 * and library path sit in function statics that testJvm() reads once, inside its call_once, so
 * they have to be set before anything asks for the JVM or an environment. The JVM's print hook
 * collects its output in a mutex-guarded string that tests read and clear. loadTestNatives() works
 * on the same JVM and also notes whether loading the library gave engine::Jni its VM back.
 */
#include "shell/testing/TestJvm.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "engine/jni/Jni.h"
#include "shell/ShellJvm.h"

namespace shell::testing {

namespace {

std::string& classPath() {
    static std::string path = shell::shellJar();
    return path;
}

// Function statics: set from other files' static initialisers.
std::string& nativeLibrary() {
    static std::string path;
    return path;
}

JavaVM* gVm = nullptr;

std::mutex gMessagesMutex;
std::string gMessages;

// The JVM's output hook: keeps what it prints and passes it on to stderr.
jint JNICALL jvmPrint(FILE* stream, const char* format, va_list args) {
    char buffer[2048];
    va_list copy;
    // vsnprintf uses up the list it is given, so it gets a copy and args stays good for vfprintf
    // below.
    va_copy(copy, args);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    if (n > 0) {
        std::lock_guard<std::mutex> lock(gMessagesMutex);
        // vsnprintf returns the length of the whole text, not of what fitted: for a 3000-byte
        // message n is 3000, but only 2047 bytes are kept.
        gMessages.append(buffer, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1));
    }
    return std::vfprintf(stream ? stream : stderr, format, args);
}

}  // namespace

std::string jvmMessages() {
    std::lock_guard<std::mutex> lock(gMessagesMutex);
    return gMessages;
}

void clearJvmMessages() {
    std::lock_guard<std::mutex> lock(gMessagesMutex);
    gMessages.clear();
}

bool useClassPath(std::string path) {
    classPath() = std::move(path);
    return true;
}

bool useNativeLibrary(std::string path) {
    nativeLibrary() = std::move(path);
    return true;
}

const char* lackingShellJar() { return TD_SHELL_LACKING_JAR; }
const char* testNativesLibrary() { return TD_TEST_NATIVES; }

JavaVM* testJvm() {
    static std::once_flag once;
    std::call_once(once, [] {
        JvmSettings settings;
        settings.classPath = classPath();
        settings.nativeLibrary = nativeLibrary();
        // Reports JNI misuse (pending exceptions, leaked local references) of the code under test.
        settings.checkJni = true;
        settings.print = &jvmPrint;
        settings.options = {"-Xms16m", "-Xmx256m"};
        gVm = startJvm(settings);
        if (gVm == nullptr) {
            std::fprintf(stderr, "cannot create the test JVM (%s)\n", settings.classPath.c_str());
            std::abort();
        }
    });
    return gVm;
}

JNIEnv* testEnv() {
    testJvm();
    return engine::Jni::env();
}

}  // namespace shell::testing

#include "shell/testing/TestNatives.h"

namespace shell::testing {

namespace {
bool gOnLoadKeptVm = false;
}

bool loadTestNatives() {
    static bool loaded = false;
    static std::once_flag once;
    std::call_once(once, [] {
        JavaVM* vm = testJvm();
        // Taken before the VM is forgotten below, because testEnv() goes through engine::Jni.
        JNIEnv* env = testEnv();
        // Forget the VM so that only the library's JNI_OnLoad can give it back.
        engine::Jni::setJavaVM(nullptr);
        engine::JniLocal<jclass> script(env, env->FindClass("tileduel/shell/Script"));
        jmethodID load = script ? env->GetStaticMethodID(script.get(), "loadLibrary", "(Ljava/lang/String;)Z")
                                : nullptr;
        if (load != nullptr) {
            engine::JniLocal<jstring> path = engine::Jni::newString(env, testNativesLibrary());
            loaded = env->CallStaticBooleanMethod(script.get(), load, path.get()) == JNI_TRUE;
        }
        // A class or method that is not found leaves an exception pending; it is cleared here and
        // loaded stays false.
        engine::Jni::clearException(env);
        gOnLoadKeptVm = engine::Jni::javaVM() == vm;
        // Put back whatever the load did, so that later testEnv() calls find the VM again.
        engine::Jni::setJavaVM(vm);
    });
    return loaded;
}

bool testNativesOnLoadKeptVm() {
    loadTestNatives();
    return gOnLoadKeptVm;
}

}  // namespace shell::testing
