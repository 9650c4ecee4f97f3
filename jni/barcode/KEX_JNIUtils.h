// The barcode module's reference registries and the converters behind its function table.
#pragma once

#include "JNIRegistry.h"
#include "KEX_JNIShares.h"
#include "ZembrixBarcodeReader.h"
#include "ZembrixCoreIntermediateResult.h"

namespace zembrix_kex_jni {

using zembrix::intermediate_results::CRegionObjectElement;

// The references Java holds through this module; NativeLoader.nativeModuleRelease gives back
// whatever is still counted.
extern zembrix_jni::NeverDestroyed<zembrix_jni::RetainablesManager<CDecodedBarcodesResult>>
    g_detectedBarcodesResultManager;
extern zembrix_jni::NeverDestroyed<zembrix_jni::RetainablesManager<CRegionObjectElement>>
    g_regionObjectElementManager;
extern zembrix_jni::NeverDestroyed<zembrix_jni::RetainablesManager<CIntermediateResultUnit>>
    g_intermediateResultUnitManager;

} // namespace zembrix_kex_jni
