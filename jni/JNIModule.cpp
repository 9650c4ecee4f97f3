#include "JNIModule.h"

#include "JNICommon.h"

namespace zembrix_jni {

jint RunModuleOnLoad(JavaVM* vm, const ModuleLoadPlan& plan) {
    JNIEnv* env = JNI_Initialize(vm);
    if (env == nullptr) return JNI_ERR;
    for (JClass* clazz : plan.eagerClasses) clazz->InstallDefaultInitializer();
    for (JClass* clazz : plan.lazyClasses) clazz->InstallDefaultInitializer();
    for (JClass* clazz : plan.eagerClasses) {
        try {
            clazz->InitOnce();
        } catch (...) {
            // Without an environment the table stays to be filled at first use.
        }
        env->ExceptionClear();
    }
    for (StartupStep start : plan.delayedValues) {
        try {
            start(env);
        } catch (...) {
            // A delayed value that cannot start now is tried again at its first use.
        }
        env->ExceptionClear();
    }
    for (TableBinder bind : plan.binders) bind();
    return kJNIVersion;
}

void RunModuleOnUnload(JavaVM* vm, std::initializer_list<TableBinder> releasers) {
    JNIEnv* env = JNI_GetEnvFromVM(vm);
    if (env == nullptr) return;
    for (TableBinder release : releasers) release();
    JNI_Release(env);
}

} // namespace zembrix_jni
