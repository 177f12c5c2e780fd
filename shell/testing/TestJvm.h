#pragma once
// One JVM per test process, created on first use with the stand-in shell's jar
// on the class path, and handed to engine::Jni. JVM tests run in the plain
// build only: HotSpot's own signal handling and its threads do not agree with
// AddressSanitizer and ThreadSanitizer.
#include <jni.h>

#include <string>

namespace shell::testing {

// The process's JVM (created on first call). Aborts the test program when it cannot be made.
JavaVM* testJvm();
// The calling thread's environment (attached when needed).
JNIEnv* testEnv();

// Before the first testJvm(): another class path (for example the lacking shell's jar).
// Returns true so that it can initialise a static.
bool useClassPath(std::string classPath);
// Before the first testJvm(): the library that GameHelper loads when it is first
// used (the JVM property tileduel.nativeLibrary), as the headless phone loads the game's.
bool useNativeLibrary(std::string path);

// What the JVM printed (its warnings from -Xcheck:jni: local references beyond
// capacity, JNI calls with an exception pending, bad references), since the last clear.
std::string jvmMessages();
void clearJvmMessages();

// The lacking shell's jar and the test natives library, as built (shell::shellJar() is the shell's).
const char* lackingShellJar();
const char* testNativesLibrary();

}  // namespace shell::testing
