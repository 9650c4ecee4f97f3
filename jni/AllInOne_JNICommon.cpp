#include "AllInOne_JNICommon.h"

#include "JNICommon.h"
#include "JNIPeer.h"

using namespace zembrix_jni;

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved) {
    JNIEnv* env = JNI_Initialize(vm);
    if (env == nullptr) return JNI_ERR;
    // Here FindClass searches the loader that loads the bridge: later lookups, on any thread, go
    // through that loader.
    JNI_CacheClassLoader(env, "com/zembrix/core/basic_structures/NativeLibrary");
    // Looked up at the first loader check, not now.
    zembrix_allinone_jni::JNIID_AllInOneModule::clazz.InstallDefaultInitializer();
    InstallCallbackThreadClass();
    WatchForVMDeath(vm);
    HYX_JNI_OnLoad(vm, reserved);
    KEX_JNI_OnLoad(vm, reserved);
    PUL_JNI_OnLoad(vm, reserved);
    WOL_JNI_OnLoad(vm, reserved);
    Utility_JNI_OnLoad(vm, reserved);
    return kJNIVersion;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* vm, void* reserved) {
    JNIEnv* env = JNI_GetEnvFromVM(vm);
    if (env == nullptr) return;
    // Deletions handed off callback threads finish while the modules they reach are still there.
    ShutDownDeferredDeletions();
    StopWatchingForVMDeath();
    HYX_JNI_OnUnload(vm, reserved);
    KEX_JNI_OnUnload(vm, reserved);
    PUL_JNI_OnUnload(vm, reserved);
    WOL_JNI_OnUnload(vm, reserved);
    Utility_JNI_OnUnload(vm, reserved);
    JNI_Release(env);
}
