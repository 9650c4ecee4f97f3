/*
 * Converts the document normaliser's simplified settings between the Java class and the SDK's
 * fixed-layout structure, and defines that module's function table. The two settings entries refer
 * straight to the converters here. Every other entry is a pointer that BindSUH fills from the
 * sibling bridge library when the armed once-initialiser runs. SUH_JNI_Initialize installs the
 * settings class initialiser before arming BindSUH. SUH_JNI_Release hands the same ForEachEntry
 * visitor to the release helper, so binding and release always cover the same set of pointers.
 */
#include "SUH_JNIShares.h"

#include <cstddef>

#include "AllInOne_JNIImplementation.h"
#include "JNIClass.h"
#include "JNIShares.h"
#include "SettingsFields.h"

using namespace zembrix_jni;
using zembrix_common_jni::LoadDocumentNormalizerModule;

namespace zembrix_suh_jni {

// The layout the SDK fixes.
static_assert(sizeof(SimplifiedDocumentNormalizerSettings) == 604);
// Each offset pins one member so a reordering fails to compile. For example, the two mode arrays
// span bytes 0–31 and 32–63, and pageSize spans 68–75.
static_assert(offsetof(SimplifiedDocumentNormalizerSettings, grayscaleTransformationModes) == 0);
static_assert(offsetof(SimplifiedDocumentNormalizerSettings, grayscaleEnhancementModes) == 32);
static_assert(offsetof(SimplifiedDocumentNormalizerSettings, colourMode) == 64);
static_assert(offsetof(SimplifiedDocumentNormalizerSettings, pageSize) == 68);
static_assert(offsetof(SimplifiedDocumentNormalizerSettings, brightness) == 76);
static_assert(offsetof(SimplifiedDocumentNormalizerSettings, contrast) == 80);
static_assert(offsetof(SimplifiedDocumentNormalizerSettings, maxThreadsInOneTask) == 84);
static_assert(offsetof(SimplifiedDocumentNormalizerSettings, scaleDownThreshold) == 88);
static_assert(offsetof(SimplifiedDocumentNormalizerSettings, minQuadrilateralAreaRatio) == 92);
static_assert(offsetof(SimplifiedDocumentNormalizerSettings, expectedDocumentsCount) == 96);
// reserved starts at 100 and the structure ends at 604, so it is 504 bytes; the converters below
// neither read nor write it.
static_assert(offsetof(SimplifiedDocumentNormalizerSettings, reserved) == 100);

namespace {

// Empty until SUH_JNI_Initialize stores BindSUH in it; the wrappers run it through this once-flag.
CallOnce<void(JNIEnv*)> delayInitializeSUH;
// Starts null; BindSUH hands it to the bind helper and SUH_JNI_Release hands it to the release
// helper.
ModuleHandle moduleHandleSUH = nullptr;

// Looked up at the first conversion.
struct JNIID_SimplifiedDocumentNormalizerSettings {
    // SUH_JNI_Initialize_Static installs this class's default initialiser. The field descriptors
    // must match the structure members: "[I" for the int arrays, "I" for the ints.
    static inline JClass clazz{"com/zembrix/suh/SimplifiedDocumentNormalizerSettings"};
    static inline JClassSub<jfieldID> grayscaleTransformationModes{clazz, MemberKind::Field,
                                                                   "grayscaleTransformationModes", "[I"};
    static inline JClassSub<jfieldID> grayscaleEnhancementModes{clazz, MemberKind::Field, "grayscaleEnhancementModes",
                                                                "[I"};
    static inline JClassSub<jfieldID> colourMode{clazz, MemberKind::Field, "colourMode", "I"};
    static inline JClassSub<jfieldID> pageSize{clazz, MemberKind::Field, "pageSize", "[I"};
    static inline JClassSub<jfieldID> brightness{clazz, MemberKind::Field, "brightness", "I"};
    static inline JClassSub<jfieldID> contrast{clazz, MemberKind::Field, "contrast", "I"};
    static inline JClassSub<jfieldID> maxThreadsInOneTask{clazz, MemberKind::Field, "maxThreadsInOneTask", "I"};
    static inline JClassSub<jfieldID> scaleDownThreshold{clazz, MemberKind::Field, "scaleDownThreshold", "I"};
    static inline JClassSub<jfieldID> minQuadrilateralAreaRatio{clazz, MemberKind::Field, "minQuadrilateralAreaRatio",
                                                                "I"};
    static inline JClassSub<jfieldID> expectedDocumentsCount{clazz, MemberKind::Field, "expectedDocumentsCount", "I"};
    // The no-argument constructor that NewSettingsObject calls when building the Java object.
    static inline JClassSub<jmethodID> ctor{clazz, MemberKind::Method, "<init>", "()V"};
};

// Java settings reach this direction only as objects of the class, so a class that cannot be
// found is an error here: NoClassDefFoundError naming it. Any failure raises and gives an all-zero
// structure.
SimplifiedDocumentNormalizerSettings MakeSimplifiedDocumentNormalizerSettingsImpl(JNIEnv* env, jobject jsettings) {
    return JNINativeFrame(env, [&] {
        using T = JNIID_SimplifiedDocumentNormalizerSettings;
        SimplifiedDocumentNormalizerSettings settings{};
        // Runs before the class lookup, so a null argument is reported even when the class is also
        // missing.
        CheckNull(jsettings, "jsettings");
        // A class not found now leaves the lookup's exception pending; one not found earlier raises here.
        T::clazz.InitOnce();
        // Checking the pending exception first keeps the lookup's own error rather than raising a
        // second one over it.
        CheckPendingException(env);
        if (!T::clazz.IsInitialized()) throw JNINoClassDefFoundException(T::clazz.Name());
        jobject object = jsettings;
        // Slots past the Java array's length keep the zeros from the value-initialised structure.
        // An array of 3 fills slots 0–2 and leaves the rest 0, and a null array leaves all of them
        // 0.
        ReadIntArrayField(env, object, T::grayscaleTransformationModes, settings.grayscaleTransformationModes);
        ReadIntArrayField(env, object, T::grayscaleEnhancementModes, settings.grayscaleEnhancementModes);
        settings.colourMode = env->GetIntField(object, T::colourMode);
        ReadIntArrayField(env, object, T::pageSize, settings.pageSize);
        settings.brightness = env->GetIntField(object, T::brightness);
        settings.contrast = env->GetIntField(object, T::contrast);
        settings.maxThreadsInOneTask = env->GetIntField(object, T::maxThreadsInOneTask);
        settings.scaleDownThreshold = env->GetIntField(object, T::scaleDownThreshold);
        settings.minQuadrilateralAreaRatio = env->GetIntField(object, T::minQuadrilateralAreaRatio);
        // reserved is not read and stays zero in the returned structure.
        settings.expectedDocumentsCount = env->GetIntField(object, T::expectedDocumentsCount);
        return settings;
    });
}

// Null for a null structure or a Java layer without the class; a failure raises and gives null.
jobject MakeJSimplifiedDocumentNormalizerSettingsImpl(JNIEnv* env,
                                                      const SimplifiedDocumentNormalizerSettings* settings) {
    // Returns before entering the frame, so a null structure raises nothing.
    if (settings == nullptr) return nullptr;
    return JNINativeFrame(env, [&]() -> jobject {
        using T = JNIID_SimplifiedDocumentNormalizerSettings;
        T::clazz.InitOnceStrict();
        if (!T::clazz.IsInitialized()) return nullptr;
        // The LocalRef owns the new object, so a throw from any later write drops the local
        // reference. take() gives ownership to the caller only once every field is set.
        LocalRef<> made(env, NewSettingsObject(env, T::clazz, T::ctor));
        jobject object = made.get();
        // Writes all the slots of each array, so the Java array always has the structure's full
        // length, zeros included.
        WriteIntArrayField(env, object, T::grayscaleTransformationModes, settings->grayscaleTransformationModes);
        WriteIntArrayField(env, object, T::grayscaleEnhancementModes, settings->grayscaleEnhancementModes);
        env->SetIntField(object, T::colourMode, settings->colourMode);
        WriteIntArrayField(env, object, T::pageSize, settings->pageSize);
        env->SetIntField(object, T::brightness, settings->brightness);
        env->SetIntField(object, T::contrast, settings->contrast);
        env->SetIntField(object, T::maxThreadsInOneTask, settings->maxThreadsInOneTask);
        env->SetIntField(object, T::scaleDownThreshold, settings->scaleDownThreshold);
        env->SetIntField(object, T::minQuadrilateralAreaRatio, settings->minQuadrilateralAreaRatio);
        env->SetIntField(object, T::expectedDocumentsCount, settings->expectedDocumentsCount);
        return made.take();
    });
}

// The settings entries call the converters above directly, whether or not the sibling library is
// there.
constexpr auto& funcMakeSimplifiedDocumentNormalizerSettingsImpl = MakeSimplifiedDocumentNormalizerSettingsImpl;
// The settings rows are not in ZEMBRIX_SUH_ENTRIES, so neither ForEachEntry nor BindSUH ever
// reaches these two references.
constexpr auto& funcMakeJSimplifiedDocumentNormalizerSettingsImpl = MakeJSimplifiedDocumentNormalizerSettingsImpl;

// One pointer for each bound row, named func plus the implementation's name, like the two settings
// references above.
ZEMBRIX_SUH_ENTRIES(ZEMBRIX_SHARES_DEFINE_POINTER)

template <typename Visit>
void ForEachEntry(Visit&& visit) {
    // Both bind and release visit through this, so a row added to the list is bound and released
    // without further edits.
    ZEMBRIX_SUH_ENTRIES(ZEMBRIX_SHARES_VISIT_POINTER)
}

void BindSUH(JNIEnv* env) {
    // Takes the module handle, the loader, the Java module class and the entry visitor.
    zembrix_jni::BindFromModuleLibrary(env, moduleHandleSUH, &LoadDocumentNormalizerModule, "com/zembrix/suh/DocumentNormalizerModule",
                                       [](auto&& visit) { ForEachEntry(visit); });
}

} // namespace

// The settings wrappers take AskLoaderCheckForSettings in place of the plain loader. A Java
// exception from a failed sibling load is cleared, and the local converter still runs; one already
// pending still fails the call.
#define ZEMBRIX_SUH_SETTINGS_WRAPPER(...) \
    ZEMBRIX_SHARES_DEFINE_WRAPPER(AskLoaderCheckForSettings<&LoadDocumentNormalizerModule>, delayInitializeSUH, __VA_ARGS__)
ZEMBRIX_SUH_SETTINGS_ENTRIES(ZEMBRIX_SUH_SETTINGS_WRAPPER)
#undef ZEMBRIX_SUH_SETTINGS_WRAPPER
#define ZEMBRIX_SUH_WRAPPER(...) ZEMBRIX_SHARES_DEFINE_WRAPPER(LoadDocumentNormalizerModule, delayInitializeSUH, __VA_ARGS__)
ZEMBRIX_SUH_ENTRIES(ZEMBRIX_SUH_WRAPPER)
#undef ZEMBRIX_SUH_WRAPPER

void SUH_JNI_Initialize_Static() { JNIID_SimplifiedDocumentNormalizerSettings::clazz.InstallDefaultInitializer(); }

void SUH_JNI_Initialize() {
    // The settings class initialiser must be installed before any entry can run a conversion.
    SUH_JNI_Initialize_Static();
    // Arms the binder only; nothing opens the library until the once-initialiser runs.
    delayInitializeSUH = &BindSUH;
}

void SUH_JNI_Release() {
    // The same visitor as binding, so every pointer BindSUH filled is emptied.
    zembrix_jni::ReleaseModuleLibrary(moduleHandleSUH, [](auto&& visit) { ForEachEntry(visit); });
}

} // namespace zembrix_suh_jni
