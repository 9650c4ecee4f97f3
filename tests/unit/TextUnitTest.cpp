// UTF-8 and UTF-16 conversion, and the SDK stand-in's error texts.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "JNIException.h"
#include "JNIText.h"
#include "ZembrixCore.h"

using namespace zembrix_jni;

TEST(Text, Utf8ToUtf16RoundTripsEveryPlaneAndReplacesInvalidInput) {
    struct Case {
        const char* name;
        std::string utf8;
        std::u16string utf16;
        bool roundTrips;
    };
    // Each invalid input becomes U+FFFD: the truncated sequence gives a single replacement for the
    // whole sequence, and the overlong form gives one for its two bytes.
    const Case cases[] = {
        {"ascii", "abc", u"abc", true},
        {"two and three bytes", "\xC3\xA9\xE4\xB8\xAD", u"\u00E9\u4E2D", true},
        {"outside the BMP", "a\xF0\x9F\x98\x80z", u"a\U0001F600z", true},
        {"embedded NUL", std::string("a\0b", 3), std::u16string(u"a\0b", 3), true},
        {"stray continuation", "a\x80z", u"a\uFFFDz", false},
        {"truncated sequence", "a\xE4\xB8", u"a\uFFFD", false},
        {"overlong", "\xC0\xAF", u"\uFFFD", false},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToUtf16(c.utf8.data(), c.utf8.size()), c.utf16) << c.name;
        if (c.roundTrips) {
            // Starts true, so the check below shows the call clears the flag when no lone
            // surrogate is found.
            bool lone = true;
            EXPECT_EQ(Utf16ToUtf8(reinterpret_cast<const jchar*>(c.utf16.data()), c.utf16.size(), &lone), c.utf8)
                << c.name;
            EXPECT_FALSE(lone) << c.name;
        }
    }
    // A lone high surrogate between two letters: the conversion replaces it in the output and
    // reports it through the flag.
    const std::u16string lone = u"x\xD800y";
    bool found = false;
    EXPECT_EQ(Utf16ToUtf8(reinterpret_cast<const jchar*>(lone.data()), lone.size(), &found), "x\xEF\xBF\xBDy");
    EXPECT_TRUE(found);
}

TEST(Text, ExceptionMessages) {
    EXPECT_STREQ(NullPointerObjectException("nativeResult").what(), "nativeResult is null");
    EXPECT_STREQ(NullPointerFunctionException("MakeJParsedResult").what(), "MakeJParsedResult not found");
    // The bounds are printed as given, even when the range is empty.
    EXPECT_STREQ(IndexOutOfRangeException("index", 0, -1).what(), "index is out of range: [0, -1]");
    EXPECT_STREQ(JNINoClassDefFoundException().what(), "");
}

TEST(Text, ErrorStringsAreFixedAndUnknownCodesGetAGenericText) {
    EXPECT_STREQ(HYX_GetErrorString(0), "Successful.");
    // Neighbouring codes get different texts.
    EXPECT_STRNE(HYX_GetErrorString(-10076), HYX_GetErrorString(-10077));
    EXPECT_STREQ(HYX_GetErrorString(12345), "Unknown error code.");
    EXPECT_STREQ(HYX_GetErrorString(-10005), "The file is not found.");
    // Callers tell the codes apart by their texts: each code has one of its own, every time.
    const ErrorCode codes[] = {
        EC_OK, EC_UNKNOWN, EC_NO_MEMORY, EC_NULL_POINTER, EC_LICENSE_INVALID, EC_FILE_NOT_FOUND,
        EC_FILE_TYPE_NOT_SUPPORTED, EC_FILE_SAVE_FAILED, EC_INDEX_INVALID, EC_JSON_PARSE_FAILED,
        EC_JSON_TYPE_INVALID, EC_JSON_KEY_INVALID, EC_JSON_VALUE_INVALID, EC_TEMPLATE_NAME_INVALID,
        EC_PARAMETER_VALUE_INVALID, EC_IMAGE_READ_FAILED, EC_TIMEOUT, EC_MODULE_NOT_FOUND, EC_BASE64_INVALID,
        EC_CAPTURING_RUNNING, EC_UNSUPPORTED_JSON_KEY_WARNING, EC_MODEL_FILE_NOT_FOUND_WARNING,
    };
    // Seeded with the generic text, so a known code that falls back to it fails the uniqueness
    // check.
    std::set<std::string> texts = {"Unknown error code."};
    for (const ErrorCode code : codes) {
        const std::string text = HYX_GetErrorString(code);
        EXPECT_TRUE(texts.insert(text).second) << code << ": \"" << text << "\" is not its own";
        // A second call gives the same text as the first.
        EXPECT_EQ(HYX_GetErrorString(code), text) << code;
    }
}
