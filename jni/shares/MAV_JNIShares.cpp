/*
 * Defines the code parser's table wrappers over pointers that start empty and are filled from a
 * sibling module library. MAV_JNI_Initialize only arms delayInitializeMAV. BindMAV then opens the
 * library into moduleHandleMAV, and MAV_JNI_Release closes it; both walk the entries through
 * ForEachEntry.
 */
#include "MAV_JNIShares.h"

#include "AllInOne_JNIImplementation.h"
#include "JNIShares.h"

using zembrix_common_jni::LoadCodeParserModule;
using zembrix_jni::ModuleHandle;

namespace zembrix_mav_jni {

namespace {

zembrix_jni::CallOnce<void(JNIEnv*)> delayInitializeMAV;
ModuleHandle moduleHandleMAV = nullptr;

ZEMBRIX_MAV_ENTRIES(ZEMBRIX_SHARES_DEFINE_POINTER)

template <typename Visit>
void ForEachEntry(Visit&& visit) {
    ZEMBRIX_MAV_ENTRIES(ZEMBRIX_SHARES_VISIT_POINTER)
}

void BindMAV(JNIEnv* env) {
    zembrix_jni::BindFromModuleLibrary(env, moduleHandleMAV, &LoadCodeParserModule, "com/zembrix/mav/CodeParserModule",
                                       [](auto&& visit) { ForEachEntry(visit); });
}

} // namespace

#define ZEMBRIX_MAV_WRAPPER(...) ZEMBRIX_SHARES_DEFINE_WRAPPER(LoadCodeParserModule, delayInitializeMAV, __VA_ARGS__)
ZEMBRIX_MAV_ENTRIES(ZEMBRIX_MAV_WRAPPER)
#undef ZEMBRIX_MAV_WRAPPER

void MAV_JNI_Initialize() { delayInitializeMAV = &BindMAV; }

void MAV_JNI_Release() {
    zembrix_jni::ReleaseModuleLibrary(moduleHandleMAV, [](auto&& visit) { ForEachEntry(visit); });
}

} // namespace zembrix_mav_jni
