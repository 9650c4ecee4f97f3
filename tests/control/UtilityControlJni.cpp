// The stand-in's counts that the utility suites read: natives of com.zembrix.test.UtilityControl.
#include <jni.h>

#include "ZembrixStandInProbe.h"

extern "C" {

JNIEXPORT jlong JNICALL Java_com_zembrix_test_UtilityControl_liveImages(JNIEnv*, jclass) {
    return zembrix::standin::LiveImageCount();
}

JNIEXPORT jlong JNICALL Java_com_zembrix_test_UtilityControl_liveCallerBuffers(JNIEnv*, jclass) {
    return zembrix::standin::LiveCallerBufferCount();
}

} // extern "C"
