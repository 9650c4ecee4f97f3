// The stand-in's count that the utility suites read: natives of com.zembrix.test.UtilityControl.
#include <jni.h>

#include "ZembrixStandInProbe.h"

extern "C" {

JNIEXPORT jlong JNICALL Java_com_zembrix_test_UtilityControl_liveCallerBuffers(JNIEnv*, jclass) {
    return zembrix::standin::LiveCallerBufferCount();
}

} // extern "C"
