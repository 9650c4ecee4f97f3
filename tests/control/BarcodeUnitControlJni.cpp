// The JNI surface of com.zembrix.test.BarcodeUnitControl: the stand-in barcode library's units and
// live values.
#include <jni.h>

#include <memory>

#include "ControlJni.h"
#include "StandInControl.h"
#include "ZembrixBarcodeReaderStandIn.h"
#include "ZembrixCoreStandIn.h"

using namespace zembrix::intermediate_results;
using zembrix::basic_structures::CImageData;
using zembrix_test_control::Bytes;
using zembrix_test_control::ToHandle;

namespace {

// Wraps the image that MakeImage builds from a copy of the Java array's bytes, so it is freed when
// the caller's scope ends. A null array gives an image of zero bytes.
std::unique_ptr<CImageData> ImageOf(JNIEnv* env, jbyteArray pixels, jint width, jint height, jint stride,
                                    jint format) {
    return std::unique_ptr<CImageData>(
        zembrix_test_control::MakeImage(Bytes(env, pixels), width, height, stride, format));
}

} // namespace

extern "C" {

// The returned long is the new unit's pointer, which the Java side keeps as a handle.
JNIEXPORT jlong JNICALL Java_com_zembrix_test_BarcodeUnitControl_makeUnit(JNIEnv*, jclass, jlong type) {
    return ToHandle(zembrix::standin::MakeBarcodeUnit(static_cast<IntermediateResultUnitType>(type)));
}

JNIEXPORT jlong JNICALL Java_com_zembrix_test_BarcodeUnitControl_produceUnits(JNIEnv* env, jclass, jbyteArray pixels,
                                                                             jint width, jint height, jint stride,
                                                                             jint format) {
    const std::unique_ptr<CImageData> image = ImageOf(env, pixels, width, height, stride, format);
    zembrix::kex::CDecodedBarcodesResult* decoded = zembrix::standin::DecodeBarcodes(image.get(), "hash");
    CIntermediateResult* units = zembrix::standin::ProduceBarcodeUnits(image.get(), decoded, "hash", nullptr);
    // The decoded result is released once it has been passed to ProduceBarcodeUnits. A null from
    // decoding is passed on as it is and skipped here.
    if (decoded != nullptr) decoded->Release();
    return ToHandle(units);
}

// Live counts let a suite check that units it released are really gone.
JNIEXPORT jlong JNICALL Java_com_zembrix_test_BarcodeUnitControl_liveCandidateZones(JNIEnv*, jclass) {
    return zembrix::standin::LiveCandidateBarcodeZoneCount();
}

JNIEXPORT jlong JNICALL Java_com_zembrix_test_BarcodeUnitControl_liveDeformationResistedBarcodes(JNIEnv*, jclass) {
    return zembrix::standin::LiveDeformationResistedBarcodeCount();
}

} // extern "C"
