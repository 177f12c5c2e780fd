#pragma once
// Starts the process's JVM with the stand-in shell, as the headless phone and
// the JVM tests do (on a phone the JVM is there already and the game's library
// only receives it in JNI_OnLoad). One JVM per process.
#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace shell {

using JvmPrintHook = jint(JNICALL*)(FILE* stream, const char* format, va_list args);

struct JvmSettings {
    std::string classPath;      // the shell's jar (shellJar() by default)
    std::string nativeLibrary;  // absolute path of the game's library, loaded when GameHelper is first used; may be empty
    bool checkJni = false;      // -Xcheck:jni: the JVM reports JNI misuse
    JvmPrintHook print = nullptr;  // receives everything the JVM prints
    std::vector<std::string> options;  // further JVM options
};

// The shell's jar as built.
const char* shellJar();

// Creates the JVM and hands it to engine::Jni; the calling thread stays attached.
// Null when it cannot be made, or when this process made one already.
JavaVM* startJvm(const JvmSettings& settings);

}  // namespace shell
