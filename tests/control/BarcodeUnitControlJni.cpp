// The JNI surface of com.zembrix.test.BarcodeUnitControl: the stand-in barcode library's units,
// the units a capture hands an observer, and live values.
#include <jni.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "Capture.h"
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

// Keeps every unit a capture hands over, as a receiver of the router would.
class Collector : public zembrix::pul::capture::IntermediateResultObserver {
public:
    ~Collector() override {
        for (auto* unit : units) unit->Release();
    }
    void OnUnit(CIntermediateResultUnit* unit, const IntermediateResultExtraInfo&) override {
        units.push_back(unit->Retain());
    }
    void OnTaskResults(CIntermediateResult*, const IntermediateResultExtraInfo&) override {}
    void OnTargetROIResults(CIntermediateResult*, const IntermediateResultExtraInfo&) override {}

    std::vector<CIntermediateResultUnit*> units;
};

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

// A capture of the image by the router's first built-in template with an observer: the captured
// result (one reference for the caller) and an intermediate result of every unit the capture
// handed over, in order.
JNIEXPORT jlongArray JNICALL Java_com_zembrix_test_BarcodeUnitControl_captureObserved(JNIEnv* env, jclass,
                                                                                     jbyteArray pixels, jint width,
                                                                                     jint height, jint stride,
                                                                                     jint format) {
    const std::unique_ptr<CImageData> image = ImageOf(env, pixels, width, height, stride, format);
    Collector collector;
    zembrix::pul::CCapturedResult* captured = zembrix::pul::capture::CaptureImage(
        image.get(), zembrix::pul::settings::BuiltInTemplates().front(), &collector);
    CIntermediateResult* units =
        zembrix::standin::MakeIntermediateResult(collector.units.data(), static_cast<int>(collector.units.size()));
    const jlong handles[2] = {ToHandle(captured), ToHandle(units)};
    jlongArray result = env->NewLongArray(2);
    if (result != nullptr) env->SetLongArrayRegion(result, 0, 2, handles);
    return result;
}

JNIEXPORT void JNICALL Java_com_zembrix_test_BarcodeUnitControl_releaseCapturedResult(JNIEnv*, jclass, jlong result) {
    FromHandle<zembrix::pul::CCapturedResult>(result)->Release();
}

JNIEXPORT jlong JNICALL Java_com_zembrix_test_BarcodeUnitControl_liveCandidateZones(JNIEnv*, jclass) {
    return zembrix::standin::LiveCandidateBarcodeZoneCount();
}

JNIEXPORT jlong JNICALL Java_com_zembrix_test_BarcodeUnitControl_liveDeformationResistedBarcodes(JNIEnv*, jclass) {
    return zembrix::standin::LiveDeformationResistedBarcodeCount();
}

} // extern "C"
