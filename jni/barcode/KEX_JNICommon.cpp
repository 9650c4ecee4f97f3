#include "KEX_JNICommon.h"

#include "AllInOne_JNICommon.h"
#include "JNIModule.h"
#include "HYX_JNIShares.h"
#include "KEX_JNIShares.h"

using namespace zembrix_jni;
using namespace zembrix_kex_jni;

jint KEX_JNI_OnLoad(JavaVM* vm, void*) {
    return RunModuleOnLoad(vm, {
        /*eagerClasses=*/{&JNIID_BarcodeReaderException::clazz},
        /*lazyClasses=*/{},
        /*delayedValues=*/{},
        /*binders=*/{
            &zembrix_hyx_jni::HYX_JNI_Initialize,
            &zembrix_kex_jni::KEX_JNI_Initialize,
        },
    });
}

void KEX_JNI_OnUnload(JavaVM* vm, void*) {
    RunModuleOnUnload(vm, {
        &zembrix_kex_jni::KEX_JNI_Release,
        &zembrix_hyx_jni::HYX_JNI_Release,
    });
}
