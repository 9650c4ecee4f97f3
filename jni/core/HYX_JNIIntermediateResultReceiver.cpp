// Natives of AbstractIntermediateResultReceiver, and the core table's entries of the
// receiver-creation registry and callback table.
#include "com_zembrix_core_intermediate_results_AbstractIntermediateResultReceiver.h"

#include "HYX_JNIIntermediateResultReceiver.h"
#include "JNICheckAbility.h"

using namespace zembrix_jni;
using namespace zembrix_hyx_jni;

namespace {

// Which module makes the peer of a Java intermediate-result receiver.
NeverDestroyed<CheckAbility> receiverAbility;

// The core makes no receiver peer of its own.
bool NeverAccept(JNIEnv*, jobject, void*) { return false; }

} // namespace

JNIEXPORT jlong JNICALL
Java_com_zembrix_core_intermediate_1results_AbstractIntermediateResultReceiver_nativeCreateInstance(JNIEnv* env, jclass,
                                                                                                   jobject thiz) {
    return JNINativeFrame(env, [&]() -> jlong {
        CheckNull(thiz, "thiz");
        // The core's default entry never accepts: the core has no receiver peer of its own to make.
        CheckIfNeedToCreateCAbstractIntermediateResultReceiver(env, thiz, 0);
        CheckPendingException(env);
        return 0;
    });
}

JNIEXPORT void JNICALL
Java_com_zembrix_core_intermediate_1results_AbstractIntermediateResultReceiver_nativeDestroyInstance(JNIEnv*, jclass,
                                                                                                    jlong instance) {
    DestroyPeerHandle<AbstractIntermediateResultReceiverForJNITable>(instance);
}

extern "C" void InitAbstractIntermediateResultReceiverCallbackParamsImpl(JNIEnv*,
                                                                         AbstractIntermediateResultReceiver_CallbackParams*) {
    // Every entry stays empty: a core peer would run the defaults alone.
}

extern "C" bool CheckIfNeedToCreateCAbstractIntermediateResultReceiverImpl(JNIEnv* env, jobject object, jlong checkId) {
    return JNINativeFrame(env, [&] {
        return CheckAbilityWithDefault<receiverAbility, &NeverAccept>(env, object, static_cast<std::int64_t>(checkId));
    });
}

extern "C" jlong AddFuncCheckIfNeedToCreateCAbstractIntermediateResultReceiverImpl(JNIEnv* env, int priority,
                                                                                   bool (*check)(JNIEnv*, jobject, void*),
                                                                                   void* userData) {
    return JNINativeFrame(env, [&] {
        // An entry without a check would be called all the same.
        CheckNull(check, "check");
        return static_cast<jlong>(receiverAbility->Add(env, priority, check, userData));
    });
}
