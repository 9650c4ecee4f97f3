#include "AllInOne_JNICommon.h"
#include "JNIModule.h"

using namespace zembrix_jni;

jint WOL_JNI_OnLoad(JavaVM* vm, void*) {
    return RunModuleOnLoad(vm, {
        /*eagerClasses=*/{},
        /*lazyClasses=*/{},
        /*delayedValues=*/{},
        /*binders=*/{},
    });
}

void WOL_JNI_OnUnload(JavaVM* vm, void*) { RunModuleOnUnload(vm, {}); }
