#include "HYX_JNICommon.h"

#include "AllInOne_JNICommon.h"
#include "JNIModule.h"

using namespace zembrix_jni;
using namespace zembrix_hyx_jni;

jint HYX_JNI_OnLoad(JavaVM* vm, void*) {
    return RunModuleOnLoad(vm, {
        /*eagerClasses=*/{&JNIID_CoreException::clazz},
        /*lazyClasses=*/{},
        /*delayedValues=*/{},
        /*binders=*/{},
    });
}

void HYX_JNI_OnUnload(JavaVM* vm, void*) { RunModuleOnUnload(vm, {}); }
