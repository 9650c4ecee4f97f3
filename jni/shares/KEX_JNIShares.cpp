#include "KEX_JNIShares.h"

#include "AllInOne_JNIImplementation.h"
#include "JNIShares.h"

namespace zembrix_kex_jni {

namespace {

// Empty: the table is bound at load.
zembrix_jni::CallOnce<void(JNIEnv*)> delayInitializeKEX;

// The settings converters of this file, which the settings entries call directly. Until they are
// written the entries raise UnsatisfiedLinkError "<entry> not found".
constexpr zembrix_jni::ImplPointer<tagSimplifiedBarcodeReaderSettings(JNIEnv*, jobject)>
    funcMakeSimplifiedBarcodeReaderSettingsImpl = nullptr;
constexpr zembrix_jni::ImplPointer<jobject(JNIEnv*, const tagSimplifiedBarcodeReaderSettings*)>
    funcMakeJSimplifiedBarcodeReaderSettingsImpl = nullptr;

ZEMBRIX_KEX_ENTRIES(ZEMBRIX_SHARES_DEFINE_POINTER)

} // namespace

#define ZEMBRIX_KEX_WRAPPER(...) ZEMBRIX_SHARES_DEFINE_WRAPPER(zembrix_common_jni::LoadBarcodeReaderModule, delayInitializeKEX, __VA_ARGS__)
ZEMBRIX_KEX_SETTINGS_ENTRIES(ZEMBRIX_KEX_WRAPPER)
ZEMBRIX_KEX_ENTRIES(ZEMBRIX_KEX_WRAPPER)
#undef ZEMBRIX_KEX_WRAPPER

void KEX_JNI_Initialize() {
    // Each implementation gets its line here when it is written (the settings class table's
    // initialiser is installed first, with the settings converters). Until then its entry raises
    // UnsatisfiedLinkError "<entry> not found". Still waiting: the barcode units.
    funcMakeJLocalizedBarcodeElementImpl = &MakeJLocalizedBarcodeElementImpl;
    funcMakeJExtendedBarcodeResultImpl = &MakeJExtendedBarcodeResultImpl;
    funcMakeJCandidateBarcodeZoneImpl = &MakeJCandidateBarcodeZoneImpl;
    funcGetCCandidateBarcodeZoneImpl = &GetCCandidateBarcodeZoneImpl;
    funcMakeJDeformationResistedBarcodeImpl = &MakeJDeformationResistedBarcodeImpl;
    funcGetCDeformationResistedBarcodeImpl = &GetCDeformationResistedBarcodeImpl;
    funcMakeJDecodedBarcodeElementImpl = &MakeJDecodedBarcodeElementImpl;
    funcMakeJBarcodeDetailsImpl = &MakeJBarcodeDetailsImpl;
    funcMakeJBarcodeResultItemImpl = &MakeJBarcodeResultItemImpl;
    funcMakeJDecodedBarcodesResultImpl = &MakeJDecodedBarcodesResultImpl;
}

void KEX_JNI_Release() {}

} // namespace zembrix_kex_jni
