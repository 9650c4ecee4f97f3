// The label recogniser's function table. Its settings entries call converters of this table's own
// source file; the others are bound on first use from the module's sibling bridge library.
#pragma once

#include <jni.h>

#include "JNISharesEntries.h"
#include "ZembrixLabelRecognizer.h"

namespace zembrix_nio_jni {

using zembrix::intermediate_results::CIntermediateResultUnit;
using zembrix::nio::CBufferedCharacterItem;
using zembrix::nio::CBufferedCharacterItemSet;
using zembrix::nio::CCharacterCluster;
using zembrix::nio::CCharacterResult;
using zembrix::nio::CRecognizedTextLinesResult;
using zembrix::nio::CTextLineResultItem;
using zembrix::nio::intermediate_results::CLocalizedTextLineElement;
using zembrix::nio::intermediate_results::CRawTextLine;
using zembrix::nio::intermediate_results::CRecognizedTextLineElement;

// Result, entry, implementation, (parameters), (arguments), in table order: the two settings
// entries first, then those bound from the sibling library under their implementations' names.
#define ZEMBRIX_NIO_SETTINGS_ENTRIES(ENTRY)                                                                         \
    ENTRY(tagSimplifiedLabelRecognizerSettings, MakeSimplifiedLabelRecognizerSettings,                             \
          MakeSimplifiedLabelRecognizerSettingsImpl, (JNIEnv* env, jobject jsettings), (env, jsettings))            \
    ENTRY(jobject, MakeJSimplifiedLabelRecognizerSettings, MakeJSimplifiedLabelRecognizerSettingsImpl,             \
          (JNIEnv* env, const tagSimplifiedLabelRecognizerSettings* settings), (env, settings))

#define ZEMBRIX_NIO_ENTRIES(ENTRY)                                                                                  \
    ENTRY(jobject, MakeJLocalizedTextLineElement, MakeJLocalizedTextLineElementImpl,                               \
          (JNIEnv* env, const CLocalizedTextLineElement* element), (env, element))                                  \
    ENTRY(jobject, MakeJRecognizedTextLineElement, MakeJRecognizedTextLineElementImpl,                             \
          (JNIEnv* env, const CRecognizedTextLineElement* element), (env, element))                                 \
    ENTRY(jobject, MakeJRawTextLine, MakeJRawTextLineImpl, (JNIEnv* env, const CRawTextLine* line), (env, line))   \
    ENTRY(CRawTextLine*, GetCRawTextLine, GetCRawTextLineImpl, (JNIEnv* env, jobject jLine), (env, jLine))          \
    ENTRY(jobject, MakeJTextLineResultItem, MakeJTextLineResultItemImpl, (JNIEnv* env, const CTextLineResultItem* item), \
          (env, item))                                                                                              \
    ENTRY(jobject, MakeJRecognizedTextLinesResult, MakeJRecognizedTextLinesResultImpl,                             \
          (JNIEnv* env, const CRecognizedTextLinesResult* result), (env, result))                                   \
    ENTRY(CRecognizedTextLinesResult*, GetCRecognizedTextLinesResult, GetCRecognizedTextLinesResultImpl,           \
          (JNIEnv* env, jobject jResult), (env, jResult))                                                           \
    ENTRY(jobject, MakeJBufferedCharacterItem, MakeJBufferedCharacterItemImpl,                                     \
          (JNIEnv* env, const CBufferedCharacterItem* item), (env, item))                                           \
    ENTRY(jobject, MakeJCharacterCluster, MakeJCharacterClusterImpl, (JNIEnv* env, const CCharacterCluster* cluster), \
          (env, cluster))                                                                                           \
    ENTRY(jobject, MakeJBufferedCharacterItemSet, MakeJBufferedCharacterItemSetImpl,                               \
          (JNIEnv* env, const CBufferedCharacterItemSet* items), (env, items))                                      \
    ENTRY(CCharacterResult, MakeCCharacterResult, MakeCCharacterResultImpl, (JNIEnv* env, jobject jResult),        \
          (env, jResult))                                                                                           \
    ENTRY(jobject, MakeJCharacterResult, MakeJCharacterResultImpl, (JNIEnv* env, const CCharacterResult* result),  \
          (env, result))                                                                                            \
    ENTRY(jobject, MakeJIntermediateResultUnitNIO, MakeJIntermediateResultUnitNIOImpl,                             \
          (JNIEnv* env, const CIntermediateResultUnit* unit), (env, unit))

ZEMBRIX_NIO_SETTINGS_ENTRIES(ZEMBRIX_SHARES_DECLARE_WRAPPER)
ZEMBRIX_NIO_ENTRIES(ZEMBRIX_SHARES_DECLARE_WRAPPER)
ZEMBRIX_NIO_ENTRIES(ZEMBRIX_SHARES_DECLARE_IMPL)

// Installs the settings class table's initialiser without running it.
void NIO_JNI_Initialize_Static();
// After NIO_JNI_Initialize_Static, arms the binder; the library is opened by the first call of an
// entry, settings entries included.
void NIO_JNI_Initialize();
// Closes the library if it is open and empties the entries bound from it.
void NIO_JNI_Release();

} // namespace zembrix_nio_jni
