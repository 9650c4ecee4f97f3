#include "WOL_JNICommon.h"

#include "AllInOne_JNICommon.h"
#include "JNIModule.h"
#include "HYX_JNIShares.h"

using namespace zembrix_jni;
using namespace zembrix_wol_jni;

// The image-processing table is bound by the core's hook, which runs earlier.
jint WOL_JNI_OnLoad(JavaVM* vm, void*) {
    return RunModuleOnLoad(vm, {
        /*eagerClasses=*/{},
        /*lazyClasses=*/{&JNIID_ImageProcessingModule::clazz},
        /*delayedValues=*/{},
        /*binders=*/{
            &zembrix_hyx_jni::HYX_JNI_Initialize,
        },
    });
}

void WOL_JNI_OnUnload(JavaVM* vm, void*) {
    RunModuleOnUnload(vm, {
        &zembrix_hyx_jni::HYX_JNI_Release,
    });
}
