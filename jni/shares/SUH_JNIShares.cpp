#include "SUH_JNIShares.h"

#include "AllInOne_JNIImplementation.h"
#include "JNIShares.h"

using zembrix_common_jni::LoadDocumentNormalizerModule;
using zembrix_jni::CloseLibrary;
using zembrix_jni::GetFuncAddress;
using zembrix_jni::ModuleHandle;
using zembrix_jni::OpenModuleLibrary;
using zembrix_jni::TableBinderCallOnce;

namespace zembrix_suh_jni {

namespace {

TableBinderCallOnce delayInitializeSUH;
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
    moduleHandleSUH = OpenModuleLibrary(env, &LoadDocumentNormalizerModule, "com/zembrix/suh/DocumentNormalizerModule");
    if (moduleHandleSUH == nullptr) return;
    ForEachEntry([](auto& function, const char* symbol) { function = GetFuncAddress(moduleHandleSUH, symbol); });
}

} // namespace

#define ZEMBRIX_SUH_WRAPPER(Result, Entry, Impl, Params, Args)                                               \
    Result Entry Params {                                                                                    \
        LoadDocumentNormalizerModule(env);                                                                   \
        return zembrix_jni::CallEntry<Result>(#Entry, delayInitializeSUH, func##Impl, ZEMBRIX_SHARES_ARGS Args); \
    }
ZEMBRIX_SUH_SETTINGS_ENTRIES(ZEMBRIX_SUH_WRAPPER)
ZEMBRIX_SUH_ENTRIES(ZEMBRIX_SUH_WRAPPER)
#undef ZEMBRIX_SUH_WRAPPER

// The settings class table's initialiser is installed first here, with the settings converters.
void SUH_JNI_Initialize() { delayInitializeSUH = &BindSUH; }

void SUH_JNI_Release() {
    if (moduleHandleSUH == nullptr) return;
    // No entry may point into the library once it is unmapped.
    ForEachEntry([](auto& function, const char*) { function = nullptr; });
    CloseLibrary(moduleHandleSUH);
}

} // namespace zembrix_suh_jni
