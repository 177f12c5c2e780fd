#include "shell/testing/TestJvm.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "engine/jni/Jni.h"

namespace shell::testing {

namespace {

std::string& classPath() {
    static std::string path = TD_SHELL_JAR;
    return path;
}

JavaVM* gVm = nullptr;

std::mutex gMessagesMutex;
std::string gMessages;

// The JVM's output hook: keeps what it prints and passes it on to stderr.
jint JNICALL jvmPrint(FILE* stream, const char* format, va_list args) {
    char buffer[2048];
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    if (n > 0) {
        std::lock_guard<std::mutex> lock(gMessagesMutex);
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

const char* shellJar() { return TD_SHELL_JAR; }
const char* lackingShellJar() { return TD_SHELL_LACKING_JAR; }
const char* testNativesLibrary() { return TD_TEST_NATIVES; }

JavaVM* testJvm() {
    static std::once_flag once;
    std::call_once(once, [] {
        std::string cp = "-Djava.class.path=" + classPath();
        std::vector<JavaVMOption> options;
        options.push_back({cp.data(), nullptr});
        // Reports JNI misuse (pending exceptions, bad references) of the code under test.
        options.push_back({const_cast<char*>("-Xcheck:jni"), nullptr});
        options.push_back({const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&jvmPrint)});
        options.push_back({const_cast<char*>("-Xms16m"), nullptr});
        options.push_back({const_cast<char*>("-Xmx256m"), nullptr});
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = static_cast<jint>(options.size());
        args.options = options.data();
        args.ignoreUnrecognized = JNI_FALSE;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&gVm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
            std::fprintf(stderr, "cannot create the test JVM (%s)\n", cp.c_str());
            std::abort();
        }
        engine::Jni::setJavaVM(gVm);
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
        engine::Jni::clearException(env);
        gOnLoadKeptVm = engine::Jni::javaVM() == vm;
        engine::Jni::setJavaVM(vm);
    });
    return loaded;
}

bool testNativesOnLoadKeptVm() {
    loadTestNatives();
    return gOnLoadKeptVm;
}

}  // namespace shell::testing
