// Natives of com/zembrix/kex.
#include "com_zembrix_kex_BarcodeReaderModule.h"
#include "com_zembrix_kex_BarcodeResultItem.h"
#include "com_zembrix_kex_DecodedBarcodesResult.h"
#include "com_zembrix_kex_NativeLoader.h"

#include "HYX_JNIShares.h"
#include "JNIArray.h"
#include "JNIException.h"
#include "JNIText.h"
#include "KEX_JNICommon.h"
#include "KEX_JNIShares.h"
#include "KEX_JNIUtils.h"

using namespace zembrix_jni;
using namespace zembrix_kex_jni;
using zembrix::basic_structures::CQuadrilateral;

JNIEXPORT jstring JNICALL Java_com_zembrix_kex_BarcodeReaderModule_nativeGetVersion(JNIEnv* env, jclass) {
    // The module's version string is returned as a new Java string, with any failure raised
    // through the frame.
    return JNINativeFrame(env, [&] { return NewJavaString(env, zembrix::kex::CBarcodeReaderModule::GetVersion()); });
}

JNIEXPORT void JNICALL Java_com_zembrix_kex_NativeLoader_nativeModuleRelease(JNIEnv*, jclass) {
    // The three registries are emptied in this order: results, then elements, then units. Handles
    // they counted should not be used afterwards. This native runs without a JNINativeFrame.
    g_detectedBarcodesResultManager->Clear();
    g_regionObjectElementManager->Clear();
    g_intermediateResultUnitManager->Clear();
}

// --- BarcodeResultItem: the handle is an item borrowed from its result ---

namespace {

// The item is not retained. It stays usable only while the result that lends it is alive.
CBarcodeResultItem* Item(jlong nativeItem) { return CheckHandle<CBarcodeResultItem>(nativeItem, "nativeItem"); }

} // namespace

JNIEXPORT jlong JNICALL Java_com_zembrix_kex_BarcodeResultItem_nativeGetFormat(JNIEnv* env, jclass, jlong nativeItem) {
    // The BarcodeFormat value is widened to jlong, as on the decoded element.
    return JNINativeFrame(env, [&] { return static_cast<jlong>(Item(nativeItem)->GetFormat()); });
}

JNIEXPORT jstring JNICALL Java_com_zembrix_kex_BarcodeResultItem_nativeGetFormatString(JNIEnv* env, jclass,
                                                                                     jlong nativeItem) {
    // The format name is converted inside the frame like the other strings.
    return JNINativeFrame(env, [&] { return NewJavaString(env, Item(nativeItem)->GetFormatString()); });
}

// Standard UTF-8, not JNI's modified form, so that characters outside the BMP arrive whole.
JNIEXPORT jstring JNICALL Java_com_zembrix_kex_BarcodeResultItem_nativeGetText(JNIEnv* env, jclass, jlong nativeItem) {
    return JNINativeFrame(env, [&] { return NewJavaString(env, Item(nativeItem)->GetText()); });
}

JNIEXPORT jbyteArray JNICALL Java_com_zembrix_kex_BarcodeResultItem_nativeGetBytes(JNIEnv* env, jclass,
                                                                                  jlong nativeItem) {
    return JNINativeFrame(env, [&] {
        const CBarcodeResultItem* item = Item(nativeItem);
        const unsigned char* bytes = item->GetBytes();
        const int length = item->GetBytesLength();
        // The same guard as the decoded element's: a null buffer or a length that is not positive
        // yields an empty span. For example, a length of 0 gives a count of 0.
        const std::size_t count = bytes != nullptr && length > 0 ? static_cast<std::size_t>(length) : 0;
        return MakeJArrayFromCArray<jbyteArray>(env, Span<const unsigned char>(bytes, count), nullptr);
    });
}

JNIEXPORT jobject JNICALL Java_com_zembrix_kex_BarcodeResultItem_nativeGetLocation(JNIEnv* env, jclass,
                                                                                  jlong nativeItem) {
    return JNINativeFrame(env, [&] {
        // The location is copied into a local, so the address given to MakeJQuadrilateral stays
        // valid through the call.
        const CQuadrilateral location = Item(nativeItem)->GetLocation();
        return zembrix_hyx_jni::MakeJQuadrilateral(env, &location);
    });
}

JNIEXPORT jint JNICALL Java_com_zembrix_kex_BarcodeResultItem_nativeGetConfidence(JNIEnv* env, jclass,
                                                                                 jlong nativeItem) {
    // Confidence, angle and module size are narrowed to jint by plain casts.
    return JNINativeFrame(env, [&] { return static_cast<jint>(Item(nativeItem)->GetConfidence()); });
}

JNIEXPORT jint JNICALL Java_com_zembrix_kex_BarcodeResultItem_nativeGetAngle(JNIEnv* env, jclass, jlong nativeItem) {
    return JNINativeFrame(env, [&] { return static_cast<jint>(Item(nativeItem)->GetAngle()); });
}

JNIEXPORT jint JNICALL Java_com_zembrix_kex_BarcodeResultItem_nativeGetModuleSize(JNIEnv* env, jclass,
                                                                                 jlong nativeItem) {
    return JNINativeFrame(env, [&] { return static_cast<jint>(Item(nativeItem)->GetModuleSize()); });
}

JNIEXPORT jobject JNICALL Java_com_zembrix_kex_BarcodeResultItem_nativeGetDetails(JNIEnv* env, jclass,
                                                                                 jlong nativeItem) {
    // The item's details go through the same converter as the decoded element's.
    return JNINativeFrame(env, [&] { return MakeJBarcodeDetails(env, Item(nativeItem)->GetDetails()); });
}

JNIEXPORT jboolean JNICALL Java_com_zembrix_kex_BarcodeResultItem_nativeIsDPM(JNIEnv* env, jclass, jlong nativeItem) {
    // The bool is mapped explicitly to JNI_TRUE or JNI_FALSE.
    return JNINativeFrame(env, [&] { return Item(nativeItem)->IsDPM() ? JNI_TRUE : JNI_FALSE; });
}

JNIEXPORT jboolean JNICALL Java_com_zembrix_kex_BarcodeResultItem_nativeIsMirrored(JNIEnv* env, jclass,
                                                                                  jlong nativeItem) {
    return JNINativeFrame(env, [&] { return Item(nativeItem)->IsMirrored() ? JNI_TRUE : JNI_FALSE; });
}

JNIEXPORT void JNICALL Java_com_zembrix_kex_BarcodeResultItem_nativeSetLocation(JNIEnv* env, jclass, jlong nativeItem,
                                                                               jobject location) {
    JNINativeFrame(env, [&] {
        // The item is converted before the null test, so a bad handle is reported ahead of a null
        // location.
        CBarcodeResultItem* item = Item(nativeItem);
        CheckNull(location, "location");
        const CQuadrilateral converted = zembrix_hyx_jni::MakeCQuadrilateral(env, location);
        // A pending exception from the conversion becomes a throw before the item is changed.
        CheckPendingException(env);
        // A code the SDK returns is turned into a BarcodeReaderException.
        CheckErrorCode<JNIID_BarcodeReaderException>(item->SetLocation(converted));
    });
}

// --- DecodedBarcodesResult: the handle is a counted result ---

namespace {

CDecodedBarcodesResult* Result(jlong nativeResult) {
    // This handle is counted in the module's result registry. nativeRetain and nativeRelease
    // adjust that count.
    return CheckHandle<CDecodedBarcodesResult>(nativeResult, "nativeResult");
}

} // namespace

JNIEXPORT jint JNICALL Java_com_zembrix_kex_DecodedBarcodesResult_nativeGetItemsCount(JNIEnv* env, jclass,
                                                                                     jlong nativeResult) {
    // The count is narrowed to jint for Java.
    return JNINativeFrame(env, [&] { return static_cast<jint>(Result(nativeResult)->GetItemsCount()); });
}

JNIEXPORT jobject JNICALL Java_com_zembrix_kex_DecodedBarcodesResult_nativeGetItem(JNIEnv* env, jclass,
                                                                                  jlong nativeResult, jint index) {
    return JNINativeFrame(env, [&] {
        const CDecodedBarcodesResult* result = Result(nativeResult);
        // For a negative index, the bound passed is 0 instead of the item count. For example,
        // index -1 is checked against 0, while index 2 is checked against GetItemsCount().
        CheckIndex(index, index >= 0 ? result->GetItemsCount() : 0, [result] { return result->GetItemsCount(); });
        // The Java item wraps the pointer the result lends, which matches the borrowed-item rule
        // of the BarcodeResultItem natives.
        return MakeJBarcodeResultItem(env, result->GetItem(index));
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_kex_DecodedBarcodesResult_nativeAddItem(JNIEnv* env, jclass,
                                                                               jlong nativeResult, jobject jItem) {
    JNINativeFrame(env, [&] {
        CDecodedBarcodesResult* result = Result(nativeResult);
        // The native item behind the Java item is looked up. Any pending exception from that
        // lookup is raised before AddItem runs.
        const auto* item = zembrix_hyx_jni::GetCCapturedResultItem(env, jItem);
        CheckPendingException(env);
        // Whether the item can be added is decided by the SDK. Its code becomes a
        // BarcodeReaderException.
        CheckErrorCode<JNIID_BarcodeReaderException>(result->AddItem(item));
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_kex_DecodedBarcodesResult_nativeRemoveItem(JNIEnv* env, jclass,
                                                                                  jlong nativeResult, jobject jItem) {
    JNINativeFrame(env, [&] {
        CDecodedBarcodesResult* result = Result(nativeResult);
        const auto* item = zembrix_hyx_jni::GetCCapturedResultItem(env, jItem);
        CheckPendingException(env);
        // Removal follows the same lookup-then-check order as nativeAddItem.
        CheckErrorCode<JNIID_BarcodeReaderException>(result->RemoveItem(item));
    });
}

JNIEXPORT jboolean JNICALL Java_com_zembrix_kex_DecodedBarcodesResult_nativeHasItem(JNIEnv* env, jclass,
                                                                                   jlong nativeResult, jobject jItem) {
    return JNINativeFrame(env, [&]() -> jboolean {
        const CDecodedBarcodesResult* result = Result(nativeResult);
        const auto* item = zembrix_hyx_jni::GetCCapturedResultItem(env, jItem);
        CheckPendingException(env);
        // HasItem's bool is mapped explicitly to a jboolean.
        return result->HasItem(item) ? JNI_TRUE : JNI_FALSE;
    });
}

JNIEXPORT jlong JNICALL Java_com_zembrix_kex_DecodedBarcodesResult_nativeRetain(JNIEnv* env, jclass,
                                                                               jlong nativeResult) {
    // The registry counts one more reference and returns the pointer it holds. The handle made
    // from it is what a later nativeRelease should receive.
    return JNINativeFrame(env,
                          [&] { return PointerToHandle(g_detectedBarcodesResultManager->Retain(Result(nativeResult))); });
}

JNIEXPORT void JNICALL Java_com_zembrix_kex_DecodedBarcodesResult_nativeRelease(JNIEnv* env, jclass,
                                                                               jlong nativeResult) {
    // One registry reference is dropped. Whether the result is freed depends on the count the
    // registry keeps.
    JNINativeFrame(env, [&] { g_detectedBarcodesResultManager->Release(Result(nativeResult)); });
}
