// The JNI surface of com.zembrix.test.UnitControl: units, elements, intermediate results and
// observation parameters of the stand-in core, made with given values, and their counts.
#include <jni.h>

#include <vector>

#include "ControlJni.h"
#include "ZembrixCoreRetainable.h"
#include "ZembrixCoreStandIn.h"

using namespace zembrix::intermediate_results;
using zembrix::basic_structures::CCloneableImpl;
using zembrix::basic_structures::CImageData;
using zembrix::basic_structures::CQuadrilateral;
using zembrix::basic_structures::ImagePixelFormat;
using zembrix_test_control::Bytes;
using zembrix_test_control::FromHandle;
using zembrix_test_control::ToHandle;

namespace {

// A unit of any type value, with no content: the dispatch's cases beyond the core's own types.
class AnyTypeUnit final : public CCloneableImpl<CIntermediateResultUnit, AnyTypeUnit> {
public:
    explicit AnyTypeUnit(unsigned long long type) : type(type) {}
    // Returns whatever value was given, including values that none of the core's unit types use.
    IntermediateResultUnitType GetType() const override { return type; }
    // Accepts any unit and reports EC_OK without changing anything.
    int Replace(CIntermediateResultUnit*) override { return EC_OK; }

private:
    unsigned long long type;
};

// An element of any type value, without location or image.
class AnyTypeElement final : public CCloneableImpl<CRegionObjectElement, AnyTypeElement> {
public:
    explicit AnyTypeElement(int type) : type(type) {}
    CQuadrilateral GetLocation() const override { return CQuadrilateral(); }
    const CRegionObjectElement* GetReferenceElement() const override { return nullptr; }
    // Any int is returned unchanged, so the caller can pass types that the core does not define.
    int GetElementType() const override { return type; }
    const CImageData* GetImageData() const override { return nullptr; }

private:
    int type;
};

} // namespace

extern "C" {

JNIEXPORT jlong JNICALL Java_com_zembrix_test_UnitControl_makeUnit(JNIEnv*, jclass, jlong type) {
    // The Java long is reinterpreted as unsigned, so -1 becomes 2^64 − 1.
    return ToHandle(zembrix::standin::MakeUnit(static_cast<unsigned long long>(type)));
}

JNIEXPORT jlong JNICALL Java_com_zembrix_test_UnitControl_makeUnitOfAnyType(JNIEnv*, jclass, jlong type) {
    // The object is reached only through its handle. It is handed back through releaseUnit, which
    // calls Release on it.
    return ToHandle(new AnyTypeUnit(static_cast<unsigned long long>(type)));
}

JNIEXPORT void JNICALL Java_com_zembrix_test_UnitControl_releaseUnit(JNIEnv*, jclass, jlong unit) {
    FromHandle<CIntermediateResultUnit>(unit)->Release();
}

JNIEXPORT jint JNICALL Java_com_zembrix_test_UnitControl_unitReferenceCount(JNIEnv*, jclass, jlong unit) {
    auto* counted = FromHandle<CIntermediateResultUnit>(unit);
    // A unit made by makeUnitOfAnyType reports its count through its own GetReferenceCount. Every
    // other unit is counted by zembrix::standin::ReferenceCount.
    if (auto* any = dynamic_cast<AnyTypeUnit*>(counted)) return any->GetReferenceCount();
    return zembrix::standin::ReferenceCount(counted);
}

JNIEXPORT jlong JNICALL Java_com_zembrix_test_UnitControl_liveUnits(JNIEnv*, jclass) {
    return zembrix::standin::LiveUnitCount();
}

JNIEXPORT jlong JNICALL Java_com_zembrix_test_UnitControl_liveValues(JNIEnv*, jclass) {
    return zembrix::standin::LiveUnitValueCount();
}

JNIEXPORT void JNICALL Java_com_zembrix_test_UnitControl_injectUnitErrorCode(JNIEnv*, jclass, jlong unit, jint code) {
    zembrix::standin::InjectErrorCode(FromHandle<CIntermediateResultUnit>(unit), code);
}

JNIEXPORT jlong JNICALL Java_com_zembrix_test_UnitControl_makeIntermediateResult(JNIEnv* env, jclass,
                                                                                jlongArray units) {
    std::vector<jlong> handles(static_cast<std::size_t>(env->GetArrayLength(units)));
    // For an empty array the copy is skipped, and MakeIntermediateResult receives a count of 0.
    if (!handles.empty()) env->GetLongArrayRegion(units, 0, static_cast<jsize>(handles.size()), handles.data());
    std::vector<CIntermediateResultUnit*> pointers;
    // Each Java handle becomes a unit pointer in the same order: [h1, h2] gives two pointers, h1's
    // first.
    for (jlong handle : handles) pointers.push_back(FromHandle<CIntermediateResultUnit>(handle));
    return ToHandle(zembrix::standin::MakeIntermediateResult(pointers.data(), static_cast<int>(pointers.size())));
}

JNIEXPORT void JNICALL Java_com_zembrix_test_UnitControl_freeIntermediateResult(JNIEnv*, jclass, jlong result) {
    zembrix::standin::FreeIntermediateResult(FromHandle<CIntermediateResult>(result));
}

JNIEXPORT jlong JNICALL Java_com_zembrix_test_UnitControl_produceCoreUnits(JNIEnv* env, jclass, jbyteArray pixels,
                                                                          jint width, jint height, jint stride,
                                                                          jint format) {
    // The Java pixels are copied into bytes, and image points into that copy. The copy lives only
    // until this call returns, so ProduceCoreUnits must finish with the image before then.
    const std::vector<unsigned char> bytes = Bytes(env, pixels);
    const CImageData image(static_cast<unsigned long>(bytes.size()), bytes.data(), nullptr, width, height, stride,
                           static_cast<ImagePixelFormat>(format));
    return ToHandle(zembrix::standin::ProduceCoreUnits(&image, "hash", nullptr));
}

// An element of type 0 at the given corners (x0, y0, ..., x3, y3), with the texts and, when the
// pixels are given, a grayscale image of them; it references `reference` (0: none).
JNIEXPORT jlong JNICALL Java_com_zembrix_test_UnitControl_makeElement(JNIEnv* env, jclass, jintArray corners,
                                                                     jstring modeName, jint labelId,
                                                                     jstring labelName, jbyteArray gray, jint width,
                                                                     jint height, jlong reference) {
    CQuadrilateral location;
    jint values[8] = {};
    // A null array leaves all eight values at 0. A non-null array must hold at least eight ints,
    // or the JNI copy fails with a pending exception.
    if (corners != nullptr) env->GetIntArrayRegion(corners, 0, 8, values);
    // Pairs become points in order: {0,0, 10,0, 10,5, 0,5} gives (0,0), (10,0), (10,5), (0,5).
    for (int point = 0; point < 4; ++point) location.points[point].Set(values[2 * point], values[2 * point + 1]);
    const char* mode = env->GetStringUTFChars(modeName, nullptr);
    const char* label = env->GetStringUTFChars(labelName, nullptr);
    const std::vector<unsigned char> bytes = Bytes(env, gray);
    // The stride equals width because a grayscale pixel takes one byte.
    const CImageData image(static_cast<unsigned long>(bytes.size()), bytes.data(), nullptr, width, height, width,
                           zembrix::basic_structures::IPF_GRAYSCALED);
    CPredetectedRegionElement* element = zembrix::standin::MakePredetectedRegionElement(
        location, mode, labelId, label, gray != nullptr ? &image : nullptr, FromHandle<CRegionObjectElement>(reference));
    // The UTF chars are released right after the element is made, so MakePredetectedRegionElement
    // must copy any text it keeps.
    env->ReleaseStringUTFChars(modeName, mode);
    env->ReleaseStringUTFChars(labelName, label);
    return ToHandle(element);
}

JNIEXPORT jlong JNICALL Java_com_zembrix_test_UnitControl_makeElementOfAnyType(JNIEnv*, jclass, jint type) {
    return ToHandle(new AnyTypeElement(type));
}

JNIEXPORT void JNICALL Java_com_zembrix_test_UnitControl_releaseElement(JNIEnv*, jclass, jlong element) {
    FromHandle<CRegionObjectElement>(element)->Release();
}

JNIEXPORT jint JNICALL Java_com_zembrix_test_UnitControl_elementReferenceCount(JNIEnv*, jclass, jlong element) {
    auto* counted = FromHandle<CRegionObjectElement>(element);
    // AnyTypeElement counts its own references. Other elements are counted by
    // zembrix::standin::ReferenceCount.
    if (auto* any = dynamic_cast<AnyTypeElement*>(counted)) return any->GetReferenceCount();
    return zembrix::standin::ReferenceCount(counted);
}

JNIEXPORT jlong JNICALL Java_com_zembrix_test_UnitControl_liveElements(JNIEnv*, jclass) {
    return zembrix::standin::LiveRegionElementCount();
}

JNIEXPORT void JNICALL Java_com_zembrix_test_UnitControl_injectElementErrorCode(JNIEnv*, jclass, jlong element,
                                                                               jint code) {
    zembrix::standin::InjectErrorCode(FromHandle<CRegionObjectElement>(element), code);
}

JNIEXPORT jlong JNICALL Java_com_zembrix_test_UnitControl_makeObservationParameters(JNIEnv*, jclass) {
    // Allocated with new and paired with the delete in freeObservationParameters. The handle must
    // not be passed to the Release-based functions.
    return ToHandle(new CObservationParameters());
}

JNIEXPORT void JNICALL Java_com_zembrix_test_UnitControl_freeObservationParameters(JNIEnv*, jclass, jlong parameters) {
    delete FromHandle<CObservationParameters>(parameters);
}

} // extern "C"
