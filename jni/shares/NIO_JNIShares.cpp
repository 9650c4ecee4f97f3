#include "NIO_JNIShares.h"

#include "AllInOne_JNIImplementation.h"
#include "JNIShares.h"

using zembrix_common_jni::LoadLabelRecognizerModule;
using zembrix_jni::CloseLibrary;
using zembrix_jni::GetFuncAddress;
using zembrix_jni::ModuleHandle;
using zembrix_jni::OpenModuleLibrary;
using zembrix_jni::TableBinderCallOnce;

namespace zembrix_nio_jni {

namespace {

TableBinderCallOnce delayInitializeNIO;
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
    moduleHandleNIO = OpenModuleLibrary(env, &LoadLabelRecognizerModule, "com/zembrix/nio/LabelRecognizerModule");
    if (moduleHandleNIO == nullptr) return;
    ForEachEntry([](auto& function, const char* symbol) { function = GetFuncAddress(moduleHandleNIO, symbol); });
}

} // namespace

#define ZEMBRIX_NIO_WRAPPER(Result, Entry, Impl, Params, Args)                                               \
    Result Entry Params {                                                                                    \
        LoadLabelRecognizerModule(env);                                                                   \
        return zembrix_jni::CallEntry<Result>(#Entry, delayInitializeNIO, func##Impl, ZEMBRIX_SHARES_ARGS Args); \
    }
ZEMBRIX_NIO_SETTINGS_ENTRIES(ZEMBRIX_NIO_WRAPPER)
ZEMBRIX_NIO_ENTRIES(ZEMBRIX_NIO_WRAPPER)
#undef ZEMBRIX_NIO_WRAPPER

// The settings class table's initialiser is installed first here, with the settings converters.
void NIO_JNI_Initialize() { delayInitializeNIO = &BindNIO; }

void NIO_JNI_Release() {
    if (moduleHandleNIO == nullptr) return;
    // No entry may point into the library once it is unmapped.
    ForEachEntry([](auto& function, const char*) { function = nullptr; });
    CloseLibrary(moduleHandleNIO);
}

} // namespace zembrix_nio_jni
