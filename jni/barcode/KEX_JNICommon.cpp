/*
 * Hooks the barcode module into JVM load and unload through RunModuleOnLoad and RunModuleOnUnload.
 * Loading hands over twenty class tables for eager lookup, no lazy classes or delayed values, and
 * the binders of two function tables, with the other module's binder first. Unloading hands over
 * the two matching releasers.
 */
#include "KEX_JNICommon.h"

#include "AllInOne_JNICommon.h"
#include "JNIModule.h"
#include "HYX_JNIShares.h"
#include "KEX_JNIShares.h"

using namespace zembrix_jni;
using namespace zembrix_kex_jni;

jint KEX_JNI_OnLoad(JavaVM* vm, void*) {
    // The class-table entries are the addresses of the static clazz members declared in
    // KEX_JNICommon.h.
    return RunModuleOnLoad(vm, {
        /*eagerClasses=*/{
            &JNIID_OneDCodeDetails::clazz,
            &JNIID_QRCodeDetails::clazz,
            &JNIID_PDF417Details::clazz,
            &JNIID_DataMatrixDetails::clazz,
            &JNIID_AztecDetails::clazz,
            &JNIID_LocalizedBarcodeElement::clazz,
            &JNIID_ExtendedBarcodeResult::clazz,
            &JNIID_CandidateBarcodeZone::clazz,
            &JNIID_CandidateBarcodeZonesUnit::clazz,
            &JNIID_LocalizedBarcodesUnit::clazz,
            &JNIID_ScaledBarcodeImageUnit::clazz,
            &JNIID_DeformationResistedBarcode::clazz,
            &JNIID_DeformationResistedBarcodeImageUnit::clazz,
            &JNIID_ComplementedBarcodeImageUnit::clazz,
            &JNIID_DecodedBarcodeElement::clazz,
            &JNIID_DecodedBarcodesUnit::clazz,
            &JNIID_BarcodeResultItem::clazz,
            &JNIID_DecodedBarcodesResult::clazz,
            &JNIID_BarcodeReaderModule::clazz,
            &JNIID_BarcodeReaderException::clazz,
        },
        // The settings class is private to the settings converters and armed by their table.
        /*lazyClasses=*/{},
        /*delayedValues=*/{},
        /*binders=*/{
            &zembrix_hyx_jni::HYX_JNI_Initialize,
            &zembrix_kex_jni::KEX_JNI_Initialize,
        },
    });
}

// The releasers are listed in the reverse of the binders' order, so this module's table comes
// before the other's.
void KEX_JNI_OnUnload(JavaVM* vm, void*) {
    RunModuleOnUnload(vm, {
        &zembrix_kex_jni::KEX_JNI_Release,
        &zembrix_hyx_jni::HYX_JNI_Release,
    });
}
