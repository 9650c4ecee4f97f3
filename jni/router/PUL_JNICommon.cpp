#include "PUL_JNICommon.h"

#include "AllInOne_JNICommon.h"
#include "HYX_JNIShares.h"
#include "JNIModule.h"
#include "KEX_JNIShares.h"
#include "MAV_JNIShares.h"
#include "NIO_JNIShares.h"
#include "PUL_JNIShares.h"
#include "SUH_JNIShares.h"

using namespace zembrix_jni;
using namespace zembrix_pul_jni;

namespace zembrix_pul_jni {

bool Internal_CheckErrorCodeWarning(int errorCode, const JNIID_OrvantaException*) {
    return zembrix_hyx_jni::CheckErrorCodeWarning(errorCode);
}

void Internal_SetErrorResult(int, const char*, const JNIID_OrvantaException*) {}

void PUL_JNI_Initialize_Static() { JNIID_SimplifiedOrvantaSettings::clazz.InstallDefaultInitializer(); }

} // namespace zembrix_pul_jni

jint PUL_JNI_OnLoad(JavaVM* vm, void*) {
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
        // Until the router table's binder installs it, the settings class is armed here.
        /*lazyClasses=*/{&JNIID_SimplifiedOrvantaSettings::clazz},
        /*delayedValues=*/{},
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
