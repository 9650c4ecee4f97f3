// Natives of com/zembrix/core.
#include <utility>

#include "com_zembrix_core_CoreError.h"
#include "com_zembrix_core_basic_structures_CapturedResultBase.h"
#include "com_zembrix_core_basic_structures_CapturedResultItem.h"
#include "com_zembrix_core_basic_structures_CoreModule.h"
#include "com_zembrix_core_basic_structures_ImageDataForNative.h"
#include "com_zembrix_core_basic_structures_NativeExit.h"
#include "com_zembrix_core_basic_structures_NativeLoader.h"
#include "com_zembrix_core_basic_structures_OriginalImageResultItem.h"
#include "com_zembrix_core_basic_structures_Registrar.h"

#include "HYX_JNIImageShare.h"
#include "HYX_JNIShares.h"
#include "HYX_JNIUtils.h"
#include "JNIArray.h"
#include "JNIException.h"
#include "JNIExit.h"
#include "JNIPeer.h"
#include "JNIText.h"
#include "ZembrixCore.h"

using namespace zembrix_jni;
using namespace zembrix_hyx_jni;

// Returns the core module's version text as a new Java string; the call runs inside
// JNINativeFrame, which the other natives here that make Java objects or can fail also use.
JNIEXPORT jstring JNICALL Java_com_zembrix_core_basic_1structures_CoreModule_nativeGetVersion(JNIEnv* env, jclass) {
    return JNINativeFrame(env, [&] {
        return NewJavaString(env, zembrix::basic_structures::CCoreModule::GetVersion());
    });
}

// --- ImageDataForNative: the handle is a heap SharedPtr_CImageData holding one share ---

namespace {

// Resolves an ImageDataForNative handle to its image: CheckHandle vets the handle itself and
// CheckNull the pointer its SharedPtr_CImageData holder shares, both naming the argument instance,
// so a holder that was emptied is refused rather than dereferenced.
CImageData* HeldImage(jlong instance) {
    auto* holder = CheckHandle<SharedPtr_CImageData>(instance, "instance");
    return CheckNull(holder->ptr().get(), "instance");
}

// Builds a Java byte array from the GetBytesLength bytes that start at GetBytes; nativeGetData and
// nativeGetBytes both return what this builds, so the two natives give equal results for one
// image.
jbyteArray CopyPixels(JNIEnv* env, const CImageData* image) {
    return MakeJArrayFromCArray<jbyteArray>(env, Span<const unsigned char>(image->GetBytes(), image->GetBytesLength()),
                                            nullptr);
}

} // namespace

// Adopts the share in the holder at address into a holder of this side's own and returns that
// holder's handle, which nativeRelease later deletes. Example: address 0 returns 0 before any
// frame is set up, and a holder whose pointer is null also returns 0 with nothing allocated.
JNIEXPORT jlong JNICALL Java_com_zembrix_core_basic_1structures_ImageDataForNative_nativeGetNativeInstance(
    JNIEnv* env, jclass, jlong address) {
    if (address == 0) return 0;
    return JNINativeFrame(env, [&]() -> jlong {
        auto* offered = HandleToPointer<SharedPtr_CImageData>(address);
        if (offered->ptr().get() == nullptr) return 0;
        // The offered share is passed by move into a fresh heap holder, whose handle the caller
        // then owns.
        auto* holder = new SharedPtr_CImageData(std::move(offered->ptr()));
        return PointerToHandle(holder);
    });
}

// Deletes the heap holder behind the handle, letting go of its share; there is no frame or check
// here, so the handle must be one returned by nativeGetNativeInstance and not yet released.
JNIEXPORT void JNICALL Java_com_zembrix_core_basic_1structures_ImageDataForNative_nativeRelease(JNIEnv*, jclass,
                                                                                                jlong instance) {
    delete HandleToPointer<SharedPtr_CImageData>(instance);
}

JNIEXPORT jbyteArray JNICALL Java_com_zembrix_core_basic_1structures_ImageDataForNative_nativeGetData(JNIEnv* env,
                                                                                                      jclass,
                                                                                                      jlong instance) {
    return JNINativeFrame(env, [&] { return CopyPixels(env, HeldImage(instance)); });
}

JNIEXPORT jbyteArray JNICALL Java_com_zembrix_core_basic_1structures_ImageDataForNative_nativeGetBytes(
    JNIEnv* env, jclass, jlong instance) {
    return JNINativeFrame(env, [&] { return CopyPixels(env, HeldImage(instance)); });
}

// Reads the byte length the same way CopyPixels sizes its array, widened to jlong.
JNIEXPORT jlong JNICALL Java_com_zembrix_core_basic_1structures_ImageDataForNative_nativeGetBytesLength(
    JNIEnv* env, jclass, jlong instance) {
    return JNINativeFrame(env, [&] { return static_cast<jlong>(HeldImage(instance)->GetBytesLength()); });
}

// Hands the one held image to MakeJImagePixels and returns the long array it builds.
JNIEXPORT jlongArray JNICALL Java_com_zembrix_core_basic_1structures_ImageDataForNative_nativeGetNativeImages(
    JNIEnv* env, jclass, jlong instance) {
    return JNINativeFrame(env, [&] { return MakeJImagePixels(env, {HeldImage(instance)}); });
}

// This getter and the four after it read one property of the held image and narrow it to jint;
// each fails through HeldImage when the handle or its holder is empty.
JNIEXPORT jint JNICALL Java_com_zembrix_core_basic_1structures_ImageDataForNative_nativeGetWidth(JNIEnv* env, jclass,
                                                                                                 jlong instance) {
    return JNINativeFrame(env, [&] { return static_cast<jint>(HeldImage(instance)->GetWidth()); });
}

JNIEXPORT jint JNICALL Java_com_zembrix_core_basic_1structures_ImageDataForNative_nativeGetHeight(JNIEnv* env, jclass,
                                                                                                  jlong instance) {
    return JNINativeFrame(env, [&] { return static_cast<jint>(HeldImage(instance)->GetHeight()); });
}

JNIEXPORT jint JNICALL Java_com_zembrix_core_basic_1structures_ImageDataForNative_nativeGetStride(JNIEnv* env, jclass,
                                                                                                  jlong instance) {
    return JNINativeFrame(env, [&] { return static_cast<jint>(HeldImage(instance)->GetStride()); });
}

JNIEXPORT jint JNICALL Java_com_zembrix_core_basic_1structures_ImageDataForNative_nativeGetImagePixelFormat(
    JNIEnv* env, jclass, jlong instance) {
    return JNINativeFrame(env, [&] { return static_cast<jint>(HeldImage(instance)->GetImagePixelFormat()); });
}

JNIEXPORT jint JNICALL Java_com_zembrix_core_basic_1structures_ImageDataForNative_nativeGetOrientation(
    JNIEnv* env, jclass, jlong instance) {
    return JNINativeFrame(env, [&] { return static_cast<jint>(HeldImage(instance)->GetOrientation()); });
}

// Turns the held image's tag into a Java tag through MakeJImageTag; the same call serves
// CapturedResultBase and the units' natives.
JNIEXPORT jobject JNICALL Java_com_zembrix_core_basic_1structures_ImageDataForNative_nativeGetImageTag(
    JNIEnv* env, jclass, jlong instance) {
    return JNINativeFrame(env, [&] { return MakeJImageTag(env, HeldImage(instance)->GetImageTag(), false); });
}

JNIEXPORT void JNICALL Java_com_zembrix_core_basic_1structures_ImageDataForNative_nativeSetImageTag(
    JNIEnv* env, jclass, jlong instance, jobject jImageTag) {
    // Order matters: the image handle is vetted before the Java tag, and the tag is converted
    // before either setter runs, so a bad argument leaves the image's tag untouched.
    JNINativeFrame(env, [&] {
        CImageData* image = HeldImage(instance);
        CheckNull(jImageTag, "jImageTag");
        RetainedPtr<CImageTag> tag = MakeCImageTag(env, jImageTag);
        // MakeCImageTag can leave a Java exception pending; checking here stops the native before
        // a tag from a failed conversion reaches the image.
        CheckPendingException(env);
        // A view must not replace the tag of the image it shows: that image may be borrowed.
        if (auto* view = dynamic_cast<ImageDataForJNI*>(image)) {
            view->SetOwnImageTag(tag.get());
        } else {
            image->SetImageTag(tag.get());
        }
    });
}

// --- Registrar ---

JNIEXPORT jboolean JNICALL Java_com_zembrix_core_basic_1structures_Registrar_nativeInsideCallback(JNIEnv*, jclass) {
    // Answers InsideCallback directly, with no frame, since nothing here touches a Java object.
    return InsideCallback() ? JNI_TRUE : JNI_FALSE;
}

// --- NativeExit ---

JNIEXPORT void JNICALL Java_com_zembrix_core_basic_1structures_NativeExit_nativeBegins(JNIEnv*, jclass) {
    // ExitBegins and SettleForExit take no arguments and read no Java object, so these two natives
    // run without a frame.
    ExitBegins();
}

JNIEXPORT void JNICALL Java_com_zembrix_core_basic_1structures_NativeExit_nativeSettle(JNIEnv*, jclass) {
    SettleForExit();
}

JNIEXPORT void JNICALL Java_com_zembrix_core_basic_1structures_NativeExit_nativeExitsBlocked(JNIEnv* env, jclass,
                                                                                           jlongArray threadIds) {
    JNINativeFrame(env, [&] {
        // The thread ids are read into a view that lives only until the lambda returns;
        // ExitsBlocked gets its pointer and element count.
        const auto ids = MakeStandardUniqueArrayViewFromJArray(env, threadIds, JNI_FALSE);
        ExitsBlocked(ids.data(), ids.size());
    });
}

// --- NativeLoader and CoreError ---

JNIEXPORT void JNICALL Java_com_zembrix_core_basic_1structures_NativeLoader_nativeModuleRelease(JNIEnv*, jclass) {
    // Empties the captured result item, region object element and intermediate result unit
    // managers, the stores behind the Retain and Clone natives of items and units in these files.
    g_capturedResultItemManager->Clear();
    g_regionObjectElementManager->Clear();
    g_intermediateResultUnitManager->Clear();
}

JNIEXPORT jstring JNICALL Java_com_zembrix_core_CoreError_nativeGetErrorString(JNIEnv* env, jclass, jint errorCode) {
    // Looks up the text of an error code through GetJErrorString and returns it as a Java string.
    return JNINativeFrame(env, [&] { return GetJErrorString(env, errorCode); });
}

// --- CapturedResultItem and OriginalImageResultItem: the handle is a borrowed item ---

namespace {

// Items reach native code as borrowed handles; CheckHandle vets each before use and reports a bad
// one under the name nativeItem.
CCapturedResultItem* Item(jlong nativeItem) { return CheckHandle<CCapturedResultItem>(nativeItem, "nativeItem"); }

} // namespace

JNIEXPORT jint JNICALL Java_com_zembrix_core_basic_1structures_CapturedResultItem_nativeGetType(JNIEnv* env, jclass,
                                                                                                jlong nativeItem) {
    return JNINativeFrame(env, [&] { return static_cast<jint>(Item(nativeItem)->GetType()); });
}

JNIEXPORT jobject JNICALL Java_com_zembrix_core_basic_1structures_CapturedResultItem_nativeGetReferenceItem(
    JNIEnv* env, jclass, jlong nativeItem) {
    // MakeJCapturedResultItem builds the Java object for whatever item the SDK names as this one's
    // reference.
    return JNINativeFrame(env, [&] { return MakeJCapturedResultItem(env, Item(nativeItem)->GetReferenceItem()); });
}

JNIEXPORT jstring JNICALL Java_com_zembrix_core_basic_1structures_CapturedResultItem_nativeGetTargetROIDefName(
    JNIEnv* env, jclass, jlong nativeItem) {
    return JNINativeFrame(env, [&] { return NewJavaString(env, Item(nativeItem)->GetTargetROIDefName()); });
}

JNIEXPORT jstring JNICALL Java_com_zembrix_core_basic_1structures_CapturedResultItem_nativeGetTaskName(
    JNIEnv* env, jclass, jlong nativeItem) {
    return JNINativeFrame(env, [&] { return NewJavaString(env, Item(nativeItem)->GetTaskName()); });
}

JNIEXPORT jlong JNICALL Java_com_zembrix_core_basic_1structures_CapturedResultItem_nativeRetain(JNIEnv* env, jclass,
                                                                                                jlong nativeItem) {
    // Retain and Clone return handles from g_capturedResultItemManager, which nativeRelease below
    // gives back and nativeModuleRelease empties all at once.
    return JNINativeFrame(env, [&] { return PointerToHandle(g_capturedResultItemManager->Retain(Item(nativeItem))); });
}

JNIEXPORT void JNICALL Java_com_zembrix_core_basic_1structures_CapturedResultItem_nativeRelease(JNIEnv* env, jclass,
                                                                                                jlong nativeItem) {
    JNINativeFrame(env, [&] { g_capturedResultItemManager->Release(Item(nativeItem)); });
}

JNIEXPORT jlong JNICALL Java_com_zembrix_core_basic_1structures_CapturedResultItem_nativeClone(JNIEnv* env, jclass,
                                                                                               jlong nativeItem) {
    return JNINativeFrame(env, [&] { return PointerToHandle(g_capturedResultItemManager->Clone(Item(nativeItem))); });
}

JNIEXPORT jobject JNICALL Java_com_zembrix_core_basic_1structures_OriginalImageResultItem_nativeGetImageData(
    JNIEnv* env, jclass, jlong nativeItem) {
    return JNINativeFrame(env, [&] {
        const auto* item = CheckHandle<COriginalImageResultItem>(nativeItem, "nativeItem");
        // Wraps the item's image in a Java image through MakeJImageData; nativeGetNativeImages
        // below passes the same image to MakeJImagePixels instead.
        return MakeJImageData(env, item->GetImageData());
    });
}

JNIEXPORT jlongArray JNICALL Java_com_zembrix_core_basic_1structures_OriginalImageResultItem_nativeGetNativeImages(
    JNIEnv* env, jclass, jlong nativeItem) {
    return JNINativeFrame(env, [&] {
        return MakeJImagePixels(env, {CheckHandle<COriginalImageResultItem>(nativeItem, "nativeItem")->GetImageData()});
    });
}

// --- CapturedResultBase: the handle is a borrowed result ---

namespace {

// The result is read through a const pointer, since each CapturedResultBase native here only reads
// it.
const CCapturedResultBase* Result(jlong nativeResult) {
    return CheckHandle<CCapturedResultBase>(nativeResult, "nativeResult");
}

} // namespace

JNIEXPORT jstring JNICALL Java_com_zembrix_core_basic_1structures_CapturedResultBase_nativeGetOriginalImageHashId(
    JNIEnv* env, jclass, jlong nativeResult) {
    return JNINativeFrame(env, [&] { return NewJavaString(env, Result(nativeResult)->GetOriginalImageHashId()); });
}

JNIEXPORT jobject JNICALL Java_com_zembrix_core_basic_1structures_CapturedResultBase_nativeGetOriginalImageTag(
    JNIEnv* env, jclass, jlong nativeResult) {
    return JNINativeFrame(env,
                          [&] { return MakeJImageTag(env, Result(nativeResult)->GetOriginalImageTag(), false); });
}

JNIEXPORT jdoubleArray JNICALL
Java_com_zembrix_core_basic_1structures_CapturedResultBase_nativeGetRotationTransformMatrix(JNIEnv* env, jclass,
                                                                                            jlong nativeResult) {
    return JNINativeFrame(env, [&] {
        // The nine doubles of a 3x3 matrix start at zero, so any entry the SDK leaves unwritten
        // reaches Java as 0.0 rather than stack garbage.
        double matrix[9] = {};
        Result(nativeResult)->GetRotationTransformMatrix(matrix);
        return MakeJArrayFromCArray<jdoubleArray>(env, matrix, nullptr);
    });
}

JNIEXPORT jint JNICALL Java_com_zembrix_core_basic_1structures_CapturedResultBase_nativeGetErrorCode(
    JNIEnv* env, jclass, jlong nativeResult) {
    return JNINativeFrame(env, [&] { return static_cast<jint>(Result(nativeResult)->GetErrorCode()); });
}

JNIEXPORT jstring JNICALL Java_com_zembrix_core_basic_1structures_CapturedResultBase_nativeGetErrorString(
    JNIEnv* env, jclass, jlong nativeResult) {
    return JNINativeFrame(env, [&] { return NewJavaString(env, Result(nativeResult)->GetErrorString()); });
}
