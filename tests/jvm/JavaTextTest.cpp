// SDK text made into Java strings: short text on the stack, NUL-terminated ASCII read by the JVM
// itself, and long text, all giving the same UTF-16.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "JNIText.h"
#include "JvmHarness.h"

using namespace zembrix_jni;
using zembrix_test::Env;
using zembrix_test::ExpectNoJavaException;

namespace {

// Sizes a u16string by GetStringLength and copies every UTF-16 unit into it, so the comparison is
// unit by unit: a character outside the BMP counts as two units and each U+FFFD as one.
std::u16string Read(JNIEnv* env, jstring text) {
    std::u16string units(static_cast<std::size_t>(env->GetStringLength(text)), u'\0');
    env->GetStringRegion(text, 0, static_cast<jsize>(units.size()), reinterpret_cast<jchar*>(units.data()));
    return units;
}

// One input and its expected result: utf8 is the exact byte sequence handed to NewJavaString,
// utf16 the exact units it must produce, and name labels any failure.
struct TextCase {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

// Well-formed text first, then malformed input where each bad sequence is expected to become a
// single U+FFFD, then long inputs built around the stack-size boundary.
std::vector<TextCase> Cases() {
    const std::string clef = "\xF0\x9D\x84\x9E";  // U+1D11E, a surrogate pair in UTF-16
    std::vector<TextCase> cases = {
        {"empty", "", u""},
        {"ascii", "ITEM-0042", u"ITEM-0042"},
        {"two and three bytes", "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC", u"Gr\u00FC\u00DFe \u20AC"},
        {"outside the BMP", "a" + clef + "b", u"a\U0001D11Eb"},
        {"cut sequence", "ab\xE2\x82", u"ab\uFFFD"},
        {"overlong form", "\xC0\xAF" "x", u"\uFFFDx"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD"},
        {"stray continuation", "\x80z", u"\uFFFDz"},
    };
    // Around the length that still fits the stack: 256 bytes and 257, a pair at the very end.
    for (std::size_t before : {252u, 253u, 300u}) {
        // Each expected string is the same run of 'a' followed by the two surrogate units, so a
        // four-byte sequence split at a buffer boundary would show up as a mismatch.
        cases.push_back({"long, a pair at the end", std::string(before, 'a') + clef,
                         std::u16string(before, u'a') + u"\U0001D11E"});
    }
    cases.push_back({"long ascii", std::string(1000, 'q'), std::u16string(1000, u'q')});
    // A four-byte lead cut after two bytes, after 400 ASCII bytes: the leftover bytes must give
    // exactly one U+FFFD on the long-text path.
    cases.push_back({"long, invalid at the end", std::string(400, 'r') + "\xF0\x9D", std::u16string(400, u'r') + u"\uFFFD"});
    return cases;
}

} // namespace

// Every case goes through both overloads, counted (data, size) and NUL-terminated (c_str), and
// both must give the same units; each local reference is deleted inside the loop so they do not
// pile up over the cases.
TEST(JavaStrings, NewJavaStringGivesTheSameUtf16ShortOrLongAsciiOrNot) {
    JNIEnv* env = Env();
    for (const TextCase& c : Cases()) {
        jstring counted = NewJavaString(env, c.utf8.data(), c.utf8.size());
        ExpectNoJavaException(env);
        ASSERT_NE(counted, nullptr) << c.name;
        EXPECT_EQ(Read(env, counted), c.utf16) << c.name << " (" << c.utf8.size() << " bytes)";
        env->DeleteLocalRef(counted);

        jstring terminated = NewJavaString(env, c.utf8.c_str());
        ExpectNoJavaException(env);
        ASSERT_NE(terminated, nullptr) << c.name;
        EXPECT_EQ(Read(env, terminated), c.utf16) << c.name << ", NUL-terminated";
        env->DeleteLocalRef(terminated);
    }
}

// The counted overload takes all three bytes, so the NUL survives as a unit of value 0, while the
// terminated overload stops at it; a null pointer gives nullptr from both overloads, even with a
// length of 3, and raises nothing.
TEST(JavaStrings, NewJavaStringKeepsAnEmbeddedNulOfCountedTextAndStopsAtItOtherwise) {
    JNIEnv* env = Env();
    const char text[] = {'A', '\0', 'B'};
    jstring counted = NewJavaString(env, text, sizeof text);
    // The length argument is needed because the literal alone would end the u16string at the NUL.
    EXPECT_EQ(Read(env, counted), std::u16string(u"A\0B", 3));
    jstring terminated = NewJavaString(env, text);
    EXPECT_EQ(Read(env, terminated), u"A");
    EXPECT_EQ(NewJavaString(env, nullptr), nullptr);
    EXPECT_EQ(NewJavaString(env, nullptr, 3), nullptr);
    env->DeleteLocalRef(counted);
    env->DeleteLocalRef(terminated);
    ExpectNoJavaException(env);
}
