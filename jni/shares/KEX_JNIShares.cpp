/*
 * Converts the barcode reader's simplified settings between the C structure and its Java object,
 * and defines the wrappers of the module's shared function table. Each wrapper calls through a
 * per-entry pointer. The two settings pointers are fixed references to the local converters, while
 * the other eleven start empty and are assigned by KEX_JNI_Initialize. Both converters share one
 * lazily looked-up table holding the Java class, its field IDs and its constructor, and they run
 * inside JNINativeFrame so that a failure ends as a pending Java exception. The static_asserts pin
 * the structure layout that the converters fill field by field.
 */
#include "KEX_JNIShares.h"

#include <cstddef>

#include "AllInOne_JNIImplementation.h"
#include "JNIClass.h"
#include "JNIShares.h"
#include "SettingsFields.h"

using namespace zembrix_jni;

namespace zembrix_kex_jni {

// The layout the SDK fixes.
static_assert(sizeof(tagSimplifiedBarcodeReaderSettings) == 928);
// Offsets are in bytes. barcodeFormatIds takes the first 8 because it holds a 64-bit value (see
// the cast below). The gaps give each mode array its room: 44 - 12 = 32 bytes for
// grayscaleTransformationModes, and 148 - 108 = 40 bytes for deblurModes.
static_assert(offsetof(tagSimplifiedBarcodeReaderSettings, barcodeFormatIds) == 0);
static_assert(offsetof(tagSimplifiedBarcodeReaderSettings, expectedBarcodesCount) == 8);
static_assert(offsetof(tagSimplifiedBarcodeReaderSettings, grayscaleTransformationModes) == 12);
static_assert(offsetof(tagSimplifiedBarcodeReaderSettings, grayscaleEnhancementModes) == 44);
static_assert(offsetof(tagSimplifiedBarcodeReaderSettings, localizationModes) == 76);
static_assert(offsetof(tagSimplifiedBarcodeReaderSettings, deblurModes) == 108);
static_assert(offsetof(tagSimplifiedBarcodeReaderSettings, minResultConfidence) == 148);
static_assert(offsetof(tagSimplifiedBarcodeReaderSettings, minBarcodeTextLength) == 152);
static_assert(offsetof(tagSimplifiedBarcodeReaderSettings, barcodeTextRegExPattern) == 156);
// The pattern is copied into this fixed 256-byte buffer, and 156 + 256 = 412 is exactly where
// maxThreadsInOneTask starts.
static_assert(sizeof(tagSimplifiedBarcodeReaderSettings::barcodeTextRegExPattern) == 256);
static_assert(offsetof(tagSimplifiedBarcodeReaderSettings, maxThreadsInOneTask) == 412);
static_assert(offsetof(tagSimplifiedBarcodeReaderSettings, scaleDownThreshold) == 416);
// reserved runs from 420 to the end at 928, which is 508 bytes that neither converter reads or
// writes. It stays zero in a structure made from Java, because that structure is
// value-initialised.
static_assert(offsetof(tagSimplifiedBarcodeReaderSettings, reserved) == 420);

namespace {

// Empty: the table is bound at load.
zembrix_jni::CallOnce<void(JNIEnv*)> delayInitializeKEX;

// Looked up at the first conversion; a Java layer without the class converts nothing.
struct JNIID_SimplifiedBarcodeReaderSettings {
    static inline JClass clazz{"com/zembrix/kex/SimplifiedBarcodeReaderSettings"};
    static inline JClassSub<jfieldID> barcodeFormatIds{clazz, MemberKind::Field, "barcodeFormatIds", "J"};
    static inline JClassSub<jfieldID> expectedBarcodesCount{clazz, MemberKind::Field, "expectedBarcodesCount", "I"};
    static inline JClassSub<jfieldID> grayscaleTransformationModes{clazz, MemberKind::Field,
                                                                   "grayscaleTransformationModes", "[I"};
    static inline JClassSub<jfieldID> grayscaleEnhancementModes{clazz, MemberKind::Field, "grayscaleEnhancementModes",
                                                                "[I"};
    static inline JClassSub<jfieldID> localizationModes{clazz, MemberKind::Field, "localizationModes", "[I"};
    static inline JClassSub<jfieldID> deblurModes{clazz, MemberKind::Field, "deblurModes", "[I"};
    static inline JClassSub<jfieldID> minResultConfidence{clazz, MemberKind::Field, "minResultConfidence", "I"};
    static inline JClassSub<jfieldID> minBarcodeTextLength{clazz, MemberKind::Field, "minBarcodeTextLength", "I"};
    static inline JClassSub<jfieldID> barcodeTextRegExPattern{clazz, MemberKind::Field, "barcodeTextRegExPattern",
                                                              "Ljava/lang/String;"};
    static inline JClassSub<jfieldID> maxThreadsInOneTask{clazz, MemberKind::Field, "maxThreadsInOneTask", "I"};
    static inline JClassSub<jfieldID> scaleDownThreshold{clazz, MemberKind::Field, "scaleDownThreshold", "I"};
    static inline JClassSub<jmethodID> ctor{clazz, MemberKind::Method, "<init>", "()V"};
};

// A failure raises its Java exception and gives an all-zero structure.
tagSimplifiedBarcodeReaderSettings MakeSimplifiedBarcodeReaderSettingsImpl(JNIEnv* env, jobject jsettings) {
    return JNINativeFrame(env, [&] {
        using T = JNIID_SimplifiedBarcodeReaderSettings;
        tagSimplifiedBarcodeReaderSettings settings{};
        // The null check comes before the class lookup, so it is made whether or not the class is
        // present.
        CheckNull(jsettings, "jsettings");
        T::clazz.InitOnceStrict();
        // Reached when the Java class is absent, and the caller gets the zeroed structure.
        if (!T::clazz.IsInitialized()) return settings;
        // The signed jlong is converted to unsigned modulo 2^64, so a Java value of -1 becomes
        // 0xFFFFFFFFFFFFFFFF with every bit set. The opposite cast in the other converter turns
        // that back into -1 on the usual two's-complement targets.
        settings.barcodeFormatIds = static_cast<std::uint64_t>(env->GetLongField(jsettings, T::barcodeFormatIds));
        settings.expectedBarcodesCount = env->GetIntField(jsettings, T::expectedBarcodesCount);
        ReadIntArrayField(env, jsettings, T::grayscaleTransformationModes, settings.grayscaleTransformationModes);
        ReadIntArrayField(env, jsettings, T::grayscaleEnhancementModes, settings.grayscaleEnhancementModes);
        ReadIntArrayField(env, jsettings, T::localizationModes, settings.localizationModes);
        ReadIntArrayField(env, jsettings, T::deblurModes, settings.deblurModes);
        settings.minResultConfidence = env->GetIntField(jsettings, T::minResultConfidence);
        settings.minBarcodeTextLength = env->GetIntField(jsettings, T::minBarcodeTextLength);
        ReadStringField(env, jsettings, T::barcodeTextRegExPattern, "barcodeTextRegExPattern",
                        settings.barcodeTextRegExPattern);
        settings.maxThreadsInOneTask = env->GetIntField(jsettings, T::maxThreadsInOneTask);
        settings.scaleDownThreshold = env->GetIntField(jsettings, T::scaleDownThreshold);
        return settings;
    });
}

// Null for a null structure or a Java layer without the class; a failure raises and gives null.
jobject MakeJSimplifiedBarcodeReaderSettingsImpl(JNIEnv* env, const tagSimplifiedBarcodeReaderSettings* settings) {
    // Checked before entering the frame, so a null pointer returns without any JNI call.
    if (settings == nullptr) return nullptr;
    return JNINativeFrame(env, [&]() -> jobject {
        using T = JNIID_SimplifiedBarcodeReaderSettings;
        T::clazz.InitOnceStrict();
        if (!T::clazz.IsInitialized()) return nullptr;
        // made owns the new local reference while the fields are set. take() hands it over as the
        // result only after every field has been written.
        LocalRef<> made(env, NewSettingsObject(env, T::clazz, T::ctor));
        jobject object = made.get();
        env->SetLongField(object, T::barcodeFormatIds, static_cast<jlong>(settings->barcodeFormatIds));
        env->SetIntField(object, T::expectedBarcodesCount, settings->expectedBarcodesCount);
        WriteIntArrayField(env, object, T::grayscaleTransformationModes, settings->grayscaleTransformationModes);
        WriteIntArrayField(env, object, T::grayscaleEnhancementModes, settings->grayscaleEnhancementModes);
        WriteIntArrayField(env, object, T::localizationModes, settings->localizationModes);
        WriteIntArrayField(env, object, T::deblurModes, settings->deblurModes);
        env->SetIntField(object, T::minResultConfidence, settings->minResultConfidence);
        env->SetIntField(object, T::minBarcodeTextLength, settings->minBarcodeTextLength);
        // The fixed 256-byte pattern buffer goes back to Java as a String.
        WriteStringField(env, object, T::barcodeTextRegExPattern, settings->barcodeTextRegExPattern);
        env->SetIntField(object, T::maxThreadsInOneTask, settings->maxThreadsInOneTask);
        env->SetIntField(object, T::scaleDownThreshold, settings->scaleDownThreshold);
        return made.take();
    });
}

// The settings entries call the converters above directly.
constexpr auto& funcMakeSimplifiedBarcodeReaderSettingsImpl = MakeSimplifiedBarcodeReaderSettingsImpl;
constexpr auto& funcMakeJSimplifiedBarcodeReaderSettingsImpl = MakeJSimplifiedBarcodeReaderSettingsImpl;

// Defines one assignable pointer per general entry, named after its implementation with a func
// prefix. Inside this anonymous namespace they are private to this file, and they stay empty until
// KEX_JNI_Initialize assigns them.
ZEMBRIX_KEX_ENTRIES(ZEMBRIX_SHARES_DEFINE_POINTER)

} // namespace

// Every wrapper gets the barcode module loader and the empty delayed initialiser. The macro sits
// outside the anonymous namespace so the wrappers it defines are the ones the header declares.
#define ZEMBRIX_KEX_WRAPPER(...) ZEMBRIX_SHARES_DEFINE_WRAPPER(zembrix_common_jni::LoadBarcodeReaderModule, delayInitializeKEX, __VA_ARGS__)
ZEMBRIX_KEX_SETTINGS_ENTRIES(ZEMBRIX_KEX_WRAPPER)
ZEMBRIX_KEX_ENTRIES(ZEMBRIX_KEX_WRAPPER)
#undef ZEMBRIX_KEX_WRAPPER

void KEX_JNI_Initialize_Static() { JNIID_SimplifiedBarcodeReaderSettings::clazz.InstallDefaultInitializer(); }

// The static setup runs first, so the settings class table has its initialiser before any pointer
// is bound.
void KEX_JNI_Initialize() {
    KEX_JNI_Initialize_Static();
    // Each implementation gets its line here when it is written. Until then its entry raises
    // UnsatisfiedLinkError "<entry> not found".
    funcMakeJLocalizedBarcodeElementImpl = &MakeJLocalizedBarcodeElementImpl;
    funcMakeJExtendedBarcodeResultImpl = &MakeJExtendedBarcodeResultImpl;
    funcMakeJCandidateBarcodeZoneImpl = &MakeJCandidateBarcodeZoneImpl;
    funcGetCCandidateBarcodeZoneImpl = &GetCCandidateBarcodeZoneImpl;
    funcMakeJDeformationResistedBarcodeImpl = &MakeJDeformationResistedBarcodeImpl;
    funcGetCDeformationResistedBarcodeImpl = &GetCDeformationResistedBarcodeImpl;
    funcMakeJDecodedBarcodeElementImpl = &MakeJDecodedBarcodeElementImpl;
    funcMakeJBarcodeDetailsImpl = &MakeJBarcodeDetailsImpl;
    funcMakeJBarcodeResultItemImpl = &MakeJBarcodeResultItemImpl;
    funcMakeJDecodedBarcodesResultImpl = &MakeJDecodedBarcodesResultImpl;
    funcMakeJIntermediateResultUnitKEXImpl = &MakeJIntermediateResultUnitKEXImpl;
}

// This file keeps no module handle, so there is nothing to close.
void KEX_JNI_Release() {}

} // namespace zembrix_kex_jni
