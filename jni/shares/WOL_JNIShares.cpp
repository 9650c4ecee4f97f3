/*
 * Defines the image-processing module's one-entry table, whose wrapper is given
 * LoadImageProcessingModule as its loader. WOL_JNI_Initialize sets the entry's pointer directly to
 * the implementation in this library, so there is no library handle to release.
 */
#include "WOL_JNIShares.h"

#include "AllInOne_JNIImplementation.h"
#include "JNIShares.h"

namespace zembrix_wol_jni {

namespace {

// Empty: the table is bound at load.
zembrix_jni::CallOnce<void(JNIEnv*)> delayInitializeWOL;

ZEMBRIX_WOL_ENTRIES(ZEMBRIX_SHARES_DEFINE_POINTER)

} // namespace

#define ZEMBRIX_WOL_WRAPPER(...) ZEMBRIX_SHARES_DEFINE_WRAPPER(zembrix_common_jni::LoadImageProcessingModule, delayInitializeWOL, __VA_ARGS__)
ZEMBRIX_WOL_ENTRIES(ZEMBRIX_WOL_WRAPPER)
#undef ZEMBRIX_WOL_WRAPPER

void WOL_JNI_Initialize() { funcCreateCPredetectedRegionElementImpl = &CreateCPredetectedRegionElementImpl; }

void WOL_JNI_Release() {}

} // namespace zembrix_wol_jni
