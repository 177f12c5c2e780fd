/*
 * Exports native callbacks for the JVM to call and keeps a record of each call for the test to
 * read. An export turns its Java arguments into text and passes them to record(), which stores
 * them with the calling thread's id and wakes waitForCalls(). The three queries also answer with
 * values that the test can set beforehand. Exports run on whatever thread Java calls from, so
 * calls and answers share one mutex in a single Records object.
 */
#include "shell/testing/TestNatives.h"

#include <jni.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "engine/jni/Jni.h"

namespace shell::testing {

namespace {

struct Records {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<NativeCall> calls;
    std::int32_t language = -1;
    std::string nickName;
    bool inMatchScene = false;
};

// Built on first use, which C++ makes thread-safe, so a callback may arrive before the test has
// touched the records.
Records& records() {
    static Records r;
    return r;
}

void record(std::string name, std::vector<std::string> args) {
    Records& r = records();
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        r.calls.push_back(NativeCall{std::move(name), std::move(args), std::this_thread::get_id()});
    }
    // Notified after the lock is released, so a woken waiter does not run straight into a mutex
    // still held here.
    r.changed.notify_all();
}

}  // namespace

std::vector<NativeCall> TestNatives::calls() {
    std::lock_guard<std::mutex> lock(records().mutex);
    return records().calls;
}

// Drops the calls only; the answers set for the queries stay as they are.
void TestNatives::clear() {
    std::lock_guard<std::mutex> lock(records().mutex);
    records().calls.clear();
}

bool TestNatives::waitForCalls(std::size_t n) {
    Records& r = records();
    std::unique_lock<std::mutex> lock(r.mutex);
    // Counts all calls since the last clear(), not those made after the wait began: with two
    // recorded, waitForCalls(3) waits for one more. Gives false if the count is still short after
    // 20 seconds.
    return r.changed.wait_for(lock, std::chrono::seconds(20), [&] { return r.calls.size() >= n; });
}

void TestNatives::setLanguage(std::int32_t region) {
    std::lock_guard<std::mutex> lock(records().mutex);
    records().language = region;
}

void TestNatives::setSelfNickName(std::string bytes) {
    std::lock_guard<std::mutex> lock(records().mutex);
    records().nickName = std::move(bytes);
}

void TestNatives::setInMatchScene(bool shown) {
    std::lock_guard<std::mutex> lock(records().mutex);
    records().inMatchScene = shown;
}

}  // namespace shell::testing

using engine::Jni;
using shell::testing::record;
using shell::testing::records;

extern "C" {

JNIEXPORT void JNICALL Java_me_pindroke_brindolay_GameHelper_onSystemMessage(JNIEnv* env, jclass, jstring message) {
    record("onSystemMessage", {Jni::toText(env, message)});
}

JNIEXPORT void JNICALL Java_me_pindroke_brindolay_GameHelper_onLoginMessage(JNIEnv*, jclass, jint result) {
    record("onLoginMessage", {std::to_string(result)});
}

JNIEXPORT void JNICALL Java_me_pindroke_brindolay_GameHelper_onSocialAuth(JNIEnv* env, jclass, jint result,
                                                                         jstring code, jint provider) {
    record("onSocialAuth", {std::to_string(result), Jni::toText(env, code), std::to_string(provider)});
}

JNIEXPORT void JNICALL Java_me_pindroke_brindolay_GameHelper_onGameCallHangup(JNIEnv*, jclass) {
    record("onGameCallHangup", {});
}

JNIEXPORT void JNICALL Java_me_pindroke_brindolay_GameHelper_onMessageServerDisconnetSucess(JNIEnv*, jclass) {
    record("onMessageServerDisconnetSucess", {});
}

JNIEXPORT void JNICALL Java_me_pindroke_brindolay_GameHelper_onGameCallIncoming(JNIEnv* env, jclass, jstring callerId,
                                                                               jint callType) {
    record("onGameCallIncoming", {Jni::toText(env, callerId), std::to_string(callType)});
}

JNIEXPORT void JNICALL Java_me_pindroke_brindolay_GameHelper_onPeerVideoData(JNIEnv* env, jclass, jbyteArray frame,
                                                                            jint width, jint height, jint rotation,
                                                                            jboolean flag) {
    const auto bytes = Jni::toBytes(env, frame);
    // The frame's text is built from an iterator range, so zero bytes in it are kept.
    record("onPeerVideoData", {std::string(bytes.begin(), bytes.end()), std::to_string(width),
                               std::to_string(height), std::to_string(rotation), flag ? "true" : "false"});
}

JNIEXPORT jint JNICALL Java_me_pindroke_brindolay_GameHelper_getLanguage(JNIEnv*, jclass) {
    // Recorded before the lock is taken: record() locks the same mutex, which is not recursive, so
    // calling it under the lock would deadlock.
    record("getLanguage", {});
    std::lock_guard<std::mutex> lock(records().mutex);
    return records().language;
}

JNIEXPORT jstring JNICALL Java_me_pindroke_brindolay_GameHelper_getSelfNickName(JNIEnv* env, jclass) {
    record("getSelfNickName", {});
    std::string name;
    {
        std::lock_guard<std::mutex> lock(records().mutex);
        name = records().nickName;
    }
    // Made from the copy, outside the lock. release() gives up ownership of the local reference,
    // so it is still valid when it is returned to Java.
    return Jni::newString(env, name).release();
}

JNIEXPORT jboolean JNICALL Java_me_pindroke_brindolay_GameHelper_isInMatchScene(JNIEnv*, jclass) {
    record("isInMatchScene", {});
    std::lock_guard<std::mutex> lock(records().mutex);
    return records().inMatchScene ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"
