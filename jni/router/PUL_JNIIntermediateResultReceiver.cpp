// Natives of IntermediateResultReceiver, the up-calls of its peer, and the router table's entries
// that fill the peer's callback table and read a Java receiver's handle.
#include "PUL_JNIIntermediateResultReceiver.h"

#include <type_traits>

#include "HYX_JNIShares.h"
#include "JNIException.h"
#include "JNIPeer.h"
#include "PUL_JNICommon.h"
#include "com_zembrix_pul_IntermediateResultReceiver.h"

using namespace zembrix_jni;

namespace zembrix_pul_jni {

namespace {

constexpr const char* kInstance = "instance";

using PeerData = ClassForJNIData::Data;
using zembrix::intermediate_results::CIntermediateResultUnit;
using Methods = JNIID_IntermediateResultReceiver;

// The bridge detaches a lent result or extra info under its monitor (JavaMonitor), so a native
// that reads one under it never uses a freed one.

// A detach runs whatever happened before it; a failure of its own is reported and dropped.
template <typename Detach>
void RunDetach(JNIEnv* env, jobject object, Detach&& detach) noexcept {
    if (object == nullptr) return;
    try {
        JavaMonitor held(env, object);
        detach(env, object);
    } catch (...) {
        // Raised in Java below, when the entry raised it there.
    }
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
    }
}

// One up-call for every entry of the table: the native unit (or, for the task-results and
// target-region callbacks, the result) and the extra info become their Java objects, the Java
// method receives them, and then the result and the info are detached, also when the method threw:
// both are lent for the callback only. The method's exception is reported after the detaches and
// the peer runs the default. Units are not detached: a Java unit holds a reference of its own.
template <typename Argument, const JClassSub<jmethodID>* Method>
void UpCall(void* userData, Argument* argument, const IntermediateResultExtraInfo* info) {
    constexpr bool kResult = std::is_same_v<Argument, CIntermediateResult>;
    auto [env, data, context] = GetCallbackContext<PeerData>(userData);
    if (env == nullptr) return;
    const jmethodID method = *Method;
    LocalRef<> target = GetCallbackObject(env, data);
    LocalRef<> jArgument;
    if constexpr (kResult) {
        jArgument = LocalRef<>(env, zembrix_hyx_jni::MakeJIntermediateResult(env, argument));
    } else {
        jArgument = LocalRef<>(env, zembrix_hyx_jni::MakeJIntermediateResultUnit(
                                        env, static_cast<const CIntermediateResultUnit*>(argument)));
    }
    CheckCallbackException(env);
    // A result made for this call that reached no Java code needs no detach.
    LocalRef<> jInfo(env, zembrix_hyx_jni::MakeJIntermediateResultExtraInfo(env, info));
    CheckCallbackException(env);
    env->CallVoidMethod(target.get(), method, jArgument.get(), jInfo.get());
    LocalRef<jthrowable> thrown(env, env->ExceptionOccurred());
    if (thrown.get() != nullptr) env->ExceptionClear();
    if constexpr (kResult) {
        RunDetach(env, jArgument.get(), [](JNIEnv* e, jobject o) { zembrix_hyx_jni::DetachCIntermediateResult(e, o); });
    }
    RunDetach(env, jInfo.get(),
              [](JNIEnv* e, jobject o) { zembrix_hyx_jni::DetachCIntermediateResultExtraInfo(e, o); });
    if (thrown.get() != nullptr) {
        env->Throw(thrown.get());
        CheckCallbackException(env);
    }
}

AbstractIntermediateResultReceiverForJNITable* Record(jlong instance) {
    return CheckHandle<AbstractIntermediateResultReceiverForJNITable>(instance, kInstance);
}

const IntermediateResultReceiverBase& Base(jlong instance) {
    return *static_cast<const IntermediateResultReceiverBase*>(Record(instance)->baseTmpl);
}

// The default-forwarding natives: the native result or unit and the extra info of the Java
// arguments, read under their monitors, go to the default of the callback.
template <typename Argument, typename Call>
void Forward(JNIEnv* env, jlong instance, jobject jArgument, jobject jInfo, Call&& call) {
    JNINativeFrame(env, [&] {
        const IntermediateResultReceiverBase& base = Base(instance);
        JavaMonitor argumentHeld(env, jArgument);
        JavaMonitor infoHeld(env, jInfo);
        Argument* argument = nullptr;
        if constexpr (std::is_same_v<Argument, CIntermediateResult>) {
            argument = zembrix_hyx_jni::GetCIntermediateResult(env, jArgument);
        } else {
            CIntermediateResultUnit* unit = zembrix_hyx_jni::GetCIntermediateResultUnit(env, jArgument);
            CheckPendingException(env);
            // The Java class says the type; a native unit of another type is refused, never cast.
            argument = dynamic_cast<Argument*>(unit);
            if (unit != nullptr && argument == nullptr) {
                throw IllegalArgumentJNIException("the unit is not of the callback's type");
            }
        }
        CheckPendingException(env);
        SharedPtr<const IntermediateResultExtraInfo> info =
            zembrix_hyx_jni::GetCIntermediateResultExtraInfoFromNative(env, jInfo);
        CheckPendingException(env);
        call(base, argument, info.get());
    });
}

} // namespace

// --- router table entries ---

extern "C" void InitIntermediateResultReceiverCallbackParamsImpl(JNIEnv*, IntermediateResultReceiver_CallbackParams* params) {
    if (params == nullptr) return;
    params->onTaskResultsReceived = &UpCall<CIntermediateResult, &Methods::onTaskResultsReceived>;
#define ZEMBRIX_PUL_FILL(Name, method, Unit) params->method = &UpCall<Unit, &Methods::method>;
    ZEMBRIX_PUL_UNIT_CALLBACKS(ZEMBRIX_PUL_FILL)
#undef ZEMBRIX_PUL_FILL
    params->onTargetROIResultsReceived = &UpCall<CIntermediateResult, &Methods::onTargetROIResultsReceived>;
}

extern "C" jlong GetInstanceFromJIntermediateResultReceiverImpl(JNIEnv* env, jobject jReceiver) {
    if (jReceiver == nullptr) return 0;
    return JNINativeFrame(env, [&] { return env->GetLongField(jReceiver, Methods::mInstance); });
}

} // namespace zembrix_pul_jni

using namespace zembrix_pul_jni;

JNIEXPORT jlong JNICALL Java_com_zembrix_pul_IntermediateResultReceiver_nativeCreateInstance(JNIEnv* env, jclass,
                                                                                              jobject thiz) {
    return JNINativeFrame(env, [&]() -> jlong {
        CheckNull(thiz, "thiz");
        const long checkId = HL_Ability::checkIfAbleToCreateCAbstractIntermediateResultReceiver;
        if (!zembrix_hyx_jni::CheckIfNeedToCreateCAbstractIntermediateResultReceiver(env, thiz, checkId)) {
            CheckPendingException(env);
            return 0;
        }
        CheckPendingException(env);
        auto peer = MakePeer<IntermediateResultReceiverForJNI>(env, thiz, nullptr, [](JNIEnv* e, auto* params) {
            InitIntermediateResultReceiverCallbackParams(e, params);
            CheckPendingException(e);
        });
        AbstractIntermediateResultReceiverForJNITable* record = peer.release();
        return PointerToHandle(record);
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_pul_IntermediateResultReceiver_nativeDestroyInstance(JNIEnv*, jclass,
                                                                                              jlong instance) {
    DestroyPeerHandle<AbstractIntermediateResultReceiverForJNITable>(instance);
}

JNIEXPORT jobject JNICALL Java_com_zembrix_pul_IntermediateResultReceiver_nativeGetObservationParameters(JNIEnv* env,
                                                                                                          jclass,
                                                                                                          jlong instance) {
    return JNINativeFrame(env, [&] {
        return zembrix_hyx_jni::MakeJObservationParameters(env, Base(instance).BaseGetObservationParameters());
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_pul_IntermediateResultReceiver_nativeOnTaskResultsReceived(
    JNIEnv* env, jclass, jlong instance, jobject jResult, jobject jInfo) {
    Forward<CIntermediateResult>(env, instance, jResult, jInfo, [](const auto& base, auto* result, auto* info) {
        base.BaseOnTaskResultsReceived(result, info);
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_pul_IntermediateResultReceiver_nativeOnUnitResultReceived(
    JNIEnv* env, jclass, jlong instance, jobject jUnit, jobject jInfo) {
    Forward<CIntermediateResultUnit>(env, instance, jUnit, jInfo, [](const auto& base, auto* unit, auto* info) {
        base.BaseOnUnitResultReceived(unit, info);
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_pul_IntermediateResultReceiver_nativeOnTaskResultsReceivedInner(
    JNIEnv* env, jclass, jlong instance, jobject jResult, jobject jInfo) {
    Forward<CIntermediateResult>(env, instance, jResult, jInfo, [](const auto& base, auto* result, auto* info) {
        base.BaseOnTaskResultsReceivedInner(result, info);
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_pul_IntermediateResultReceiver_nativeOnTargetROIResultsReceived(
    JNIEnv* env, jclass, jlong instance, jobject jResult, jobject jInfo) {
    Forward<CIntermediateResult>(env, instance, jResult, jInfo, [](const auto& base, auto* result, auto* info) {
        base.BaseOnTargetROIResultsReceived(result, info);
    });
}

#define ZEMBRIX_PUL_FORWARD(Name, method, Unit)                                                                    \
    JNIEXPORT void JNICALL Java_com_zembrix_pul_IntermediateResultReceiver_native##Name(                          \
        JNIEnv* env, jclass, jlong instance, jobject jUnit, jobject jInfo) {                                        \
        Forward<Unit>(env, instance, jUnit, jInfo,                                                                  \
                      [](const auto& base, auto* unit, auto* info) { base.Base##Name(unit, info); });               \
    }
ZEMBRIX_PUL_UNIT_CALLBACKS(ZEMBRIX_PUL_FORWARD)
#undef ZEMBRIX_PUL_FORWARD
