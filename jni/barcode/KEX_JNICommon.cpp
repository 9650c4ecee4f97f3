#include "KEX_JNICommon.h"

#include "AllInOne_JNICommon.h"
#include "JNIModule.h"

using namespace zembrix_jni;
using namespace zembrix_kex_jni;

jint KEX_JNI_OnLoad(JavaVM* vm, void*) {
    return RunModuleOnLoad(vm, {
        /*eagerClasses=*/{&JNIID_BarcodeReaderException::clazz},
        /*lazyClasses=*/{},
        /*delayedValues=*/{},
        /*binders=*/{},
    });
}

void KEX_JNI_OnUnload(JavaVM* vm, void*) { RunModuleOnUnload(vm, {}); }
