// Settings text at the edges of what the stand-in router reads: NUL bytes and characters, and the
// one bound of the text's length, which what it reads and what it writes share.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "TempDir.h"
#include "ZembrixOrvantaRouter.h"
#include "ZembrixOrvantaRouterStandIn.h"

namespace {

using zembrix::pul::COrvantaRouter;

constexpr std::size_t kLimit = zembrix::standin::kMaxSettingsBytes;

struct Answer {
    int code;
    std::string message;
};

Answer FromString(COrvantaRouter& router, const std::string& text) {
    char message[1024] = {};
    const int code = router.InitSettings(text.c_str(), message, sizeof message);
    return {code, message};
}

Answer FromFile(COrvantaRouter& router, const std::string& path) {
    char message[1024] = {};
    const int code = router.InitSettingsFromFile(path.c_str(), message, sizeof message);
    return {code, message};
}

std::string WriteText(const TempDir& dir, const std::string& name, const std::string& text) {
    return dir.Write(name, std::vector<unsigned char>(text.begin(), text.end()));
}

std::vector<std::string> Names(COrvantaRouter& router) {
    std::vector<std::string> names;
    for (int index = 0; index < router.GetParameterTemplateCount(); ++index) {
        char name[1024] = {};
        EXPECT_EQ(router.GetParameterTemplateName(index, name, sizeof name), EC_OK);
        names.emplace_back(name);
    }
    return names;
}

const std::vector<std::string> kBuiltIn = {"Default", "ReadBarcodes", "ReadTextLines", "NormalizeDocument"};

// What a writer answered, and the text it made (none when it refused).
struct Written {
    int code;
    std::string text;
};

Written Output(COrvantaRouter& router, bool includeDefaultValues) {
    int code = -1;
    char* text = router.OutputSettings(nullptr, includeDefaultValues, &code);
    Written written{code, text != nullptr ? text : ""};
    EXPECT_EQ(code == EC_OK, text != nullptr);
    COrvantaRouter::FreeString(text);
    return written;
}

} // namespace

// A NUL put anywhere in settings text: the text after it was never parsed, so the settings are
// refused at the NUL's byte, wherever it stands (in a string, between values, after the whole
// object, before more text or a second object), and the settings stay as they were. A C string
// ends at a NUL, so only a file can bring one.
TEST(SettingsText, ANulByteAnywhereIsRefusedAtItsByte) {
    const std::string valid = "{\"Templates\": [{\"Name\": \"A\", \"Timeout\": 10}, {\"Name\": \"B\xC3\xA9\"}]} ";
    std::vector<std::pair<std::string, std::size_t>> texts;
    for (std::size_t at = 0; at <= valid.size(); ++at) {
        texts.emplace_back(valid.substr(0, at) + '\0' + valid.substr(at), at);
    }
    for (const std::string after : {"}}}] this is not JSON {{{", "\n", "{\"Templates\": [{\"Name\": \"C\"}]}"}) {
        texts.emplace_back(valid + '\0' + after, valid.size());
    }
    const TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    COrvantaRouter router;
    for (const auto& [text, at] : texts) {
        const Answer answer = FromFile(router, WriteText(dir, "nul.json", text));
        EXPECT_EQ(answer.code, EC_JSON_PARSE_FAILED) << "a NUL at " << at;
        EXPECT_EQ(answer.message.rfind("Failed to parse JSON string at byte " + std::to_string(at + 1), 0), 0u)
            << "a NUL at " << at << ": " << answer.message;
        EXPECT_EQ(Names(router), kBuiltIn) << "a NUL at " << at;
    }
}

// Every name of settings text (a template's, a model's, a key's) and every text parameter is
// refused holding U+0000, as a C string would cut it there; a key that the settings drop is named
// whole in its warning.
TEST(SettingsText, ANameOrTextHoldingUPlus0000IsRefused) {
    struct Case {
        const char* what;
        std::string text;
        int code;
        std::string message;
    };
    const std::string pattern = "holds a NUL character.";
    const Case cases[] = {
        {"names alike up to U+0000", R"({"Templates": [{"Name": "A\u0000x"}, {"Name": "A\u0000y"}]})",
         EC_TEMPLATE_NAME_INVALID, "The name holds a NUL character in the template at index 0."},
        {"a later name of U+0000 only", R"({"Templates": [{"Name": "A"}, {"Name": "\u0000"}]})",
         EC_TEMPLATE_NAME_INVALID, "The name holds a NUL character in the template at index 1."},
        {"a name ending in U+0000", R"({"Templates": [{"Name": "A\u0000"}]})", EC_TEMPLATE_NAME_INVALID,
         "The name holds a NUL character in the template at index 0."},
        {"a model name", R"({"Templates": [{"Name": "A", "ModelNames": ["m", "m\u0000"]}]})", EC_JSON_VALUE_INVALID,
         "\"ModelNames\" of template \"A\" holds a name with a NUL character."},
        {"a character model name",
         R"({"Templates": [{"Name": "A", "LabelRecognizerSettings": {"CharacterModelName": "\u0000m"}}]})",
         EC_JSON_VALUE_INVALID, "\"CharacterModelName\" of \"LabelRecognizerSettings\" of template \"A\" " + pattern},
        {"a barcode text pattern",
         R"({"Templates": [{"Name": "A", "BarcodeReaderSettings": {"BarcodeTextRegExPattern": "[0-9]\u0000"}}]})",
         EC_JSON_VALUE_INVALID,
         "\"BarcodeTextRegExPattern\" of \"BarcodeReaderSettings\" of template \"A\" " + pattern},
        {"an unknown key of the root", R"({"Templates": [{"Name": "A"}], "Ver\u0000sion": 1})",
         EC_UNSUPPORTED_JSON_KEY_WARNING, "Warning: the key \"Ver\\u0000sion\" is not supported and was ignored."},
        {"an unknown key of a template", R"({"Templates": [{"Name": "A", "Time\u0000out": 5}]})",
         EC_UNSUPPORTED_JSON_KEY_WARNING,
         "Warning: the key \"Time\\u0000out\" of template \"A\" is not supported and was ignored."},
        {"an unknown key of a section", R"({"Templates": [{"Name": "A", "BarcodeReaderSettings": {"\u0000": 1}}]})",
         EC_UNSUPPORTED_JSON_KEY_WARNING,
         "Warning: the key \"\\u0000\" of \"BarcodeReaderSettings\" of template \"A\" is not supported and was "
         "ignored."},
    };
    const TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    for (const Case& c : cases) {
        COrvantaRouter router;
        for (const bool file : {false, true}) {
            const Answer answer =
                file ? FromFile(router, WriteText(dir, "names.json", c.text)) : FromString(router, c.text);
            EXPECT_EQ(answer.code, c.code) << c.what << (file ? " from a file" : "");
            EXPECT_EQ(answer.message, c.message) << c.what << (file ? " from a file" : "");
            const bool taken = c.code == EC_UNSUPPORTED_JSON_KEY_WARNING;
            EXPECT_EQ(Names(router), taken ? std::vector<std::string>{"A"} : kBuiltIn) << c.what;
            router.ResetSettings();
        }
    }
}

// One bound for what a router reads and writes, met exactly. A template whose one model name is so
// long that its text with every parameter takes exactly the limit: both writers make that text,
// alike, and it reads back from a string and from a file; with one byte more (a space after it) it
// is refused by both before it is parsed, and the settings stay. A pattern of one character then
// makes the template's full text a byte too long: both writers refuse and write nothing, while its
// text of the parameters set, shorter, is written as ever.
TEST(SettingsText, WhatARouterWritesItReadsBackAndWhatItCouldNotItDoesNotWrite) {
    const auto withModel = [](std::size_t length) {
        return "{\"Templates\": [{\"Name\": \"A\", \"ModelNames\": [\"" + std::string(length, 'm') + "\"]}]}";
    };
    // The model is in no model buffer, and the settings are taken all the same.
    const auto taken = [](const Answer& answer) {
        return answer.code == EC_OK || answer.code == EC_MODEL_FILE_NOT_FOUND_WARNING;
    };
    std::size_t fitting = 0;
    {
        COrvantaRouter router;
        ASSERT_TRUE(taken(FromString(router, withModel(1))));
        fitting = kLimit - (Output(router, true).text.size() - 1);
    }
    const TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    COrvantaRouter router;
    ASSERT_TRUE(taken(FromString(router, withModel(fitting))));

    const Written full = Output(router, true);
    ASSERT_EQ(full.code, EC_OK);
    ASSERT_EQ(full.text.size(), kLimit);
    const std::string path = dir.File("full.json");
    ASSERT_EQ(router.OutputSettingsToFile(nullptr, path.c_str(), true), EC_OK);
    {
        std::ifstream file(path, std::ios::binary);
        EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(file), {}) == full.text) << "the writers differ";
    }
    for (const bool file : {false, true}) {
        COrvantaRouter back;
        const Answer read = file ? FromFile(back, path) : FromString(back, full.text);
        EXPECT_TRUE(taken(read)) << (file ? "from a file: " : "from a string: ") << read.message;
        EXPECT_EQ(Names(back), std::vector<std::string>{"A"});
    }
    const std::string tooLong = " is larger than settings may be (" + std::to_string(kLimit >> 20) + " MiB).";
    const std::string longer = full.text + " ";
    const std::string longerPath = WriteText(dir, "longer.json", longer);
    for (const bool file : {false, true}) {
        COrvantaRouter back;
        const Answer read = file ? FromFile(back, longerPath) : FromString(back, longer);
        EXPECT_EQ(read.code, EC_PARAMETER_VALUE_INVALID);
        EXPECT_EQ(read.message, (file ? "The file " + longerPath : std::string("The settings text")) + tooLong);
        EXPECT_EQ(Names(back), kBuiltIn);
    }

    tagSimplifiedOrvantaSettings simplified{};
    ASSERT_EQ(router.GetSimplifiedSettings("A", &simplified), EC_OK);
    simplified.barcodeSettings.barcodeTextRegExPattern[0] = 'a';
    ASSERT_EQ(router.UpdateSettings("A", &simplified), EC_OK);
    EXPECT_EQ(Output(router, true).code, EC_PARAMETER_VALUE_INVALID);
    const std::string refusedPath = dir.File("refused.json");
    EXPECT_EQ(router.OutputSettingsToFile(nullptr, refusedPath.c_str(), true), EC_PARAMETER_VALUE_INVALID);
    struct stat status;
    EXPECT_NE(::stat(refusedPath.c_str(), &status), 0) << "a file was written";
    const Written set = Output(router, false);
    EXPECT_EQ(set.code, EC_OK);
    EXPECT_LT(set.text.size(), kLimit);
}

// A region is four points: any other shape of "Points" is refused when the settings load, from a
// string and from a file alike, naming the parameter and its template, and the settings stay as
// they were. Counts from 0 to 9 of well-placed coordinates, and eight values of which one is of
// another type, or points written as objects.
TEST(SettingsText, ARegionOfOtherThanFourPointsIsRefused) {
    std::vector<std::pair<std::string, std::string>> shapes;
    const char* const coordinates[] = {"10", "20", "90", "20", "90", "80", "10", "80", "50"};
    for (std::size_t count = 0; count <= 9; ++count) {
        std::string points = "[";
        for (std::size_t index = 0; index < count; ++index) points += (index > 0 ? ", " : "") + std::string(coordinates[index]);
        shapes.emplace_back(std::to_string(count) + " values", points + "]");
    }
    for (const char* odd : {"\"20\"", "20.0", "2e1", "null", "true", "[20]", "{\"y\": 20}"}) {
        shapes.emplace_back(std::string("a coordinate of ") + odd,
                            std::string("[10, ") + odd + ", 90, 20, 90, 80, 10, 80]");
    }
    shapes.emplace_back("points as objects",
                        R"([{"x": 10, "y": 20}, {"x": 90, "y": 20}, {"x": 90, "y": 80}, {"x": 10, "y": 80}])");
    shapes.emplace_back("points as pairs", "[[10, 20], [90, 20], [90, 80], [10, 80]]");
    shapes.emplace_back("an object", R"({"x": 10, "y": 20})");
    shapes.emplace_back("a number", "8");
    shapes.emplace_back("a string", "\"10, 20, 90, 20, 90, 80, 10, 80\"");

    const TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    for (const auto& [what, points] : shapes) {
        const std::string text = R"({"Templates": [{"Name": "A"}, {"Name": "B", "RegionOfInterest": {"Points": )" +
                                 points + R"(, "MeasuredInPercentage": 1}}]})";
        const bool fourPoints = what == "8 values";
        for (const bool file : {false, true}) {
            COrvantaRouter router;
            const Answer answer = file ? FromFile(router, WriteText(dir, "region.json", text)) : FromString(router, text);
            const std::string where = what + (file ? " from a file" : " from a string");
            if (fourPoints) {
                EXPECT_EQ(answer.code, EC_OK) << where << ": " << answer.message;
                EXPECT_EQ(Names(router), (std::vector<std::string>{"A", "B"})) << where;
                continue;
            }
            EXPECT_EQ(answer.code, EC_JSON_TYPE_INVALID) << where;
            EXPECT_EQ(answer.message, "\"Points\" of \"RegionOfInterest\" of template \"B\" must be an array of 8 "
                                      "integers, x and y of each point.")
                << where;
            EXPECT_EQ(Names(router), kBuiltIn) << where;
        }
    }
}
