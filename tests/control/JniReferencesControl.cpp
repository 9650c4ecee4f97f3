// Counts the global and weak global references made and deleted through JNI, for the JUnit suites
// (com.zembrix.test.JniReferences): JVMTI replaces the JNI function table with one that counts.
#include <jni.h>
#include <jvmti.h>

#include <atomic>
#include <cstring>

namespace {

// Net count since counting began: references made minus references deleted. It is atomic because
// any thread may call these JNI functions.
std::atomic<long> liveReferences{0};
// The JVM's own table before the swap, to which every counting function forwards. Being non-null
// also marks counting as started.
jniNativeInterface* original = nullptr;
jniNativeInterface counting;

// Only references the JVM actually made are counted, so a failed call that returns null leaves the
// count unchanged.
jobject JNICALL NewGlobalRef(JNIEnv* env, jobject object) {
    jobject made = original->NewGlobalRef(env, object);
    if (made != nullptr) ++liveReferences;
    return made;
}

// A null reference is not counted down, so deleting null keeps the count steady.
void JNICALL DeleteGlobalRef(JNIEnv* env, jobject reference) {
    if (reference != nullptr) --liveReferences;
    original->DeleteGlobalRef(env, reference);
}

jweak JNICALL NewWeakGlobalRef(JNIEnv* env, jobject object) {
    jweak made = original->NewWeakGlobalRef(env, object);
    if (made != nullptr) ++liveReferences;
    return made;
}

void JNICALL DeleteWeakGlobalRef(JNIEnv* env, jweak reference) {
    if (reference != nullptr) --liveReferences;
    original->DeleteWeakGlobalRef(env, reference);
}

} // namespace

// A second call returns true without swapping again. Copying the whole table keeps every other JNI
// function pointing at the JVM's own.
extern "C" JNIEXPORT jboolean JNICALL Java_com_zembrix_test_JniReferences_nativeStartCounting(JNIEnv* env, jclass) {
    if (original != nullptr) return JNI_TRUE;
    JavaVM* vm = nullptr;
    if (env->GetJavaVM(&vm) != JNI_OK) return JNI_FALSE;
    jvmtiEnv* jvmti = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&jvmti), JVMTI_VERSION_1_2) != JNI_OK) return JNI_FALSE;
    jniNativeInterface* table = nullptr;
    if (jvmti->GetJNIFunctionTable(&table) != JVMTI_ERROR_NONE) return JNI_FALSE;
    original = table;
    std::memcpy(&counting, table, sizeof counting);
    counting.NewGlobalRef = &NewGlobalRef;
    counting.DeleteGlobalRef = &DeleteGlobalRef;
    counting.NewWeakGlobalRef = &NewWeakGlobalRef;
    counting.DeleteWeakGlobalRef = &DeleteWeakGlobalRef;
    return jvmti->SetJNIFunctionTable(&counting) == JVMTI_ERROR_NONE ? JNI_TRUE : JNI_FALSE;
}

// References made before counting started are not counted up, so deleting them drives the count
// below zero.
extern "C" JNIEXPORT jlong JNICALL Java_com_zembrix_test_JniReferences_liveReferences(JNIEnv*, jclass) {
    return liveReferences.load();
}
