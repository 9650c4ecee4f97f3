// The barcode module's function table.
#pragma once

#include <jni.h>

#include "JNISharesEntries.h"
#include "ZembrixBarcodeReader.h"

namespace zembrix_kex_jni {

using zembrix::intermediate_results::CIntermediateResultUnit;
using zembrix::kex::CBarcodeDetails;
using zembrix::kex::CBarcodeResultItem;
using zembrix::kex::CDecodedBarcodesResult;
using zembrix::kex::intermediate_results::CCandidateBarcodeZone;
using zembrix::kex::intermediate_results::CDecodedBarcodeElement;
using zembrix::kex::intermediate_results::CDeformationResistedBarcode;
using zembrix::kex::intermediate_results::CExtendedBarcodeResult;
using zembrix::kex::intermediate_results::CLocalizedBarcodeElement;

// Result, entry, implementation, (parameters), (arguments), in table order. The table begins with
// the two settings entries, which call the converters of this table's own source file.
#define ZEMBRIX_KEX_SETTINGS_ENTRIES(ENTRY)                                                                         \
    ENTRY(tagSimplifiedBarcodeReaderSettings, MakeSimplifiedBarcodeReaderSettings,                                 \
          MakeSimplifiedBarcodeReaderSettingsImpl, (JNIEnv* env, jobject jsettings), (env, jsettings))              \
    ENTRY(jobject, MakeJSimplifiedBarcodeReaderSettings, MakeJSimplifiedBarcodeReaderSettingsImpl,                 \
          (JNIEnv* env, const tagSimplifiedBarcodeReaderSettings* settings), (env, settings))

// Lists the eleven general entries as an X-macro. Each ENTRY gets the result type, the wrapper's
// name, the implementation's name, the parameter list and the argument list; the last two are in
// parentheses so their commas stay inside one macro argument. The same list expands into the
// declarations below and into the source file's pointers and wrappers, so an entry added here
// appears in all of them, but it still needs its own line in KEX_JNI_Initialize.
// GetCCandidateBarcodeZone and GetCDeformationResistedBarcode go from a Java object to a C
// pointer; the other entries build Java objects from C ones.
#define ZEMBRIX_KEX_ENTRIES(ENTRY)                                                                                  \
    ENTRY(jobject, MakeJLocalizedBarcodeElement, MakeJLocalizedBarcodeElementImpl,                                 \
          (JNIEnv* env, const CLocalizedBarcodeElement* element), (env, element))                                   \
    ENTRY(jobject, MakeJExtendedBarcodeResult, MakeJExtendedBarcodeResultImpl,                                     \
          (JNIEnv* env, const CExtendedBarcodeResult* result), (env, result))                                       \
    ENTRY(jobject, MakeJCandidateBarcodeZone, MakeJCandidateBarcodeZoneImpl,                                       \
          (JNIEnv* env, const CCandidateBarcodeZone* zone), (env, zone))                                            \
    ENTRY(CCandidateBarcodeZone*, GetCCandidateBarcodeZone, GetCCandidateBarcodeZoneImpl,                          \
          (JNIEnv* env, jobject jZone), (env, jZone))                                                               \
    ENTRY(jobject, MakeJDeformationResistedBarcode, MakeJDeformationResistedBarcodeImpl,                           \
          (JNIEnv* env, CDeformationResistedBarcode* barcode), (env, barcode))                                      \
    ENTRY(CDeformationResistedBarcode*, GetCDeformationResistedBarcode, GetCDeformationResistedBarcodeImpl,        \
          (JNIEnv* env, jobject jBarcode), (env, jBarcode))                                                         \
    ENTRY(jobject, MakeJDecodedBarcodeElement, MakeJDecodedBarcodeElementImpl,                                     \
          (JNIEnv* env, const CDecodedBarcodeElement* element), (env, element))                                     \
    ENTRY(jobject, MakeJBarcodeDetails, MakeJBarcodeDetailsImpl, (JNIEnv* env, const CBarcodeDetails* details),    \
          (env, details))                                                                                           \
    ENTRY(jobject, MakeJBarcodeResultItem, MakeJBarcodeResultItemImpl, (JNIEnv* env, const CBarcodeResultItem* item), \
          (env, item))                                                                                              \
    ENTRY(jobject, MakeJDecodedBarcodesResult, MakeJDecodedBarcodesResultImpl,                                     \
          (JNIEnv* env, const CDecodedBarcodesResult* result), (env, result))                                       \
    ENTRY(jobject, MakeJIntermediateResultUnitKEX, MakeJIntermediateResultUnitKEXImpl,                             \
          (JNIEnv* env, const CIntermediateResultUnit* unit), (env, unit))

// Wrappers are declared for both lists, but implementations only for the general list. The
// settings implementations sit in the source file's anonymous namespace and are reached only
// through their wrappers.
ZEMBRIX_KEX_SETTINGS_ENTRIES(ZEMBRIX_SHARES_DECLARE_WRAPPER)
ZEMBRIX_KEX_ENTRIES(ZEMBRIX_SHARES_DECLARE_WRAPPER)
ZEMBRIX_KEX_ENTRIES(ZEMBRIX_SHARES_DECLARE_IMPL)

// Installs the settings class table's initialiser without running it; installing it again keeps
// what a completed initialisation found.
void KEX_JNI_Initialize_Static();
// Binds the entries whose implementations this library has, after KEX_JNI_Initialize_Static;
// releasing does nothing.
void KEX_JNI_Initialize();
// Returns at once; no pointer is reset, so the bound entries keep their implementations.
void KEX_JNI_Release();

} // namespace zembrix_kex_jni
