// Natives of com/zembrix/core.
#include "com_zembrix_core_basic_structures_CoreModule.h"

#include "JNIException.h"
#include "JNIText.h"
#include "ZembrixCore.h"

using namespace zembrix_jni;

JNIEXPORT jstring JNICALL Java_com_zembrix_core_basic_1structures_CoreModule_nativeGetVersion(JNIEnv* env, jclass) {
    return JNINativeFrame(env, [&] {
        return NewJavaString(env, zembrix::basic_structures::CCoreModule::GetVersion());
    });
}
