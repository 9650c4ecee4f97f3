/*
 * Converts the router's simplified settings between the C structure and its Java object, and
 * defines the router's table wrappers. The structure nests a quadrilateral region plus the
 * barcode, label and document settings. Scalars go directly through the router's own field table,
 * while each nested part goes through its module's table entry, with a pending-exception check
 * after every such call because those entries report failure by raising. Unlike the module
 * converters, these throw JNINoClassDefFoundException when the class is absent. The general
 * entries' pointers are assigned in PUL_JNI_Initialize, and all wrappers use the router loader
 * with an empty delayed initialiser.
 */
#include "PUL_JNIShares.h"

#include <cstddef>

#include "AllInOne_JNIImplementation.h"
#include "HYX_JNIShares.h"
#include "JNIShares.h"
#include "KEX_JNIShares.h"
#include "NIO_JNIShares.h"
#include "PUL_JNICapturedResult.h"
#include "PUL_JNICommon.h"
#include "SUH_JNIShares.h"
#include "SettingsFields.h"

using namespace zembrix_jni;

namespace zembrix_pul_jni {

// The layout the SDK fixes.
static_assert(sizeof(tagSimplifiedOrvantaSettings) == 4696);
// Byte offsets: roi is 36 bytes, from 4 to 40. barcodeSettings takes 980 - 52 = 928 bytes, the
// barcode structure's size, and labelSettings takes 2648 - 980 = 1668, the label structure's size.
// documentSettings gets 3256 - 2652 = 604 bytes, and reserved gets the last 1440.
static_assert(offsetof(tagSimplifiedOrvantaSettings, outputOriginalImage) == 0);
static_assert(offsetof(tagSimplifiedOrvantaSettings, roi) == 4);
static_assert(sizeof(tagSimplifiedOrvantaSettings::roi) == 36);
static_assert(offsetof(tagSimplifiedOrvantaSettings, roiMeasuredInPercentage) == 40);
static_assert(offsetof(tagSimplifiedOrvantaSettings, maxParallelTasks) == 44);
static_assert(offsetof(tagSimplifiedOrvantaSettings, timeout) == 48);
static_assert(offsetof(tagSimplifiedOrvantaSettings, barcodeSettings) == 52);
static_assert(offsetof(tagSimplifiedOrvantaSettings, labelSettings) == 980);
static_assert(offsetof(tagSimplifiedOrvantaSettings, minImageCaptureInterval) == 2648);
static_assert(offsetof(tagSimplifiedOrvantaSettings, documentSettings) == 2652);
static_assert(offsetof(tagSimplifiedOrvantaSettings, reserved) == 3256);

namespace {

// Empty: the table is bound at load.
CallOnce<void(JNIEnv*)> delayInitializePUL;

using T = JNIID_SimplifiedOrvantaSettings;

// The router's own settings class comes with OrvantaRouter: without it nothing converts.
void InitSettingsClass() {
    T::clazz.InitOnceStrict();
    // Throws, so JNINativeFrame turns the absent class into the caller's pending exception instead
    // of returning zeros as the module converters do.
    if (!T::clazz.IsInitialized()) throw JNINoClassDefFoundException(T::clazz.Name());
}

// Converts a nested settings object with its module's entry; a null field leaves the part zero.
template <typename Part, typename Convert>
void ReadPart(JNIEnv* env, jobject jsettings, jfieldID field, Part& part, Convert convert) {
    LocalRef<> object(env, env->GetObjectField(jsettings, field));
    // Checked before the null test, so a failed field read is not mistaken for an absent part.
    CheckPendingException(env);
    if (object.get() == nullptr) return;
    // Converted into a local first, so part is overwritten only after the entry has returned with
    // no pending exception.
    Part converted = convert(env, object.get());
    CheckPendingException(env);
    part = converted;
}

// Sets a field to the Java object of a nested part (null included).
void WritePart(JNIEnv* env, jobject jsettings, jfieldID field, jobject converted) {
    // The converter has already run as an argument. Its reference is adopted even when null, so it
    // is freed after the store, and a pending exception from the converter stops the store.
    LocalRef<> object(env, converted);
    CheckPendingException(env);
    env->SetObjectField(jsettings, field, object.get());
}

// Every failure, in the scalars or in a nested part, raises its Java exception and gives an
// all-zero structure, which the caller must not hand to the SDK.
tagSimplifiedOrvantaSettings MakeSimplifiedOrvantaSettingsImpl(JNIEnv* env, jobject jsettings) {
    return JNINativeFrame(env, [&] {
        // Zeroed, so any part left null in Java stays zero.
        tagSimplifiedOrvantaSettings settings{};
        CheckNull(jsettings, "jsettings");
        InitSettingsClass();
        settings.outputOriginalImage = env->GetIntField(jsettings, T::outputOriginalImage);
        {
            // Unlike the other parts, the region is always converted; there is no null skip.
            LocalRef<> roi(env, env->GetObjectField(jsettings, T::roi));
            CheckPendingException(env);
            // A null region raises "jQuadrilateral is null" there.
            settings.roi = zembrix_hyx_jni::MakeCQuadrilateral(env, roi.get());
            CheckPendingException(env);
        }
        settings.roiMeasuredInPercentage = env->GetIntField(jsettings, T::roiMeasuredInPercentage);
        settings.maxParallelTasks = env->GetIntField(jsettings, T::maxParallelTasks);
        settings.timeout = env->GetIntField(jsettings, T::timeout);
        settings.minImageCaptureInterval = env->GetIntField(jsettings, T::minImageCaptureInterval);
        // Each call goes through the module's wrapper rather than its local converter, so that
        // module's loader runs as it does for any other entry.
        ReadPart(env, jsettings, T::barcodeSettings, settings.barcodeSettings,
                 &zembrix_kex_jni::MakeSimplifiedBarcodeReaderSettings);
        ReadPart(env, jsettings, T::labelSettings, settings.labelSettings,
                 &zembrix_nio_jni::MakeSimplifiedLabelRecognizerSettings);
        ReadPart(env, jsettings, T::documentSettings, settings.documentSettings,
                 &zembrix_suh_jni::MakeSimplifiedDocumentNormalizerSettings);
        return settings;
    });
}

// Null for a null structure; any failure raises its Java exception and gives null.
jobject MakeJSimplifiedOrvantaSettingsImpl(JNIEnv* env, const tagSimplifiedOrvantaSettings* settings) {
    if (settings == nullptr) return nullptr;
    return JNINativeFrame(env, [&]() -> jobject {
        InitSettingsClass();
        // made holds the new object until take(), so a failure partway through returns no
        // half-filled object.
        LocalRef<> made(env, NewSettingsObject(env, T::clazz, T::ctor));
        jobject object = made.get();
        env->SetIntField(object, T::outputOriginalImage, settings->outputOriginalImage);
        WritePart(env, object, T::roi, zembrix_hyx_jni::MakeJQuadrilateral(env, &settings->roi));
        env->SetIntField(object, T::roiMeasuredInPercentage, settings->roiMeasuredInPercentage);
        env->SetIntField(object, T::maxParallelTasks, settings->maxParallelTasks);
        env->SetIntField(object, T::timeout, settings->timeout);
        env->SetIntField(object, T::minImageCaptureInterval, settings->minImageCaptureInterval);
        // The barcode and label converters give null when their own Java class is absent, and
        // WritePart then stores null in the field.
        WritePart(env, object, T::barcodeSettings,
                  zembrix_kex_jni::MakeJSimplifiedBarcodeReaderSettings(env, &settings->barcodeSettings));
        WritePart(env, object, T::labelSettings,
                  zembrix_nio_jni::MakeJSimplifiedLabelRecognizerSettings(env, &settings->labelSettings));
        WritePart(env, object, T::documentSettings,
                  zembrix_suh_jni::MakeJSimplifiedDocumentNormalizerSettings(env, &settings->documentSettings));
        return made.take();
    });
}

// The settings entries call the converters above directly.
constexpr auto& funcMakeSimplifiedOrvantaSettingsImpl = MakeSimplifiedOrvantaSettingsImpl;
// These are fixed references for the two settings entries, whereas the general entries' pointers
// below start empty.
constexpr auto& funcMakeJSimplifiedOrvantaSettingsImpl = MakeJSimplifiedOrvantaSettingsImpl;

ZEMBRIX_PUL_ENTRIES(ZEMBRIX_SHARES_DEFINE_POINTER)

} // namespace

// Every wrapper, the settings ones included, gets the router loader and the empty delayed
// initialiser.
#define ZEMBRIX_PUL_WRAPPER(...) ZEMBRIX_SHARES_DEFINE_WRAPPER(zembrix_common_jni::LoadOrvantaRouterModule, delayInitializePUL, __VA_ARGS__)
ZEMBRIX_PUL_SETTINGS_ENTRIES(ZEMBRIX_PUL_WRAPPER)
ZEMBRIX_PUL_ENTRIES(ZEMBRIX_PUL_WRAPPER)
#undef ZEMBRIX_PUL_WRAPPER

void PUL_JNI_Initialize() {
    // The static setup runs first, then each pointer gets its implementation; any pointer not
    // assigned here stays empty.
    PUL_JNI_Initialize_Static();
    funcGetCOrvantaRouterImpl = &GetCOrvantaRouterImpl;
    funcMakeJCapturedResultImpl = &MakeJCapturedResultImpl;
    funcMakeJCapturedResultArrayImpl = &MakeJCapturedResultArrayImpl;
    funcGetCCapturedResultReceiverImpl = &GetCCapturedResultReceiverImpl;
    funcGetCCapturedResultFilterImpl = &GetCCapturedResultFilterImpl;
    funcInitCapturedResultFilterCallbackParamsImpl = &InitCapturedResultFilterCallbackParamsImpl;
    funcCheckIfNeedToCreateCCapturedResultFilterImpl = &CheckIfNeedToCreateCCapturedResultFilterImpl;
    funcAddFuncCheckIfNeedToCreateCCapturedResultFilterImpl = &AddFuncCheckIfNeedToCreateCCapturedResultFilterImpl;
    funcGetOrCreateJImageSourceStateListenerImpl = &GetOrCreateJImageSourceStateListenerImpl;
    funcGetInstanceFromJImageSourceStateListenerImpl = &GetInstanceFromJImageSourceStateListenerImpl;
    funcGetInstanceFromJCapturedResultReceiverImpl = &GetInstanceFromJCapturedResultReceiverImpl;
    funcGetInstanceFromJCapturedResultFilterImpl = &GetInstanceFromJCapturedResultFilterImpl;
    funcGetOrCreateJCaptureStateListenerImpl = &GetOrCreateJCaptureStateListenerImpl;
    funcGetInstanceFromJCaptureStateListenerImpl = &GetInstanceFromJCaptureStateListenerImpl;
    funcGetInstanceFromJIntermediateResultReceiverImpl = &GetInstanceFromJIntermediateResultReceiverImpl;
    funcMakeBufferedItemsManagerImpl = &MakeBufferedItemsManagerImpl;
    funcInitIntermediateResultReceiverCallbackParamsImpl = &InitIntermediateResultReceiverCallbackParamsImpl;
}

// No module handle is kept, so there is nothing to close.
void PUL_JNI_Release() {}

} // namespace zembrix_pul_jni
