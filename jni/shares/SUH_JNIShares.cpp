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

template <typename Visit>
void ForEachEntry(Visit&&) {}

void BindSUH(JNIEnv* env) {
    moduleHandleSUH = OpenModuleLibrary(env, &LoadDocumentNormalizerModule, "com/zembrix/suh/DocumentNormalizerModule");
    if (moduleHandleSUH == nullptr) return;
    ForEachEntry([](auto& function, const char* symbol) { function = GetFuncAddress(moduleHandleSUH, symbol); });
}

} // namespace

void SUH_JNI_Initialize() { delayInitializeSUH = &BindSUH; }

void SUH_JNI_Release() {
    if (moduleHandleSUH == nullptr) return;
    // No entry may point into the library once it is unmapped.
    ForEachEntry([](auto& function, const char*) { function = nullptr; });
    CloseLibrary(moduleHandleSUH);
}

} // namespace zembrix_suh_jni
