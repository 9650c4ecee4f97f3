// The document normaliser's function table. Its settings entries call converters of this table's
// own source file; the others are bound on first use from the module's sibling bridge library.
#pragma once

#include <jni.h>

#include "JNISharesEntries.h"
#include "ZembrixDocumentNormalizer.h"

namespace zembrix_suh_jni {

using zembrix::intermediate_results::CIntermediateResultUnit;
using zembrix::suh::CDeskewedImageResultItem;
using zembrix::suh::CDetectedQuadResultItem;
using zembrix::suh::CEnhancedImageResultItem;
using zembrix::suh::CProcessedDocumentResult;
using zembrix::suh::intermediate_results::CDeskewedImageElement;
using zembrix::suh::intermediate_results::CDetectedQuadElement;
using zembrix::suh::intermediate_results::CEnhancedImageElement;

// Result, entry, implementation, (parameters), (arguments), in table order: the two settings
// entries first, then those bound from the sibling library under their implementations' names.
#define ZEMBRIX_SUH_SETTINGS_ENTRIES(ENTRY)                                                                         \
    ENTRY(SimplifiedDocumentNormalizerSettings, MakeSimplifiedDocumentNormalizerSettings,                          \
          MakeSimplifiedDocumentNormalizerSettingsImpl, (JNIEnv* env, jobject jsettings), (env, jsettings))         \
    ENTRY(jobject, MakeJSimplifiedDocumentNormalizerSettings, MakeJSimplifiedDocumentNormalizerSettingsImpl,       \
          (JNIEnv* env, const SimplifiedDocumentNormalizerSettings* settings), (env, settings))

#define ZEMBRIX_SUH_ENTRIES(ENTRY)                                                                                  \
    ENTRY(jobject, MakeJDetectedQuadElement, MakeJDetectedQuadElementImpl,                                         \
          (JNIEnv* env, const CDetectedQuadElement* element), (env, element))                                       \
    ENTRY(jobject, MakeJDeskewedImageElement, MakeJDeskewedImageElementImpl,                                       \
          (JNIEnv* env, const CDeskewedImageElement* element), (env, element))                                      \
    ENTRY(jobject, MakeJEnhancedImageElement, MakeJEnhancedImageElementImpl,                                       \
          (JNIEnv* env, const CEnhancedImageElement* element), (env, element))                                      \
    ENTRY(jobject, MakeJDetectedQuadResultItem, MakeJDetectedQuadResultItemImpl,                                   \
          (JNIEnv* env, const CDetectedQuadResultItem* item), (env, item))                                          \
    ENTRY(jobject, MakeJDeskewedImageResultItem, MakeJDeskewedImageResultItemImpl,                                 \
          (JNIEnv* env, const CDeskewedImageResultItem* item), (env, item))                                         \
    ENTRY(jobject, MakeJEnhancedImageResultItem, MakeJEnhancedImageResultItemImpl,                                 \
          (JNIEnv* env, const CEnhancedImageResultItem* item), (env, item))                                         \
    ENTRY(jobject, MakeJProcessedDocumentResult, MakeJProcessedDocumentResultImpl,                                 \
          (JNIEnv* env, const CProcessedDocumentResult* result), (env, result))                                     \
    ENTRY(jobject, MakeJIntermediateResultUnitSUH, MakeJIntermediateResultUnitSUHImpl,                             \
          (JNIEnv* env, const CIntermediateResultUnit* unit), (env, unit))

ZEMBRIX_SUH_SETTINGS_ENTRIES(ZEMBRIX_SHARES_DECLARE_WRAPPER)
ZEMBRIX_SUH_ENTRIES(ZEMBRIX_SHARES_DECLARE_WRAPPER)
ZEMBRIX_SUH_ENTRIES(ZEMBRIX_SHARES_DECLARE_IMPL)

// Installs the settings class table's initialiser without running it.
void SUH_JNI_Initialize_Static();
// After SUH_JNI_Initialize_Static, arms the binder; the library is opened by the first call of an
// entry, settings entries included.
void SUH_JNI_Initialize();
// Closes the library if it is open and empties the entries bound from it.
void SUH_JNI_Release();

} // namespace zembrix_suh_jni
