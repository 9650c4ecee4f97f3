// The stand-in router's test hooks for JUnit: natives of com.zembrix.test.RouterControl.
#include <jni.h>

#include "ControlJni.h"
#include "ZembrixOrvantaRouter.h"
#include "ZembrixOrvantaRouterStandIn.h"
#include "ZembrixStandInProbe.h"

using zembrix_test_control::FromHandle;
using zembrix_test_control::ToHandle;

namespace {

// A native adapter made outside the Java layer: its buffer, and more images coming as told.
class NativeAdapter : public zembrix::basic_structures::CImageSourceAdapter {
public:
    // HasNextImageToFetch answers the flag fixed at construction, so a test decides whether the
    // router sees more images coming.
    explicit NativeAdapter(bool more) : more(more) {}
    bool HasNextImageToFetch() const override { return more; }

private:
    bool more;
};

} // namespace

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
    return zembrix::standin::RouterReferenceCount(FromHandle<const zembrix::pul::CCapturedResult>(result));
}

JNIEXPORT jlong JNICALL Java_com_zembrix_test_RouterControl_liveImageSourceAdapters(JNIEnv*, jclass) {
    return zembrix::standin::LiveImageSourceAdapterCount();
}

JNIEXPORT jlong JNICALL Java_com_zembrix_test_RouterControl_liveRouterCallbacks(JNIEnv*, jclass) {
    return zembrix::standin::LiveRouterCallbackCount();
}

JNIEXPORT jlong JNICALL Java_com_zembrix_test_RouterControl_liveRouters(JNIEnv*, jclass) {
    return zembrix::standin::LiveRouterCount();
}

// The caller owns the adapter and frees it with freeNativeAdapter, which deletes it as a
// NativeAdapter.
JNIEXPORT jlong JNICALL Java_com_zembrix_test_RouterControl_makeNativeAdapter(JNIEnv*, jclass, jboolean more) {
    return ToHandle(new NativeAdapter(more != JNI_FALSE));
}

JNIEXPORT void JNICALL Java_com_zembrix_test_RouterControl_freeNativeAdapter(JNIEnv*, jclass, jlong adapter) {
    delete FromHandle<NativeAdapter>(adapter);
}

// Hands the router an adapter made outside the Java layer and returns SetInput's code unchanged.
JNIEXPORT jint JNICALL Java_com_zembrix_test_RouterControl_setNativeInput(JNIEnv*, jclass, jlong router, jlong adapter) {
    return FromHandle<zembrix::pul::COrvantaRouter>(router)->SetInput(FromHandle<NativeAdapter>(adapter));
}

} // extern "C"
