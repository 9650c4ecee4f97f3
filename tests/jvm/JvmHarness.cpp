/*
 * Creates the one JVM of the test process in main, optionally runs the linked bridge's JNI_OnLoad
 * and marks the Java layer as already loaded, then runs every gtest test and destroys the VM. The
 * accessors read file-scope globals that only main sets, before RUN_ALL_TESTS, so they are
 * meaningful only from inside a test. The remaining helpers wrap single JNI calls: each routes a
 * pending Java exception into a test failure through ExpectNoJavaException and deletes the local
 * references it created.
 */
#include "JvmHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <vector>

#include "AllInOne_JNICommon.h"
#include "JNIText.h"

// The bridge is linked into this executable, so main calls its load and unload entry points
// directly instead of the VM doing so through a library load.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);
extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* vm, void* reserved);

namespace zembrix_test {

namespace {
JavaVM* g_vm = nullptr;
JNIEnv* g_env = nullptr;
// Stays 0 when ZEMBRIX_TEST_ONLOAD is "0", and main then also skips JNI_OnUnload.
jint g_onLoadResult = 0;
bool g_coreModuleLookedUp = false;

// Only an unset variable gives the fallback; a variable set to the empty string yields an empty
// result.
std::string EnvOr(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : fallback;
}
} // namespace

JavaVM* Vm() { return g_vm; }
JNIEnv* Env() { return g_env; }
jint OnLoadResult() { return g_onLoadResult; }
bool CoreModuleLookedUpAtLoad() { return g_coreModuleLookedUp; }

// Describes the exception before clearing it, so its stack trace reaches the log; clearing lets
// the test go on making JNI calls after the failure is recorded.
void ExpectNoJavaException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return;
    env->ExceptionDescribe();
    env->ExceptionClear();
    ADD_FAILURE() << "unexpected Java exception";
}

// The exception is cleared before the lookups because FindClass and the method calls must not run
// while one is pending. Class.getName gives the dotted form, e.g.
// "java.lang.NullPointerException", and messageIsNull lets callers tell a null message from an
// empty one.
PendingException TakePendingException(JNIEnv* env) {
    PendingException result;
    jthrowable pending = env->ExceptionOccurred();
    if (pending == nullptr) return result;
    env->ExceptionClear();
    jclass throwableClass = env->GetObjectClass(pending);
    jclass classClass = env->FindClass("java/lang/Class");
    jmethodID getName = env->GetMethodID(classClass, "getName", "()Ljava/lang/String;");
    auto name = static_cast<jstring>(env->CallObjectMethod(throwableClass, getName));
    ExpectNoJavaException(env);
    result.className = zembrix_jni::JavaStringToUtf8(env, name);
    jclass throwable = env->FindClass("java/lang/Throwable");
    jmethodID getMessage = env->GetMethodID(throwable, "getMessage", "()Ljava/lang/String;");
    auto message = static_cast<jstring>(env->CallObjectMethod(pending, getMessage));
    ExpectNoJavaException(env);
    result.messageIsNull = message == nullptr;
    result.message = zembrix_jni::JavaStringToUtf8(env, message);
    // Six local references are released; null ones, such as a null message, are skipped.
    for (jobject ref : {static_cast<jobject>(pending), static_cast<jobject>(throwableClass),
                        static_cast<jobject>(classClass), static_cast<jobject>(name),
                        static_cast<jobject>(throwable), static_cast<jobject>(message)}) {
        if (ref != nullptr) env->DeleteLocalRef(ref);
    }
    return result;
}

// A null arg selects the call without arguments, so the signature must then take none; with an
// argument it must take exactly one object.
int CallStaticInt(JNIEnv* env, const char* className, const char* method, const char* signature, jstring arg) {
    jclass clazz = env->FindClass(className);
    jmethodID id = env->GetStaticMethodID(clazz, method, signature);
    const int result = arg != nullptr ? env->CallStaticIntMethod(clazz, id, arg) : env->CallStaticIntMethod(clazz, id);
    ExpectNoJavaException(env);
    env->DeleteLocalRef(clazz);
    return result;
}

std::string SystemProperty(JNIEnv* env, const char* name) {
    jclass system = env->FindClass("java/lang/System");
    jmethodID get = env->GetStaticMethodID(system, "getProperty", "(Ljava/lang/String;)Ljava/lang/String;");
    jstring key = zembrix_jni::NewJavaString(env, name);
    auto value = static_cast<jstring>(env->CallStaticObjectMethod(system, get, key));
    ExpectNoJavaException(env);
    std::string result = zembrix_jni::JavaStringToUtf8(env, value);
    for (jobject ref : {static_cast<jobject>(system), static_cast<jobject>(key), static_cast<jobject>(value)}) {
        if (ref != nullptr) env->DeleteLocalRef(ref);
    }
    return result;
}

// The previous value that setProperty returns is not used, but it is still a local reference and
// is deleted with the others.
void SetSystemProperty(JNIEnv* env, const char* name, const std::string& text) {
    jclass system = env->FindClass("java/lang/System");
    jmethodID set = env->GetStaticMethodID(system, "setProperty",
                                           "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
    jstring key = zembrix_jni::NewJavaString(env, name);
    jstring value = zembrix_jni::NewJavaString(env, text.c_str());
    jobject previous = env->CallStaticObjectMethod(system, set, key, value);
    ExpectNoJavaException(env);
    for (jobject ref : {static_cast<jobject>(system), static_cast<jobject>(key), static_cast<jobject>(value), previous}) {
        if (ref != nullptr) env->DeleteLocalRef(ref);
    }
}

// A failed PushLocalFrame is recorded as a test failure rather than stopping the test; the
// destructor pops in either case.
void LocalFrame::Push(JNIEnv* env, jint capacity) { EXPECT_EQ(env->PushLocalFrame(capacity), JNI_OK); }

// A NoSuchFieldError from GetFieldID is turned into a test failure and cleared, so later JNI calls
// are not made under it.
jfieldID Field(JNIEnv* env, jobject object, const char* name, const char* signature) {
    jclass clazz = env->GetObjectClass(object);
    jfieldID field = env->GetFieldID(clazz, name, signature);
    ExpectNoJavaException(env);
    env->DeleteLocalRef(clazz);
    return field;
}

int IntField(JNIEnv* env, jobject object, const char* name) {
    return env->GetIntField(object, Field(env, object, name, "I"));
}

// The module name is built with NewStringUTF, not with the bridge's NewJavaString, so that
// counting does not depend on the conversion under test.
int LoaderCalls(const char* module) {
    JNIEnv* env = Env();
    jstring name = env->NewStringUTF(module);
    const int calls = CallStaticInt(env, "com/zembrix/core/basic_structures/ModuleAvailability", "callCount",
                                    "(Ljava/lang/String;)I", name);
    env->DeleteLocalRef(name);
    return calls;
}

} // namespace zembrix_test

// InitGoogleTest runs first so gtest removes its own flags from argv before anything else reads
// them.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);

    // The class path defaults to empty and -Xcheck:jni is always on; extra options come
    // '|'-separated, and empty pieces are dropped, so "a||b" adds just a and b.
    std::vector<std::string> options = {"-Djava.class.path=" + zembrix_test::EnvOr("ZEMBRIX_TEST_CLASSPATH", ""),
                                        "-Xcheck:jni"};
    std::stringstream extra(zembrix_test::EnvOr("ZEMBRIX_TEST_JVM_OPTIONS", ""));
    for (std::string option; std::getline(extra, option, '|');) {
        if (!option.empty()) options.push_back(option);
    }
    std::vector<JavaVMOption> jvmOptions(options.size());
    for (std::size_t i = 0; i < options.size(); ++i) {
        // optionString points into the strings held by options, so that vector must stay alive and
        // unchanged until JNI_CreateJavaVM returns.
        jvmOptions[i].optionString = options[i].data();
        jvmOptions[i].extraInfo = nullptr;
    }
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(jvmOptions.size());
    args.options = jvmOptions.data();
    // With unrecognized options refused, a mistyped extra option makes VM creation fail and the
    // process exit with 2.
    args.ignoreUnrecognized = JNI_FALSE;
    void* env = nullptr;
    if (JNI_CreateJavaVM(&zembrix_test::g_vm, &env, &args) != JNI_OK) {
        std::fprintf(stderr, "cannot create the JVM\n");
        return 2;
    }
    zembrix_test::g_env = static_cast<JNIEnv*>(env);

    // Any value other than "0", including an unset variable, runs JNI_OnLoad.
    if (zembrix_test::EnvOr("ZEMBRIX_TEST_ONLOAD", "1") != "0") {
        zembrix_test::g_onLoadResult = JNI_OnLoad(zembrix_test::g_vm, nullptr);
        // Read right after JNI_OnLoad returns, so it reports whether the class ID was resolved
        // during loading itself.
        zembrix_test::g_coreModuleLookedUp =
            zembrix_allinone_jni::JNIID_AllInOneModule::clazz.IsInitialized();
        // The bridge is linked into this program and its natives registered by the tests, so the
        // Java layer must not look for it as a library.
        JNIEnv* jenv = zembrix_test::g_env;
        jclass library = jenv->FindClass("com/zembrix/core/basic_structures/NativeLibrary");
        // A missing class or field stops the process with 2 before any test runs.
        jfieldID loaded = library == nullptr ? nullptr : jenv->GetStaticFieldID(library, "loaded", "Z");
        if (loaded == nullptr) {
            std::fprintf(stderr, "cannot mark the bridge as loaded\n");
            return 2;
        }
        jenv->SetStaticBooleanField(library, loaded, JNI_TRUE);
        jenv->DeleteLocalRef(library);
    }

    const int result = RUN_ALL_TESTS();
    // JNI_OnUnload is called only when JNI_OnLoad ran and answered a nonzero value.
    if (zembrix_test::g_onLoadResult != 0) JNI_OnUnload(zembrix_test::g_vm, nullptr);
    zembrix_test::g_vm->DestroyJavaVM();
    return result;
}
