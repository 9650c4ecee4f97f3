// The Java layer's named codes hold the values of the SDK's public headers, and every public
// constant of those Java classes is one that this table checks.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "JNIText.h"
#include "JvmHarness.h"
#include "ZembrixCore.h"
#include "ZembrixOrvantaRouter.h"
#include "ZembrixUtility.h"

using zembrix_test::Env;
using zembrix_test::ExpectNoJavaException;

namespace {

using namespace zembrix::basic_structures;
using namespace zembrix::intermediate_results;
using namespace zembrix::kex;
using namespace zembrix::kex::intermediate_results;
using namespace zembrix::pul;
using namespace zembrix::utility;

// A Java field name and the value it must hold, widened to long long so enum values and 64-bit
// masks can all be compared as decimal text.
struct Constant {
    std::string name;
    long long value;
};

// One Java class and the full list of public constants it must declare; anything it declares
// beyond this list counts as a failure.
struct Family {
    const char* javaClass;
    std::vector<Constant> constants;
};

// Lets gtest print a parameter by its class name in failure output instead of as raw bytes.
void PrintTo(const Family& family, std::ostream* out) { *out << family.javaClass; }

// A header constant under its own name; 64-bit masks keep their bits.
#define ZEMBRIX_HEADER(name) Constant{#name, static_cast<long long>(name)}
// A Java constant that stands for a header constant of another name.
#define ZEMBRIX_ALIAS(javaName, name) Constant{javaName, static_cast<long long>(name)}

// Built once on first call as a function-local static; ValuesIn copies each family into its test
// instance.
const std::vector<Family>& Families() {
    // Alias families such as ImageTag check Java names that differ from the header names, for
    // example TYPE_FILE against ITT_FILE_IMAGE.
    static const std::vector<Family> families = {
        {"com.zembrix.core.ErrorCode",
         {ZEMBRIX_HEADER(EC_OK), ZEMBRIX_HEADER(EC_UNKNOWN), ZEMBRIX_HEADER(EC_NO_MEMORY),
          ZEMBRIX_HEADER(EC_NULL_POINTER), ZEMBRIX_HEADER(EC_LICENSE_INVALID), ZEMBRIX_HEADER(EC_FILE_NOT_FOUND),
          ZEMBRIX_HEADER(EC_FILE_TYPE_NOT_SUPPORTED), ZEMBRIX_HEADER(EC_INDEX_INVALID),
          ZEMBRIX_HEADER(EC_IMAGE_READ_FAILED), ZEMBRIX_HEADER(EC_TIMEOUT), ZEMBRIX_HEADER(EC_JSON_PARSE_FAILED),
          ZEMBRIX_HEADER(EC_JSON_TYPE_INVALID), ZEMBRIX_HEADER(EC_JSON_KEY_INVALID),
          ZEMBRIX_HEADER(EC_JSON_VALUE_INVALID), ZEMBRIX_HEADER(EC_TEMPLATE_NAME_INVALID),
          ZEMBRIX_HEADER(EC_PARAMETER_VALUE_INVALID), ZEMBRIX_HEADER(EC_FILE_SAVE_FAILED),
          ZEMBRIX_HEADER(EC_MODULE_NOT_FOUND), ZEMBRIX_HEADER(EC_BASE64_INVALID),
          ZEMBRIX_HEADER(EC_CAPTURING_RUNNING), ZEMBRIX_HEADER(EC_MODEL_FILE_NOT_FOUND_WARNING),
          ZEMBRIX_HEADER(EC_UNSUPPORTED_JSON_KEY_WARNING)}},
        {"com.zembrix.core.SectionType",
         {ZEMBRIX_HEADER(ST_NULL), ZEMBRIX_HEADER(ST_REGION_PREDETECTION), ZEMBRIX_HEADER(ST_BARCODE_LOCALIZATION),
          ZEMBRIX_HEADER(ST_BARCODE_DECODING)}},
        {"com.zembrix.core.basic_structures.ImagePixelFormat",
         {ZEMBRIX_HEADER(IPF_BINARY), ZEMBRIX_HEADER(IPF_BINARYINVERTED), ZEMBRIX_HEADER(IPF_GRAYSCALED),
          ZEMBRIX_HEADER(IPF_NV21), ZEMBRIX_HEADER(IPF_RGB_565), ZEMBRIX_HEADER(IPF_RGB_555),
          ZEMBRIX_HEADER(IPF_RGB_888), ZEMBRIX_HEADER(IPF_ARGB_8888)}},
        {"com.zembrix.core.basic_structures.ImageTagType",
         {ZEMBRIX_HEADER(ITT_FILE_IMAGE), ZEMBRIX_HEADER(ITT_VIDEO_FRAME)}},
        {"com.zembrix.core.basic_structures.ImageTag",
         {ZEMBRIX_ALIAS("TYPE_FILE", ITT_FILE_IMAGE), ZEMBRIX_ALIAS("TYPE_VIDEO_FRAME", ITT_VIDEO_FRAME)}},
        {"com.zembrix.core.basic_structures.ImageCaptureDistanceMode",
         {ZEMBRIX_HEADER(ICDM_NEAR), ZEMBRIX_HEADER(ICDM_FAR)}},
        {"com.zembrix.core.basic_structures.VideoFrameQuality",
         {ZEMBRIX_HEADER(VFQ_HIGH), ZEMBRIX_HEADER(VFQ_LOW), ZEMBRIX_HEADER(VFQ_UNKNOWN)}},
        {"com.zembrix.core.basic_structures.BufferOverflowProtectionMode",
         {ZEMBRIX_HEADER(BOPM_BLOCK), ZEMBRIX_HEADER(BOPM_UPDATE)}},
        {"com.zembrix.core.basic_structures.ImageSourceAdapter",
         {ZEMBRIX_HEADER(BOPM_BLOCK), ZEMBRIX_HEADER(BOPM_UPDATE)}},
        {"com.zembrix.core.basic_structures.ColourChannelUsageType",
         {ZEMBRIX_HEADER(CCUT_AUTO), ZEMBRIX_HEADER(CCUT_FULL_CHANNEL), ZEMBRIX_HEADER(CCUT_Y_CHANNEL_ONLY),
          ZEMBRIX_HEADER(CCUT_RGB_R_CHANNEL_ONLY), ZEMBRIX_HEADER(CCUT_RGB_G_CHANNEL_ONLY),
          ZEMBRIX_HEADER(CCUT_RGB_B_CHANNEL_ONLY)}},
        {"com.zembrix.core.basic_structures.CapturedResultItemType",
         {ZEMBRIX_HEADER(CRIT_ORIGINAL_IMAGE), ZEMBRIX_HEADER(CRIT_BARCODE), ZEMBRIX_HEADER(CRIT_TEXT_LINE),
          ZEMBRIX_HEADER(CRIT_DETECTED_QUAD), ZEMBRIX_HEADER(CRIT_DESKEWED_IMAGE),
          ZEMBRIX_HEADER(CRIT_PARSED_RESULT), ZEMBRIX_HEADER(CRIT_ENHANCED_IMAGE)}},
        {"com.zembrix.core.intermediate_results.IntermediateResultUnitType",
         {ZEMBRIX_HEADER(IRUT_NULL), ZEMBRIX_HEADER(IRUT_COLOUR_IMAGE), ZEMBRIX_HEADER(IRUT_SCALED_COLOUR_IMAGE),
          ZEMBRIX_HEADER(IRUT_GRAYSCALE_IMAGE), ZEMBRIX_HEADER(IRUT_TRANSFORMED_GRAYSCALE_IMAGE),
          ZEMBRIX_HEADER(IRUT_ENHANCED_GRAYSCALE_IMAGE), ZEMBRIX_HEADER(IRUT_PREDETECTED_REGIONS),
          ZEMBRIX_HEADER(IRUT_BINARY_IMAGE), ZEMBRIX_HEADER(IRUT_TEXTURE_DETECTION_RESULT),
          ZEMBRIX_HEADER(IRUT_TEXTURE_REMOVED_GRAYSCALE_IMAGE), ZEMBRIX_HEADER(IRUT_TEXTURE_REMOVED_BINARY_IMAGE),
          ZEMBRIX_HEADER(IRUT_CONTOURS), ZEMBRIX_HEADER(IRUT_LINE_SEGMENTS), ZEMBRIX_HEADER(IRUT_TEXT_ZONES),
          ZEMBRIX_HEADER(IRUT_TEXT_REMOVED_BINARY_IMAGE), ZEMBRIX_HEADER(IRUT_CANDIDATE_BARCODE_ZONES),
          ZEMBRIX_HEADER(IRUT_LOCALIZED_BARCODES), ZEMBRIX_HEADER(IRUT_SCALED_BARCODE_IMAGE),
          ZEMBRIX_HEADER(IRUT_DEFORMATION_RESISTED_BARCODE_IMAGE), ZEMBRIX_HEADER(IRUT_COMPLEMENTED_BARCODE_IMAGE),
          ZEMBRIX_HEADER(IRUT_DECODED_BARCODES), ZEMBRIX_HEADER(IRUT_SHORT_LINES), ZEMBRIX_HEADER(IRUT_ALL)}},
        {"com.zembrix.core.intermediate_results.TransformMatrixType",
         {ZEMBRIX_HEADER(TMT_LOCAL_TO_ORIGINAL_IMAGE), ZEMBRIX_HEADER(TMT_ORIGINAL_TO_LOCAL_IMAGE),
          ZEMBRIX_HEADER(TMT_ROTATED_TO_ORIGINAL_IMAGE), ZEMBRIX_HEADER(TMT_ORIGINAL_TO_ROTATED_IMAGE)}},
        {"com.zembrix.core.intermediate_results.RegionObjectElementType",
         {ZEMBRIX_HEADER(ROET_PREDETECTED_REGION), ZEMBRIX_HEADER(ROET_LOCALIZED_BARCODE),
          ZEMBRIX_HEADER(ROET_DECODED_BARCODE), ZEMBRIX_HEADER(ROET_LOCALIZED_TEXT_LINE),
          ZEMBRIX_HEADER(ROET_RECOGNIZED_TEXT_LINE), ZEMBRIX_HEADER(ROET_DETECTED_QUAD),
          ZEMBRIX_HEADER(ROET_DESKEWED_IMAGE)}},
        {"com.zembrix.kex.BarcodeFormat",
         {ZEMBRIX_HEADER(BF_NULL), ZEMBRIX_HEADER(BF_CODE_39), ZEMBRIX_HEADER(BF_CODE_128),
          ZEMBRIX_HEADER(BF_CODE_93), ZEMBRIX_HEADER(BF_CODABAR), ZEMBRIX_HEADER(BF_ITF), ZEMBRIX_HEADER(BF_EAN_13),
          ZEMBRIX_HEADER(BF_EAN_8), ZEMBRIX_HEADER(BF_UPC_A), ZEMBRIX_HEADER(BF_UPC_E),
          ZEMBRIX_HEADER(BF_GS1_DATABAR), ZEMBRIX_HEADER(BF_GS1_DATABAR_EXPANDED), ZEMBRIX_HEADER(BF_PDF417),
          ZEMBRIX_HEADER(BF_QR_CODE), ZEMBRIX_HEADER(BF_DATAMATRIX), ZEMBRIX_HEADER(BF_AZTEC),
          ZEMBRIX_HEADER(BF_MAXICODE), ZEMBRIX_HEADER(BF_MICRO_QR), ZEMBRIX_HEADER(BF_ONED), ZEMBRIX_HEADER(BF_ALL)}},
        // CQRCodeDetails::errorCorrectionLevel: "0 to 3: L, M, Q, H".
        {"com.zembrix.kex.QRCodeErrorCorrectionLevel",
         {Constant{"QRECL_L", 0}, Constant{"QRECL_M", 1}, Constant{"QRECL_Q", 2}, Constant{"QRECL_H", 3}}},
        {"com.zembrix.kex.intermediate_results.ExtendedBarcodeResultType",
         {ZEMBRIX_HEADER(EBRT_STANDARD_RESULT), ZEMBRIX_HEADER(EBRT_CANDIDATE_RESULT),
          ZEMBRIX_HEADER(EBRT_PARTIAL_RESULT)}},
        {"com.zembrix.pul.CaptureState",
         {ZEMBRIX_HEADER(CSS_STOPPED), ZEMBRIX_HEADER(CSS_STARTED), ZEMBRIX_HEADER(CSS_PAUSED),
          ZEMBRIX_HEADER(CSS_RESUMED)}},
        {"com.zembrix.pul.ImageSourceState", {ZEMBRIX_HEADER(ISS_AVAILABLE), ZEMBRIX_HEADER(ISS_EXHAUSTED)}},
        {"com.zembrix.utility.ImageFileFormat",
         {ZEMBRIX_HEADER(IFF_JPEG), ZEMBRIX_HEADER(IFF_PNG), ZEMBRIX_HEADER(IFF_BMP), ZEMBRIX_HEADER(IFF_TIFF)}},
        {"com.zembrix.utility.ImageIO",
         {ZEMBRIX_ALIAS("FORMAT_JPEG", IFF_JPEG), ZEMBRIX_ALIAS("FORMAT_PNG", IFF_PNG),
          ZEMBRIX_ALIAS("FORMAT_BMP", IFF_BMP), ZEMBRIX_ALIAS("FORMAT_TIFF", IFF_TIFF)}},
        {"com.zembrix.utility.FilterType",
         {ZEMBRIX_HEADER(FT_HIGH_PASS), ZEMBRIX_HEADER(FT_SHARPEN), ZEMBRIX_HEADER(FT_SMOOTH)}},
        {"com.zembrix.utility.ImageProcessor",
         {ZEMBRIX_ALIAS("FILTER_HIGH_PASS", FT_HIGH_PASS), ZEMBRIX_ALIAS("FILTER_SHARPEN", FT_SHARPEN),
          ZEMBRIX_ALIAS("FILTER_SMOOTH", FT_SMOOTH)}},
    };
    // The reference stays valid for the whole run because the vector is static.
    return families;
}

#undef ZEMBRIX_ALIAS
#undef ZEMBRIX_HEADER

// "NAME=value" of each public constant that the Java class declares.
std::map<std::string, std::string> DeclaredConstants(JNIEnv* env, const char* javaClass) {
    zembrix_test::LocalFrame frame(env);
    // The probe's of method takes a dotted class name and returns one string per public constant.
    jclass probe = env->FindClass("com/zembrix/test/PublicConstants");
    jmethodID of = env->GetStaticMethodID(probe, "of", "(Ljava/lang/String;)[Ljava/lang/String;");
    auto found = static_cast<jobjectArray>(
        env->CallStaticObjectMethod(probe, of, zembrix_jni::NewJavaString(env, javaClass)));
    // A Java exception from the probe fails the test here, before the array is read.
    ExpectNoJavaException(env);
    std::map<std::string, std::string> constants;
    // A null array counts as empty, so every expected constant is then reported as lacking.
    const jsize count = found == nullptr ? 0 : env->GetArrayLength(found);
    for (jsize i = 0; i < count; ++i) {
        auto entry = static_cast<jstring>(env->GetObjectArrayElement(found, i));
        const std::string text = zembrix_jni::JavaStringToUtf8(env, entry);
        env->DeleteLocalRef(entry);
        // Splits at the first '=', so "EC_OK=0" gives the key "EC_OK" and the value "0", and any
        // later '=' stays part of the value.
        const std::size_t equals = text.find('=');
        constants[text.substr(0, equals)] = text.substr(equals + 1);
    }
    return constants;
}

// A value-parameterized fixture, with one test instance per family.
class JavaConstants : public testing::TestWithParam<Family> {};

// Checks both ways: each listed constant must exist with its header value, and no declared
// constant may be left unlisted.
TEST_P(JavaConstants, HoldTheHeaderValuesAndNothingElse) {
    const Family& family = GetParam();
    std::map<std::string, std::string> java = DeclaredConstants(Env(), family.javaClass);
    for (const Constant& constant : family.constants) {
        auto found = java.find(constant.name);
        // A missing name is reported and the loop moves on, so one run lists every gap.
        if (found == java.end()) {
            ADD_FAILURE() << family.javaClass << " lacks " << constant.name;
            continue;
        }
        // Compared as decimal text, so a header value of 3 must appear in Java as "3".
        EXPECT_EQ(found->second, std::to_string(constant.value)) << family.javaClass << "." << constant.name;
        // Each matched name is erased, so whatever remains afterwards was never checked.
        java.erase(found);
    }
    // Each leftover public constant fails with its name and value.
    for (const auto& [name, value] : java) {
        ADD_FAILURE() << family.javaClass << "." << name << " = " << value << " is checked against no header value";
    }
}

// The test name is the last dotted segment, for example "com.zembrix.core.ErrorCode" gives
// "ErrorCode", which keeps names short and made only of identifier characters.
std::string FamilyName(const testing::TestParamInfo<Family>& info) {
    std::string name = info.param.javaClass;
    name = name.substr(name.rfind('.') + 1);
    return name;
}

// Creates one HoldTheHeaderValuesAndNothingElse test per family, each named by FamilyName.
INSTANTIATE_TEST_SUITE_P(Families, JavaConstants, testing::ValuesIn(Families()), FamilyName);

} // namespace
