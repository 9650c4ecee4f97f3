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

jint PUL_JNI_OnLoad(JavaVM* vm, void*) {
    return RunModuleOnLoad(vm, {
        /*eagerClasses=*/{&JNIID_OrvantaException::clazz, &JNIID_OrvantaError::clazz},
        /*lazyClasses=*/{},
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
