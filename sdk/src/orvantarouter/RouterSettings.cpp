/*
 * Reads, checks, stores and writes the router's JSON settings templates. A schema of sections and
 * fields ties each JSON key to a kind, a range, and a getter and setter on the typed Values
 * struct. Text is parsed by a SAX builder that limits nesting and indexes object keys by hash.
 * Reader then checks each template key by key, keeps only valid values, and records the first
 * warning. Normalized puts each template's parameters in schema order. ValuesOf lays stored
 * parameters over Defaults; Update goes the other way, turning simplified settings into checked
 * JSON. Write dumps selected templates within the size limit.
 */
#include "RouterSettings.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <set>
#include <unordered_map>
#include <utility>

#include "ZembrixCommon.h"
#include "ZembrixOrvantaRouterStandIn.h"

namespace zembrix {
namespace pul {
namespace settings {

namespace {

using Json = nlohmann::ordered_json;
using kex::BarcodeFormat;

// The int range is held as 64-bit values, so InRange can compare any JSON integer against it
// without overflow.
constexpr std::int64_t kIntMin = std::numeric_limits<int>::min();
constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();
// This list is kept outside the schema: it is checked on its own and always written last.
constexpr const char* kModelNames = "ModelNames";

// Each kind selects a branch of Check and decides which of the field members below apply.
enum class Kind { Int, IntArray, Points, Text, Formats, AddOn };

// One parameter: how it is checked and where it sits in the typed view.
struct Field {
    const char* key;
    Kind kind;
    // Int, and each element of IntArray and Points.
    std::int64_t lowest;
    std::int64_t highest;
    // IntArray: the most elements; Points: the elements, x and y of each point; Text: the bytes of
    // its field, NUL included.
    std::size_t size;
    // Held by the simplified settings (and so written by an update).
    bool simplified;
    // get turns the field's value in Values into JSON. set writes JSON back and assumes Check has
    // already passed that value.
    Json (*get)(const Values&);
    void (*set)(Values&, const Json&);
    // Text: a further check; false with the reason.
    bool (*check)(const std::string&, std::string&);
};

// The template's own parameters (no key), or one object of them.
struct Section {
    // A null key marks the top-level section, whose fields sit directly in the template object.
    const char* key;
    std::vector<Field> fields;
};

// get<int> in the setter cannot overflow, because Check has already held the value within the
// given int range.
#define ZEMBRIX_INT_FIELD(key, member, lowest, highest)                                                            \
    Field {                                                                                                          \
        key, Kind::Int, lowest, highest, 0, true, [](const Values& v) { return Json(v.member); },                   \
            [](Values& v, const Json& j) { v.member = j.get<int>(); }, nullptr                                       \
    }

// size is the member's element count. The setter zeroes the array and then fills from the front,
// so a shorter array leaves trailing zeros: [1, 2] into an 8-element member gives 1, 2, 0, 0, 0,
// 0, 0, 0. Check must first cap the element count at size.
#define ZEMBRIX_INTS_FIELD(key, member, lowest, highest)                                                           \
    Field {                                                                                                          \
        key, Kind::IntArray, lowest, highest, sizeof(std::declval<Values&>().member) / sizeof(int), true,           \
            [](const Values& v) { return Json(std::vector<int>(std::begin(v.member), std::end(v.member))); },        \
            [](Values& v, const Json& j) {                                                                           \
                std::fill(std::begin(v.member), std::end(v.member), 0);                                              \
                std::size_t index = 0;                                                                               \
                for (const Json& element : j) v.member[index++] = element.get<int>();                                \
            },                                                                                                       \
            nullptr                                                                                                  \
    }

// The getter stops at the first NUL or at the end of the array. The setter zeroes the array first,
// and Check keeps the text shorter than the array, so the copy always ends with a NUL.
#define ZEMBRIX_TEXT_FIELD(key, member, check)                                                                     \
    Field {                                                                                                          \
        key, Kind::Text, 0, 0, sizeof(std::declval<Values&>().member), true,                                        \
            [](const Values& v) { return Json(std::string(v.member, strnlen(v.member, sizeof(v.member)))); },       \
            [](Values& v, const Json& j) {                                                                           \
                const auto& text = j.get_ref<const std::string&>();                                                  \
                std::memset(v.member, 0, sizeof(v.member));                                                          \
                std::memcpy(v.member, text.data(), text.size());                                                     \
            },                                                                                                       \
            check                                                                                                    \
    }

struct FormatName {
    const char* name;
    std::uint64_t mask;
};

// Single formats in the order they are written, after the two groups.
constexpr FormatName kFormatNames[] = {
    {"BF_ALL", kex::BF_ALL},
    {"BF_ONED", kex::BF_ONED},
    {"BF_CODE_39", kex::BF_CODE_39},
    {"BF_CODE_128", kex::BF_CODE_128},
    {"BF_CODE_93", kex::BF_CODE_93},
    {"BF_CODABAR", kex::BF_CODABAR},
    {"BF_ITF", kex::BF_ITF},
    {"BF_EAN_13", kex::BF_EAN_13},
    {"BF_EAN_8", kex::BF_EAN_8},
    {"BF_UPC_A", kex::BF_UPC_A},
    {"BF_UPC_E", kex::BF_UPC_E},
    {"BF_GS1_DATABAR", kex::BF_GS1_DATABAR},
    {"BF_GS1_DATABAR_EXPANDED", kex::BF_GS1_DATABAR_EXPANDED},
    {"BF_PDF417", kex::BF_PDF417},
    {"BF_QR_CODE", kex::BF_QR_CODE},
    {"BF_DATAMATRIX", kex::BF_DATAMATRIX},
    {"BF_AZTEC", kex::BF_AZTEC},
    {"BF_MAXICODE", kex::BF_MAXICODE},
    {"BF_MICRO_QR", kex::BF_MICRO_QR},
};
// The first two entries are group masks. Only the entries from this index on are used when a mask
// is written as names, so a mask always comes out as single formats.
constexpr std::size_t kFirstSingleFormat = 2;

// A linear search over the table; returns null for an unknown name.
const FormatName* FindFormat(const std::string& name) {
    for (const FormatName& format : kFormatNames) {
        if (name == format.name) return &format;
    }
    return nullptr;
}

// Names when the mask is all formats or made of named ones only, else the number.
Json FormatsToJson(std::uint64_t mask) {
    // For example, BF_CODE_39 | BF_QR_CODE gives ["BF_CODE_39", "BF_QR_CODE"]. A mask with any bit
    // that no single format covers leaves named different from mask and is written as a plain
    // number.
    if (mask == kex::BF_ALL) return Json::array({"BF_ALL"});
    Json names = Json::array();
    std::uint64_t named = 0;
    for (std::size_t i = kFirstSingleFormat; i < std::size(kFormatNames); ++i) {
        if ((mask & kFormatNames[i].mask) != 0) {
            names.push_back(kFormatNames[i].name);
            named |= kFormatNames[i].mask;
        }
    }
    return named == mask ? names : Json(mask);
}

std::uint64_t JsonToFormats(const Json& value) {
    // The mask is either a number or an array of format names.
    if (!value.is_array()) return value.get<std::uint64_t>();
    std::uint64_t mask = 0;
    // FindFormat cannot return null here only because Check refuses unknown names before any
    // setter runs.
    for (const Json& name : value) mask |= FindFormat(name.get_ref<const std::string&>())->mask;
    return mask;
}

// The index of each entry equals its AddOnMode value; the EanUpcAddOn getter and setter cast in
// both directions.
constexpr const char* kAddOnModes[] = {"Ignore", "Read", "Require"};

// On failure, why is set to the text that Check appends after the parameter's position.
bool CheckPattern(const std::string& pattern, std::string& why) {
    std::string error;
    if (standin::CheckBarcodeTextPattern(pattern, &error)) return true;
    why = "is no regular expression: " + error;
    return false;
}

const std::vector<Section>& Schema() {
    // Allocated once and never destroyed. Field order here is the order in which parameters are
    // normalized and written.
    static const std::vector<Section>& schema = *new const std::vector<Section>{
        {nullptr,
         {
             ZEMBRIX_INT_FIELD("Timeout", simplified.timeout, 0, kIntMax),
             ZEMBRIX_INT_FIELD("MaxParallelTasks", simplified.maxParallelTasks, 0, kIntMax),
             ZEMBRIX_INT_FIELD("OutputOriginalImage", simplified.outputOriginalImage, 0, 1),
             ZEMBRIX_INT_FIELD("MinImageCaptureInterval", simplified.minImageCaptureInterval, 0, kIntMax),
         }},
        {"RegionOfInterest",
         {
             // Their range depends on the unit, checked with the whole region.
             Field{"Points", Kind::Points, kIntMin, kIntMax, 8, true,
                   [](const Values& v) {
                       // The four corners become a flat list: x0, y0, x1, y1, and so on.
                       Json points = Json::array();
                       for (const auto& point : v.simplified.roi.points) {
                           points.push_back(point[0]);
                           points.push_back(point[1]);
                       }
                       return points;
                   },
                   [](Values& v, const Json& j) {
                       auto& points = v.simplified.roi.points;
                       for (std::size_t corner = 0; corner < 4; ++corner) {
                           // at() with indices 0 to 7 works because Check requires exactly 8
                           // elements.
                           points[corner].Set(j.at(2 * corner).get<int>(), j.at(2 * corner + 1).get<int>());
                       }
                   },
                   nullptr},
             ZEMBRIX_INT_FIELD("MeasuredInPercentage", simplified.roiMeasuredInPercentage, 0, 1),
             ZEMBRIX_INT_FIELD("Id", simplified.roi.id, kIntMin, kIntMax),
         }},
        {"BarcodeReaderSettings",
         {
             Field{"BarcodeFormatIds", Kind::Formats, 0, 0, 0, true,
                   [](const Values& v) { return FormatsToJson(v.simplified.barcodeSettings.barcodeFormatIds); },
                   [](Values& v, const Json& j) { v.simplified.barcodeSettings.barcodeFormatIds = JsonToFormats(j); },
                   nullptr},
             ZEMBRIX_INT_FIELD("ExpectedBarcodesCount", simplified.barcodeSettings.expectedBarcodesCount, 0, kIntMax),
             ZEMBRIX_INTS_FIELD("GrayscaleTransformationModes", simplified.barcodeSettings.grayscaleTransformationModes,
                                kIntMin, kIntMax),
             ZEMBRIX_INTS_FIELD("GrayscaleEnhancementModes", simplified.barcodeSettings.grayscaleEnhancementModes,
                                kIntMin, kIntMax),
             ZEMBRIX_INTS_FIELD("LocalizationModes", simplified.barcodeSettings.localizationModes, kIntMin, kIntMax),
             ZEMBRIX_INTS_FIELD("DeblurModes", simplified.barcodeSettings.deblurModes, kIntMin, kIntMax),
             ZEMBRIX_INT_FIELD("MinResultConfidence", simplified.barcodeSettings.minResultConfidence, 0, 100),
             ZEMBRIX_INT_FIELD("MinBarcodeTextLength", simplified.barcodeSettings.minBarcodeTextLength, 0, kIntMax),
             ZEMBRIX_TEXT_FIELD("BarcodeTextRegExPattern", simplified.barcodeSettings.barcodeTextRegExPattern,
                                &CheckPattern),
             ZEMBRIX_INT_FIELD("MaxThreadsInOneTask", simplified.barcodeSettings.maxThreadsInOneTask, 0, kIntMax),
             ZEMBRIX_INT_FIELD("ScaleDownThreshold", simplified.barcodeSettings.scaleDownThreshold, 0, kIntMax),
             Field{"Code39ExtendedMode", Kind::Int, 0, 1, 0, false,
                   [](const Values& v) { return Json(v.code39ExtendedMode ? 1 : 0); },
                   [](Values& v, const Json& j) { v.code39ExtendedMode = j.get<int>() == 1; }, nullptr},
             Field{"EanUpcAddOn", Kind::AddOn, 0, 0, 0, false,
                   [](const Values& v) { return Json(kAddOnModes[static_cast<int>(v.eanAddOn)]); },
                   [](Values& v, const Json& j) {
                       // Check has already limited the string to the three names. An unmatched
                       // string would leave eanAddOn as it was.
                       for (int mode = 0; mode < 3; ++mode) {
                           if (j.get_ref<const std::string&>() == kAddOnModes[mode]) {
                               v.eanAddOn = static_cast<standin::AddOnMode>(mode);
                           }
                       }
                   },
                   nullptr},
         }},
        {"LabelRecognizerSettings",
         {
             ZEMBRIX_INTS_FIELD("GrayscaleTransformationModes", simplified.labelSettings.grayscaleTransformationModes,
                                kIntMin, kIntMax),
             ZEMBRIX_INTS_FIELD("GrayscaleEnhancementModes", simplified.labelSettings.grayscaleEnhancementModes,
                                kIntMin, kIntMax),
             ZEMBRIX_TEXT_FIELD("CharacterModelName", simplified.labelSettings.characterModelName, nullptr),
             ZEMBRIX_TEXT_FIELD("LineStringRegExPattern", simplified.labelSettings.lineStringRegExPattern, nullptr),
             ZEMBRIX_INT_FIELD("MaxThreadsInOneTask", simplified.labelSettings.maxThreadsInOneTask, 0, kIntMax),
             ZEMBRIX_INT_FIELD("ScaleDownThreshold", simplified.labelSettings.scaleDownThreshold, 0, kIntMax),
         }},
        {"DocumentNormalizerSettings",
         {
             ZEMBRIX_INTS_FIELD("GrayscaleTransformationModes",
                                simplified.documentSettings.grayscaleTransformationModes, kIntMin, kIntMax),
             ZEMBRIX_INTS_FIELD("GrayscaleEnhancementModes", simplified.documentSettings.grayscaleEnhancementModes,
                                kIntMin, kIntMax),
             ZEMBRIX_INT_FIELD("ColourMode", simplified.documentSettings.colourMode, kIntMin, kIntMax),
             ZEMBRIX_INTS_FIELD("PageSize", simplified.documentSettings.pageSize, 0, kIntMax),
             ZEMBRIX_INT_FIELD("Brightness", simplified.documentSettings.brightness, -100, 100),
             ZEMBRIX_INT_FIELD("Contrast", simplified.documentSettings.contrast, -100, 100),
             ZEMBRIX_INT_FIELD("MaxThreadsInOneTask", simplified.documentSettings.maxThreadsInOneTask, 0, kIntMax),
             ZEMBRIX_INT_FIELD("ScaleDownThreshold", simplified.documentSettings.scaleDownThreshold, 0, kIntMax),
             ZEMBRIX_INT_FIELD("MinQuadrilateralAreaRatio", simplified.documentSettings.minQuadrilateralAreaRatio, 0,
                               100),
             ZEMBRIX_INT_FIELD("ExpectedDocumentsCount", simplified.documentSettings.expectedDocumentsCount, 0,
                               kIntMax),
         }},
    };
    return schema;
}

#undef ZEMBRIX_INT_FIELD
#undef ZEMBRIX_INTS_FIELD
#undef ZEMBRIX_TEXT_FIELD

const Values& Defaults() {
    // Built on first use. Fields not set here keep whatever Values starts with. The region's other
    // three corners become (100, 0), (100, 100) and (0, 100), measured in percent.
    static const Values defaults = [] {
        Values values;
        tagSimplifiedOrvantaSettings& s = values.simplified;
        s.timeout = 10000;
        s.maxParallelTasks = 4;
        s.roi.points[1].Set(100, 0);
        s.roi.points[2].Set(100, 100);
        s.roi.points[3].Set(0, 100);
        s.roiMeasuredInPercentage = 1;
        s.barcodeSettings.barcodeFormatIds = kex::BF_ALL;
        s.barcodeSettings.maxThreadsInOneTask = 4;
        s.barcodeSettings.scaleDownThreshold = 2300;
        s.labelSettings.maxThreadsInOneTask = 4;
        s.labelSettings.scaleDownThreshold = 2300;
        s.documentSettings.maxThreadsInOneTask = 4;
        s.documentSettings.scaleDownThreshold = 2300;
        return values;
    }();
    return defaults;
}

// Each built-in template sets at most one parameter; everything else comes from Defaults when it
// is read or written with defaults.
constexpr const char* kBuiltInText = R"({"Templates": [
    {"Name": "Default"},
    {"Name": "ReadBarcodes", "MaxParallelTasks": 2},
    {"Name": "ReadTextLines", "Timeout": 20000},
    {"Name": "NormalizeDocument", "OutputOriginalImage": 1}
]})";

// Adds quotes without escaping, unlike QuotedKey.
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// A key of the text as JSON writes it: any key may stand there, a NUL or a quote in it included,
// and the message is read as a C string.
std::string QuotedKey(const std::string& key) { return Json(key).dump(); }

bool InRange(const Json& value, std::int64_t lowest, std::int64_t highest) {
    if (value.is_number_unsigned()) {
        // Compared against highest first, so a value above the int64 range, such as 2^63, is
        // refused before it is cast to a signed number.
        const auto number = value.get<std::uint64_t>();
        return number <= static_cast<std::uint64_t>(highest) && static_cast<std::int64_t>(number) >= lowest;
    }
    const auto number = value.get<std::int64_t>();
    return number >= lowest && number <= highest;
}

bool IsUtf8(const std::string& text) {
    try {
        (void)Json(text).dump();
        return true;
    } catch (const Json::type_error&) {
        return false;
    }
}

// Where a parameter sits, for messages.
std::string Where(const Section& section, const Field& field, const std::string& templateName) {
    // For example: "Id" of "RegionOfInterest" of template "A", or "Timeout" of template "A" for
    // the top-level section.
    std::string where = Quoted(field.key);
    if (section.key != nullptr) where += " of " + Quoted(section.key);
    return where + " of template " + Quoted(templateName);
}

// Checks a value of a parameter: from settings text (typeCode and valueCode are the JSON errors)
// or from simplified settings (both are EC_PARAMETER_VALUE_INVALID).
Outcome Check(const Field& field, const Json& value, const std::string& where, bool fromText) {
    // Values that come from simplified settings fail only with EC_PARAMETER_VALUE_INVALID, because
    // there is no JSON type a caller could have got wrong.
    const int typeCode = fromText ? EC_JSON_TYPE_INVALID : EC_PARAMETER_VALUE_INVALID;
    const int valueCode = fromText ? EC_JSON_VALUE_INVALID : EC_PARAMETER_VALUE_INVALID;
    switch (field.kind) {
        case Kind::Int:
            if (!value.is_number_integer()) return {typeCode, where + " must be an integer."};
            if (!InRange(value, field.lowest, field.highest)) return {valueCode, where + " is out of range."};
            return {};
        case Kind::IntArray:
        case Kind::Points: {
            // A region missing a coordinate would take 0 for it and cover another part of the image.
            const bool exact = field.kind == Kind::Points;
            // Points needs exactly size elements, while IntArray accepts from zero up to size.
            // Every element must be an integer.
            if (!value.is_array() || (exact ? value.size() != field.size : value.size() > field.size) ||
                !std::all_of(value.begin(), value.end(), [](const Json& e) { return e.is_number_integer(); })) {
                const std::string count = std::to_string(field.size);
                return {typeCode, where + (exact ? " must be an array of " + count + " integers, x and y of each point."
                                                 : " must be an array of at most " + count + " integers.")};
            }
            for (const Json& element : value) {
                if (!InRange(element, field.lowest, field.highest)) return {valueCode, where + " is out of range."};
            }
            return {};
        }
        case Kind::Text: {
            if (!value.is_string()) return {typeCode, where + " must be a string."};
            const auto& text = value.get_ref<const std::string&>();
            // One byte is kept for the NUL, so a 256-byte field accepts at most 255 bytes of text.
            if (text.size() >= field.size) {
                return {valueCode, where + (fromText ? " is longer than " + std::to_string(field.size - 1) + " bytes."
                                                     : " is not NUL-terminated within its " +
                                                           std::to_string(field.size) + " bytes.")};
            }
            if (text.find('\0') != std::string::npos) return {valueCode, where + " holds a NUL character."};
            if (!IsUtf8(text)) return {valueCode, where + " is not UTF-8 text."};
            std::string why;
            if (field.check != nullptr && !field.check(text, why)) return {valueCode, where + " " + why + "."};
            return {};
        }
        case Kind::Formats:
            if (value.is_array()) {
                for (const Json& name : value) {
                    if (!name.is_string()) return {typeCode, where + " must be an array of format names or a mask."};
                    if (FindFormat(name.get_ref<const std::string&>()) == nullptr) {
                        return {valueCode, where + " names an unknown format: " + name.dump() + "."};
                    }
                }
                return {};
            }
            // A numeric mask must not be negative; any non-negative integer passes, including bits
            // that no name covers.
            if (value.is_number_unsigned() || (value.is_number_integer() && value.get<std::int64_t>() >= 0)) return {};
            return {typeCode, where + " must be an array of format names or a mask."};
        case Kind::AddOn:
            if (!value.is_string()) return {typeCode, where + " must be a string."};
            for (const char* mode : kAddOnModes) {
                if (value.get_ref<const std::string&>() == mode) return {};
            }
            return {valueCode, where + " must be \"Ignore\", \"Read\" or \"Require\"."};
    }
    return {};
}

// Percent lie between 0 and 100, pixels are not negative.
Outcome CheckRegion(const Values& values, const std::string& templateName, int code) {
    const tagSimplifiedOrvantaSettings& s = values.simplified;
    // In percent every coordinate must lie within 0..100; in pixels it must lie within 0..INT_MAX.
    // For example, the point (120, 50) is refused in percent but accepted in pixels.
    const int highest = s.roiMeasuredInPercentage == 1 ? 100 : std::numeric_limits<int>::max();
    for (const auto& point : s.roi.points) {
        for (int axis = 0; axis < 2; ++axis) {
            if (point[axis] < 0 || point[axis] > highest) {
                return {code, "\"Points\" of \"RegionOfInterest\" of template " + Quoted(templateName) +
                                  " is out of range for its unit."};
            }
        }
    }
    return {};
}

// Fields of the top-level section are looked up in the template object itself; other fields are
// looked up inside their section's object. Returns null when the parameter is absent.
const Json* FindParameter(const Json& parameters, const Section& section, const Field& field) {
    const Json* holder = &parameters;
    if (section.key != nullptr) {
        const auto where = parameters.find(section.key);
        if (where == parameters.end()) return nullptr;
        holder = &*where;
    }
    const auto where = holder->find(field.key);
    return where != holder->end() ? &*where : nullptr;
}

// The parameters in the order they are written: the schema's, then the model names, which are
// moved, not copied: they are as long as the text was.
Json Normalized(Json given) {
    // Keys outside the schema and the model names are dropped, and the parameters are rebuilt in
    // schema order.
    Json parameters = Json::object();
    for (const Section& section : Schema()) {
        Json sectionValues = Json::object();
        for (const Field& field : section.fields) {
            const Json* value = FindParameter(given, section, field);
            if (value == nullptr) continue;
            if (section.key == nullptr) {
                parameters[field.key] = *value;
            } else {
                sectionValues[field.key] = *value;
            }
        }
        // A section with no parameters is left out instead of being written as an empty object.
        if (section.key != nullptr && !sectionValues.empty()) parameters[section.key] = std::move(sectionValues);
    }
    if (given.contains(kModelNames)) parameters[kModelNames] = std::move(given.at(kModelNames));
    return parameters;
}

// Builds the document as nlohmann's parser reads it. Nesting deeper than the settings may be is
// refused before anything of the deeper value is made, so no later step recurses further. The
// ordered objects look a key up by walking their keys, which would make the parse of a wide object
// quadratic: repeated keys are found through a hash index of each object being built instead. As
// with nlohmann's own parser, a repeated key keeps its first place and takes the last value.
class DocumentBuilder final : public nlohmann::json_sax<Json> {
public:
    // Every callback returns true to keep parsing; only Fail returns false, which stops the parse.
    bool null() override { return Put(Json(nullptr)); }
    bool boolean(bool value) override { return Put(Json(value)); }
    bool number_integer(number_integer_t value) override { return Put(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return Put(Json(value)); }
    bool number_float(number_float_t value, const string_t&) override { return Put(Json(value)); }
    bool string(string_t& value) override { return Put(Json(std::move(value))); }
    // Binary values only come from binary formats, never from JSON text; they are refused all the
    // same.
    bool binary(binary_t&) override { return Fail("Failed to parse JSON string: it holds binary data."); }
    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    // The key is held until the value that follows it is placed.
    bool key(string_t& name) override {
        pendingKey = std::move(name);
        return true;
    }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    // The parser's own message is dropped; only the byte position, or the out-of-range case,
    // reaches the caller.
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& error) override {
        // A number too large for a double is reported as out of range, not as bad syntax.
        if (dynamic_cast<const nlohmann::detail::out_of_range*>(&error) != nullptr) {
            return Fail("Failed to parse JSON string: a number is out of range.");
        }
        return Fail("Failed to parse JSON string at byte " + std::to_string(position) + ".");
    }

    Outcome Failure() const { return failure; }
    Json TakeRoot() { return std::move(root); }

private:
    struct Level {
        // Only the innermost open container ever grows. The outer ones, whose elements these
        // pointers are, do not change until it closes, so every pointer stays valid.
        Json* value;
        // Object keys and their places; empty for arrays.
        std::unordered_map<std::string, std::size_t> places;
    };

    bool Fail(std::string message) {
        failure = {EC_JSON_PARSE_FAILED, std::move(message)};
        return false;
    }

    // Puts a value where the parser stands; the value's own place, or null after a failure.
    Json* Place(Json&& value) {
        if (open.empty()) {
            // A scalar or container outside any container becomes the whole document.
            root = std::move(value);
            return &root;
        }
        Level& parent = open.back();
        if (parent.value->is_array()) {
            parent.value->push_back(std::move(value));
            return &parent.value->back();
        }
        auto& members = parent.value->get_ref<Json::object_t&>();
        // The index copies pendingKey before it is moved into the object below. A key already
        // present maps to its first position.
        const auto [place, added] = parent.places.emplace(pendingKey, members.size());
        if (!added) {
            Json& replaced = (members.begin() + static_cast<std::ptrdiff_t>(place->second))->second;
            replaced = std::move(value);
            return &replaced;
        }
        // Appending through the base vector skips the ordered map's own linear search for the key,
        // which the hash index has already done.
        members.Container::emplace_back(std::move(pendingKey), std::move(value));
        return &members.back().second;
    }

    bool Put(Json&& value) {
        Place(std::move(value));
        return true;
    }

    bool Open(Json&& container) {
        // The check comes before the container is placed, so nothing deeper than kMaxSettingsDepth
        // is ever built.
        if (open.size() >= static_cast<std::size_t>(standin::kMaxSettingsDepth)) {
            return Fail("Failed to parse JSON string: it nests deeper than " +
                        std::to_string(standin::kMaxSettingsDepth) + " levels.");
        }
        Json* placed = Place(std::move(container));
        open.push_back({placed, {}});
        return true;
    }

    bool Close() {
        // The parser calls this only after a matching Open, so open is never empty here.
        open.pop_back();
        return true;
    }

    Json root;
    std::vector<Level> open;
    std::string pendingKey;
    Outcome failure;
};

class Reader {
public:
    // Only a reference to the lookup is kept, so the lookup must outlive the Reader.
    explicit Reader(const ModelLookup& isModelKept) : isModelKept(isModelKept) {}

    // Takes what it keeps out of `root`.
    Outcome ReadRoot(Json& root, std::vector<Template>& templates) {
        if (!root.is_object()) return {EC_JSON_TYPE_INVALID, "The settings must be a JSON object."};
        bool found = false;
        // The builder has already merged repeated keys, so "Templates" is seen at most once.
        for (auto&& [key, value] : root.items()) {
            if (key == "Templates") {
                found = true;
                Outcome outcome = ReadTemplates(value, templates);
                if (outcome.code != 0) return outcome;
            } else {
                Warn(EC_UNSUPPORTED_JSON_KEY_WARNING,
                     [&name = key] {
                         return "Warning: the key " + QuotedKey(name) + " is not supported and was ignored.";
                     });
            }
        }
        // Any warning recorded before this point is dropped when "Templates" is missing.
        if (!found) return {EC_JSON_KEY_INVALID, "The key \"Templates\" is missing."};
        // Returns the first warning or success. Read keeps the templates in either case.
        return warning;
    }

private:
    // Only the first warning is answered: the message of a later one is not even made.
    template <typename Message>
    void Warn(int code, Message&& message) {
        // The message is a callable, so building it costs nothing once a warning is already held.
        if (warning.code == 0) warning = {code, message()};
    }

    Outcome ReadTemplates(Json& list, std::vector<Template>& templates) {
        if (!list.is_array()) return {EC_JSON_TYPE_INVALID, "\"Templates\" must be an array."};
        // An empty list is refused, so a successful read always yields at least one template.
        if (list.empty()) return {EC_JSON_VALUE_INVALID, "The settings define no template."};
        std::set<std::string> names;
        for (std::size_t index = 0; index < list.size(); ++index) {
            Template read;
            Outcome outcome = ReadTemplate(list[index], index, read);
            if (outcome.code != 0) return outcome;
            // Names must be unique: the first template with a name already seen stops the read.
            if (!names.insert(read.name).second) {
                return {EC_TEMPLATE_NAME_INVALID, "The template name " + Quoted(read.name) + " is used twice."};
            }
            templates.push_back(std::move(read));
        }
        return {};
    }

    Outcome ReadTemplate(Json& object, std::size_t index, Template& read) {
        // Written in lower case for use inside messages. The type error below starts a sentence
        // and builds its own capitalized text.
        const std::string where = "the template at index " + std::to_string(index);
        if (!object.is_object()) return {EC_JSON_TYPE_INVALID, "The template at index " + std::to_string(index) + " must be a JSON object."};
        const auto name = object.find("Name");
        if (name == object.end()) return {EC_JSON_KEY_INVALID, "\"Name\" is missing in " + where + "."};
        if (!name->is_string()) return {EC_JSON_TYPE_INVALID, "\"Name\" must be a string in " + where + "."};
        read.name = name->get<std::string>();
        if (read.name.empty()) return {EC_TEMPLATE_NAME_INVALID, "The name is empty in " + where + "."};
        // Names travel as C strings: one cut at a NUL would name another template, or none.
        if (read.name.find('\0') != std::string::npos) {
            return {EC_TEMPLATE_NAME_INVALID, "The name holds a NUL character in " + where + "."};
        }
        // Longer names could not come back whole through a caller's name buffer.
        if (read.name.size() > static_cast<std::size_t>(standin::kMaxTemplateNameBytes)) {
            return {EC_TEMPLATE_NAME_INVALID,
                    "The name is longer than " + std::to_string(standin::kMaxTemplateNameBytes) + " bytes in " + where +
                        "."};
        }

        const std::string of = " of template " + Quoted(read.name);
        Json given = Json::object();
        // The first failing key stops the template. Warnings for unknown keys do not stop it.
        for (auto&& [key, value] : object.items()) {
            if (key == "Name") continue;
            // A value is kept only once it proved to be what its key holds.
            Outcome outcome;
            if (const Field* field = FindField(nullptr, key)) {
                outcome = Check(*field, value, Where(Schema().front(), *field, read.name), true);
                // A value is copied into given only after it passed Check; Normalized later puts
                // it in schema order.
                if (outcome.code == 0) given[key] = value;
            } else if (const Section* section = FindSection(key)) {
                Json kept;
                outcome = ReadSection(*section, value, read.name, kept);
                if (outcome.code == 0) given[key] = std::move(kept);
            } else if (key == kModelNames) {
                outcome = ReadModelNames(value, of);
                if (outcome.code == 0) given[key] = std::move(value);
            } else {
                Warn(EC_UNSUPPORTED_JSON_KEY_WARNING,
                     [&name = key, &of] {
                         return "Warning: the key " + QuotedKey(name) + of + " is not supported and was ignored.";
                     });
            }
            if (outcome.code != 0) return outcome;
        }
        read.parameters = Normalized(std::move(given));
        // The region is checked against the merged values, so its unit may come from the defaults.
        // For example, Points up to 500 without MeasuredInPercentage take the default unit,
        // percent, and are refused.
        return CheckRegion(ValuesOf(read), read.name, EC_JSON_VALUE_INVALID);
    }

    Outcome ReadSection(const Section& section, const Json& value, const std::string& templateName, Json& kept) {
        if (!value.is_object()) {
            return {EC_JSON_TYPE_INVALID,
                    Quoted(section.key) + " of template " + Quoted(templateName) + " must be a JSON object."};
        }
        // Only keys that the schema knows and that passed Check are kept.
        kept = Json::object();
        for (const auto& [key, parameter] : value.items()) {
            const Field* field = FindField(section.key, key);
            if (field == nullptr) {
                Warn(EC_UNSUPPORTED_JSON_KEY_WARNING, [&name = key, &section, &templateName] {
                    return "Warning: the key " + QuotedKey(name) + " of " + Quoted(section.key) + " of template " +
                           Quoted(templateName) + " is not supported and was ignored.";
                });
                continue;
            }
            Outcome outcome = Check(*field, parameter, Where(section, *field, templateName), true);
            if (outcome.code != 0) return outcome;
            kept[key] = parameter;
        }
        return {};
    }

    static const Section* FindSection(const std::string& key) {
        for (const Section& section : Schema()) {
            if (section.key != nullptr && key == section.key) return &section;
        }
        return nullptr;
    }

    // A null sectionKey matches only the top-level section. For example, "Timeout" is found with
    // null, while "Points" is found only under "RegionOfInterest".
    static const Field* FindField(const char* sectionKey, const std::string& key) {
        for (const Section& section : Schema()) {
            if ((section.key == nullptr) != (sectionKey == nullptr)) continue;
            if (sectionKey != nullptr && std::strcmp(section.key, sectionKey) != 0) continue;
            for (const Field& field : section.fields) {
                if (key == field.key) return &field;
            }
        }
        return nullptr;
    }

    // Each pass runs only once the previous one has passed, so a list holding a number and a name
    // with a NUL answers the type error.
    Outcome ReadModelNames(const Json& value, const std::string& of) {
        const std::string invalid = Quoted(kModelNames) + of + " must be an array of non-empty names.";
        if (!value.is_array()) return {EC_JSON_TYPE_INVALID, invalid};
        for (const auto& model : value) {
            if (!model.is_string() || model.get_ref<const std::string&>().empty()) {
                return {EC_JSON_TYPE_INVALID, invalid};
            }
        }
        // Model buffers are named by C strings, which a NUL would cut.
        for (const auto& model : value) {
            if (model.get_ref<const std::string&>().find('\0') != std::string::npos) {
                return {EC_JSON_VALUE_INVALID, Quoted(kModelNames) + of + " holds a name with a NUL character."};
            }
        }
        for (const auto& model : value) {
            const auto& modelName = model.get_ref<const std::string&>();
            // An unknown model is only a warning; the names are still stored.
            if (!isModelKept(modelName)) {
                Warn(EC_MODEL_FILE_NOT_FOUND_WARNING,
                     [&] { return "Warning: the model " + Quoted(modelName) + of + " is not in any model buffer."; });
            }
        }
        return {};
    }

    // A reference to the caller's lookup, as noted at the constructor.
    const ModelLookup& isModelKept;
    Outcome warning;
};

} // namespace

// templates changes only on success or on one of the two warnings; any error leaves the caller's
// list untouched.
Outcome Read(const std::string& text, const ModelLookup& isModelKept, std::vector<Template>& templates) {
    DocumentBuilder builder;
    if (!Json::sax_parse(text, &builder)) return builder.Failure();
    // nlohmann's parser takes a NUL byte for the end of the text and never reads what follows it; a
    // NUL within a string it refuses itself.
    const std::size_t nul = text.find('\0');
    if (nul != std::string::npos) {
        return {EC_JSON_PARSE_FAILED,
                "Failed to parse JSON string at byte " + std::to_string(nul + 1) + ": it holds a NUL character."};
    }
    Json root = builder.TakeRoot();
    std::vector<Template> read;
    Outcome outcome = Reader(isModelKept).ReadRoot(root, read);
    // Warnings count as success here: the templates that were read replace the old ones, and the
    // warning's code and message still go back to the caller.
    if (outcome.code == 0 || outcome.code == EC_UNSUPPORTED_JSON_KEY_WARNING ||
        outcome.code == EC_MODEL_FILE_NOT_FOUND_WARNING) {
        templates = std::move(read);
    }
    return outcome;
}

namespace {

// The object that the text holds for a template.
Json Written(const Template& entry, bool includeDefaultValues) {
    // Parameters are written in schema order. With includeDefaultValues, a field the template
    // lacks is written with its default value, obtained through the field's getter.
    Json object = Json::object();
    object["Name"] = entry.name;
    for (const Section& section : Schema()) {
        Json sectionValues = Json::object();
        for (const Field& field : section.fields) {
            const Json* value = FindParameter(entry.parameters, section, field);
            Json written;
            if (value != nullptr) {
                written = *value;
            } else if (includeDefaultValues) {
                written = field.get(Defaults());
            } else {
                continue;
            }
            if (section.key == nullptr) {
                object[field.key] = std::move(written);
            } else {
                sectionValues[field.key] = std::move(written);
            }
        }
        if (section.key != nullptr && !sectionValues.empty()) object[section.key] = std::move(sectionValues);
    }
    // The model names always come last. With defaults they are written as an empty list when the
    // template has none.
    if (entry.parameters.contains(kModelNames)) {
        object[kModelNames] = entry.parameters.at(kModelNames);
    } else if (includeDefaultValues) {
        object[kModelNames] = Json::array();
    }
    return object;
}

} // namespace

// A length exactly at the limit is still accepted.
bool IsTooLong(unsigned long long bytes) { return bytes > standin::kMaxSettingsBytes; }

std::string TooLong() {
    // The limit is given in whole MiB, rounded down by the shift.
    return " is larger than settings may be (" + std::to_string(standin::kMaxSettingsBytes >> 20) + " MiB).";
}

bool Write(const std::vector<const Template*>& templates, bool includeDefaultValues, std::string& text) {
    // The text of the whole document dumped at an indent of 4, made one template at a time: each
    // template stands two levels in, and a line break in its text is always one between its lines
    // (JSON escapes those of strings).
    static const std::string& head = *new const std::string("{\n    \"Templates\": [\n");
    static const std::string& tail = *new const std::string("\n    ]\n}");
    static const std::string& indent = *new const std::string(8, ' ');
    std::string written = head;
    for (std::size_t index = 0; index < templates.size(); ++index) {
        if (index > 0) written += ",\n";
        const std::string object = Written(*templates[index], includeDefaultValues).dump(4);
        // This lower bound counts only one indent. It refuses before the lines are appended when
        // even that much would pass the limit.
        if (IsTooLong(written.size() + indent.size() + object.size() + tail.size())) return false;
        for (std::size_t line = 0; line < object.size();) {
            // When no line break remains, the min picks the last byte, so the final line is taken
            // whole. Each line, such as "\"Name\": \"A\"", gains 8 spaces.
            const std::size_t end = std::min(object.find('\n', line), object.size() - 1) + 1;
            written.append(indent).append(object, line, end - line);
            line = end;
        }
        // The exact length, now that every line is indented, is checked again.
        if (IsTooLong(written.size() + tail.size())) return false;
    }
    // written is left unused on failure, so text changes only on success.
    text = std::move(written) + tail;
    return true;
}

const std::vector<Template>& BuiltInTemplates() {
    static const std::vector<Template>& builtIn = *new const std::vector<Template>([] {
        std::vector<Template> templates;
        // The lookup always answers true, so the built-in text raises no model warning. The
        // outcome is not checked.
        Read(kBuiltInText, [](const std::string&) { return true; }, templates);
        return templates;
    }());
    return builtIn;
}

Values ValuesOf(const Template& entry) {
    // Starts from Defaults and applies every parameter stored in the template, including those
    // outside the simplified settings.
    Values values = Defaults();
    for (const Section& section : Schema()) {
        for (const Field& field : section.fields) {
            if (const Json* value = FindParameter(entry.parameters, section, field)) field.set(values, *value);
        }
    }
    return values;
}

Outcome Update(Template& entry, const tagSimplifiedOrvantaSettings& simplified) {
    // The current values are loaded first, so fields outside the simplified settings keep their
    // stored values.
    Values values = ValuesOf(entry);
    values.simplified = simplified;
    Json parameters = entry.parameters;
    for (const Section& section : Schema()) {
        for (const Field& field : section.fields) {
            if (!field.simplified) continue;
            // Every simplified field is written out, so after an update the template holds all of
            // them explicitly, even those equal to their defaults.
            Json value = field.get(values);
            Outcome outcome = Check(field, value, Where(section, field, entry.name), false);
            if (outcome.code != 0) return outcome;
            if (section.key == nullptr) {
                parameters[field.key] = std::move(value);
            } else {
                // operator[] creates the section object on first use.
                parameters[section.key][field.key] = std::move(value);
            }
        }
    }
    Outcome outcome = CheckRegion(values, entry.name, EC_PARAMETER_VALUE_INVALID);
    // The region is checked last, after every field passed, and before the template is changed.
    if (outcome.code != 0) return outcome;
    // Only now is entry changed; on any earlier failure it stays as it was.
    entry.parameters = Normalized(std::move(parameters));
    return {};
}

void CopyToBuffer(const std::string& text, char* buffer, int bufferLength) {
    // A null buffer or a length of zero or less writes nothing at all.
    if (buffer == nullptr || bufferLength <= 0) return;
    std::size_t length = std::min(text.size(), static_cast<std::size_t>(bufferLength) - 1);
    // Never end inside a character: step back to the lead byte of one that would be cut.
    while (length > 0 && length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
        --length;
    }
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

} // namespace settings
} // namespace pul
} // namespace zembrix
