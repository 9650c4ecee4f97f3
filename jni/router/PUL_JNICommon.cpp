/*
 * Load and unload hooks of the router module, together with the hooks it lends to the shared
 * error-code and receiver-creation code. On load, StopRunsAtExit is installed as the exit step
 * before anything else. RunModuleOnLoad then looks up the listed classes, runs StartCreationChecks
 * as a delayed value, and calls the binders of the core, the router and the four result modules in
 * that order. Unload releases the same modules in the reverse order, with the core last.
 */
#include "PUL_JNICommon.h"

#include "AllInOne_JNICommon.h"
#include "HYX_JNIShares.h"
#include "JNIExit.h"
#include "JNIModule.h"
#include "KEX_JNIShares.h"
#include "MAV_JNIShares.h"
#include "NIO_JNIShares.h"
#include "PUL_JNIRuns.h"
#include "PUL_JNIShares.h"
#include "SUH_JNIShares.h"

using namespace zembrix_jni;
using namespace zembrix_pul_jni;

namespace zembrix_pul_jni {

// What counts as a warning is decided only by the core's check.
bool Internal_CheckErrorCodeWarning(int errorCode, const JNIID_OrvantaException*) {
    return zembrix_hyx_jni::CheckErrorCodeWarning(errorCode);
}

// Records nothing; every argument is ignored.
void Internal_SetErrorResult(int, const char*, const JNIID_OrvantaException*) {}

// Only installs the initialiser; the class lookup waits until it is first used.
void PUL_JNI_Initialize_Static() { JNIID_SimplifiedOrvantaSettings::clazz.InstallDefaultInitializer(); }

// True only for a non-null object that is an instance of IntermediateResultReceiver; a null class
// pointer also gives false.
bool CheckIfAbleToCreateCIntermediateResultReceiver(JNIEnv* env, jobject object, void*) {
    if (object == nullptr) return false;
    jclass receiverClass = JNIID_IntermediateResultReceiver::clazz.Get();
    return receiverClass != nullptr && env->IsInstanceOf(object, receiverClass) != JNI_FALSE;
}

} // namespace zembrix_pul_jni

namespace {

// Registers the router's receiver check with the core at priority -310, ahead of the core's
// default; a failure now leaves the registration to the first read of its identifier.
void StartCreationChecks(JNIEnv*) {
    // The registration's answer is stored as a long in the second delayed value. A Java exception
    // left pending by the registration makes this initialiser fail.
    HL_Ability::initFromHYX = [](JNIEnv* env) {
        HL_Ability::checkIfAbleToCreateCAbstractIntermediateResultReceiver =
            static_cast<long>(zembrix_hyx_jni::AddFuncCheckIfNeedToCreateCAbstractIntermediateResultReceiver(
                env, -310, &CheckIfAbleToCreateCIntermediateResultReceiver, nullptr));
        CheckPendingException(env);
    };
    HL_Ability::initFromHYX.try_init();
}

} // namespace

// The exit step is set before any class lookup or binder runs.
jint PUL_JNI_OnLoad(JavaVM* vm, void*) {
    SetExitStep(&StopRunsAtExit);
    return RunModuleOnLoad(vm, {
        /*eagerClasses=*/{
            &JNIID_CapturedResult::clazz,
            &JNIID_IntermediateResultReceiver::clazz,
            &JNIID_IntermediateResultManager::clazz,
            &JNIID_CapturedResultReceiver::clazz,
            &JNIID_CapturedResultFilter::clazz,
            &JNIID_CaptureStateListener::clazz,
            &JNIID_ImageSourceStateListener::clazz,
            &JNIID_BufferedItemsManager::clazz,
            &JNIID_OrvantaRouter::clazz,
            &JNIID_OrvantaRouterModule::clazz,
            &JNIID_OrvantaError::clazz,
            &JNIID_OrvantaException::clazz,
        },
        // The settings class is armed by the router table's binder and looked up at first use.
        /*lazyClasses=*/{},
        /*delayedValues=*/{&StartCreationChecks},
        /*binders=*/{
            &zembrix_hyx_jni::HYX_JNI_Initialize,
            &zembrix_pul_jni::PUL_JNI_Initialize,
            &zembrix_kex_jni::KEX_JNI_Initialize,
            &zembrix_mav_jni::MAV_JNI_Initialize,
            &zembrix_suh_jni::SUH_JNI_Initialize,
            &zembrix_nio_jni::NIO_JNI_Initialize,
        },
    });
}

// Each Release here matches one binder of PUL_JNI_OnLoad, in the opposite order.
void PUL_JNI_OnUnload(JavaVM* vm, void*) {
    RunModuleOnUnload(vm, {
        &zembrix_nio_jni::NIO_JNI_Release,
        &zembrix_suh_jni::SUH_JNI_Release,
        &zembrix_mav_jni::MAV_JNI_Release,
        &zembrix_kex_jni::KEX_JNI_Release,
        &zembrix_pul_jni::PUL_JNI_Release,
        &zembrix_hyx_jni::HYX_JNI_Release,
    });
}
