// Natives of com/zembrix/wol.
#include "com_zembrix_wol_ImageProcessingModule.h"

#include "JNIException.h"
#include "JNIText.h"
#include "ZembrixImageProcessing.h"

// Wraps the image-processing module's version text in a new Java string; a failure inside the
// frame raises a Java exception and gives null.
JNIEXPORT jstring JNICALL Java_com_zembrix_wol_ImageProcessingModule_nativeGetVersion(JNIEnv* env, jclass) {
    return zembrix_jni::JNINativeFrame(
        env, [&] { return zembrix_jni::NewJavaString(env, zembrix::wol::CImageProcessingModule::GetVersion()); });
}
