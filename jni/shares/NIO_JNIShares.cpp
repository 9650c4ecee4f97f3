#include "NIO_JNIShares.h"

#include "AllInOne_JNIImplementation.h"
#include "JNIShares.h"

using zembrix_common_jni::LoadLabelRecognizerModule;
using zembrix_jni::ModuleHandle;

namespace zembrix_nio_jni {

namespace {

zembrix_jni::CallOnce<void(JNIEnv*)> delayInitializeNIO;
ModuleHandle moduleHandleNIO = nullptr;

// The settings converters of this file, which the settings entries call directly whether or not
// the sibling library is there. Until they are written the entries raise UnsatisfiedLinkError
// "<entry> not found".
constexpr zembrix_jni::ImplPointer<tagSimplifiedLabelRecognizerSettings(JNIEnv*, jobject)>
    funcMakeSimplifiedLabelRecognizerSettingsImpl = nullptr;
constexpr zembrix_jni::ImplPointer<jobject(JNIEnv*, const tagSimplifiedLabelRecognizerSettings*)>
    funcMakeJSimplifiedLabelRecognizerSettingsImpl = nullptr;

ZEMBRIX_NIO_ENTRIES(ZEMBRIX_SHARES_DEFINE_POINTER)

template <typename Visit>
void ForEachEntry(Visit&& visit) {
#define ZEMBRIX_NIO_VISIT(Result, Entry, Impl, Params, Args) visit(func##Impl, #Impl);
    ZEMBRIX_NIO_ENTRIES(ZEMBRIX_NIO_VISIT)
#undef ZEMBRIX_NIO_VISIT
}

void BindNIO(JNIEnv* env) {
    zembrix_jni::BindFromModuleLibrary(env, moduleHandleNIO, &LoadLabelRecognizerModule, "com/zembrix/nio/LabelRecognizerModule",
                                       [](auto&& visit) { ForEachEntry(visit); });
}

} // namespace

#define ZEMBRIX_NIO_WRAPPER(...) ZEMBRIX_SHARES_DEFINE_WRAPPER(LoadLabelRecognizerModule, delayInitializeNIO, __VA_ARGS__)
ZEMBRIX_NIO_SETTINGS_ENTRIES(ZEMBRIX_NIO_WRAPPER)
ZEMBRIX_NIO_ENTRIES(ZEMBRIX_NIO_WRAPPER)
#undef ZEMBRIX_NIO_WRAPPER

// The settings class table's initialiser is installed first here, with the settings converters.
void NIO_JNI_Initialize() { delayInitializeNIO = &BindNIO; }

void NIO_JNI_Release() {
    zembrix_jni::ReleaseModuleLibrary(moduleHandleNIO, [](auto&& visit) { ForEachEntry(visit); });
}

} // namespace zembrix_nio_jni
