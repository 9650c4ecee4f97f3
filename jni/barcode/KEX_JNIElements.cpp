// Natives of the barcode module's region elements: LocalizedBarcodeElement, DecodedBarcodeElement
// and ExtendedBarcodeResult. Location, type, cloning and counting are the core's RegionObjectElement's.
#include <new>

#include "com_zembrix_kex_intermediate_results_DecodedBarcodeElement.h"
#include "com_zembrix_kex_intermediate_results_ExtendedBarcodeResult.h"
#include "com_zembrix_kex_intermediate_results_LocalizedBarcodeElement.h"

#include "HYX_JNIIntermediateResults.h"
#include "HYX_JNIShares.h"
#include "JNIArray.h"
#include "JNIException.h"
#include "JNIString.h"
#include "JNIText.h"
#include "KEX_JNICommon.h"
#include "KEX_JNIShares.h"

using namespace zembrix_jni;
using namespace zembrix_kex_jni;
using zembrix::basic_structures::CQuadrilateral;
using zembrix::intermediate_results::CRegionObjectElement;
using zembrix::kex::BarcodeFormat;

namespace {

// The handle is the element's address, which is also its element base's.
template <typename T>
T* Element(jlong handle) {
    // The same conversion serves all three element kinds, and "nativeElement" is the handle name
    // passed with it. Each native below reaches its element only through one of the three typed
    // wrappers that follow.
    return CheckHandle<T>(handle, "nativeElement");
}

// Each wrapper fixes the target type, so a native converts its jlong handle in a single call
// before it touches the element.
CLocalizedBarcodeElement* Localized(jlong handle) { return Element<CLocalizedBarcodeElement>(handle); }
CDecodedBarcodeElement* Decoded(jlong handle) { return Element<CDecodedBarcodeElement>(handle); }
CExtendedBarcodeResult* Extended(jlong handle) { return Element<CExtendedBarcodeResult>(handle); }

// A new element counted in the core's registry, which adopts the SDK's creation reference.
template <typename T>
jlong CreateElement(JNIEnv* env, T* (*create)()) {
    // made is declared outside the frame's lambda so that the code after the frame can still see
    // it when the lambda throws. On success it is cleared before the lambda returns, which skips
    // the release below.
    CRegionObjectElement* made = nullptr;
    const jlong counted = JNINativeFrame(env, [&]() -> jlong {
        made = create();
        // A null from the module's factory is reported as an allocation failure. made is still
        // null at that point, so nothing is released afterwards.
        if (made == nullptr) throw std::bad_alloc();
        // The Java handle is built from the pointer the manager returns, not from made. A Java
        // exception this call leaves pending is turned into a throw on the next line, before made
        // is cleared, so the element is still released.
        CRegionObjectElement* added = zembrix_hyx_jni::AddCRegionObjectElementToManager(env, made);
        CheckPendingException(env);
        // Clearing made marks the handoff as complete. From here the registry holds the creation
        // reference, and the Release after the frame must not run or the reference would be
        // dropped twice.
        made = nullptr;
        return PointerToHandle(added);
    });
    // Anything that failed after the element was made leaves it to be given back here.
    if (made != nullptr) made->Release();
    return counted;
}

// Both element classes: a null location raises, a converted one goes to the SDK, whose code is tested.
template <typename T>
void SetLocation(JNIEnv* env, T* element, jobject jLocation) {
    // The null test comes before the conversion, so MakeCQuadrilateral is never given a null
    // jobject. Because the caller converts its handle first, a bad handle is reported before a
    // null location.
    CheckNull(jLocation, "location");
    const CQuadrilateral location = zembrix_hyx_jni::MakeCQuadrilateral(env, jLocation);
    // The conversion can leave a Java exception pending without any other sign. Checking here
    // keeps a half-built quadrilateral from reaching the SDK.
    CheckPendingException(env);
    // The code the SDK's SetLocation returns is mapped to a BarcodeReaderException by
    // CheckErrorCode, so a location the element refuses raises in Java.
    CheckErrorCode<JNIID_BarcodeReaderException>(element->SetLocation(location));
}

} // namespace

// --- LocalizedBarcodeElement ---

JNIEXPORT jlong JNICALL Java_com_zembrix_kex_intermediate_1results_LocalizedBarcodeElement_nativeCreateInstance(
    JNIEnv* env, jclass) {
    // The handle returned is counted in the core's registry through CreateElement, so it stays
    // valid until that registry lets it go.
    return CreateElement(env, &zembrix::kex::CBarcodeReaderModule::CreateLocalizedBarcodeElement);
}

JNIEXPORT jlong JNICALL Java_com_zembrix_kex_intermediate_1results_LocalizedBarcodeElement_nativeGetPossibleFormats(
    JNIEnv* env, jclass, jlong handle) {
    // The formats mask travels as a signed 64-bit jlong. A mask with its top bit set arrives in
    // Java as a negative number that has the same bits.
    return JNINativeFrame(env, [&] { return static_cast<jlong>(Localized(handle)->GetPossibleFormats()); });
}

JNIEXPORT jstring JNICALL
Java_com_zembrix_kex_intermediate_1results_LocalizedBarcodeElement_nativeGetPossibleFormatsString(JNIEnv* env, jclass,
                                                                                                 jlong handle) {
    // The SDK's format string becomes a new Java string inside the frame, so a failed conversion
    // raises instead of returning a broken reference.
    return JNINativeFrame(env, [&] { return NewJavaString(env, Localized(handle)->GetPossibleFormatsString()); });
}

JNIEXPORT jint JNICALL Java_com_zembrix_kex_intermediate_1results_LocalizedBarcodeElement_nativeGetAngle(
    JNIEnv* env, jclass, jlong handle) {
    // Angle, module size and confidence are narrowed to jint by a plain cast, with no range check
    // in this bridge.
    return JNINativeFrame(env, [&] { return static_cast<jint>(Localized(handle)->GetAngle()); });
}

JNIEXPORT jint JNICALL Java_com_zembrix_kex_intermediate_1results_LocalizedBarcodeElement_nativeGetModuleSize(
    JNIEnv* env, jclass, jlong handle) {
    return JNINativeFrame(env, [&] { return static_cast<jint>(Localized(handle)->GetModuleSize()); });
}

JNIEXPORT jint JNICALL Java_com_zembrix_kex_intermediate_1results_LocalizedBarcodeElement_nativeGetConfidence(
    JNIEnv* env, jclass, jlong handle) {
    return JNINativeFrame(env, [&] { return static_cast<jint>(Localized(handle)->GetConfidence()); });
}

// The SDK's answer to the formats is not examined.
JNIEXPORT void JNICALL Java_com_zembrix_kex_intermediate_1results_LocalizedBarcodeElement_nativeSetPossibleFormats(
    JNIEnv* env, jclass, jlong handle, jlong formats) {
    // The jlong's bits are reinterpreted as unsigned, so the mask makes the round trip with the
    // getter unchanged. For example, -1 from Java sets all 64 bits.
    JNINativeFrame(env, [&] { Localized(handle)->SetPossibleFormats(static_cast<unsigned long long>(formats)); });
}

JNIEXPORT void JNICALL Java_com_zembrix_kex_intermediate_1results_LocalizedBarcodeElement_nativeSetLocation(
    JNIEnv* env, jclass, jlong handle, jobject location) {
    // The location path is the same as the decoded element's, through the shared SetLocation
    // helper.
    JNINativeFrame(env, [&] { SetLocation(env, Localized(handle), location); });
}

// --- DecodedBarcodeElement ---

JNIEXPORT jlong JNICALL Java_com_zembrix_kex_intermediate_1results_DecodedBarcodeElement_nativeCreateInstance(
    JNIEnv* env, jclass) {
    // The factory differs from the localized element's, but registration and cleanup on failure
    // follow the same CreateElement path.
    return CreateElement(env, &zembrix::kex::CBarcodeReaderModule::CreateDecodedBarcodeElement);
}

JNIEXPORT jlong JNICALL Java_com_zembrix_kex_intermediate_1results_DecodedBarcodeElement_nativeGetFormat(
    JNIEnv* env, jclass, jlong handle) {
    // The BarcodeFormat value is widened to jlong; nativeSetFormat casts it back the same way.
    return JNINativeFrame(env, [&] { return static_cast<jlong>(Decoded(handle)->GetFormat()); });
}

JNIEXPORT jstring JNICALL Java_com_zembrix_kex_intermediate_1results_DecodedBarcodeElement_nativeGetFormatString(
    JNIEnv* env, jclass, jlong handle) {
    // The format name comes from the SDK and is converted like the text below, inside the frame.
    return JNINativeFrame(env, [&] { return NewJavaString(env, Decoded(handle)->GetFormatString()); });
}

// Standard UTF-8, not JNI's modified form, so that characters outside the BMP arrive whole.
JNIEXPORT jstring JNICALL Java_com_zembrix_kex_intermediate_1results_DecodedBarcodeElement_nativeGetText(
    JNIEnv* env, jclass, jlong handle) {
    return JNINativeFrame(env, [&] { return NewJavaString(env, Decoded(handle)->GetText()); });
}

JNIEXPORT jbyteArray JNICALL Java_com_zembrix_kex_intermediate_1results_DecodedBarcodeElement_nativeGetBytes(
    JNIEnv* env, jclass, jlong handle) {
    return JNINativeFrame(env, [&] {
        // Pointer and length are read separately, so both must describe the same buffer at the
        // moment of the call.
        const CDecodedBarcodeElement* element = Decoded(handle);
        const unsigned char* bytes = element->GetBytes();
        const int length = element->GetBytesLength();
        // The count is zero whenever the pointer is null or the length is not positive. For
        // example, a length of -1 or a null buffer gives an empty span, and a negative int is
        // never cast to a huge size_t.
        const std::size_t count = bytes != nullptr && length > 0 ? static_cast<std::size_t>(length) : 0;
        return MakeJArrayFromCArray<jbyteArray>(env, Span<const unsigned char>(bytes, count), nullptr);
    });
}

JNIEXPORT jobject JNICALL Java_com_zembrix_kex_intermediate_1results_DecodedBarcodeElement_nativeGetDetails(
    JNIEnv* env, jclass, jlong handle) {
    // The SDK's details object is converted by MakeJBarcodeDetails into its Java form.
    return JNINativeFrame(env, [&] { return MakeJBarcodeDetails(env, Decoded(handle)->GetDetails()); });
}

JNIEXPORT jboolean JNICALL Java_com_zembrix_kex_intermediate_1results_DecodedBarcodeElement_nativeIsDPM(
    JNIEnv* env, jclass, jlong handle) {
    // The C++ bool is mapped explicitly to JNI_TRUE or JNI_FALSE rather than cast.
    return JNINativeFrame(env, [&] { return Decoded(handle)->IsDPM() ? JNI_TRUE : JNI_FALSE; });
}

JNIEXPORT jboolean JNICALL Java_com_zembrix_kex_intermediate_1results_DecodedBarcodeElement_nativeIsMirrored(
    JNIEnv* env, jclass, jlong handle) {
    return JNINativeFrame(env, [&] { return Decoded(handle)->IsMirrored() ? JNI_TRUE : JNI_FALSE; });
}

JNIEXPORT jint JNICALL Java_com_zembrix_kex_intermediate_1results_DecodedBarcodeElement_nativeGetAngle(
    JNIEnv* env, jclass, jlong handle) {
    return JNINativeFrame(env, [&] { return static_cast<jint>(Decoded(handle)->GetAngle()); });
}

JNIEXPORT jint JNICALL Java_com_zembrix_kex_intermediate_1results_DecodedBarcodeElement_nativeGetModuleSize(
    JNIEnv* env, jclass, jlong handle) {
    return JNINativeFrame(env, [&] { return static_cast<jint>(Decoded(handle)->GetModuleSize()); });
}

JNIEXPORT jint JNICALL Java_com_zembrix_kex_intermediate_1results_DecodedBarcodeElement_nativeGetConfidence(
    JNIEnv* env, jclass, jlong handle) {
    return JNINativeFrame(env, [&] { return static_cast<jint>(Decoded(handle)->GetConfidence()); });
}

JNIEXPORT jint JNICALL
Java_com_zembrix_kex_intermediate_1results_DecodedBarcodeElement_nativeGetExtendedBarcodeResultsCount(JNIEnv* env,
                                                                                                     jclass,
                                                                                                     jlong handle) {
    // The count is narrowed to jint to match the Java method's return type.
    return JNINativeFrame(env, [&] { return static_cast<jint>(Decoded(handle)->GetExtendedBarcodeResultsCount()); });
}

JNIEXPORT jobject JNICALL
Java_com_zembrix_kex_intermediate_1results_DecodedBarcodeElement_nativeGetExtendedBarcodeResult(JNIEnv* env, jclass,
                                                                                               jlong handle,
                                                                                               jint index) {
    return JNINativeFrame(env, [&] {
        const CDecodedBarcodeElement* element = Decoded(handle);
        // The index is tested against the current count before GetExtendedBarcodeResult is called,
        // so an index out of range from Java raises here instead of reaching the SDK. CheckIndex
        // is also given a lambda that reads the count again.
        CheckIndex(index, element->GetExtendedBarcodeResultsCount(),
                   [element] { return element->GetExtendedBarcodeResultsCount(); });
        // The Java object is built around the pointer the element returns for that index.
        return MakeJExtendedBarcodeResult(env, element->GetExtendedBarcodeResult(index));
    });
}

// The SDK's answers to the format, text, bytes and confidence are not examined.
JNIEXPORT void JNICALL Java_com_zembrix_kex_intermediate_1results_DecodedBarcodeElement_nativeSetFormat(
    JNIEnv* env, jclass, jlong handle, jlong format) {
    // The jlong from Java is cast straight to BarcodeFormat; this bridge does not check that the
    // value names a known format.
    JNINativeFrame(env, [&] { Decoded(handle)->SetFormat(static_cast<BarcodeFormat>(format)); });
}

JNIEXPORT void JNICALL Java_com_zembrix_kex_intermediate_1results_DecodedBarcodeElement_nativeSetText(
    JNIEnv* env, jclass, jlong handle, jstring text) {
    JNINativeFrame(env, [&] {
        CDecodedBarcodeElement* element = Decoded(handle);
        // utf8 lives until the end of the lambda, so the pointer given to SetText stays valid for
        // the whole call. "text" names the argument to the converter.
        const JNIUTFString utf8 = MakeInplaceJNIUTFString(env, text, "text");
        element->SetText(utf8.data());
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_kex_intermediate_1results_DecodedBarcodeElement_nativeSetBytes(
    JNIEnv* env, jclass, jlong handle, jbyteArray bytes) {
    JNINativeFrame(env, [&] {
        CDecodedBarcodeElement* element = Decoded(handle);
        // view keeps the Java array's contents reachable while SetBytes runs. Its size is narrowed
        // to int for the SDK's length parameter.
        const auto view = MakeStandardUniqueArrayViewFromJArray(env, bytes, JNI_FALSE);
        element->SetBytes(reinterpret_cast<const unsigned char*>(view.data()), static_cast<int>(view.size()));
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_kex_intermediate_1results_DecodedBarcodeElement_nativeSetConfidence(
    JNIEnv* env, jclass, jlong handle, jint confidence) {
    // The jint reaches the SDK unchanged, with no range check here.
    JNINativeFrame(env, [&] { Decoded(handle)->SetConfidence(confidence); });
}

JNIEXPORT void JNICALL Java_com_zembrix_kex_intermediate_1results_DecodedBarcodeElement_nativeSetLocation(
    JNIEnv* env, jclass, jlong handle, jobject location) {
    // The handle is converted first, then SetLocation checks the location for null, converts it
    // and tests the SDK's code.
    JNINativeFrame(env, [&] { SetLocation(env, Decoded(handle), location); });
}

// --- ExtendedBarcodeResult ---

JNIEXPORT jint JNICALL
Java_com_zembrix_kex_intermediate_1results_ExtendedBarcodeResult_nativeGetExtendedBarcodeResultType(JNIEnv* env,
                                                                                                   jclass,
                                                                                                   jlong handle) {
    // The result type is returned as its integer value for the Java side to map.
    return JNINativeFrame(env, [&] { return static_cast<jint>(Extended(handle)->GetExtendedBarcodeResultType()); });
}

JNIEXPORT jint JNICALL Java_com_zembrix_kex_intermediate_1results_ExtendedBarcodeResult_nativeGetDeformation(
    JNIEnv* env, jclass, jlong handle) {
    // Deformation and clarity are narrowed to jint like the other numeric getters.
    return JNINativeFrame(env, [&] { return static_cast<jint>(Extended(handle)->GetDeformation()); });
}

JNIEXPORT jint JNICALL Java_com_zembrix_kex_intermediate_1results_ExtendedBarcodeResult_nativeGetClarity(
    JNIEnv* env, jclass, jlong handle) {
    return JNINativeFrame(env, [&] { return static_cast<jint>(Extended(handle)->GetClarity()); });
}

// Shared without a copy: the image keeps its element alive by a reference of its own, outside the
// module's registry, so a module release cannot free the pixels under a Java image.
JNIEXPORT jobject JNICALL Java_com_zembrix_kex_intermediate_1results_ExtendedBarcodeResult_nativeGetSamplingImage(
    JNIEnv* env, jclass, jlong handle) {
    return JNINativeFrame(env, [&] {
        CExtendedBarcodeResult* result = Extended(handle);
        // One pointer plays two roles here. It is the owner, typed as its region-element base, and
        // it is the source of the sampling image pointer.
        return zembrix_hyx_jni::MakeJImageOfOwner<CRegionObjectElement>(env, result, result->GetSamplingImage());
    });
}
