// The stand-in router's simplified settings as a view of its templates' JSON, and the barcode
// task's filters, without a JVM.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ZembrixBarcodeReaderStandIn.h"
#include "ZembrixOrvantaRouter.h"

using zembrix::pul::COrvantaRouter;
namespace kex = zembrix::kex;
namespace standin = zembrix::standin;

namespace {

// The four template names a default-constructed router answers for; the view tests loop over them,
// and Get expects EC_OK for each one.
const char* const kBuiltInTemplates[] = {"Default", "ReadBarcodes", "ReadTextLines", "NormalizeDocument"};

// Zeroing the whole array first means every byte after the text, the terminator included, is 0, so
// two structures given the same text compare equal byte for byte in SameBytes; every caller here
// passes text shorter than N.
template <std::size_t N>
void SetText(char (&field)[N], const std::string& text) {
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), text.size());
}

// Every field different from the defaults and from the built-in templates.
tagSimplifiedOrvantaSettings EveryFieldChanged() {
    // Value-initialised so every field this function does not set, and every reserved byte, is
    // zero, as SameBytes needs.
    tagSimplifiedOrvantaSettings s{};
    s.outputOriginalImage = 1;
    // These points are in pixels, because roiMeasuredInPercentage is set to 0 below; x values such
    // as 300 would be refused in percentage, where 101 already is (see
    // AnUpdateThatCannotBeHeldChangesNothing).
    s.roi.points[0].Set(10, 20);
    s.roi.points[1].Set(300, 25);
    s.roi.points[2].Set(310, 200);
    s.roi.points[3].Set(5, 190);
    s.roi.id = 7;
    s.roiMeasuredInPercentage = 0;
    s.maxParallelTasks = 9;
    s.timeout = 1234;
    s.minImageCaptureInterval = 55;
    auto& b = s.barcodeSettings;
    // Two named formats, where the built-in templates use BF_ALL, so the mask differs from every
    // default.
    b.barcodeFormatIds = kex::BF_QR_CODE | kex::BF_CODE_128;
    b.expectedBarcodesCount = 3;
    // Each index gets its own value, so a shifted, truncated or swapped mode array shows up as a
    // byte difference.
    for (int i = 0; i < 8; ++i) {
        b.grayscaleTransformationModes[i] = i + 1;
        b.grayscaleEnhancementModes[i] = -i;
        b.localizationModes[i] = 1 << i;
    }
    // The deblur array holds 10 entries, not 8 like the other mode arrays.
    for (int i = 0; i < 10; ++i) b.deblurModes[i] = 100 + i;
    b.minResultConfidence = 40;
    b.minBarcodeTextLength = 2;
    // The pattern holds a multi-byte character, so the read-back check also covers UTF-8 text
    // inside a pattern.
    SetText(b.barcodeTextRegExPattern, "[A-Z]+\\d*\u20AC");
    b.maxThreadsInOneTask = 3;
    b.scaleDownThreshold = 1500;
    auto& l = s.labelSettings;
    for (int i = 0; i < 8; ++i) {
        l.grayscaleTransformationModes[i] = 8 - i;
        l.grayscaleEnhancementModes[i] = 2 * i;
    }
    // The first test looks for this name verbatim in the output text, so the multi-byte character
    // must be written as is.
    SetText(l.characterModelName, "Model \u00DCber");
    SetText(l.lineStringRegExPattern, "^[0-9]{3}$");
    l.maxThreadsInOneTask = 2;
    l.scaleDownThreshold = 900;
    auto& d = s.documentSettings;
    for (int i = 0; i < 8; ++i) {
        d.grayscaleTransformationModes[i] = 3 * i;
        d.grayscaleEnhancementModes[i] = 7;
    }
    d.colourMode = 2;
    // Two integers; the text form accepts at most 2 (see RefusesWhatTheTemplateCannotHold).
    d.pageSize[0] = 210;
    d.pageSize[1] = 297;
    d.brightness = -20;
    d.contrast = 35;
    d.maxThreadsInOneTask = 1;
    d.scaleDownThreshold = 1000;
    // Kept inside 0..100; 101 is refused as MinQuadrilateralAreaRatio.
    d.minQuadrilateralAreaRatio = 12;
    d.expectedDocumentsCount = 2;
    return s;
}

// The structures hold no padding: every byte is a field or reserved (zero in both).
bool SameBytes(const tagSimplifiedOrvantaSettings& a, const tagSimplifiedOrvantaSettings& b) {
    // Compares whole objects, so any byte set differently, including bytes after a text's
    // terminator, counts as a difference.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// On failure the zeroed structure is returned and the failure is recorded as a non-fatal
// expectation naming the template; a null name is printed as "(null)" because streaming a null
// char pointer is not allowed.
tagSimplifiedOrvantaSettings Get(COrvantaRouter& router, const char* name) {
    tagSimplifiedOrvantaSettings settings{};
    EXPECT_EQ(router.GetSimplifiedSettings(name, &settings), EC_OK) << (name != nullptr ? name : "(null)");
    return settings;
}

// The code starts at -1 so a call that never sets it fails the expectation; the text is copied
// before FreeString releases it, and a null text yields an empty string.
std::string Output(COrvantaRouter& router, const char* name, bool includeDefaults = false) {
    int code = -1;
    char* text = router.OutputSettings(name, includeDefaults, &code);
    EXPECT_EQ(code, EC_OK);
    std::string copy = text != nullptr ? text : "";
    COrvantaRouter::FreeString(text);
    return copy;
}

// Pairs UpdateSettings' result code with the message it wrote.
struct Update {
    int code;
    std::string message;
};

Update UpdateOf(COrvantaRouter& router, const char* name, const tagSimplifiedOrvantaSettings& settings) {
    // Zeroed so the message reads as empty when the router writes nothing; the std::string below
    // stops at the first NUL.
    char message[1024] = {};
    const int code = router.UpdateSettings(name, &settings, message, sizeof message);
    return {code, message};
}

} // namespace

// For each template on its own router: the settings start different, an update takes all of them,
// the output text shows them, a second router reading that text sees the same bytes, and the other
// templates stay as on a fresh router.
TEST(SimplifiedSettingsView, EveryBuiltInTemplateTakesEveryFieldAndShowsItInItsText) {
    const tagSimplifiedOrvantaSettings changed = EveryFieldChanged();
    for (const char* name : kBuiltInTemplates) {
        // A new router per template, so an earlier template's update cannot reach this one.
        COrvantaRouter router;
        // Guards the test's meaning: if a template already held these values, the update would
        // prove nothing.
        ASSERT_FALSE(SameBytes(Get(router, name), changed)) << name;

        const Update update = UpdateOf(router, name, changed);
        ASSERT_EQ(update.code, EC_OK) << name << ": " << update.message;
        EXPECT_TRUE(SameBytes(Get(router, name), changed)) << name;

        // The template's text now sets every parameter, and another router that reads it sees the
        // same simplified settings.
        const std::string text = Output(router, name);
        // The expected spacing, as in "Timeout": 1234, ties this check to how the output text is
        // laid out.
        for (const char* key : {"\"Timeout\": 1234", "\"MinImageCaptureInterval\": 55", "\"MeasuredInPercentage\": 0",
                                "\"MinResultConfidence\": 40", "\"BF_QR_CODE\"", "\"Contrast\": 35",
                                "\"CharacterModelName\": \"Model \u00DCber\""}) {
            EXPECT_NE(text.find(key), std::string::npos) << name << " lacks " << key << " in " << text;
        }
        // The reader is given only the text of this one template, so it must rebuild every field
        // from that text alone.
        COrvantaRouter reader;
        ASSERT_EQ(reader.InitSettings(text.c_str()), EC_OK);
        EXPECT_TRUE(SameBytes(Get(reader, name), changed)) << name;

        // A router nobody changed gives the reference text each other template must still have.
        COrvantaRouter fresh;
        for (const char* other : kBuiltInTemplates) {
            // The updated template is skipped; only the others must be untouched.
            if (std::strcmp(other, name) == 0) continue;
            EXPECT_EQ(Output(router, other), Output(fresh, other)) << other;
        }
    }
}

// The reverse direction: what settings text sets is what the simplified settings show.
TEST(SimplifiedSettingsView, ShowsWhatTheTextSetsAndTheDefaultsOfWhatItDoesNot) {
    // "Plain" sets nothing, so its view shows only defaults; "Set" sets a few parameters, each of
    // which must land in its own field.
    COrvantaRouter router;
    ASSERT_EQ(router.InitSettings(R"({"Templates": [
        {"Name": "Plain"},
        {"Name": "Set", "Timeout": 50, "RegionOfInterest": {"Points": [0, 0, 50, 0, 50, 100, 0, 100]},
         "BarcodeReaderSettings": {"BarcodeFormatIds": ["BF_ONED", "BF_QR_CODE"], "MinBarcodeTextLength": 4,
                                   "DeblurModes": [5, 6], "BarcodeTextRegExPattern": "^ab"},
         "DocumentNormalizerSettings": {"PageSize": [7]}}]})"),
              EC_OK);

    // The defaults: every field not set here stays 0, including all mode arrays, the texts and
    // points[0], which is (0, 0).
    tagSimplifiedOrvantaSettings expected{};
    auto& s = expected;
    s.timeout = 10000;
    s.maxParallelTasks = 4;
    // A full-frame region in percent: (0, 0), (100, 0), (100, 100), (0, 100).
    s.roi.points[1].Set(100, 0);
    s.roi.points[2].Set(100, 100);
    s.roi.points[3].Set(0, 100);
    s.roiMeasuredInPercentage = 1;
    s.barcodeSettings.barcodeFormatIds = kex::BF_ALL;
    // The same thread count is the default for all three tasks, so one loop sets it through
    // pointers.
    for (auto* task : {&s.barcodeSettings.maxThreadsInOneTask, &s.labelSettings.maxThreadsInOneTask,
                       &s.documentSettings.maxThreadsInOneTask}) {
        *task = 4;
    }
    for (auto* threshold : {&s.barcodeSettings.scaleDownThreshold, &s.labelSettings.scaleDownThreshold,
                            &s.documentSettings.scaleDownThreshold}) {
        *threshold = 2300;
    }
    EXPECT_TRUE(SameBytes(Get(router, "Plain"), expected));
    // The options the structure does not hold: add-ons and full-ASCII Code 39 are read only when asked.
    const std::string plain = Output(router, "Plain", true);
    for (const char* option : {"\"EanUpcAddOn\": \"Ignore\"", "\"Code39ExtendedMode\": 0"}) {
        EXPECT_NE(plain.find(option), std::string::npos) << option << " in " << plain;
    }

    // Only what "Set" names changes; the flat Points array [0, 0, 50, 0, 50, 100, 0, 100] is read
    // as x, y pairs, giving (0, 0), (50, 0), (50, 100), (0, 100), so only points 1 and 2 move.
    s.timeout = 50;
    s.roi.points[1].Set(50, 0);
    s.roi.points[2].Set(50, 100);
    // The format names in the list are combined into one mask with OR.
    s.barcodeSettings.barcodeFormatIds = kex::BF_ONED | kex::BF_QR_CODE;
    s.barcodeSettings.minBarcodeTextLength = 4;
    // DeblurModes [5, 6] fills the first two entries and leaves the other eight at 0.
    s.barcodeSettings.deblurModes[0] = 5;
    s.barcodeSettings.deblurModes[1] = 6;
    SetText(s.barcodeSettings.barcodeTextRegExPattern, "^ab");
    // PageSize [7] sets only the first entry; the second stays 0.
    s.documentSettings.pageSize[0] = 7;
    EXPECT_TRUE(SameBytes(Get(router, "Set"), expected));

    // A null or empty name is the capturing template's, which switching changes.
    ASSERT_EQ(router.SwitchCapturingTemplate("Set"), EC_OK);
    EXPECT_TRUE(SameBytes(Get(router, nullptr), expected));
    EXPECT_TRUE(SameBytes(Get(router, ""), expected));
}

// The options that only the text holds stay through an update; the mask keeps bits without a name.
TEST(SimplifiedSettingsView, AnUpdateKeepsWhatTheStructureDoesNotHold) {
    COrvantaRouter router;
    // The expected code is the model-file warning, yet template T is still loaded, as the Get and
    // update below show.
    ASSERT_EQ(router.InitSettings(R"({"Templates": [{"Name": "T", "ModelNames": ["m"],
        "BarcodeReaderSettings": {"Code39ExtendedMode": 1, "EanUpcAddOn": "Require"}}]})"),
              EC_MODEL_FILE_NOT_FOUND_WARNING);
    tagSimplifiedOrvantaSettings settings = Get(router, "T");
    // BF_ALL without BF_QR_CODE leaves a mask that no list of format names may match, which the
    // text must keep as it is.
    settings.barcodeSettings.barcodeFormatIds = kex::BF_ALL & ~static_cast<std::uint64_t>(kex::BF_QR_CODE);
    ASSERT_EQ(UpdateOf(router, "T", settings).code, EC_OK);

    const std::string text = Output(router, "T");
    // Neither add-on handling, Code 39 extended mode nor the model names are fields of the
    // structure, so the update must leave them in the text.
    for (const char* kept : {"\"Code39ExtendedMode\": 1", "\"EanUpcAddOn\": \"Require\"", "\"ModelNames\""}) {
        EXPECT_NE(text.find(kept), std::string::npos) << kept << " in " << text;
    }
    COrvantaRouter reader;
    // The written text still names the model, so reading it gives the same warning.
    ASSERT_EQ(reader.InitSettings(text.c_str()), EC_MODEL_FILE_NOT_FOUND_WARNING);
    // Copied out: the mask sits at a 4-byte boundary, where no reference to it may bind.
    const std::uint64_t read = Get(reader, "T").barcodeSettings.barcodeFormatIds;
    const std::uint64_t written = settings.barcodeSettings.barcodeFormatIds;
    // The mask read back from the text must equal the one written, bit for bit.
    EXPECT_EQ(read, written);
}

// A value the text could not hold is refused with a message naming it, and nothing changes.
TEST(SimplifiedSettingsView, AnUpdateThatCannotBeHeldChangesNothing) {
    // key is the parameter name the refusal message must contain; change puts a single bad value
    // into otherwise valid settings.
    struct Case {
        const char* key;
        std::function<void(tagSimplifiedOrvantaSettings&)> change;
    };
    // One out-of-range value per case. The three Points cases cover a percentage above 100, a
    // negative x, and a negative y in pixels. The pattern cases cover an unbalanced group, 256
    // bytes with no terminator, and raw escaped bytes. The 64-byte model name has no terminator.
    const std::vector<Case> cases = {
        {"\"OutputOriginalImage\"", [](auto& s) { s.outputOriginalImage = 2; }},
        {"\"Timeout\"", [](auto& s) { s.timeout = -1; }},
        {"\"MaxParallelTasks\"", [](auto& s) { s.maxParallelTasks = -3; }},
        {"\"MinImageCaptureInterval\"", [](auto& s) { s.minImageCaptureInterval = -1; }},
        {"\"MeasuredInPercentage\"", [](auto& s) { s.roiMeasuredInPercentage = 3; }},
        {"\"Points\"", [](auto& s) { s.roi.points[2].Set(101, 50); }},
        {"\"Points\"", [](auto& s) { s.roi.points[0].Set(-1, 0); }},
        {"\"Points\"",
         [](auto& s) {
             // Switches to pixels first so the negative y is the only fault, not the unit.
             s.roiMeasuredInPercentage = 0;
             s.roi.points[3].Set(0, -5);
         }},
        {"\"ExpectedBarcodesCount\"", [](auto& s) { s.barcodeSettings.expectedBarcodesCount = -1; }},
        {"\"MinResultConfidence\"", [](auto& s) { s.barcodeSettings.minResultConfidence = 101; }},
        {"\"MinBarcodeTextLength\"", [](auto& s) { s.barcodeSettings.minBarcodeTextLength = -2; }},
        {"\"BarcodeTextRegExPattern\"", [](auto& s) { SetText(s.barcodeSettings.barcodeTextRegExPattern, "(ab"); }},
        {"\"BarcodeTextRegExPattern\"",
         [](auto& s) { std::memset(s.barcodeSettings.barcodeTextRegExPattern, 'a', 256); }},
        {"\"BarcodeTextRegExPattern\"", [](auto& s) { SetText(s.barcodeSettings.barcodeTextRegExPattern, "\xC3("); }},
        {"\"ScaleDownThreshold\"", [](auto& s) { s.barcodeSettings.scaleDownThreshold = -1; }},
        {"\"CharacterModelName\"", [](auto& s) { std::memset(s.labelSettings.characterModelName, 'm', 64); }},
        {"\"LineStringRegExPattern\"", [](auto& s) { SetText(s.labelSettings.lineStringRegExPattern, "\xFF"); }},
        {"\"Brightness\"", [](auto& s) { s.documentSettings.brightness = 101; }},
        {"\"Contrast\"", [](auto& s) { s.documentSettings.contrast = -101; }},
        {"\"PageSize\"", [](auto& s) { s.documentSettings.pageSize[1] = -1; }},
        {"\"MinQuadrilateralAreaRatio\"", [](auto& s) { s.documentSettings.minQuadrilateralAreaRatio = 101; }},
        {"\"ExpectedDocumentsCount\"", [](auto& s) { s.documentSettings.expectedDocumentsCount = -1; }},
    };
    // One router serves every case; that only works because each refused update must leave the
    // text exactly as it was.
    COrvantaRouter router;
    const std::string before = Output(router, nullptr, true);
    for (const Case& c : cases) {
        // Settings are read again each time, so each update carries exactly one change.
        tagSimplifiedOrvantaSettings settings = Get(router, "ReadBarcodes");
        c.change(settings);
        const Update update = UpdateOf(router, "ReadBarcodes", settings);
        EXPECT_EQ(update.code, EC_PARAMETER_VALUE_INVALID) << c.key;
        EXPECT_NE(update.message.find(c.key), std::string::npos) << c.key << ": " << update.message;
        // The full text, defaults included, must match the text from before the first case, so no
        // refused update may leave part of itself behind.
        EXPECT_EQ(Output(router, nullptr, true), before) << c.key;
    }
}

// An unknown name and a null structure are refused with their own codes, both by
// GetSimplifiedSettings and by UpdateSettings.
TEST(SimplifiedSettingsView, AnUnknownTemplateOrNoStructureIsRefused) {
    COrvantaRouter router;
    tagSimplifiedOrvantaSettings settings = Get(router, "Default");
    EXPECT_EQ(router.GetSimplifiedSettings("Nope", &settings), EC_TEMPLATE_NAME_INVALID);
    EXPECT_EQ(router.GetSimplifiedSettings("Default", nullptr), EC_NULL_POINTER);
    const Update update = UpdateOf(router, "Nope", settings);
    EXPECT_EQ(update.code, EC_TEMPLATE_NAME_INVALID);
    // The refusal message for an unknown template is checked word for word.
    EXPECT_EQ(update.message, "The template \"Nope\" is not found.");
    // This is the two-argument form, called without a message buffer.
    EXPECT_EQ(router.UpdateSettings("Default", nullptr), EC_NULL_POINTER);
}

// The task parameters in settings text are checked as the others are.
TEST(SimplifiedSettingsText, RefusesWhatTheTemplateCannotHold) {
    struct Case {
        const char* parameters;
        int code;
        const char* message;
    };
    // Each entry is wrapped as the parameters of template "A". With the default percentage unit,
    // Points up to 200 are out of range. Nine integers are the wrong count. A negative
    // BarcodeFormatIds counts as neither a list nor a mask.
    const Case cases[] = {
        {R"("RegionOfInterest": 3)", EC_JSON_TYPE_INVALID,
         "\"RegionOfInterest\" of template \"A\" must be a JSON object."},
        {R"("RegionOfInterest": {"Points": [0, 0, 200, 0, 200, 100, 0, 100]})", EC_JSON_VALUE_INVALID,
         "\"Points\" of \"RegionOfInterest\" of template \"A\" is out of range for its unit."},
        {R"("RegionOfInterest": {"Points": [1, 2, 3, 4, 5, 6, 7, 8, 9]})", EC_JSON_TYPE_INVALID,
         "\"Points\" of \"RegionOfInterest\" of template \"A\" must be an array of 8 integers, x and y of each point."},
        {R"("BarcodeReaderSettings": {"BarcodeFormatIds": ["BF_QR"]})", EC_JSON_VALUE_INVALID,
         "\"BarcodeFormatIds\" of \"BarcodeReaderSettings\" of template \"A\" names an unknown format: \"BF_QR\"."},
        {R"("BarcodeReaderSettings": {"BarcodeFormatIds": -1})", EC_JSON_TYPE_INVALID,
         "\"BarcodeFormatIds\" of \"BarcodeReaderSettings\" of template \"A\" must be an array of format names or a "
         "mask."},
        {R"("BarcodeReaderSettings": {"MinResultConfidence": 101})", EC_JSON_VALUE_INVALID,
         "\"MinResultConfidence\" of \"BarcodeReaderSettings\" of template \"A\" is out of range."},
        {R"("BarcodeReaderSettings": {"BarcodeTextRegExPattern": "a{2,1}"})", EC_JSON_VALUE_INVALID, nullptr},
        {R"("BarcodeReaderSettings": {"EanUpcAddOn": "Sometimes"})", EC_JSON_VALUE_INVALID,
         "\"EanUpcAddOn\" of \"BarcodeReaderSettings\" of template \"A\" must be \"Ignore\", \"Read\" or "
         "\"Require\"."},
        {R"("BarcodeReaderSettings": {"Code39ExtendedMode": true})", EC_JSON_TYPE_INVALID,
         "\"Code39ExtendedMode\" of \"BarcodeReaderSettings\" of template \"A\" must be an integer."},
        {R"("LabelRecognizerSettings": {"CharacterModelName": "0123456789012345678901234567890123456789012345678901234567890123"})",
         EC_JSON_VALUE_INVALID,
         "\"CharacterModelName\" of \"LabelRecognizerSettings\" of template \"A\" is longer than 63 bytes."},
        {R"("LabelRecognizerSettings": {"LineStringRegExPattern": "a\u0000b"})", EC_JSON_VALUE_INVALID,
         "\"LineStringRegExPattern\" of \"LabelRecognizerSettings\" of template \"A\" holds a NUL character."},
        {R"("DocumentNormalizerSettings": {"PageSize": [1, "2"]})", EC_JSON_TYPE_INVALID,
         "\"PageSize\" of \"DocumentNormalizerSettings\" of template \"A\" must be an array of at most 2 integers."},
    };
    for (const Case& c : cases) {
        // A fresh router per case; before is the text it holds before the refused settings are
        // given.
        COrvantaRouter router;
        const std::string before = Output(router, nullptr);
        char message[1024] = {};
        // For example, the first case becomes {"Templates": [{"Name": "A", "RegionOfInterest":
        // 3}]}.
        const std::string text = std::string(R"({"Templates": [{"Name": "A", )") + c.parameters + "}]}";
        EXPECT_EQ(router.InitSettings(text.c_str(), message, sizeof message), c.code) << c.parameters;
        if (c.message != nullptr) {
            EXPECT_STREQ(message, c.message);
        } else {
            // A null message in the case, used by the regex case, means only this phrase is
            // checked, not the whole text.
            EXPECT_NE(std::string(message).find("is no regular expression"), std::string::npos) << message;
        }
        // A refused text must leave the router's settings as they were.
        EXPECT_EQ(Output(router, nullptr), before) << c.parameters;
    }
}

TEST(SimplifiedSettingsText, AnUnknownTaskParameterIsDroppedWithAWarning) {
    COrvantaRouter router;
    char message[1024] = {};
    // "Speed" is unknown, but MinResultConfidence beside it is still applied and the call ends
    // with a warning code rather than an error.
    EXPECT_EQ(router.InitSettings(R"({"Templates": [{"Name": "A", "BarcodeReaderSettings": {"Speed": 3,
        "MinResultConfidence": 30}}]})",
                                  message, sizeof message),
              EC_UNSUPPORTED_JSON_KEY_WARNING);
    EXPECT_STREQ(message,
                 "Warning: the key \"Speed\" of \"BarcodeReaderSettings\" of template \"A\" is not supported and was "
                 "ignored.");
    EXPECT_EQ(Get(router, "A").barcodeSettings.minResultConfidence, 30);
    // The dropped key does not reappear when the template is written out again.
    EXPECT_EQ(Output(router, "A").find("Speed"), std::string::npos);
}

// --- the barcode task's filters ---

namespace {

// A deleter that calls Release instead of delete, so the holder gives the result back through its
// own reference counting.
struct ReleaseResult {
    void operator()(kex::CDecodedBarcodesResult* result) const { result->Release(); }
};
using ResultHolder = std::unique_ptr<kex::CDecodedBarcodesResult, ReleaseResult>;

// One item's text, confidence and left edge for ResultOf.
struct Barcode {
    const char* text;
    int confidence;
    int x;
};

// Items of 10 by 10 pixels at (x, 0).
ResultHolder ResultOf(const std::vector<Barcode>& barcodes) {
    // The items keep the order of the vector, which the filter tests rely on.
    ResultHolder result(standin::MakeDecodedBarcodesResult("filtered"));
    for (const Barcode& barcode : barcodes) {
        standin::BarcodeItemValues values;
        values.format = kex::BF_CODE_128;
        values.text = barcode.text;
        values.confidence = barcode.confidence;
        values.location.points[0].Set(barcode.x, 0);
        values.location.points[1].Set(barcode.x + 10, 0);
        values.location.points[2].Set(barcode.x + 10, 10);
        values.location.points[3].Set(barcode.x, 10);
        kex::CBarcodeResultItem* item = standin::MakeBarcodeResultItem(values, nullptr);
        result->AddItem(item);
        // Releases this function's own reference once the item has been added to the result.
        item->Release();
    }
    return result;
}

// Collects the item texts in item order, so the comparisons check both which items are kept and
// their order.
std::vector<std::string> Texts(const kex::CDecodedBarcodesResult& result) {
    std::vector<std::string> texts;
    for (int i = 0; i < result.GetItemsCount(); ++i) texts.emplace_back(result.GetItem(i)->GetText());
    return texts;
}

} // namespace

TEST(BarcodeTaskFilters, KeepWhatEveryFilterAcceptsInOrder) {
    // Left edges 20 apart with 10-pixel widths, so the items never overlap; confidences 90, 100,
    // 40, 70, 100.
    const std::vector<Barcode> barcodes = {
        {"AB12", 90, 0}, {"x", 100, 20}, {"AB1234", 40, 40}, {"\u20AC\u20AC\u20AC", 70, 60}, {"zAB9", 100, 80},
    };
    struct Case {
        const char* what;
        std::function<void(standin::BarcodeReadingOptions&)> set;
        std::vector<std::string> kept;
    };
    const std::vector<Case> cases = {
        {"nothing set", [](auto&) {}, {"AB12", "x", "AB1234", "\u20AC\u20AC\u20AC", "zAB9"}},
        {"confidence", [](auto& o) { o.minResultConfidence = 70; }, {"AB12", "x", "\u20AC\u20AC\u20AC", "zAB9"}},
        // Characters, not bytes: the three euro signs are nine bytes.
        {"length", [](auto& o) { o.minBarcodeTextLength = 4; }, {"AB12", "AB1234", "zAB9"}},
        {"length of characters", [](auto& o) { o.minBarcodeTextLength = 3; }, {"AB12", "AB1234", "\u20AC\u20AC\u20AC", "zAB9"}},
        // The whole text must match.
        {"pattern", [](auto& o) { o.barcodeTextRegExPattern = "AB\\d+"; }, {"AB12", "AB1234"}},
        {"pattern of characters", [](auto& o) { o.barcodeTextRegExPattern = "\u20AC{3}"; }, {"\u20AC\u20AC\u20AC"}},
        {"count", [](auto& o) { o.expectedBarcodesCount = 2; }, {"AB12", "x"}},
        {"count after the others",
         [](auto& o) {
             // Confidence 50 first removes "AB1234", then the count keeps the first two that
             // remain.
             o.minResultConfidence = 50;
             o.expectedBarcodesCount = 2;
         },
         {"AB12", "x"}},
        {"region",
         [](auto& o) {
             // A region from x 30 to 70; the items at 40 and 60 lie inside it, while the one at 20
             // only touches its left edge and is dropped, like the one at 80.
             o.hasRegion = true;
             o.region.points[0].Set(30, 0);
             o.region.points[1].Set(70, 0);
             o.region.points[2].Set(70, 10);
             o.region.points[3].Set(30, 10);
         },
         {"AB1234", "\u20AC\u20AC\u20AC"}},
    };
    for (const Case& c : cases) {
        // A new result for each case, because FilterBarcodes changes the result it is given.
        ResultHolder result = ResultOf(barcodes);
        // Default options filter nothing, as the first case shows.
        standin::BarcodeReadingOptions options;
        c.set(options);
        standin::FilterBarcodes(*result, options);
        EXPECT_EQ(Texts(*result), c.kept) << c.what;
    }
}

TEST(BarcodeTaskFilters, APatternIsCheckedBeforeUse) {
    std::string error;
    // The error output is optional; a null pointer is accepted, as in the last check.
    EXPECT_TRUE(standin::CheckBarcodeTextPattern("^[A-Z]{2}\\d+$", &error));
    EXPECT_FALSE(standin::CheckBarcodeTextPattern("(unclosed", &error));
    // The error text for the unclosed group contains "missing )".
    EXPECT_NE(error.find("missing )"), std::string::npos) << error;
    // RE2 refuses what would backtrack.
    EXPECT_FALSE(standin::CheckBarcodeTextPattern("(a)\\1", nullptr));
}
