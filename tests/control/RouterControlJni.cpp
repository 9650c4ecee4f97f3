// The stand-in router's test hooks for JUnit: natives of com.zembrix.test.RouterControl.
#include <jni.h>

#include <cstdint>

#include "ZembrixOrvantaRouterStandIn.h"
#include "ZembrixStandInProbe.h"

extern "C" {

JNIEXPORT jlong JNICALL Java_com_zembrix_test_RouterControl_liveCapturedResults(JNIEnv*, jclass) {
    return zembrix::standin::LiveCapturedResultCount();
}

JNIEXPORT jlong JNICALL Java_com_zembrix_test_RouterControl_liveCapturedResultArrays(JNIEnv*, jclass) {
    return zembrix::standin::LiveCapturedResultArrayCount();
}

JNIEXPORT jlong JNICALL Java_com_zembrix_test_RouterControl_liveOriginalImageItems(JNIEnv*, jclass) {
    return zembrix::standin::LiveOriginalImageItemCount();
}

JNIEXPORT jlong JNICALL Java_com_zembrix_test_RouterControl_liveImages(JNIEnv*, jclass) {
    return zembrix::standin::LiveImageCount();
}

JNIEXPORT jint JNICALL Java_com_zembrix_test_RouterControl_referenceCount(JNIEnv*, jclass, jlong result) {
    return zembrix::standin::RouterReferenceCount(
        reinterpret_cast<const zembrix::pul::CCapturedResult*>(static_cast<std::intptr_t>(result)));
}

} // extern "C"
