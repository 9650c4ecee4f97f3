// The JNI surface of com.zembrix.test.BarcodeUnitControl: the stand-in barcode library's units and
// live values.
#include <jni.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "StandInControl.h"
#include "ZembrixBarcodeReaderStandIn.h"
#include "ZembrixCoreStandIn.h"

using namespace zembrix::intermediate_results;
using zembrix::basic_structures::CImageData;

namespace {

template <typename T>
T* FromHandle(jlong handle) {
    return reinterpret_cast<T*>(static_cast<std::intptr_t>(handle));
}

jlong ToHandle(const void* pointer) { return static_cast<jlong>(reinterpret_cast<std::intptr_t>(pointer)); }

std::unique_ptr<CImageData> ImageOf(JNIEnv* env, jbyteArray pixels, jint width, jint height, jint stride,
                                    jint format) {
    std::vector<unsigned char> bytes(static_cast<std::size_t>(env->GetArrayLength(pixels)));
    if (!bytes.empty()) {
        env->GetByteArrayRegion(pixels, 0, static_cast<jsize>(bytes.size()), reinterpret_cast<jbyte*>(bytes.data()));
    }
    return std::unique_ptr<CImageData>(zembrix_test_control::MakeImage(bytes, width, height, stride, format));
}

} // namespace

extern "C" {

JNIEXPORT jlong JNICALL Java_com_zembrix_test_BarcodeUnitControl_makeUnit(JNIEnv*, jclass, jlong type) {
    return ToHandle(zembrix::standin::MakeBarcodeUnit(static_cast<IntermediateResultUnitType>(type)));
}

JNIEXPORT jlong JNICALL Java_com_zembrix_test_BarcodeUnitControl_produceUnits(JNIEnv* env, jclass, jbyteArray pixels,
                                                                             jint width, jint height, jint stride,
                                                                             jint format) {
    const std::unique_ptr<CImageData> image = ImageOf(env, pixels, width, height, stride, format);
    zembrix::kex::CDecodedBarcodesResult* decoded = zembrix::standin::DecodeBarcodes(image.get(), "hash");
    CIntermediateResult* units = zembrix::standin::ProduceBarcodeUnits(image.get(), decoded, "hash", nullptr);
    if (decoded != nullptr) decoded->Release();
    return ToHandle(units);
}

JNIEXPORT jlong JNICALL Java_com_zembrix_test_BarcodeUnitControl_liveCandidateZones(JNIEnv*, jclass) {
    return zembrix::standin::LiveCandidateBarcodeZoneCount();
}

JNIEXPORT jlong JNICALL Java_com_zembrix_test_BarcodeUnitControl_liveDeformationResistedBarcodes(JNIEnv*, jclass) {
    return zembrix::standin::LiveDeformationResistedBarcodeCount();
}

} // extern "C"
