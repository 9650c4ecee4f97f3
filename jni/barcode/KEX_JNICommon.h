// Class tables and load hooks of the barcode module.
#pragma once

#include <jni.h>

#include "JNIClass.h"

namespace zembrix_kex_jni {

// The twenty Java classes of the barcode module, in the order the load hook looks them up. A table
// that the hook could not fill stays empty; reading it through a conversion operator names what is
// missing.
struct JNIID_OneDCodeDetails {
    // Class names use slashes, the form that JNI class lookup takes. Every member below is
    // declared against this clazz, and each descriptor must match its Java declaration exactly, or
    // the JNI lookup of that member fails.
    static inline zembrix_jni::JClass clazz{"com/zembrix/kex/OneDCodeDetails"};
    // "[B" is a Java byte[]; the start, stop and check-digit fields are all byte arrays.
    static inline zembrix_jni::JClassSub<jfieldID> startCharsBytes{
        clazz, zembrix_jni::MemberKind::Field, "startCharsBytes", "[B"};
    static inline zembrix_jni::JClassSub<jfieldID> stopCharsBytes{
        clazz, zembrix_jni::MemberKind::Field, "stopCharsBytes", "[B"};
    static inline zembrix_jni::JClassSub<jfieldID> checkDigitBytes{
        clazz, zembrix_jni::MemberKind::Field, "checkDigitBytes", "[B"};
    // "[F" is a float[]; the three pattern-range fields all share that type.
    static inline zembrix_jni::JClassSub<jfieldID> startPatternRange{
        clazz, zembrix_jni::MemberKind::Field, "startPatternRange", "[F"};
    static inline zembrix_jni::JClassSub<jfieldID> middlePatternRange{
        clazz, zembrix_jni::MemberKind::Field, "middlePatternRange", "[F"};
    static inline zembrix_jni::JClassSub<jfieldID> endPatternRange{
        clazz, zembrix_jni::MemberKind::Field, "endPatternRange", "[F"};
    // "<init>" with "()V" is the constructor that takes no arguments.
    static inline zembrix_jni::JClassSub<jmethodID> ctor{clazz, zembrix_jni::MemberKind::Method, "<init>", "()V"};
};

struct JNIID_QRCodeDetails {
    // Every field here is a scalar int or byte, except codewords.
    static inline zembrix_jni::JClass clazz{"com/zembrix/kex/QRCodeDetails"};
    // "I" is a Java int, the type of most fields in these detail tables.
    static inline zembrix_jni::JClassSub<jfieldID> rows{clazz, zembrix_jni::MemberKind::Field, "rows", "I"};
    static inline zembrix_jni::JClassSub<jfieldID> columns{clazz, zembrix_jni::MemberKind::Field, "columns", "I"};
    static inline zembrix_jni::JClassSub<jfieldID> errorCorrectionLevel{
        clazz, zembrix_jni::MemberKind::Field, "errorCorrectionLevel", "I"};
    static inline zembrix_jni::JClassSub<jfieldID> version{clazz, zembrix_jni::MemberKind::Field, "version", "I"};
    static inline zembrix_jni::JClassSub<jfieldID> model{clazz, zembrix_jni::MemberKind::Field, "model", "I"};
    static inline zembrix_jni::JClassSub<jfieldID> mode{clazz, zembrix_jni::MemberKind::Field, "mode", "I"};
    static inline zembrix_jni::JClassSub<jfieldID> page{clazz, zembrix_jni::MemberKind::Field, "page", "I"};
    static inline zembrix_jni::JClassSub<jfieldID> totalPage{clazz, zembrix_jni::MemberKind::Field, "totalPage", "I"};
    // "B" is a single byte, not an array, unlike codewords below, which is "[B", a byte[].
    static inline zembrix_jni::JClassSub<jfieldID> parityData{
        clazz, zembrix_jni::MemberKind::Field, "parityData", "B"};
    static inline zembrix_jni::JClassSub<jfieldID> dataMaskPattern{
        clazz, zembrix_jni::MemberKind::Field, "dataMaskPattern", "I"};
    static inline zembrix_jni::JClassSub<jfieldID> codewords{clazz, zembrix_jni::MemberKind::Field, "codewords", "[B"};
    static inline zembrix_jni::JClassSub<jmethodID> ctor{clazz, zembrix_jni::MemberKind::Method, "<init>", "()V"};
};

struct JNIID_PDF417Details {
    // The first three fields match the QR table's first three, and the PDF417-specific fields
    // follow them.
    static inline zembrix_jni::JClass clazz{"com/zembrix/kex/PDF417Details"};
    static inline zembrix_jni::JClassSub<jfieldID> rows{clazz, zembrix_jni::MemberKind::Field, "rows", "I"};
    static inline zembrix_jni::JClassSub<jfieldID> columns{clazz, zembrix_jni::MemberKind::Field, "columns", "I"};
    static inline zembrix_jni::JClassSub<jfieldID> errorCorrectionLevel{
        clazz, zembrix_jni::MemberKind::Field, "errorCorrectionLevel", "I"};
    // Both row-indicator fields are declared "I", an int rather than a boolean "Z", so the Java
    // fields must be declared int.
    static inline zembrix_jni::JClassSub<jfieldID> hasLeftRowIndicator{
        clazz, zembrix_jni::MemberKind::Field, "hasLeftRowIndicator", "I"};
    static inline zembrix_jni::JClassSub<jfieldID> hasRightRowIndicator{
        clazz, zembrix_jni::MemberKind::Field, "hasRightRowIndicator", "I"};
    // PDF417 codewords are "[I", an int[], while QR codewords are "[B"; code that reads them needs
    // the matching JNI array type, jintArray here and jbyteArray there.
    static inline zembrix_jni::JClassSub<jfieldID> codewords{clazz, zembrix_jni::MemberKind::Field, "codewords", "[I"};
    static inline zembrix_jni::JClassSub<jmethodID> ctor{clazz, zembrix_jni::MemberKind::Method, "<init>", "()V"};
};

struct JNIID_DataMatrixDetails {
    // Like the QR and PDF417 tables, this one starts with rows and columns, but it has no
    // errorCorrectionLevel field.
    static inline zembrix_jni::JClass clazz{"com/zembrix/kex/DataMatrixDetails"};
    // All five fields of this table are int.
    static inline zembrix_jni::JClassSub<jfieldID> rows{clazz, zembrix_jni::MemberKind::Field, "rows", "I"};
    static inline zembrix_jni::JClassSub<jfieldID> columns{clazz, zembrix_jni::MemberKind::Field, "columns", "I"};
    static inline zembrix_jni::JClassSub<jfieldID> dataRegionRows{
        clazz, zembrix_jni::MemberKind::Field, "dataRegionRows", "I"};
    static inline zembrix_jni::JClassSub<jfieldID> dataRegionColumns{
        clazz, zembrix_jni::MemberKind::Field, "dataRegionColumns", "I"};
    static inline zembrix_jni::JClassSub<jfieldID> dataRegionNumber{
        clazz, zembrix_jni::MemberKind::Field, "dataRegionNumber", "I"};
    static inline zembrix_jni::JClassSub<jmethodID> ctor{clazz, zembrix_jni::MemberKind::Method, "<init>", "()V"};
};

struct JNIID_AztecDetails {
    static inline zembrix_jni::JClass clazz{"com/zembrix/kex/AztecDetails"};
    static inline zembrix_jni::JClassSub<jfieldID> rows{clazz, zembrix_jni::MemberKind::Field, "rows", "I"};
    static inline zembrix_jni::JClassSub<jfieldID> columns{clazz, zembrix_jni::MemberKind::Field, "columns", "I"};
    // This table adds layerNumber, also an int, to rows and columns.
    static inline zembrix_jni::JClassSub<jfieldID> layerNumber{
        clazz, zembrix_jni::MemberKind::Field, "layerNumber", "I"};
    static inline zembrix_jni::JClassSub<jmethodID> ctor{clazz, zembrix_jni::MemberKind::Method, "<init>", "()V"};
};

// Java wrappers of native objects, each made through "(J)V" with the native address.
#define ZEMBRIX_KEX_WRAPPER_TABLE(Name, Path)                                                              \
    struct JNIID_##Name {                                                                                  \
        static inline zembrix_jni::JClass clazz{Path};                                                     \
        static inline zembrix_jni::JClassSub<jmethodID> ctor_J{clazz, zembrix_jni::MemberKind::Method, "<init>", \
                                                               "(J)V"};                                    \
    };
// The same, for value objects that keep the address in their field mInstance.
#define ZEMBRIX_KEX_VALUE_TABLE(Name, Path)                                                                \
    struct JNIID_##Name {                                                                                  \
        static inline zembrix_jni::JClass clazz{Path};                                                     \
        static inline zembrix_jni::JClassSub<jfieldID> mInstance{clazz, zembrix_jni::MemberKind::Field,    \
                                                                 "mInstance", "J"};                        \
        static inline zembrix_jni::JClassSub<jmethodID> ctor_J{clazz, zembrix_jni::MemberKind::Method, "<init>", \
                                                               "(J)V"};                                    \
    };

// Each line expands to a struct named JNIID_ followed by the first argument, which are the names
// the load hook lists. Each struct holds clazz and ctor_J, whose "(J)V" constructor takes one Java
// long. The two value tables, CandidateBarcodeZone and DeformationResistedBarcode, also carry the
// long field mInstance.
ZEMBRIX_KEX_WRAPPER_TABLE(LocalizedBarcodeElement, "com/zembrix/kex/intermediate_results/LocalizedBarcodeElement")
ZEMBRIX_KEX_WRAPPER_TABLE(ExtendedBarcodeResult, "com/zembrix/kex/intermediate_results/ExtendedBarcodeResult")
ZEMBRIX_KEX_VALUE_TABLE(CandidateBarcodeZone, "com/zembrix/kex/intermediate_results/CandidateBarcodeZone")
ZEMBRIX_KEX_WRAPPER_TABLE(CandidateBarcodeZonesUnit, "com/zembrix/kex/intermediate_results/CandidateBarcodeZonesUnit")
ZEMBRIX_KEX_WRAPPER_TABLE(LocalizedBarcodesUnit, "com/zembrix/kex/intermediate_results/LocalizedBarcodesUnit")
ZEMBRIX_KEX_WRAPPER_TABLE(ScaledBarcodeImageUnit, "com/zembrix/kex/intermediate_results/ScaledBarcodeImageUnit")
ZEMBRIX_KEX_VALUE_TABLE(DeformationResistedBarcode,
                        "com/zembrix/kex/intermediate_results/DeformationResistedBarcode")
ZEMBRIX_KEX_WRAPPER_TABLE(DeformationResistedBarcodeImageUnit,
                          "com/zembrix/kex/intermediate_results/DeformationResistedBarcodeImageUnit")
ZEMBRIX_KEX_WRAPPER_TABLE(ComplementedBarcodeImageUnit,
                          "com/zembrix/kex/intermediate_results/ComplementedBarcodeImageUnit")
ZEMBRIX_KEX_WRAPPER_TABLE(DecodedBarcodeElement, "com/zembrix/kex/intermediate_results/DecodedBarcodeElement")
ZEMBRIX_KEX_WRAPPER_TABLE(DecodedBarcodesUnit, "com/zembrix/kex/intermediate_results/DecodedBarcodesUnit")
ZEMBRIX_KEX_WRAPPER_TABLE(BarcodeResultItem, "com/zembrix/kex/BarcodeResultItem")

#undef ZEMBRIX_KEX_WRAPPER_TABLE
#undef ZEMBRIX_KEX_VALUE_TABLE

struct JNIID_DecodedBarcodesResult {
    // This table is written out by hand because its long field is named nativeResult, not
    // mInstance; it also has the one-long constructor.
    static inline zembrix_jni::JClass clazz{"com/zembrix/kex/DecodedBarcodesResult"};
    // "J" is a 64-bit Java long.
    static inline zembrix_jni::JClassSub<jfieldID> nativeResult{
        clazz, zembrix_jni::MemberKind::Field, "nativeResult", "J"};
    static inline zembrix_jni::JClassSub<jmethodID> ctor_J{clazz, zembrix_jni::MemberKind::Method, "<init>", "(J)V"};
};

struct JNIID_BarcodeReaderModule {
    // Only a static method is named here, with no fields or constructor.
    static inline zembrix_jni::JClass clazz{"com/zembrix/kex/BarcodeReaderModule"};
    // "()Z" takes no arguments and returns a Java boolean.
    static inline zembrix_jni::JClassSub<jmethodID> loadCoreModule{
        clazz, zembrix_jni::MemberKind::StaticMethod, "loadCoreModule", "()Z"};
};

struct JNIID_BarcodeReaderException {
    // Only the static factory is named; no constructor of the exception class is looked up here.
    static inline zembrix_jni::JClass clazz{"com/zembrix/kex/BarcodeReaderException"};
    // The descriptor reads: an int and a String go in, and a BarcodeReaderException object comes
    // out.
    static inline zembrix_jni::JClassSub<jmethodID> createException{
        clazz, zembrix_jni::MemberKind::StaticMethod, "createException",
        "(ILjava/lang/String;)Lcom/zembrix/kex/BarcodeReaderException;"};
};

} // namespace zembrix_kex_jni
