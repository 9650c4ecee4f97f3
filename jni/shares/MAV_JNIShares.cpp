#include "MAV_JNIShares.h"

#include "AllInOne_JNIImplementation.h"
#include "JNIShares.h"

using zembrix_common_jni::LoadCodeParserModule;
using zembrix_jni::CloseLibrary;
using zembrix_jni::GetFuncAddress;
using zembrix_jni::ModuleHandle;
using zembrix_jni::OpenModuleLibrary;
using zembrix_jni::TableBinderCallOnce;

namespace zembrix_mav_jni {

namespace {

TableBinderCallOnce delayInitializeMAV;
ModuleHandle moduleHandleMAV = nullptr;

ZEMBRIX_MAV_ENTRIES(ZEMBRIX_SHARES_DEFINE_POINTER)

template <typename Visit>
void ForEachEntry(Visit&& visit) {
#define ZEMBRIX_MAV_VISIT(Result, Entry, Impl, Params, Args) visit(func##Impl, #Impl);
    ZEMBRIX_MAV_ENTRIES(ZEMBRIX_MAV_VISIT)
#undef ZEMBRIX_MAV_VISIT
}

void BindMAV(JNIEnv* env) {
    moduleHandleMAV = OpenModuleLibrary(env, &LoadCodeParserModule, "com/zembrix/mav/CodeParserModule");
    if (moduleHandleMAV == nullptr) return;
    ForEachEntry([](auto& function, const char* symbol) { function = GetFuncAddress(moduleHandleMAV, symbol); });
}

} // namespace

#define ZEMBRIX_MAV_WRAPPER(Result, Entry, Impl, Params, Args)                                               \
    Result Entry Params {                                                                                    \
        LoadCodeParserModule(env);                                                                           \
        return zembrix_jni::CallEntry<Result>(#Entry, delayInitializeMAV, func##Impl, ZEMBRIX_SHARES_ARGS Args); \
    }
ZEMBRIX_MAV_ENTRIES(ZEMBRIX_MAV_WRAPPER)
#undef ZEMBRIX_MAV_WRAPPER

void MAV_JNI_Initialize() { delayInitializeMAV = &BindMAV; }

void MAV_JNI_Release() {
    if (moduleHandleMAV == nullptr) return;
    // No entry may point into the library once it is unmapped.
    ForEachEntry([](auto& function, const char*) { function = nullptr; });
    CloseLibrary(moduleHandleMAV);
}

} // namespace zembrix_mav_jni
