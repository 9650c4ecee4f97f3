#include "WOL_JNIShares.h"

#include "AllInOne_JNIImplementation.h"
#include "JNIShares.h"

namespace zembrix_wol_jni {

namespace {

// Empty: the table is bound at load.
zembrix_jni::TableBinderCallOnce delayInitializeWOL;

ZEMBRIX_WOL_ENTRIES(ZEMBRIX_SHARES_DEFINE_POINTER)

} // namespace

#define ZEMBRIX_WOL_WRAPPER(Result, Entry, Impl, Params, Args)                                               \
    Result Entry Params {                                                                                    \
        zembrix_common_jni::LoadImageProcessingModule(env);                                                  \
        return zembrix_jni::CallEntry<Result>(#Entry, delayInitializeWOL, func##Impl, ZEMBRIX_SHARES_ARGS Args); \
    }
ZEMBRIX_WOL_ENTRIES(ZEMBRIX_WOL_WRAPPER)
#undef ZEMBRIX_WOL_WRAPPER

void WOL_JNI_Initialize() { funcCreateCPredetectedRegionElementImpl = &CreateCPredetectedRegionElementImpl; }

void WOL_JNI_Release() {}

} // namespace zembrix_wol_jni
