// Natives of ObservationParameters and the core table's entry that makes its Java object.
#include "com_zembrix_core_intermediate_results_ObservationParameters.h"

#include "HYX_JNICommon.h"
#include "HYX_JNIIntermediateResults.h"
#include "JNIString.h"

using namespace zembrix_jni;
using namespace zembrix_hyx_jni;

namespace {

// Each native below turns its jlong through this helper before touching the parameters object.
// CheckHandle receives "instance" as the name to use when it reports a bad handle.
CObservationParameters* Parameters(jlong instance) { return CheckHandle<CObservationParameters>(instance, "instance"); }

// JNI has no bool type, so a C++ bool is mapped onto JNI's two jboolean constants.
jboolean Answer(bool value) { return value ? JNI_TRUE : JNI_FALSE; }

} // namespace

JNIEXPORT void JNICALL
Java_com_zembrix_core_intermediate_1results_ObservationParameters_nativeSetObservedResultUnitTypes(JNIEnv* env, jclass,
                                                                                                  jlong instance,
                                                                                                  jlong types) {
    // The Java long is converted to unsigned long long by the standard modular rule, so all 64
    // bits of the mask are kept. For example, -1 from Java arrives with every bit set, not as a
    // negative number.
    JNINativeFrame(env, [&] { Parameters(instance)->SetObservedResultUnitTypes(static_cast<unsigned long long>(types)); });
}

JNIEXPORT jlong JNICALL
Java_com_zembrix_core_intermediate_1results_ObservationParameters_nativeGetObservedResultUnitTypes(JNIEnv* env, jclass,
                                                                                                  jlong instance) {
    // This is the reverse conversion of the setter's cast, so a mask round-trips bit for bit. A
    // mask with its top bit set comes back to Java as a negative long.
    return JNINativeFrame(env, [&] { return static_cast<jlong>(Parameters(instance)->GetObservedResultUnitTypes()); });
}

JNIEXPORT jboolean JNICALL
Java_com_zembrix_core_intermediate_1results_ObservationParameters_nativeIsResultUnitTypeObserved(JNIEnv* env, jclass,
                                                                                                jlong instance,
                                                                                                jlong type) {
    return JNINativeFrame(env, [&] {
        // A single type value is widened with the same cast as the mask, so Java passes it with
        // the same bit layout it uses for masks.
        return Answer(Parameters(instance)->IsResultUnitTypeObserved(static_cast<unsigned long long>(type)));
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_core_intermediate_1results_ObservationParameters_nativeAddObservedTask(
    JNIEnv* env, jclass, jlong instance, jstring taskName) {
    JNINativeFrame(env, [&] {
        // The handle is checked before the string is converted, so when both the handle and the
        // name are bad, the handle is the one reported.
        CObservationParameters* parameters = Parameters(instance);
        // The name passed with the string is the one a null or failed conversion of taskName is
        // reported under.
        JNIUTFString name = MakeInplaceJNIUTFString(env, taskName, "taskName");
        parameters->AddObservedTask(name.data());
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_core_intermediate_1results_ObservationParameters_nativeRemoveObservedTask(
    JNIEnv* env, jclass, jlong instance, jstring taskName) {
    JNINativeFrame(env, [&] {
        CObservationParameters* parameters = Parameters(instance);
        JNIUTFString name = MakeInplaceJNIUTFString(env, taskName, "taskName");
        parameters->RemoveObservedTask(name.data());
    });
}

JNIEXPORT jboolean JNICALL Java_com_zembrix_core_intermediate_1results_ObservationParameters_nativeIsTaskObserved(
    JNIEnv* env, jclass, jlong instance, jstring taskName) {
    return JNINativeFrame(env, [&] {
        CObservationParameters* parameters = Parameters(instance);
        JNIUTFString name = MakeInplaceJNIUTFString(env, taskName, "taskName");
        return Answer(parameters->IsTaskObserved(name.data()));
    });
}

JNIEXPORT void JNICALL
Java_com_zembrix_core_intermediate_1results_ObservationParameters_nativeSetResultUnitTypesOnlyForInput(
    JNIEnv* env, jclass, jlong instance, jlong types) {
    JNINativeFrame(env, [&] {
        // This uses the same signed-to-unsigned conversion as the observed-types mask, so the two
        // masks keep the same bit layout on the Java side.
        Parameters(instance)->SetResultUnitTypesOnlyForInput(static_cast<unsigned long long>(types));
    });
}

JNIEXPORT jlong JNICALL
Java_com_zembrix_core_intermediate_1results_ObservationParameters_nativeGetResultUnitTypesOnlyForInput(
    JNIEnv* env, jclass, jlong instance) {
    return JNINativeFrame(env,
                          [&] { return static_cast<jlong>(Parameters(instance)->GetResultUnitTypesOnlyForInput()); });
}

JNIEXPORT jboolean JNICALL
Java_com_zembrix_core_intermediate_1results_ObservationParameters_nativeIsResultUnitTypeOnlyForInput(
    JNIEnv* env, jclass, jlong instance, jlong type) {
    return JNINativeFrame(env, [&] {
        return Answer(Parameters(instance)->IsResultUnitTypeOnlyForInput(static_cast<unsigned long long>(type)));
    });
}

extern "C" jobject MakeJObservationParametersImpl(JNIEnv* env, const CObservationParameters* parameters) {
    // A null pointer returns Java null directly, without entering the frame or building an object.
    if (parameters == nullptr) return nullptr;
    return JNINativeFrame(env, [&] {
        // The Java object receives the native address itself through the long constructor, not a
        // copy of the parameters.
        jobject made = env->NewObject(JNIID_ObservationParameters::clazz, JNIID_ObservationParameters::ctor_J,
                                      PointerToHandle(parameters));
        // A Java exception raised by NewObject or the constructor is turned into a failure here,
        // before made is handed back.
        CheckPendingException(env);
        return made;
    });
}
