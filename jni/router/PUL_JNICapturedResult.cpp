// Natives of com/zembrix/pul/CapturedResult and NativeLoader, and the entries that build Java
// captured results.
#include "PUL_JNICapturedResult.h"

#include <vector>

#include "HYX_JNIImageShare.h"
#include "HYX_JNIShares.h"
#include "JNIArray.h"
#include "JNIException.h"
#include "JNIHandle.h"
#include "KEX_JNIShares.h"
#include "MAV_JNIShares.h"
#include "NIO_JNIShares.h"
#include "PUL_JNICommon.h"
#include "PUL_JNIShares.h"
#include "PUL_JNIUtils.h"
#include "SUH_JNIShares.h"
#include "com_zembrix_pul_CapturedResult.h"
#include "com_zembrix_pul_NativeLoader.h"

using namespace zembrix_jni;
using namespace zembrix_pul_jni;
using zembrix::basic_structures::CCapturedResultItem;
using zembrix::basic_structures::CImageData;
using zembrix::basic_structures::COriginalImageResultItem;

namespace zembrix_pul_jni {

// Counts the references that Java's CapturedResult objects hold. nativeRetain adds one,
// nativeRelease gives one back, and nativeModuleRelease clears whatever is left.
NeverDestroyed<RetainablesManager<CCapturedResult>> g_capturedResultManager;

} // namespace zembrix_pul_jni

namespace {

// Turns the Java long back into the result pointer through CheckHandle, which uses the name
// nativeResult in its error.
CCapturedResult* Result(jlong nativeResult) { return CheckHandle<CCapturedResult>(nativeResult, "nativeResult"); }

// The native item behind a Java item; null for a null Java item.
CCapturedResultItem* NativeItem(JNIEnv* env, jobject item) {
    // The lookup can leave a Java exception pending; this check turns it into a failure here, so
    // the native item is not used after a failed lookup.
    CCapturedResultItem* native = zembrix_hyx_jni::GetCCapturedResultItem(env, item);
    CheckPendingException(env);
    return native;
}

// Holds the reference that a typed getter answers until the Java wrapper has taken its own.
template <typename T>
RetainedPtr<T> AdoptPart(T* part) {
    // The typed getters answer a reference that the caller must release. RetainedPtr releases it
    // when the native returns, after the Java wrapper has been made.
    return RetainExistPtr(part, [](T* held) { held->Release(); });
}

} // namespace

// The null check sits outside the frame, so a null result makes no JNI call. The handle passed to
// the constructor is the pointer turned into a long by PointerToHandle.
extern "C" jobject MakeJCapturedResultImpl(JNIEnv* env, const CCapturedResult* result) {
    if (result == nullptr) return nullptr;
    return JNINativeFrame(env, [&] {
        // The constructor takes Java's counted reference through nativeRetain.
        return env->NewObject(JNIID_CapturedResult::clazz, JNIID_CapturedResult::ctor_J, PointerToHandle(result));
    });
}

extern "C" jobjectArray MakeJCapturedResultArrayImpl(JNIEnv* env, const CCapturedResultArray* results) {
    if (results == nullptr) return nullptr;
    return JNINativeFrame(env, [&] {
        // The pointers are gathered first because MakeJArrayFromCArray takes a container.
        // GetResultsCount is read on every pass; with 3 results, indexes 0, 1 and 2 are collected
        // in that order.
        std::vector<const CCapturedResult*> collected;
        for (int index = 0; index < results->GetResultsCount(); ++index) collected.push_back(results->GetResult(index));
        // Each element's local reference is deleted once stored; the first element that fails
        // leaves its exception pending and drops the array.
        return MakeJArrayFromCArray<jobjectArray>(
            env, collected, [env](const CCapturedResult* result) { return MakeJCapturedResult(env, result); },
            JNIID_CapturedResult::clazz);
    });
}

JNIEXPORT jint JNICALL Java_com_zembrix_pul_CapturedResult_nativeGetItemsCount(JNIEnv* env, jclass,
                                                                            jlong nativeResult) {
    // The SDK's item count, narrowed to jint for Java.
    return JNINativeFrame(env, [&] { return static_cast<jint>(Result(nativeResult)->GetItemsCount()); });
}

JNIEXPORT jobject JNICALL Java_com_zembrix_pul_CapturedResult_nativeGetItem(JNIEnv* env, jclass, jlong nativeResult,
                                                                          jint index) {
    return JNINativeFrame(env, [&] {
        CCapturedResult* result = Result(nativeResult);
        // The index is checked against the current count before GetItem reads it; the lambda lets
        // CheckIndex read the count again.
        CheckIndex(index, result->GetItemsCount(), [result] { return result->GetItemsCount(); });
        return zembrix_hyx_jni::MakeJCapturedResultItem(env, result->GetItem(index));
    });
}

// Unlike nativeHasItem and nativeAddItem, this refuses a null item by name before looking up the
// native item. The code that RemoveItem answers goes through CheckRouterCode.
JNIEXPORT void JNICALL Java_com_zembrix_pul_CapturedResult_nativeRemoveItem(JNIEnv* env, jclass, jlong nativeResult,
                                                                         jobject item) {
    JNINativeFrame(env, [&] {
        CCapturedResult* result = Result(nativeResult);
        CheckNull(item, "item");
        CheckRouterCode(result->RemoveItem(NativeItem(env, item)));
    });
}

// A null Java item is not refused here: it becomes a null native item, and HasItem answers for
// that.
JNIEXPORT jboolean JNICALL Java_com_zembrix_pul_CapturedResult_nativeHasItem(JNIEnv* env, jclass, jlong nativeResult,
                                                                          jobject item) {
    return JNINativeFrame(env, [&]() -> jboolean {
        CCapturedResult* result = Result(nativeResult);
        return result->HasItem(NativeItem(env, item)) ? JNI_TRUE : JNI_FALSE;
    });
}

// There is no null check: a null Java item reaches AddItem as a null pointer, and its code goes
// through CheckRouterCode.
JNIEXPORT void JNICALL Java_com_zembrix_pul_CapturedResult_nativeAddItem(JNIEnv* env, jclass, jlong nativeResult,
                                                                      jobject item) {
    JNINativeFrame(env, [&] {
        CCapturedResult* result = Result(nativeResult);
        CheckRouterCode(result->AddItem(NativeItem(env, item)));
    });
}

JNIEXPORT jlong JNICALL Java_com_zembrix_pul_CapturedResult_nativeRetain(JNIEnv* env, jclass, jlong nativeResult) {
    // The manager takes one more counted reference on the result, and Java gets back the handle of
    // what Retain answers. Each call needs a matching nativeRelease or a module release.
    return JNINativeFrame(env, [&] { return PointerToHandle(g_capturedResultManager->Retain(Result(nativeResult))); });
}

// What the result keeps alive that the collector should know of: the images of its original-image items.
JNIEXPORT jlongArray JNICALL Java_com_zembrix_pul_CapturedResult_nativeGetNativeImages(JNIEnv* env, jclass,
                                                                                     jlong nativeResult) {
    // Skips null items and every item that is not an original image. With items [barcode, original
    // image, original image], two images go to MakeJImagePixels, which builds the Java long array.
    return JNINativeFrame(env, [&] {
        const CCapturedResult* result = Result(nativeResult);
        std::vector<const CImageData*> images;
        for (int index = 0; index < result->GetItemsCount(); ++index) {
            const CCapturedResultItem* item = result->GetItem(index);
            if (item == nullptr || item->GetType() != zembrix::basic_structures::CRIT_ORIGINAL_IMAGE) continue;
            images.push_back(static_cast<const COriginalImageResultItem*>(item)->GetImageData());
        }
        return zembrix_hyx_jni::MakeJImagePixels(env, images);
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_pul_CapturedResult_nativeRelease(JNIEnv* env, jclass, jlong nativeResult) {
    // Gives back, through the manager, one reference that nativeRetain took.
    JNINativeFrame(env, [&] { g_capturedResultManager->Release(Result(nativeResult)); });
}

JNIEXPORT jobject JNICALL Java_com_zembrix_pul_CapturedResult_nativeGetDecodedBarcodesResult(JNIEnv* env, jclass,
                                                                                          jlong nativeResult) {
    return JNINativeFrame(env, [&] {
        // The part's reference is released once MakeJDecodedBarcodesResult has wrapped it. A
        // result without this part passes null to the converter.
        auto part = AdoptPart(Result(nativeResult)->GetDecodedBarcodesResult());
        return zembrix_kex_jni::MakeJDecodedBarcodesResult(env, part.get());
    });
}

JNIEXPORT jobject JNICALL Java_com_zembrix_pul_CapturedResult_nativeGetRecognizedTextLinesResult(
    JNIEnv* env, jclass, jlong nativeResult) {
    return JNINativeFrame(env, [&] {
        // Same pattern as the barcode part: adopt the part, wrap it, and release it when the
        // native returns.
        auto part = AdoptPart(Result(nativeResult)->GetRecognizedTextLinesResult());
        return zembrix_nio_jni::MakeJRecognizedTextLinesResult(env, part.get());
    });
}

JNIEXPORT jobject JNICALL Java_com_zembrix_pul_CapturedResult_nativeGetProcessedDocumentResult(JNIEnv* env, jclass,
                                                                                            jlong nativeResult) {
    return JNINativeFrame(env, [&] {
        // Same adopt, wrap and release pattern, with the document module's converter.
        auto part = AdoptPart(Result(nativeResult)->GetProcessedDocumentResult());
        return zembrix_suh_jni::MakeJProcessedDocumentResult(env, part.get());
    });
}

JNIEXPORT jobject JNICALL Java_com_zembrix_pul_CapturedResult_nativeGetParsedResult(JNIEnv* env, jclass,
                                                                                 jlong nativeResult) {
    return JNINativeFrame(env, [&] {
        // Same adopt, wrap and release pattern, with the parser module's converter.
        auto part = AdoptPart(Result(nativeResult)->GetParsedResult());
        return zembrix_mav_jni::MakeJParsedResult(env, part.get());
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_pul_NativeLoader_nativeModuleRelease(JNIEnv*, jclass) {
    // Runs outside JNINativeFrame and uses neither argument. It gives back every captured-result
    // reference the manager still counts.
    g_capturedResultManager->Clear();
}
