#include "PUL_JNICommon.h"

#include "AllInOne_JNICommon.h"
#include "JNIModule.h"

using namespace zembrix_jni;
using namespace zembrix_pul_jni;

jint PUL_JNI_OnLoad(JavaVM* vm, void*) {
    return RunModuleOnLoad(vm, {
        /*eagerClasses=*/{&JNIID_OrvantaException::clazz, &JNIID_OrvantaError::clazz},
        /*lazyClasses=*/{},
        /*delayedValues=*/{},
        /*binders=*/{},
    });
}

void PUL_JNI_OnUnload(JavaVM* vm, void*) { RunModuleOnUnload(vm, {}); }
