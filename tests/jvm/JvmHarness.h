// One JVM per test process, created before the tests run.
#pragma once

#include <jni.h>

#include <string>

namespace zembrix_test {

JavaVM* Vm();
// The environment of the thread that created the VM (the test thread).
JNIEnv* Env();
// What JNI_OnLoad answered at start-up, or 0 when the scenario does not load.
jint OnLoadResult();
// Whether JNI_OnLoad had looked up CoreModule by the time it returned.
bool CoreModuleLookedUpAtLoad();

// The pending exception's class name (dotted) and message; clears it. Empty when none.
struct PendingException {
    std::string className;
    std::string message;
    bool messageIsNull = false;
};
PendingException TakePendingException(JNIEnv* env);

// Records a test failure (and clears) when a Java exception is pending.
void ExpectNoJavaException(JNIEnv* env);

// System.getProperty (empty for an unset property) and System.setProperty.
std::string SystemProperty(JNIEnv* env, const char* name);
void SetSystemProperty(JNIEnv* env, const char* name, const std::string& text);

// How often Java's loader check of a module ("core", "kex", "mav", ...) has been asked.
int LoaderCalls(const char* module);

// Pushes a local frame of `capacity` references for its scope; -Xcheck:jni warns beyond it.
class LocalFrame {
public:
    explicit LocalFrame(JNIEnv* env, jint capacity = 64) : env(env) { Push(env, capacity); }
    ~LocalFrame() { env->PopLocalFrame(nullptr); }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;

private:
    static void Push(JNIEnv* env, jint capacity);

    JNIEnv* env;
};

// The identifier of an instance field of the object's class; a failed lookup fails the test.
jfieldID Field(JNIEnv* env, jobject object, const char* name, const char* signature);
int IntField(JNIEnv* env, jobject object, const char* name);

// Calls a static Java method answering an int, e.g. a test probe.
int CallStaticInt(JNIEnv* env, const char* className, const char* method, const char* signature, jstring arg);

} // namespace zembrix_test
