/*
 * Lets C++ tests drive the Java class tileduel/shell/Script, which holds the scripted answers and
 * the record of calls. Most methods are one static JNI call whose signature text must match the
 * Java method exactly. react, fire and fireAndWait first pack their arguments into an Object[]
 * through objectArray and box; calls() goes the other way and copies the Java record into C++
 * structs. JvmTest calls reset() before each test, so answers set in one test are meant to end
 * with it.
 */
#include "shell/testing/ShellScript.h"

#include "shell/testing/TestJvm.h"

namespace shell::testing {

namespace {

using engine::Jni;
using engine::JniArg;
using engine::JniLocal;

constexpr const char* kScript = "tileduel/shell/Script";

// Gives an argument the Java object form that an Object[] needs: numbers and booleans through
// valueOf, text as a String, bytes as a byte[].
JniLocal<jobject> box(JNIEnv* env, const JniArg& a) {
    switch (a.kind()) {
    case JniArg::Kind::Boolean:
        return Jni::callStaticObject("java/lang/Boolean", "valueOf", "(Z)Ljava/lang/Boolean;", {a.number() != 0});
    case JniArg::Kind::Int:
        return Jni::callStaticObject("java/lang/Integer", "valueOf", "(I)Ljava/lang/Integer;",
                                     {static_cast<std::int32_t>(a.number())});
    case JniArg::Kind::Long:
        return Jni::callStaticObject("java/lang/Long", "valueOf", "(J)Ljava/lang/Long;", {a.number()});
    case JniArg::Kind::Text: {
        JniLocal<jstring> s = Jni::newString(env, a.text());
        // release() moves the reference from the string holder to the object holder; otherwise
        // both would delete the same local reference.
        return JniLocal<jobject>(env, s.release());
    }
    case JniArg::Kind::Bytes: {
        JniLocal<jbyteArray> b = Jni::newByteArray(env, a.text().data(), a.text().size());
        return JniLocal<jobject>(env, b.release());
    }
    // A second local reference to the same object: the holder deletes this one and the caller's
    // own stays valid.
    case JniArg::Kind::Object: return JniLocal<jobject>(env, env->NewLocalRef(a.objectRef()));
    // Leads to the empty holder below, which objectArray stores as a Java null.
    case JniArg::Kind::NullText: break;
    }
    return {};
}

// An Object[] of boxed arguments.
JniLocal<jobjectArray> objectArray(JNIEnv* env, engine::JniArgs args) {
    JniLocal<jclass> object(env, env->FindClass("java/lang/Object"));
    // The slots start as null. An Int 7 and a Text "a" end up as an Integer and a String in slots
    // 0 and 1.
    JniLocal<jobjectArray> array(env, env->NewObjectArray(static_cast<jsize>(args.size()), object.get(), nullptr));
    jsize i = 0;
    for (const JniArg& a : args) {
        // Declared inside the loop so that its local reference goes after each round; the array
        // keeps the object alive. Long argument lists would otherwise pile up local references,
        // which the JVM's JNI checks report.
        JniLocal<jobject> boxed = box(env, a);
        env->SetObjectArrayElement(array.get(), i++, boxed.get());
    }
    return array;
}

}  // namespace

void ShellScript::reset() {
    // The result is dropped: the call is there to have the JVM ready before the first use of Jni.
    testJvm();
    Jni::callStaticVoid(kScript, "reset", "()V");
}

// The C++ type of the answer picks the Java method: a bool goes to setBooleanAnswer here, a string
// to setTextAnswer in the next overload.
void ShellScript::setAnswer(const std::string& method, bool answer) {
    Jni::callStaticVoid(kScript, "setBooleanAnswer", "(Ljava/lang/String;Z)V", {method, answer});
}

void ShellScript::setAnswer(const std::string& method, const std::string& answer) {
    Jni::callStaticVoid(kScript, "setTextAnswer", "(Ljava/lang/String;Ljava/lang/String;)V", {method, answer});
}

void ShellScript::setNullAnswer(const std::string& method) {
    Jni::callStaticVoid(kScript, "setTextAnswer", "(Ljava/lang/String;Ljava/lang/String;)V",
                        {method, static_cast<const char*>(nullptr)});
}

void ShellScript::queueAnswer(const std::string& method, bool answer) {
    Jni::callStaticVoid(kScript, "queueBooleanAnswer", "(Ljava/lang/String;Z)V", {method, answer});
}

// Uses the same signature as setTextAnswer, so the method name alone decides whether the answer is
// queued or set.
void ShellScript::queueAnswer(const std::string& method, const std::string& answer) {
    Jni::callStaticVoid(kScript, "queueTextAnswer", "(Ljava/lang/String;Ljava/lang/String;)V", {method, answer});
}

bool ShellScript::useBehaviour(const std::string& className) {
    return Jni::callStaticBoolean(kScript, "useBehaviour", "(Ljava/lang/String;)Z", {className});
}

void ShellScript::react(const std::string& method, const std::string& callback, engine::JniArgs args) {
    // The array must stay in a named holder until the call has returned, because JniArg::object is
    // handed just the bare reference.
    JniLocal<jobjectArray> array = objectArray(testEnv(), args);
    Jni::callStaticVoid(kScript, "react", "(Ljava/lang/String;Ljava/lang/String;[Ljava/lang/Object;)V",
                        {method, callback, JniArg::object(array.get())});
}

void ShellScript::fire(const std::string& callback, engine::JniArgs args) {
    JniLocal<jobjectArray> array = objectArray(testEnv(), args);
    // The array is wrapped as one object argument, which fills the single Object[] parameter of
    // the Java method.
    Jni::callStaticVoid(kScript, "fire", "(Ljava/lang/String;[Ljava/lang/Object;)V",
                        {callback, JniArg::object(array.get())});
}

std::optional<std::string> ShellScript::fireAndWait(const std::string& callback, engine::JniArgs args) {
    JNIEnv* env = testEnv();
    JniLocal<jobjectArray> array = objectArray(env, args);
    // The J at the end of the parameters is kTimeoutMs, the limit for the wait on the Java side.
    JniLocal<jobject> r = Jni::callStaticObject(kScript, "fireAndWait",
                                                "(Ljava/lang/String;[Ljava/lang/Object;J)Ljava/lang/String;",
                                                {callback, JniArg::object(array.get()), kTimeoutMs});
    // A null result becomes nullopt, so callers can tell it from an empty text.
    if (!r) return std::nullopt;
    return Jni::toText(env, static_cast<jstring>(r.get()));
}

std::vector<RecordedCall> ShellScript::calls() {
    JNIEnv* env = testEnv();
    std::vector<RecordedCall> out;
    // The count is read once; calls recorded while the loop runs are not in the result.
    const std::int32_t n = Jni::callStaticInt(kScript, "callCount", "()I");
    for (std::int32_t i = 0; i < n; ++i) {
        RecordedCall c;
        c.className = Jni::callStaticString(kScript, "callClass", "(I)Ljava/lang/String;", {i});
        c.method = Jni::callStaticString(kScript, "callMethod", "(I)Ljava/lang/String;", {i});
        c.signature = Jni::callStaticString(kScript, "callSignature", "(I)Ljava/lang/String;", {i});
        c.thread = Jni::callStaticString(kScript, "callThread", "(I)Ljava/lang/String;", {i});
        const std::int32_t argc = Jni::callStaticInt(kScript, "callArgCount", "(I)I", {i});
        for (std::int32_t j = 0; j < argc; ++j) {
            // Bytes are asked for first, and null means that the argument is not a byte array. A
            // byte[] of 1, 0, 2 becomes a string of length 3, zero byte included.
            JniLocal<jobject> bytes = Jni::callStaticObject(kScript, "callArgBytes", "(II)[B", {i, j});
            if (bytes) {
                const auto b = Jni::toBytes(env, static_cast<jbyteArray>(bytes.get()));
                c.args.emplace_back(b.begin(), b.end());
                continue;
            }
            JniLocal<jobject> text = Jni::callStaticObject(kScript, "callArgText", "(II)Ljava/lang/String;", {i, j});
            // A Java null shows up as "<null>", the same as a text argument with exactly those
            // characters.
            c.args.push_back(text ? Jni::toText(env, static_cast<jstring>(text.get())) : "<null>");
        }
        out.push_back(std::move(c));
    }
    return out;
}

// call and arg count from 0, like the positions in the result of calls() and in its args.
std::string ShellScript::argCodePoints(int call, int arg) {
    return Jni::callStaticString(kScript, "callArgCodePoints", "(II)Ljava/lang/String;",
                                 {static_cast<std::int32_t>(call), static_cast<std::int32_t>(arg)});
}

// Gives the Java method's answer within kTimeoutMs, the same limit that fireAndWait uses.
bool ShellScript::waitIdle() { return Jni::callStaticBoolean(kScript, "waitIdle", "(J)Z", {kTimeoutMs}); }

bool ShellScript::loadLibrary(const std::string& path) {
    // As in reset(), the JVM has to be up first, since this may be a program's first call here.
    testJvm();
    return Jni::callStaticBoolean(kScript, "loadLibrary", "(Ljava/lang/String;)Z", {path});
}

std::string ShellScript::errors() { return Jni::callStaticString(kScript, "errors", "()Ljava/lang/String;"); }

}  // namespace shell::testing
