// Settings text at the edges of what the stand-in router reads: NUL bytes and characters, and the
// one bound of the text's length, which what it reads and what it writes share.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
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

// The text a router writes, or the code of its refusal as the text.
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

// Templates named alike, of one length, that set nothing.
std::string ManyTemplates(int count) {
    std::string text = "{\"Templates\": [";
    for (int index = 0; index < count; ++index) {
        char name[16];
        std::snprintf(name, sizeof name, "T%06d", index);
        text += std::string(index > 0 ? ", " : "") + "{\"Name\": \"" + name + "\"}";
    }
    return text + "]}";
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

// The bound holds for text from a string as for a file: text of the limit is read, one byte more is
// refused before it is parsed, and the settings stay.
TEST(SettingsText, TextOfTheLimitIsReadFromAStringOrAFileAndOneByteMoreFromNeither) {
    const std::string settings = "{\"Templates\": [{\"Name\": \"A\"}]}";
    const TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    const std::string tooLong = " is larger than settings may be (" + std::to_string(kLimit >> 20) + " MiB).";
    for (const std::size_t length : {kLimit, kLimit + 1}) {
        std::string text = settings;
        text.resize(length, ' ');
        const std::string path = WriteText(dir, "long.json", text);
        COrvantaRouter router;
        const Answer fromString = FromString(router, text);
        const Answer fromFile = FromFile(router, path);
        if (length == kLimit) {
            EXPECT_EQ(fromString.code, EC_OK) << fromString.message;
            EXPECT_EQ(fromFile.code, EC_OK) << fromFile.message;
            EXPECT_EQ(Names(router), std::vector<std::string>{"A"});
        } else {
            EXPECT_EQ(fromString.code, EC_PARAMETER_VALUE_INVALID);
            EXPECT_EQ(fromString.message, "The settings text" + tooLong);
            EXPECT_EQ(fromFile.code, EC_PARAMETER_VALUE_INVALID);
            EXPECT_EQ(fromFile.message, "The file " + path + tooLong);
            EXPECT_EQ(Names(router), kBuiltIn);
        }
    }
}

// What a router writes it reads back. A template whose one model name is as long as it may be, so
// that its text with every parameter takes exactly the limit, is written by both writers alike
// and read back the same; a byte more, and both refuse and write nothing, while its text of the
// parameters set, shorter, is written as ever. The text of five thousand templates that set
// nothing is too long with every parameter, and reads back without.
TEST(SettingsText, WhatARouterWritesItReadsBackAndWhatItCouldNotItDoesNotWrite) {
    const auto withModel = [](std::size_t length) {
        return "{\"Templates\": [{\"Name\": \"A\", \"ModelNames\": [\"" + std::string(length, 'm') + "\"]}]}";
    };
    const auto load = [](COrvantaRouter& router, const std::string& text) {
        const Answer answer = FromString(router, text);
        // The model is in no model buffer, and the settings are taken all the same.
        EXPECT_TRUE(answer.code == EC_OK || answer.code == EC_MODEL_FILE_NOT_FOUND_WARNING) << answer.message;
    };
    std::size_t fitting = 0;
    {
        COrvantaRouter router;
        load(router, withModel(1));
        fitting = kLimit - (Output(router, true).text.size() - 1);
    }
    const TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    struct Case {
        std::string what;
        std::string text;
        bool fits;
    };
    const Case cases[] = {
        {"a model name that fills the limit", withModel(fitting), true},
        {"a model name a byte longer", withModel(fitting + 1), false},
        {"5000 templates", ManyTemplates(5000), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        COrvantaRouter router;
        load(router, c.text);
        const Written full = Output(router, true);
        const std::string path = dir.File("full.json");
        std::remove(path.c_str());
        const int toFile = router.OutputSettingsToFile(nullptr, path.c_str(), true);
        if (c.fits) {
            ASSERT_EQ(full.code, EC_OK);
            EXPECT_EQ(full.text.size(), kLimit);
            EXPECT_EQ(toFile, EC_OK);
            std::ifstream file(path, std::ios::binary);
            EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(file), {}) == full.text) << "the writers differ";
            COrvantaRouter fromFile;
            const Answer read = FromFile(fromFile, path);
            EXPECT_TRUE(read.code == EC_OK || read.code == EC_MODEL_FILE_NOT_FOUND_WARNING) << read.message;
            EXPECT_EQ(Output(fromFile, true).text, full.text);
        } else {
            EXPECT_EQ(full.code, EC_PARAMETER_VALUE_INVALID);
            EXPECT_EQ(toFile, EC_PARAMETER_VALUE_INVALID);
            struct stat status;
            EXPECT_NE(::stat(path.c_str(), &status), 0) << "a file was written";
        }
        const Written set = Output(router, false);
        ASSERT_EQ(set.code, EC_OK);
        EXPECT_LT(set.text.size(), kLimit);
        if (set.text.size() < kLimit / 16) {
            COrvantaRouter back;
            load(back, set.text);
            EXPECT_EQ(Output(back, false).text, set.text);
        }
    }
}
