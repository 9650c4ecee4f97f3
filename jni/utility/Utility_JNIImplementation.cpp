// Natives of com/zembrix/utility/UtilityModule.
#include "com_zembrix_utility_UtilityModule.h"

#include "JNIException.h"
#include "JNIText.h"
#include "ZembrixUtility.h"

JNIEXPORT jstring JNICALL Java_com_zembrix_utility_UtilityModule_nativeGetVersion(JNIEnv* env, jclass) {
    return zembrix_jni::JNINativeFrame(
        env, [&] { return zembrix_jni::NewJavaString(env, zembrix::utility::CUtilityModule::GetVersion()); });
}
