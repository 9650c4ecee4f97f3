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

template <typename Visit>
void ForEachEntry(Visit&&) {}

void BindNIO(JNIEnv* env) {
    moduleHandleNIO = OpenModuleLibrary(env, &LoadLabelRecognizerModule, "com/zembrix/nio/LabelRecognizerModule");
    if (moduleHandleNIO == nullptr) return;
    ForEachEntry([](auto& function, const char* symbol) { function = GetFuncAddress(moduleHandleNIO, symbol); });
}

} // namespace

void NIO_JNI_Initialize() { delayInitializeNIO = &BindNIO; }

void NIO_JNI_Release() {
    if (moduleHandleNIO == nullptr) return;
    // No entry may point into the library once it is unmapped.
    ForEachEntry([](auto& function, const char*) { function = nullptr; });
    CloseLibrary(moduleHandleNIO);
}

} // namespace zembrix_nio_jni
