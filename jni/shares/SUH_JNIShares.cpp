#include "SUH_JNIShares.h"

#include "AllInOne_JNIImplementation.h"
#include "JNIShares.h"

using zembrix_common_jni::LoadDocumentNormalizerModule;
using zembrix_jni::ModuleHandle;

namespace zembrix_suh_jni {

namespace {

zembrix_jni::CallOnce<void(JNIEnv*)> delayInitializeSUH;
ModuleHandle moduleHandleSUH = nullptr;

// The settings converters of this file, which the settings entries call directly whether or not
// the sibling library is there. Until they are written the entries raise UnsatisfiedLinkError
// "<entry> not found".
constexpr zembrix_jni::ImplPointer<SimplifiedDocumentNormalizerSettings(JNIEnv*, jobject)>
    funcMakeSimplifiedDocumentNormalizerSettingsImpl = nullptr;
constexpr zembrix_jni::ImplPointer<jobject(JNIEnv*, const SimplifiedDocumentNormalizerSettings*)>
    funcMakeJSimplifiedDocumentNormalizerSettingsImpl = nullptr;

ZEMBRIX_SUH_ENTRIES(ZEMBRIX_SHARES_DEFINE_POINTER)

template <typename Visit>
void ForEachEntry(Visit&& visit) {
#define ZEMBRIX_SUH_VISIT(Result, Entry, Impl, Params, Args) visit(func##Impl, #Impl);
    ZEMBRIX_SUH_ENTRIES(ZEMBRIX_SUH_VISIT)
#undef ZEMBRIX_SUH_VISIT
}

void BindSUH(JNIEnv* env) {
    zembrix_jni::BindFromModuleLibrary(env, moduleHandleSUH, &LoadDocumentNormalizerModule, "com/zembrix/suh/DocumentNormalizerModule",
                                       [](auto&& visit) { ForEachEntry(visit); });
}

} // namespace

#define ZEMBRIX_SUH_WRAPPER(...) ZEMBRIX_SHARES_DEFINE_WRAPPER(LoadDocumentNormalizerModule, delayInitializeSUH, __VA_ARGS__)
ZEMBRIX_SUH_SETTINGS_ENTRIES(ZEMBRIX_SUH_WRAPPER)
ZEMBRIX_SUH_ENTRIES(ZEMBRIX_SUH_WRAPPER)
#undef ZEMBRIX_SUH_WRAPPER

// The settings class table's initialiser is installed first here, with the settings converters.
void SUH_JNI_Initialize() { delayInitializeSUH = &BindSUH; }

void SUH_JNI_Release() {
    zembrix_jni::ReleaseModuleLibrary(moduleHandleSUH, [](auto&& visit) { ForEachEntry(visit); });
}

} // namespace zembrix_suh_jni
