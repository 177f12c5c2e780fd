#pragma once
// The JNI helper: the process's JavaVM, per-thread environments, static calls
// into Java classes by name, and text and byte conversions.
//
// Every static call looks its class and method up again (nothing is cached).
// When either is missing, nothing is called, the pending Java exception is
// cleared and the call reports the default: false, 0 or the empty text. A Java
// exception thrown by the called method is cleared the same way.
#include <jni.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Owns one local reference and deletes it when it goes.
template <typename T>
class JniLocal {
public:
    JniLocal() = default;
    JniLocal(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
    JniLocal(const JniLocal&) = delete;
    JniLocal& operator=(const JniLocal&) = delete;
    JniLocal(JniLocal&& other) noexcept : env_(other.env_), ref_(std::exchange(other.ref_, nullptr)) {}
    JniLocal& operator=(JniLocal&& other) noexcept {
        if (this != &other) {
            reset();
            env_ = other.env_;
            ref_ = std::exchange(other.ref_, nullptr);
        }
        return *this;
    }
    ~JniLocal() { reset(); }

    T get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }
    // Hands the reference to the caller (for example as a native method's result).
    T release() { return std::exchange(ref_, nullptr); }
    void reset() {
        if (ref_ != nullptr && env_ != nullptr) env_->DeleteLocalRef(ref_);
        ref_ = nullptr;
    }

private:
    JNIEnv* env_ = nullptr;
    T ref_ = nullptr;
};

// One argument of a static call. Texts become Java strings (a null const char*
// a null string), byte blocks Java byte arrays; both are released after the call.
// Integers: int32_t is a Java int, int64_t a Java long. An argument does not own
// its text: build it inside the call's argument list (or keep the text alive).
class JniArg {
public:
    enum class Kind { Boolean, Int, Long, Text, NullText, Bytes, Object };

    JniArg(bool v) : kind_(Kind::Boolean), number_(v ? 1 : 0) {}
    JniArg(std::int32_t v) : kind_(Kind::Int), number_(v) {}
    JniArg(std::int64_t v) : kind_(Kind::Long), number_(v) {}
    JniArg(const char* text) : kind_(text ? Kind::Text : Kind::NullText), text_(text ? text : "") {}
    JniArg(std::string_view text) : kind_(Kind::Text), text_(text) {}
    JniArg(const std::string& text) : kind_(Kind::Text), text_(text) {}
    static JniArg bytes(const void* data, std::size_t size) {
        JniArg a{std::string_view(static_cast<const char*>(data), size)};
        a.kind_ = Kind::Bytes;
        return a;
    }

    // A Java object of the caller's, passed as it is (not released).
    static JniArg object(jobject o) {
        JniArg a{static_cast<const char*>(nullptr)};
        a.kind_ = Kind::Object;
        a.object_ = o;
        return a;
    }

    Kind kind() const { return kind_; }
    jobject objectRef() const { return object_; }
    std::int64_t number() const { return number_; }
    std::string_view text() const { return text_; }  // also the bytes of Kind::Bytes

private:
    Kind kind_;
    std::int64_t number_ = 0;
    std::string_view text_;
    jobject object_ = nullptr;
};

// The arguments of one call: a braced list ({"text", 3, true}) or a vector.
class JniArgs {
public:
    JniArgs() = default;
// A JniArgs lives only as a call's parameter, inside the full expression that holds the list.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winit-list-lifetime"
#endif
    JniArgs(std::initializer_list<JniArg> list) : data_(list.begin()), size_(list.size()) {}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    JniArgs(const std::vector<JniArg>& list) : data_(list.data()), size_(list.size()) {}

    const JniArg* begin() const { return data_; }
    const JniArg* end() const { return data_ + size_; }
    std::size_t size() const { return size_; }

private:
    const JniArg* data_ = nullptr;
    std::size_t size_ = 0;
};

class Jni {
public:
    // For JNI_OnLoad (which this library exports): keeps vm, returns the JNI version.
    static jint onLoad(JavaVM* vm);
    // The VM of the process (one that a test or a host created). Null forgets it.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* javaVM();

    // The calling thread's environment, attaching the thread when it is not
    // attached yet; null without a VM. A thread attached here is detached
    // when it ends, or earlier by detachCurrentThread.
    static JNIEnv* env();
    // Detaches the calling thread if env() attached it; otherwise does nothing.
    static void detachCurrentThread();

    // Static calls. className uses slashes or dots ("me/pindroke/brindolay/GameHelper").
    // callStaticVoid reports whether the method ran and returned normally.
    static bool callStaticVoid(const char* className, const char* method, const char* signature,
                               JniArgs args = {});
    static bool callStaticBoolean(const char* className, const char* method, const char* signature,
                                  JniArgs args = {});
    static std::int32_t callStaticInt(const char* className, const char* method, const char* signature,
                                      JniArgs args = {}, std::int32_t fallback = 0);
    static std::int64_t callStaticLong(const char* className, const char* method, const char* signature,
                                       JniArgs args = {}, std::int64_t fallback = 0);
    // Text result in Java's own byte form; the empty text when missing or null.
    static std::string callStaticString(const char* className, const char* method, const char* signature,
                                        JniArgs args = {});
    // As callStaticString, but tells a missing method (false, out untouched) from a
    // result; a null string reads as the empty text.
    static bool tryCallStaticString(const char* className, const char* method, const char* signature,
                                    JniArgs args, std::string& out);
    // Any object result as a local reference of the calling thread (null when missing).
    static JniLocal<jobject> callStaticObject(const char* className, const char* method,
                                              const char* signature, JniArgs args = {});

    static bool hasStaticMethod(const char* className, const char* method, const char* signature);

    // A Java string from the system's bytes (either UTF-8 form; see ModifiedUtf8.h).
    static JniLocal<jstring> newString(JNIEnv* env, std::string_view text);
    // A Java string's text in Java's own byte form; null reads as the empty text.
    static std::string toText(JNIEnv* env, jstring s);
    static JniLocal<jbyteArray> newByteArray(JNIEnv* env, const void* data, std::size_t size);
    static std::vector<std::uint8_t> toBytes(JNIEnv* env, jbyteArray array);

    // Clears a pending exception; returns whether there was one.
    static bool clearException(JNIEnv* env);
};

}  // namespace engine
