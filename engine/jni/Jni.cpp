/*
 * Turns a C++ request naming a class, method and signature into a Java static call, and carries
 * the result back as a plain C++ value. The stored VM leads to the calling thread's environment,
 * which a short-lived StaticCall uses to find the method, convert the arguments and make the call.
 * The typed wrappers differ mainly in the JNI function they run and in what they return on
 * failure. The VM has to be stored before a call can reach Java; until then the environment is
 * null and the wrappers return their failure values.
 */
#include "engine/jni/Jni.h"

#include <atomic>
#include <string>

#include "engine/jni/ModifiedUtf8.h"

namespace engine {

namespace {

// Atomic because it is stored by whichever thread loads the library or sets the VM, and read from
// any thread that asks for an environment.
std::atomic<JavaVM*> gVm{nullptr};

// Detaches the thread at its end when env() attached it.
struct ThreadAttachment {
    // Stays null on a thread that was already attached when env() ran, so an attachment made
    // elsewhere is not undone here.
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm != nullptr) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment tAttachment;

// FindClass wants slashes, so "a.b.C" becomes "a/b/C". A null name becomes the empty text, which
// then fails as an ordinary missing class.
std::string slashName(const char* className) {
    std::string name(className ? className : "");
    for (char& c : name) {
        if (c == '.') c = '/';
    }
    return name;
}

// A looked-up static method and the arguments made for one call.
class StaticCall {
public:
    // Does the lookup and the conversion up front. ready_ turns true only on the last line, so any
    // early return leaves an object whose run() does nothing but whose destructor still frees what
    // was made.
    StaticCall(const char* className, const char* method, const char* signature, JniArgs args)
        : env_(Jni::env()) {
        if (env_ == nullptr || method == nullptr || signature == nullptr) return;
        cls_ = JniLocal<jclass>(env_, env_->FindClass(slashName(className).c_str()));
        if (!cls_) {
            // A failed lookup leaves a Java exception pending, and most JNI functions must not be
            // called until it is cleared.
            Jni::clearException(env_);
            return;
        }
        id_ = env_->GetStaticMethodID(cls_.get(), method, signature);
        if (id_ == nullptr) {
            Jni::clearException(env_);
            return;
        }
        values_.reserve(args.size());
        locals_.reserve(args.size());
        for (const JniArg& a : args) {
            jvalue v{};
            switch (a.kind()) {
            case JniArg::Kind::Boolean: v.z = a.number() ? JNI_TRUE : JNI_FALSE; break;
            case JniArg::Kind::Int: v.i = static_cast<jint>(a.number()); break;
            case JniArg::Kind::Long: v.j = static_cast<jlong>(a.number()); break;
            case JniArg::Kind::NullText: v.l = nullptr; break;
            case JniArg::Kind::Object: v.l = a.objectRef(); break;
            case JniArg::Kind::Text:
                // release() takes the reference out of its JniLocal, which would otherwise delete
                // it at the end of this statement, before the call is made.
                v.l = Jni::newString(env_, a.text()).release();
                if (v.l == nullptr) {
                    fail();
                    return;
                }
                break;
            case JniArg::Kind::Bytes:
                v.l = Jni::newByteArray(env_, a.text().data(), a.text().size()).release();
                if (v.l == nullptr) {
                    fail();
                    return;
                }
                break;
            }
            // Only references made here are recorded for deletion. An Object argument belongs to
            // the caller, and deleting it would leave the caller with a dead reference.
            if (v.l != nullptr && (a.kind() == JniArg::Kind::Text || a.kind() == JniArg::Kind::Bytes)) {
                locals_.push_back(v.l);
            }
            values_.push_back(v);
        }
        ready_ = true;
    }
    ~StaticCall() {
        // env_ may be null here, but then the constructor returned before making any reference and
        // the loop has nothing to visit.
        for (jobject o : locals_) env_->DeleteLocalRef(o);
    }
    // A copy would delete the same local references a second time.
    StaticCall(const StaticCall&) = delete;
    StaticCall& operator=(const StaticCall&) = delete;

    bool ready() const { return ready_; }
    JNIEnv* env() const { return env_; }

    // Runs fn(env, class, method, values); true when it returned without an exception.
    template <typename Fn>
    bool run(Fn&& fn) {
        if (!ready_) return false;
        fn(env_, cls_.get(), id_, values_.data());
        // clearException returns true when the method threw, hence the negation.
        return !Jni::clearException(env_);
    }

private:
    void fail() {
        Jni::clearException(env_);
        ready_ = false;
    }

    JNIEnv* env_;
    JniLocal<jclass> cls_;
    jmethodID id_ = nullptr;
    std::vector<jvalue> values_;
    std::vector<jobject> locals_;
    bool ready_ = false;
};

}  // namespace

jint Jni::onLoad(JavaVM* vm) {
    setJavaVM(vm);
    return JNI_VERSION_1_6;
}

void Jni::setJavaVM(JavaVM* vm) { gVm.store(vm); }

JavaVM* Jni::javaVM() { return gVm.load(); }

JNIEnv* Jni::env() {
    JavaVM* vm = gVm.load();
    if (vm == nullptr) return nullptr;
    void* env = nullptr;
    // Three outcomes: an attached thread gets its existing environment, a detached one goes on to
    // be attached, and any other answer, such as an unsupported version, gives null.
    const jint got = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (got == JNI_OK) return static_cast<JNIEnv*>(env);
    if (got != JNI_EDETACHED) return nullptr;
    if (vm->AttachCurrentThread(&env, nullptr) != JNI_OK) return nullptr;
    // Recorded only after a successful attach; this is what makes the thread's end detach it.
    tAttachment.vm = vm;
    return static_cast<JNIEnv*>(env);
}

void Jni::detachCurrentThread() {
    if (tAttachment.vm != nullptr) {
        tAttachment.vm->DetachCurrentThread();
        // Reset so that the thread's end does not detach again. A later env() call attaches the
        // thread afresh, but environments and local references obtained before the detach are no
        // longer valid.
        tAttachment.vm = nullptr;
    }
}

bool Jni::callStaticVoid(const char* className, const char* method, const char* signature, JniArgs args) {
    StaticCall call(className, method, signature, args);
    return call.run([](JNIEnv* e, jclass c, jmethodID m, const jvalue* v) { e->CallStaticVoidMethodA(c, m, v); });
}

namespace {

// A primitive-result call: the JNIEnv member that makes it, and the result when it fails.
template <typename R>
R callPrimitive(const char* className, const char* method, const char* signature, JniArgs args,
                R (JNIEnv::*callA)(jclass, jmethodID, const jvalue*), R fallback) {
    // Lives until the return, so the argument references outlast the call.
    StaticCall call(className, method, signature, args);
    R result = fallback;
    if (!call.run([&](JNIEnv* e, jclass c, jmethodID m, const jvalue* v) { result = (e->*callA)(c, m, v); })) {
        // After an exception the value the JNI function returned means nothing, so it is dropped
        // for the fallback.
        return fallback;
    }
    return result;
}

}  // namespace

bool Jni::callStaticBoolean(const char* className, const char* method, const char* signature, JniArgs args) {
    // A missing method, an exception and a real false all read as false here; hasStaticMethod can
    // tell the first apart.
    return callPrimitive<jboolean>(className, method, signature, args, &JNIEnv::CallStaticBooleanMethodA,
                                   JNI_FALSE) == JNI_TRUE;
}

std::int32_t Jni::callStaticInt(const char* className, const char* method, const char* signature, JniArgs args,
                                std::int32_t fallback) {
    return callPrimitive<jint>(className, method, signature, args, &JNIEnv::CallStaticIntMethodA, fallback);
}

std::int64_t Jni::callStaticLong(const char* className, const char* method, const char* signature, JniArgs args,
                                 std::int64_t fallback) {
    return callPrimitive<jlong>(className, method, signature, args, &JNIEnv::CallStaticLongMethodA, fallback);
}

JniLocal<jobject> Jni::callStaticObject(const char* className, const char* method, const char* signature,
                                        JniArgs args) {
    StaticCall call(className, method, signature, args);
    jobject result = nullptr;
    const bool ok = call.run([&](JNIEnv* e, jclass c, jmethodID m, const jvalue* v) {
        result = e->CallStaticObjectMethodA(c, m, v);
    });
    // Takes ownership before the outcome is checked, so the reference is released on the failure
    // path too.
    JniLocal<jobject> owned(call.env(), result);
    if (!ok) owned.reset();
    return owned;
}

bool Jni::tryCallStaticString(const char* className, const char* method, const char* signature, JniArgs args,
                              std::string& out) {
    StaticCall call(className, method, signature, args);
    jobject result = nullptr;
    const bool ok = call.run([&](JNIEnv* e, jclass c, jmethodID m, const jvalue* v) {
        result = e->CallStaticObjectMethodA(c, m, v);
    });
    JniLocal<jobject> owned(call.env(), result);
    if (!ok) return false;
    // The cast is unchecked, so the signature must declare a String result.
    out = toText(call.env(), static_cast<jstring>(owned.get()));
    return true;
}

std::string Jni::callStaticString(const char* className, const char* method, const char* signature,
                                  JniArgs args) {
    std::string out;
    // The return value can be ignored because out stays empty on failure.
    tryCallStaticString(className, method, signature, args, out);
    return out;
}

bool Jni::hasStaticMethod(const char* className, const char* method, const char* signature) {
    // With no arguments to convert, ready() depends on the lookup alone. The method is not run,
    // though looking it up can run the class's static initialiser.
    return StaticCall(className, method, signature, {}).ready();
}

JniLocal<jstring> Jni::newString(JNIEnv* env, std::string_view text) {
    const std::u16string units = mutf8::toUtf16(text);
    static_assert(sizeof(jchar) == sizeof(char16_t));
    // Takes an explicit length in UTF-16 units, so a zero character inside the text does not end
    // it.
    jstring s = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (s == nullptr) clearException(env);
    return JniLocal<jstring>(env, s);
}

std::string Jni::toText(JNIEnv* env, jstring s) {
    if (s == nullptr) return {};
    const jsize units = env->GetStringLength(s);
    const jsize bytes = env->GetStringUTFLength(s);
    // GetStringUTFRegion writes a terminating zero after the bytes.
    std::string out(static_cast<std::size_t>(bytes) + 1, '\0');
    // The range is counted in UTF-16 units but the output in bytes. One emoji outside the basic
    // plane is 2 units and 6 bytes: the buffer gets 7 and is cut back to 6.
    env->GetStringUTFRegion(s, 0, units, out.data());
    out.resize(static_cast<std::size_t>(bytes));
    return out;
}

JniLocal<jbyteArray> Jni::newByteArray(JNIEnv* env, const void* data, std::size_t size) {
    jbyteArray array = env->NewByteArray(static_cast<jsize>(size));
    if (array == nullptr) {
        clearException(env);
        return {};
    }
    // With size 0 data is not read, so it may be null, and the result is an empty array rather
    // than a null one.
    if (size > 0) {
        env->SetByteArrayRegion(array, 0, static_cast<jsize>(size), static_cast<const jbyte*>(data));
    }
    return JniLocal<jbyteArray>(env, array);
}

std::vector<std::uint8_t> Jni::toBytes(JNIEnv* env, jbyteArray array) {
    // A null array and an empty one both come back as an empty vector.
    if (array == nullptr) return {};
    std::vector<std::uint8_t> out(static_cast<std::size_t>(env->GetArrayLength(array)));
    if (!out.empty()) {
        env->GetByteArrayRegion(array, 0, static_cast<jsize>(out.size()), reinterpret_cast<jbyte*>(out.data()));
    }
    return out;
}

bool Jni::clearException(JNIEnv* env) {
    if (env == nullptr || !env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

}  // namespace engine

// The library's entry when a JVM loads it (or a library that links it) with System.load.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) { return engine::Jni::onLoad(vm); }
