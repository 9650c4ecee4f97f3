/*
 * Converts the label recogniser's simplified settings between the C structure and its Java object,
 * and defines the module's table wrappers. The two settings converters are local and share a
 * lazily looked-up Java class table. The other thirteen entries are pointers that start empty and
 * are filled by BindNIO from the sibling library through delayInitializeNIO. NIO_JNI_Initialize
 * installs the class table's initialiser and then arms the binder, and NIO_JNI_Release closes the
 * library; binding and release walk the same list through ForEachEntry.
 */
#include "NIO_JNIShares.h"

#include <cstddef>

#include "AllInOne_JNIImplementation.h"
#include "JNIClass.h"
#include "JNIShares.h"
#include "SettingsFields.h"

using namespace zembrix_jni;
using zembrix_common_jni::LoadLabelRecognizerModule;

namespace zembrix_nio_jni {

// The layout the SDK fixes.
static_assert(sizeof(tagSimplifiedLabelRecognizerSettings) == 1668);
// Worked from the offsets: each mode array gets 32 bytes, characterModelName gets 64 bytes from 64
// to 128, and lineStringRegExPattern gets 1024 bytes from 128 to 1152, where maxThreadsInOneTask
// begins.
static_assert(offsetof(tagSimplifiedLabelRecognizerSettings, grayscaleTransformationModes) == 0);
static_assert(offsetof(tagSimplifiedLabelRecognizerSettings, grayscaleEnhancementModes) == 32);
static_assert(offsetof(tagSimplifiedLabelRecognizerSettings, characterModelName) == 64);
static_assert(sizeof(tagSimplifiedLabelRecognizerSettings::characterModelName) == 64);
static_assert(offsetof(tagSimplifiedLabelRecognizerSettings, lineStringRegExPattern) == 128);
static_assert(sizeof(tagSimplifiedLabelRecognizerSettings::lineStringRegExPattern) == 1024);
static_assert(offsetof(tagSimplifiedLabelRecognizerSettings, maxThreadsInOneTask) == 1152);
static_assert(offsetof(tagSimplifiedLabelRecognizerSettings, scaleDownThreshold) == 1156);
// reserved spans 1668 - 1160 = 508 bytes that neither converter touches, so in a structure made
// from Java it stays zero.
static_assert(offsetof(tagSimplifiedLabelRecognizerSettings, reserved) == 1160);

namespace {

CallOnce<void(JNIEnv*)> delayInitializeNIO;
// Stays null until BindNIO opens the library, and release decides from it whether there is a
// library to close.
ModuleHandle moduleHandleNIO = nullptr;

// Looked up at the first conversion; a Java layer without the class converts nothing.
struct JNIID_SimplifiedLabelRecognizerSettings {
    static inline JClass clazz{"com/zembrix/nio/SimplifiedLabelRecognizerSettings"};
    static inline JClassSub<jfieldID> grayscaleTransformationModes{clazz, MemberKind::Field,
                                                                   "grayscaleTransformationModes", "[I"};
    static inline JClassSub<jfieldID> grayscaleEnhancementModes{clazz, MemberKind::Field, "grayscaleEnhancementModes",
                                                                "[I"};
    static inline JClassSub<jfieldID> characterModelName{clazz, MemberKind::Field, "characterModelName",
                                                         "Ljava/lang/String;"};
    static inline JClassSub<jfieldID> lineStringRegExPattern{clazz, MemberKind::Field, "lineStringRegExPattern",
                                                             "Ljava/lang/String;"};
    static inline JClassSub<jfieldID> maxThreadsInOneTask{clazz, MemberKind::Field, "maxThreadsInOneTask", "I"};
    static inline JClassSub<jfieldID> scaleDownThreshold{clazz, MemberKind::Field, "scaleDownThreshold", "I"};
    static inline JClassSub<jmethodID> ctor{clazz, MemberKind::Method, "<init>", "()V"};
};

// A failure raises its Java exception and gives an all-zero structure.
tagSimplifiedLabelRecognizerSettings MakeSimplifiedLabelRecognizerSettingsImpl(JNIEnv* env, jobject jsettings) {
    return JNINativeFrame(env, [&] {
        using T = JNIID_SimplifiedLabelRecognizerSettings;
        // Value-initialised, so every field is zero if the class is absent or the conversion stops
        // early.
        tagSimplifiedLabelRecognizerSettings settings{};
        CheckNull(jsettings, "jsettings");
        T::clazz.InitOnceStrict();
        if (!T::clazz.IsInitialized()) return settings;
        ReadIntArrayField(env, jsettings, T::grayscaleTransformationModes, settings.grayscaleTransformationModes);
        ReadIntArrayField(env, jsettings, T::grayscaleEnhancementModes, settings.grayscaleEnhancementModes);
        // Both strings go into fixed buffers of 64 and 1024 bytes, as pinned above, and each
        // field's name is passed alongside its ID.
        ReadStringField(env, jsettings, T::characterModelName, "characterModelName", settings.characterModelName);
        ReadStringField(env, jsettings, T::lineStringRegExPattern, "lineStringRegExPattern",
                        settings.lineStringRegExPattern);
        settings.maxThreadsInOneTask = env->GetIntField(jsettings, T::maxThreadsInOneTask);
        settings.scaleDownThreshold = env->GetIntField(jsettings, T::scaleDownThreshold);
        return settings;
    });
}

// Null for a null structure or a Java layer without the class; a failure raises and gives null.
jobject MakeJSimplifiedLabelRecognizerSettingsImpl(JNIEnv* env, const tagSimplifiedLabelRecognizerSettings* settings) {
    // A null pointer returns before any JNI call.
    if (settings == nullptr) return nullptr;
    return JNINativeFrame(env, [&]() -> jobject {
        using T = JNIID_SimplifiedLabelRecognizerSettings;
        T::clazz.InitOnceStrict();
        if (!T::clazz.IsInitialized()) return nullptr;
        // made holds the new local reference while the fields are written. take() hands it over as
        // the result only after all of them are set.
        LocalRef<> made(env, NewSettingsObject(env, T::clazz, T::ctor));
        jobject object = made.get();
        WriteIntArrayField(env, object, T::grayscaleTransformationModes, settings->grayscaleTransformationModes);
        WriteIntArrayField(env, object, T::grayscaleEnhancementModes, settings->grayscaleEnhancementModes);
        WriteStringField(env, object, T::characterModelName, settings->characterModelName);
        WriteStringField(env, object, T::lineStringRegExPattern, settings->lineStringRegExPattern);
        env->SetIntField(object, T::maxThreadsInOneTask, settings->maxThreadsInOneTask);
        env->SetIntField(object, T::scaleDownThreshold, settings->scaleDownThreshold);
        return made.take();
    });
}

// The settings entries call the converters above directly, whether or not the sibling library is
// there.
constexpr auto& funcMakeSimplifiedLabelRecognizerSettingsImpl = MakeSimplifiedLabelRecognizerSettingsImpl;
// These fixed references are what the settings wrappers call. They are not in ZEMBRIX_NIO_ENTRIES,
// so ForEachEntry never visits them, and neither binding nor release changes them.
constexpr auto& funcMakeJSimplifiedLabelRecognizerSettingsImpl = MakeJSimplifiedLabelRecognizerSettingsImpl;

// Defines the thirteen general entries' pointers, which stay empty until BindNIO fills them from
// the library.
ZEMBRIX_NIO_ENTRIES(ZEMBRIX_SHARES_DEFINE_POINTER)

template <typename Visit>
void ForEachEntry(Visit&& visit) {
    ZEMBRIX_NIO_ENTRIES(ZEMBRIX_SHARES_VISIT_POINTER)
}

void BindNIO(JNIEnv* env) {
    // Opens the library with the label recogniser loader into moduleHandleNIO, passing the Java
    // class name, and fills every pointer that ForEachEntry visits.
    zembrix_jni::BindFromModuleLibrary(env, moduleHandleNIO, &LoadLabelRecognizerModule, "com/zembrix/nio/LabelRecognizerModule",
                                       [](auto&& visit) { ForEachEntry(visit); });
}

} // namespace

#define ZEMBRIX_NIO_SETTINGS_WRAPPER(...) \
    ZEMBRIX_SHARES_DEFINE_WRAPPER(AskLoaderCheckForSettings<&LoadLabelRecognizerModule>, delayInitializeNIO, __VA_ARGS__)
ZEMBRIX_NIO_SETTINGS_ENTRIES(ZEMBRIX_NIO_SETTINGS_WRAPPER)
#undef ZEMBRIX_NIO_SETTINGS_WRAPPER
#define ZEMBRIX_NIO_WRAPPER(...) ZEMBRIX_SHARES_DEFINE_WRAPPER(LoadLabelRecognizerModule, delayInitializeNIO, __VA_ARGS__)
ZEMBRIX_NIO_ENTRIES(ZEMBRIX_NIO_WRAPPER)
#undef ZEMBRIX_NIO_WRAPPER

void NIO_JNI_Initialize_Static() { JNIID_SimplifiedLabelRecognizerSettings::clazz.InstallDefaultInitializer(); }

void NIO_JNI_Initialize() {
    NIO_JNI_Initialize_Static();
    delayInitializeNIO = &BindNIO;
}

void NIO_JNI_Release() {
    zembrix_jni::ReleaseModuleLibrary(moduleHandleNIO, [](auto&& visit) { ForEachEntry(visit); });
}

} // namespace zembrix_nio_jni
