// The barcode module's class tables, its converters behind the barcode table (format details, Java
// wrappers and value handles) and the image-processing table's element maker.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "JNIException.h"
#include "JvmHarness.h"
#include "KEX_JNIShares.h"
#include "WOL_JNIShares.h"
#include "ZembrixBarcodeReaderStandIn.h"
#include "ZembrixCoreStandIn.h"
#include "com_zembrix_core_intermediate_results_IntermediateResultUnit.h"
#include "com_zembrix_core_intermediate_results_RegionObjectElement.h"
#include "com_zembrix_kex_intermediate_results_CandidateBarcodeZone.h"
#include "com_zembrix_kex_intermediate_results_DeformationResistedBarcode.h"
#include "core/HYX_JNICommon.h"
#include "core/HYX_JNIUtils.h"
#include "barcode/KEX_JNICommon.h"
#include "imageprocessing/WOL_JNICommon.h"

using namespace zembrix_kex_jni;
using zembrix_jni::JClass;
using zembrix_jni::JNINativeFrame;
using zembrix_test::Env;
using zembrix_test::ExpectNoJavaException;
using zembrix_test::Field;
using zembrix_test::IntField;
using zembrix_test::LocalFrame;
using zembrix_test::TakePendingException;

namespace {

// Every table of the module, listed apart from the hook so that a table the hook misses shows.
const std::vector<const JClass*>& BarcodeTables() {
    static const std::vector<const JClass*> tables = {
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
    };
    return tables;
}

// Asks java.lang.Class.getName for the runtime class of the object, which gives the dotted binary
// name, e.g. "com.zembrix.kex.OneDCodeDetails". The local references it makes are not deleted here
// and are left to the caller's LocalFrame.
std::string ClassName(JNIEnv* env, jobject object) {
    jclass clazz = env->GetObjectClass(object);
    jclass classClass = env->FindClass("java/lang/Class");
    jmethodID getName = env->GetMethodID(classClass, "getName", "()Ljava/lang/String;");
    auto name = static_cast<jstring>(env->CallObjectMethod(clazz, getName));
    ExpectNoJavaException(env);
    // The characters are copied into the std::string before being released, because the pointer is
    // invalid after ReleaseStringUTFChars.
    const char* chars = env->GetStringUTFChars(name, nullptr);
    std::string result = chars;
    env->ReleaseStringUTFChars(name, chars);
    return result;
}

// Finds the field by name with the byte-array signature "[B". A null array fails the expectation
// but returns an empty vector, so the calling test can go on and report further differences.
std::vector<std::uint8_t> Bytes(JNIEnv* env, jobject object, const char* name) {
    auto array = static_cast<jbyteArray>(env->GetObjectField(object, Field(env, object, name, "[B")));
    EXPECT_NE(array, nullptr) << name << " is null, not an empty array";
    if (array == nullptr) return {};
    std::vector<std::uint8_t> values(static_cast<std::size_t>(env->GetArrayLength(array)));
    // The Java bytes are signed, so they are read into the unsigned buffer through a reinterpret
    // cast; 0xFF then compares as 255, not as -1.
    env->GetByteArrayRegion(array, 0, static_cast<jsize>(values.size()), reinterpret_cast<jbyte*>(values.data()));
    return values;
}

// The same as Bytes, for a float-array field with signature "[F".
std::vector<float> Floats(JNIEnv* env, jobject object, const char* name) {
    auto array = static_cast<jfloatArray>(env->GetObjectField(object, Field(env, object, name, "[F")));
    EXPECT_NE(array, nullptr) << name;
    if (array == nullptr) return {};
    std::vector<float> values(static_cast<std::size_t>(env->GetArrayLength(array)));
    env->GetFloatArrayRegion(array, 0, static_cast<jsize>(values.size()), values.data());
    return values;
}

// The same as Bytes, for an int-array field with signature "[I"; the values keep Java's signed
// view.
std::vector<jint> Ints(JNIEnv* env, jobject object, const char* name) {
    auto array = static_cast<jintArray>(env->GetObjectField(object, Field(env, object, name, "[I")));
    EXPECT_NE(array, nullptr) << name;
    if (array == nullptr) return {};
    std::vector<jint> values(static_cast<std::size_t>(env->GetArrayLength(array)));
    env->GetIntArrayRegion(array, 0, static_cast<jsize>(values.size()), values.data());
    return values;
}

// The Java details of native details, which must raise nothing.
jobject Convert(JNIEnv* env, const zembrix::kex::CBarcodeDetails* details) {
    // The conversion runs inside JNINativeFrame, as it would inside a native method. The check
    // that follows makes any conversion that leaves an exception pending fail the calling test.
    jobject converted = JNINativeFrame(env, [&] { return MakeJBarcodeDetails(env, details); });
    ExpectNoJavaException(env);
    return converted;
}

// Details of a symbology outside the five classes.
class OtherDetails final : public zembrix::kex::CBarcodeDetails {
public:
    CBarcodeDetails* Clone() const override { return new OtherDetails(*this); }
};

} // namespace

// --- scenario barcode ---

// A complete table means the Java layer declares every member with the kind and signature looked up.
TEST(BarcodeTables, LoadFillsEveryTableCompletelyAndLeavesTheImageProcessingClassAlone) {
    // The load hook must report 0x10006, the JNI_VERSION_1_6 value from the JNI headers, and must
    // leave no exception pending.
    EXPECT_EQ(zembrix_test::OnLoadResult(), 0x10006);
    EXPECT_FALSE(Env()->ExceptionCheck());
    // Guards the list itself: if an entry is dropped, the loop below would otherwise pass with
    // fewer tables.
    ASSERT_EQ(BarcodeTables().size(), 20u);
    // The table's name goes into the failure message, so the table that is incomplete is named.
    for (const JClass* table : BarcodeTables()) EXPECT_TRUE(table->IsComplete()) << table->Name();
    // Armed at load, read by nothing: a missing class could not matter.
    EXPECT_FALSE(zembrix_wol_jni::JNIID_ImageProcessingModule::clazz.IsInitialized());
}

TEST(BarcodeDetails, OneDimensionalDetailsAreCopiedFieldByField) {
    JNIEnv* env = Env();
    LocalFrame frame(env);
    zembrix::kex::COneDCodeDetails details;
    // The bytes include 0x00 and 0xFF, so a copy that stops at a NUL byte, or that changes bytes
    // above 0x7F, would show.
    const unsigned char start[] = {'*', 0x00, 0xFF};
    const unsigned char stop[] = {'+'};
    details.SetStartCharsBytes(start, 3);
    details.SetStopCharsBytes(stop, 1);
    // No check digit: an empty array, not null.
    details.startPatternRange[0] = 0.125f;
    details.startPatternRange[1] = -3.5e-7f;
    details.middlePatternRange[0] = 0.5f;
    details.middlePatternRange[1] = 0.5625f;
    details.endPatternRange[0] = 1e30f;
    details.endPatternRange[1] = 1.0f;

    jobject converted = Convert(env, &details);
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(ClassName(env, converted), "com.zembrix.kex.OneDCodeDetails");
    EXPECT_EQ(Bytes(env, converted, "startCharsBytes"), (std::vector<std::uint8_t>{'*', 0x00, 0xFF}));
    EXPECT_EQ(Bytes(env, converted, "stopCharsBytes"), (std::vector<std::uint8_t>{'+'}));
    EXPECT_EQ(Bytes(env, converted, "checkDigitBytes"), std::vector<std::uint8_t>{});
    EXPECT_EQ(Floats(env, converted, "startPatternRange"), (std::vector<float>{0.125f, -3.5e-7f}));
    EXPECT_EQ(Floats(env, converted, "middlePatternRange"), (std::vector<float>{0.5f, 0.5625f}));
    EXPECT_EQ(Floats(env, converted, "endPatternRange"), (std::vector<float>{1e30f, 1.0f}));

    // The Java arrays are copies: changing the native buffer afterwards changes nothing.
    details.startCharsBytes[0] = 'X';
    EXPECT_EQ(Bytes(env, converted, "startCharsBytes")[0], '*');
}

TEST(BarcodeDetails, TwoDimensionalDetailsAreCopiedFieldByField) {
    JNIEnv* env = Env();
    LocalFrame frame(env);

    zembrix::kex::CQRCodeDetails qr;
    // Each field gets a distinct value, e.g. rows 25 and columns 26, so two fields copied into
    // each other's places would show.
    qr.rows = 25;
    qr.columns = 26;
    qr.errorCorrectionLevel = 3;
    qr.version = 2;
    qr.model = 1;
    qr.mode = 4;
    qr.page = 2;
    qr.totalPage = 5;
    // parityData is read as a Java byte, which is signed, so 0xAB comes back as -85; the
    // expectation casts 0xAB to jbyte to match.
    qr.parityData = 0xAB;
    qr.dataMaskPattern = 7;
    const unsigned char codewords[] = {0x10, 0x00, 0xEC};
    qr.SetCodewords(codewords, 3);
    jobject jqr = Convert(env, &qr);
    ASSERT_NE(jqr, nullptr);
    EXPECT_EQ(ClassName(env, jqr), "com.zembrix.kex.QRCodeDetails");
    const std::pair<const char*, int> qrInts[] = {{"rows", 25},   {"columns", 26}, {"errorCorrectionLevel", 3},
                                                  {"version", 2}, {"model", 1},    {"mode", 4},
                                                  {"page", 2},    {"totalPage", 5}, {"dataMaskPattern", 7}};
    // Each name is looked up as an int field on the Java object; the name in the failure message
    // shows which field differs.
    for (const auto& [name, value] : qrInts) EXPECT_EQ(IntField(env, jqr, name), value) << name;
    EXPECT_EQ(env->GetByteField(jqr, Field(env, jqr, "parityData", "B")), static_cast<jbyte>(0xAB));
    EXPECT_EQ(Bytes(env, jqr, "codewords"), (std::vector<std::uint8_t>{0x10, 0x00, 0xEC}));

    // Codewords above 2^31 - 1 keep their bits and read as negative numbers in Java.
    zembrix::kex::CPDF417Details pdf417;
    pdf417.rows = 9;
    pdf417.columns = 4;
    pdf417.errorCorrectionLevel = 5;
    pdf417.hasLeftRowIndicator = 0;
    pdf417.hasRightRowIndicator = 1;
    const unsigned int words[] = {0u, 928u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu};
    pdf417.SetCodewords(words, 5);
    jobject jpdf417 = Convert(env, &pdf417);
    ASSERT_NE(jpdf417, nullptr);
    EXPECT_EQ(ClassName(env, jpdf417), "com.zembrix.kex.PDF417Details");
    const std::pair<const char*, int> pdfInts[] = {{"rows", 9},
                                                   {"columns", 4},
                                                   {"errorCorrectionLevel", 5},
                                                   {"hasLeftRowIndicator", 0},
                                                   {"hasRightRowIndicator", 1}};
    for (const auto& [name, value] : pdfInts) EXPECT_EQ(IntField(env, jpdf417, name), value) << name;
    // The bits are kept: 0x7FFFFFFF is INT_MAX, 0x80000000 reads as INT_MIN, and 0xFFFFFFFF reads
    // as -1 in two's complement.
    EXPECT_EQ(Ints(env, jpdf417, "codewords"), (std::vector<jint>{0, 928, INT_MAX, INT_MIN, -1}));

    zembrix::kex::CDataMatrixDetails dataMatrix;
    // Again each field gets a distinct value, here from 32 down to 4, so a field copied into the
    // wrong place would show.
    dataMatrix.rows = 32;
    dataMatrix.columns = 33;
    dataMatrix.dataRegionRows = 14;
    dataMatrix.dataRegionColumns = 15;
    dataMatrix.dataRegionNumber = 4;
    jobject jdataMatrix = Convert(env, &dataMatrix);
    ASSERT_NE(jdataMatrix, nullptr);
    EXPECT_EQ(ClassName(env, jdataMatrix), "com.zembrix.kex.DataMatrixDetails");
    const std::pair<const char*, int> dmInts[] = {{"rows", 32},
                                                  {"columns", 33},
                                                  {"dataRegionRows", 14},
                                                  {"dataRegionColumns", 15},
                                                  {"dataRegionNumber", 4}};
    for (const auto& [name, value] : dmInts) EXPECT_EQ(IntField(env, jdataMatrix, name), value) << name;

    zembrix::kex::CAztecDetails aztec;
    aztec.rows = 19;
    aztec.columns = 20;
    // A negative layer number checks that the value is passed through as is, without any clamping.
    aztec.layerNumber = -3;
    jobject jaztec = Convert(env, &aztec);
    ASSERT_NE(jaztec, nullptr);
    EXPECT_EQ(ClassName(env, jaztec), "com.zembrix.kex.AztecDetails");
    EXPECT_EQ(IntField(env, jaztec, "rows"), 19);
    EXPECT_EQ(IntField(env, jaztec, "columns"), 20);
    EXPECT_EQ(IntField(env, jaztec, "layerNumber"), -3);
}

TEST(BarcodeDetails, EmptyOrBrokenBuffersGiveEmptyArraysAndOtherDetailsGiveNull) {
    JNIEnv* env = Env();
    LocalFrame frame(env);
    // A buffer that is missing, or a length below zero, reads as no bytes.
    zembrix::kex::CQRCodeDetails qr;
    // A count of 4 with no buffer set must still give an empty array; reading four bytes from a
    // missing buffer would be the failure.
    qr.codewordsCount = 4;
    jobject jqr = Convert(env, &qr);
    ASSERT_NE(jqr, nullptr);
    EXPECT_EQ(Bytes(env, jqr, "codewords"), std::vector<std::uint8_t>{});
    zembrix::kex::CPDF417Details pdf417;
    unsigned int word = 7;
    // A real buffer with a count of -1: the negative length must give an empty array, not a read.
    pdf417.codewords = &word;
    pdf417.codewordsCount = -1;
    jobject jpdf417 = Convert(env, &pdf417);
    // Reset right after the conversion, so that pdf417 no longer points at the stack word when it
    // is destroyed.
    pdf417.codewords = nullptr;
    ASSERT_NE(jpdf417, nullptr);
    EXPECT_EQ(Ints(env, jpdf417, "codewords"), std::vector<jint>{});

    const OtherDetails other;
    // Both an unknown details type and a null pointer give null. Convert also checks for a pending
    // exception, so both cases give null without raising.
    EXPECT_EQ(Convert(env, &other), nullptr);
    EXPECT_EQ(Convert(env, nullptr), nullptr);
}

TEST(BarcodeConverters, WrappersCarryTheAddressAndNullGivesNull) {
    JNIEnv* env = Env();
    LocalFrame frame(env);
    // make takes the address as an integer, so one function-pointer type fits all three
    // converters; each lambda casts it back to its own element type.
    struct Case {
        const char* javaClass;
        const char* field;  // where the address is kept
        jobject (*make)(JNIEnv*, std::uintptr_t);
    };
    using namespace zembrix::kex::intermediate_results;
    // All three wrapper classes keep the native address in the long field "nativeElement".
    const Case cases[] = {
        {"com.zembrix.kex.intermediate_results.LocalizedBarcodeElement", "nativeElement",
         [](JNIEnv* e, std::uintptr_t p) {
             return MakeJLocalizedBarcodeElement(e, reinterpret_cast<const CLocalizedBarcodeElement*>(p));
         }},
        {"com.zembrix.kex.intermediate_results.ExtendedBarcodeResult", "nativeElement",
         [](JNIEnv* e, std::uintptr_t p) {
             return MakeJExtendedBarcodeResult(e, reinterpret_cast<const CExtendedBarcodeResult*>(p));
         }},
        {"com.zembrix.kex.intermediate_results.DecodedBarcodeElement", "nativeElement",
         [](JNIEnv* e, std::uintptr_t p) {
             return MakeJDecodedBarcodeElement(e, reinterpret_cast<const CDecodedBarcodeElement*>(p));
         }},
    };
    // Element wrappers take a counted reference of their own, so they need a real element and the
    // natives that count it.
    JNINativeMethod counting[] = {
        {const_cast<char*>("nativeRetain"), const_cast<char*>("(J)J"),
         reinterpret_cast<void*>(&Java_com_zembrix_core_intermediate_1results_RegionObjectElement_nativeRetain)},
        {const_cast<char*>("nativeRelease"), const_cast<char*>("(J)V"),
         reinterpret_cast<void*>(&Java_com_zembrix_core_intermediate_1results_RegionObjectElement_nativeRelease)},
    };
    // Binds the retain and release natives on the RegionObjectElement class, which the wrappers
    // need to take their counted reference.
    ASSERT_EQ(env->RegisterNatives(zembrix_hyx_jni::JNIID_RegionObjectElement::clazz, counting, 2), JNI_OK);
    // One element is shared by all three cases; each wrapper made from it adds a reference of its
    // own.
    auto* element = zembrix::standin::MakePredetectedRegionElement(zembrix::basic_structures::CQuadrilateral());
    ASSERT_NE(element, nullptr);
    const auto elementAddress = reinterpret_cast<std::uintptr_t>(element);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.javaClass);
        // Address 0 must give null and raise nothing before the real address is tried.
        EXPECT_EQ(c.make(env, 0), nullptr);
        ExpectNoJavaException(env);
        const std::uintptr_t address = elementAddress;
        jobject wrapper = c.make(env, address);
        ExpectNoJavaException(env);
        ASSERT_NE(wrapper, nullptr);
        EXPECT_EQ(ClassName(env, wrapper), c.javaClass);
        // The wrapper's long field must hold exactly the address it was given.
        EXPECT_EQ(env->GetLongField(wrapper, Field(env, wrapper, c.field, "J")), static_cast<jlong>(address));
    }
    zembrix_hyx_jni::g_regionObjectElementManager->Clear();
    EXPECT_EQ(zembrix::standin::ReferenceCount(element), 1);
    element->Release();

    // Value wrappers keep their own copy of the temporary they are given, and the handle readers
    // answer that copy; a null object raises the null-pointer exception.
    JNINativeMethod zoneNatives[] = {
        {const_cast<char*>("nativeCreateInstance"), const_cast<char*>("(J)J"),
         reinterpret_cast<void*>(&Java_com_zembrix_kex_intermediate_1results_CandidateBarcodeZone_nativeCreateInstance)},
        {const_cast<char*>("nativeDestroyInstance"), const_cast<char*>("(J)V"),
         reinterpret_cast<void*>(&Java_com_zembrix_kex_intermediate_1results_CandidateBarcodeZone_nativeDestroyInstance)},
    };
    // Binds the create and destroy natives of CandidateBarcodeZone, through which the wrapper
    // makes and later frees its copy.
    ASSERT_EQ(env->RegisterNatives(JNIID_CandidateBarcodeZone::clazz, zoneNatives, 2), JNI_OK);
    JNINativeMethod barcodeNatives[] = {
        {const_cast<char*>("nativeCreateInstance"),
         const_cast<char*>("(JLcom/zembrix/core/basic_structures/ImageData;Lcom/zembrix/core/basic_structures/"
                           "Quadrilateral;JI)J"),
         reinterpret_cast<void*>(
             &Java_com_zembrix_kex_intermediate_1results_DeformationResistedBarcode_nativeCreateInstance)},
        {const_cast<char*>("nativeDestroyInstance"), const_cast<char*>("(J)V"),
         reinterpret_cast<void*>(
             &Java_com_zembrix_kex_intermediate_1results_DeformationResistedBarcode_nativeDestroyInstance)},
    };
    ASSERT_EQ(env->RegisterNatives(JNIID_DeformationResistedBarcode::clazz, barcodeNatives, 2), JNI_OK);
    const long zones = zembrix::standin::LiveCandidateBarcodeZoneCount();
    const long barcodes = zembrix::standin::LiveDeformationResistedBarcodeCount();
    zembrix::basic_structures::CQuadrilateral corners;
    // Only point 2 is set to (11, 13), so reading [2][1] as 13 and [2][0] as 11 from the copies
    // shows the location was carried over.
    corners.points[2].Set(11, 13);
    {
        const CCandidateBarcodeZone temporaryZone(corners, zembrix::kex::BF_QR_CODE);
        const CDeformationResistedBarcode temporaryBarcode(nullptr, nullptr, corners, zembrix::kex::BF_AZTEC);
        EXPECT_EQ(MakeJCandidateBarcodeZone(env, nullptr), nullptr);
        EXPECT_EQ(MakeJDeformationResistedBarcode(env, nullptr), nullptr);
        jobject zone = MakeJCandidateBarcodeZone(env, &temporaryZone);
        jobject barcode =
            MakeJDeformationResistedBarcode(env, const_cast<CDeformationResistedBarcode*>(&temporaryBarcode));
        ExpectNoJavaException(env);
        ASSERT_NE(zone, nullptr);
        ASSERT_NE(barcode, nullptr);
        EXPECT_EQ(ClassName(env, zone), "com.zembrix.kex.intermediate_results.CandidateBarcodeZone");
        EXPECT_EQ(ClassName(env, barcode), "com.zembrix.kex.intermediate_results.DeformationResistedBarcode");
        // The handle readers must answer the wrappers' own copies.
        const CCandidateBarcodeZone* zoneCopy = GetCCandidateBarcodeZone(env, zone);
        const CDeformationResistedBarcode* barcodeCopy = GetCDeformationResistedBarcode(env, barcode);
        ASSERT_NE(zoneCopy, nullptr);
        ASSERT_NE(barcodeCopy, nullptr);
        EXPECT_NE(zoneCopy, &temporaryZone);
        EXPECT_NE(barcodeCopy, &temporaryBarcode);
        EXPECT_EQ(zoneCopy->GetPossibleFormats(), zembrix::kex::BF_QR_CODE);
        EXPECT_EQ(zoneCopy->GetLocation().points[2][1], 13);
        EXPECT_EQ(barcodeCopy->GetFormat(), zembrix::kex::BF_AZTEC);
        EXPECT_EQ(barcodeCopy->GetLocation().points[2][0], 11);
        // close is called on each wrapper through its runtime class. It frees the copy, which is
        // why the live counts return to their starting values after the block.
        for (jobject value : {zone, barcode}) {
            env->CallVoidMethod(value, env->GetMethodID(env->GetObjectClass(value), "close", "()V"));
            ExpectNoJavaException(env);
        }
    }
    EXPECT_EQ(zembrix::standin::LiveCandidateBarcodeZoneCount(), zones);
    EXPECT_EQ(zembrix::standin::LiveDeformationResistedBarcodeCount(), barcodes);
    // A null object gives null and leaves a pending exception whose message names the parameter.
    // TakePendingException clears it, so the next call starts with nothing pending.
    EXPECT_EQ(GetCCandidateBarcodeZone(env, nullptr), nullptr);
    EXPECT_EQ(TakePendingException(env).message, "jCandidateBarcodeZone is null");
    EXPECT_EQ(GetCDeformationResistedBarcode(env, nullptr), nullptr);
    EXPECT_EQ(TakePendingException(env).message, "jDeformationResistedBarcode is null");
}

TEST(BarcodeConverters, TheUnitDispatchWrapsTheSixBarcodeTypesAndNoOther) {
    JNIEnv* env = Env();
    LocalFrame frame(env);
    // Java units take a counted reference of their own.
    JNINativeMethod counting[] = {
        {const_cast<char*>("nativeRetain"), const_cast<char*>("(J)J"),
         reinterpret_cast<void*>(&Java_com_zembrix_core_intermediate_1results_IntermediateResultUnit_nativeRetain)},
        {const_cast<char*>("nativeRelease"), const_cast<char*>("(J)V"),
         reinterpret_cast<void*>(&Java_com_zembrix_core_intermediate_1results_IntermediateResultUnit_nativeRelease)},
        {const_cast<char*>("nativeGetNativeImages"), const_cast<char*>("(J)[J"),
         reinterpret_cast<void*>(&Java_com_zembrix_core_intermediate_1results_IntermediateResultUnit_nativeGetNativeImages)},
    };
    // Registers all three IntermediateResultUnit natives, including nativeGetNativeImages;
    // std::size keeps the count in step with the array.
    ASSERT_EQ(env->RegisterNatives(zembrix_hyx_jni::JNIID_IntermediateResultUnit::clazz, counting, std::size(counting)), JNI_OK);
    namespace types = zembrix::intermediate_results;
    // The six barcode unit types, each paired with the simple name of the Java class expected for
    // it.
    const std::pair<types::IntermediateResultUnitType, const char*> cases[] = {
        {types::IRUT_CANDIDATE_BARCODE_ZONES, "CandidateBarcodeZonesUnit"},
        {types::IRUT_LOCALIZED_BARCODES, "LocalizedBarcodesUnit"},
        {types::IRUT_SCALED_BARCODE_IMAGE, "ScaledBarcodeImageUnit"},
        {types::IRUT_DEFORMATION_RESISTED_BARCODE_IMAGE, "DeformationResistedBarcodeImageUnit"},
        {types::IRUT_COMPLEMENTED_BARCODE_IMAGE, "ComplementedBarcodeImageUnit"},
        {types::IRUT_DECODED_BARCODES, "DecodedBarcodesUnit"},
    };
    const long units = zembrix::standin::LiveUnitCount();
    for (const auto& [type, javaClass] : cases) {
        SCOPED_TRACE(javaClass);
        types::CIntermediateResultUnit* unit = zembrix::standin::MakeBarcodeUnit(type);
        ASSERT_NE(unit, nullptr);
        jobject wrapper = MakeJIntermediateResultUnitKEX(env, unit);
        ExpectNoJavaException(env);
        ASSERT_NE(wrapper, nullptr);
        EXPECT_EQ(ClassName(env, wrapper), std::string("com.zembrix.kex.intermediate_results.") + javaClass);
        EXPECT_EQ(zembrix::standin::ReferenceCount(unit), 2);
        unit->Release();
    }
    // A unit of the core's, or none, gives null and raises nothing.
    types::CIntermediateResultUnit* colour = zembrix::standin::MakeUnit(types::IRUT_COLOUR_IMAGE);
    EXPECT_EQ(MakeJIntermediateResultUnitKEX(env, colour), nullptr);
    EXPECT_EQ(MakeJIntermediateResultUnitKEX(env, nullptr), nullptr);
    ExpectNoJavaException(env);
    // The count stays at 1: no reference was taken for a unit that got no wrapper.
    EXPECT_EQ(zembrix::standin::ReferenceCount(colour), 1);
    colour->Release();
    // Clearing the manager gives back the references the wrappers took, so every unit is freed and
    // the live count returns to its starting value.
    zembrix_hyx_jni::g_intermediateResultUnitManager->Clear();
    EXPECT_EQ(zembrix::standin::LiveUnitCount(), units);
}

TEST(PredetectedRegionElements, EachCallOfTheEntryMakesANewElementForTheCaller) {
    JNIEnv* env = Env();
    auto* first = zembrix_wol_jni::CreateCPredetectedRegionElement(env);
    auto* second = zembrix_wol_jni::CreateCPredetectedRegionElement(env);
    ExpectNoJavaException(env);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->GetElementType(), 0);
    zembrix::basic_structures::CQuadrilateral location;
    location.points[2].Set(7, 9);
    // SetLocation returns 0 here. The location is read back from first, and second still reads 0
    // at point 2, so the two elements share no state.
    EXPECT_EQ(first->SetLocation(location), 0);
    EXPECT_EQ(first->GetLocation().points[2][1], 9);
    EXPECT_EQ(second->GetLocation().points[2][1], 0);
    first->Release();
    second->Release();
}

// --- scenario barcode_without_qr_details: the Java layer lacks com/zembrix/kex/QRCodeDetails ---

TEST(BarcodeTablesWithoutQRDetails, HookLoadsLeavesOnlyThatTableEmptyAndBindsTheTable) {
    // The hook still returns the same version, with nothing pending, even though one Java class is
    // absent.
    EXPECT_EQ(zembrix_test::OnLoadResult(), 0x10006);
    EXPECT_FALSE(Env()->ExceptionCheck());
    for (const JClass* table : BarcodeTables()) {
        // Tables are told apart by address. Only the QRCodeDetails table stays uninitialised;
        // every other table must be complete.
        if (table == &JNIID_QRCodeDetails::clazz) {
            EXPECT_FALSE(table->IsInitialized());
        } else {
            EXPECT_TRUE(table->IsComplete()) << table->Name();
        }
    }
}

TEST(BarcodeTablesWithoutQRDetails, OnlyTheDetailsOfThatClassFailAndNameIt) {
    JNIEnv* env = Env();
    LocalFrame frame(env);
    const zembrix::kex::CQRCodeDetails qr;
    // Calls the converter directly, not through Convert, because an exception is expected here and
    // Convert would fail on it.
    jobject converted = JNINativeFrame(env, [&] { return MakeJBarcodeDetails(env, &qr); });
    const auto raised = TakePendingException(env);
    EXPECT_EQ(converted, nullptr);
    EXPECT_EQ(raised.className, "java.lang.NoClassDefFoundError");
    // The error names the class in slash form, as the table looked it up.
    EXPECT_EQ(raised.message, "com/zembrix/kex/QRCodeDetails");

    const zembrix::kex::CAztecDetails aztec;
    // Aztec details still convert, so the failure is confined to the one table.
    EXPECT_NE(Convert(env, &aztec), nullptr);
}
