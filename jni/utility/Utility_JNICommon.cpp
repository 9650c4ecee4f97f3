#include "Utility_JNICommon.h"

#include "AllInOne_JNICommon.h"
#include "JNIModule.h"

using namespace zembrix_jni;
using namespace zembrix_utility_jni;

jint Utility_JNI_OnLoad(JavaVM* vm, void*) {
    return RunModuleOnLoad(vm, {
        /*eagerClasses=*/{&JNIID_UtilityException::clazz},
        /*lazyClasses=*/{},
        /*delayedValues=*/{},
        /*binders=*/{},
    });
}

void Utility_JNI_OnUnload(JavaVM* vm, void*) { RunModuleOnUnload(vm, {}); }
