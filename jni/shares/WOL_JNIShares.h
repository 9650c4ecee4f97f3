// The image-processing module's function table.
#pragma once

#include <jni.h>

#include "JNISharesEntries.h"
#include "ZembrixImageProcessing.h"

namespace zembrix_wol_jni {

using zembrix::intermediate_results::CPredetectedRegionElement;

// Result, entry, implementation, (parameters), (arguments).
#define ZEMBRIX_WOL_ENTRIES(ENTRY)                                                                                  \
    ENTRY(CPredetectedRegionElement*, CreateCPredetectedRegionElement, CreateCPredetectedRegionElementImpl,        \
          (JNIEnv* env), (env))

ZEMBRIX_WOL_ENTRIES(ZEMBRIX_SHARES_DECLARE_WRAPPER)
ZEMBRIX_WOL_ENTRIES(ZEMBRIX_SHARES_DECLARE_IMPL)

// Binds the entry once its implementation is in this library; releasing does nothing.
void WOL_JNI_Initialize();
void WOL_JNI_Release();

} // namespace zembrix_wol_jni
