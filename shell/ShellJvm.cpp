/*
 * Builds the JVM's option list from JvmSettings, creates the JVM and registers it with
 * engine::Jni, whose helpers the test code then uses.
 */
#include "shell/ShellJvm.h"

#include <atomic>

#include "engine/jni/Jni.h"

namespace shell {

const char* shellJar() { return TD_SHELL_JAR; }

JavaVM* startJvm(const JvmSettings& settings) {
    static std::atomic<bool> started{false};
    // The flag is set before any work, so a failed attempt also uses up the process's one try, and
    // of two threads calling together one gets null.
    if (started.exchange(true)) return nullptr;
    std::vector<std::string> texts;
    texts.push_back("-Djava.class.path=" + (settings.classPath.empty() ? std::string(shellJar()) : settings.classPath));
    if (!settings.nativeLibrary.empty()) texts.push_back("-Dtileduel.nativeLibrary=" + settings.nativeLibrary);
    if (settings.checkJni) texts.push_back("-Xcheck:jni");
    texts.insert(texts.end(), settings.options.begin(), settings.options.end());
    std::vector<JavaVMOption> options;
    // Options hold pointers into texts, so texts must be complete before this loop and live until
    // the JVM is created.
    for (std::string& t : texts) options.push_back({t.data(), nullptr});
    if (settings.print != nullptr) {
        options.push_back({const_cast<char*>("vfprintf"), reinterpret_cast<void*>(settings.print)});
    }
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    // An option that the JVM does not know makes creation fail, and the caller gets null instead
    // of a JVM that ignores it.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) return nullptr;
    engine::Jni::setJavaVM(vm);
    return vm;
}

}  // namespace shell
