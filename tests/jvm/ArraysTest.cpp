// Views of Java arrays and strings, and the conversions between Java and native ranges.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "JNIArray.h"
#include "JNIException.h"
#include "JNIString.h"
#include "JNIText.h"
#include "JvmHarness.h"

using namespace zembrix_jni;
using zembrix_test::Env;
using zembrix_test::ExpectNoJavaException;
using zembrix_test::LocalFrame;
using zembrix_test::TakePendingException;

namespace {

// A native frame's guaranteed capacity. -Xcheck:jni warns (failing the scenario) once a frame holds
// 32 local references beyond its planned capacity, so the tests use arrays of 100 elements.
constexpr jint kFrame = 16;

// Makes a Java int array as long as `values` and copies them in; the local reference belongs to
// the caller's LocalFrame.
jintArray IntArray(JNIEnv* env, const std::vector<jint>& values) {
    jintArray array = env->NewIntArray(static_cast<jsize>(values.size()));
    env->SetIntArrayRegion(array, 0, static_cast<jsize>(values.size()), values.data());
    return array;
}

// Element i holds 0.5 * i, so a test can predict any value: element 8 is 4.0.
jdoubleArray DoubleArray(JNIEnv* env, std::size_t count) {
    jdoubleArray array = env->NewDoubleArray(static_cast<jsize>(count));
    std::vector<jdouble> values(count);
    for (std::size_t i = 0; i < count; ++i) values[i] = 0.5 * static_cast<double>(i);
    env->SetDoubleArrayRegion(array, 0, static_cast<jsize>(count), values.data());
    return array;
}

// Element i is the Java string "s" followed by i, so element 99 is "s99".
jobjectArray StringArray(JNIEnv* env, int count) {
    jclass stringClass = env->FindClass("java/lang/String");
    jobjectArray array = env->NewObjectArray(count, stringClass, nullptr);
    for (int i = 0; i < count; ++i) {
        jstring text = NewJavaString(env, ("s" + std::to_string(i)).c_str());
        env->SetObjectArrayElement(array, i, text);
        // Each string's local reference is dropped once the array holds it, so building 100
        // elements never comes near the frame's planned capacity of 16 plus the 32 that
        // -Xcheck:jni allows.
        env->DeleteLocalRef(text);
    }
    env->DeleteLocalRef(stringClass);
    return array;
}

// Reads the whole array back, sized by its Java length, so tests compare against a plain vector.
std::vector<jint> ReadInts(JNIEnv* env, jintArray array) {
    std::vector<jint> values(static_cast<std::size_t>(env->GetArrayLength(array)));
    env->GetIntArrayRegion(array, 0, static_cast<jsize>(values.size()), values.data());
    return values;
}

// Copies the UTF-16 code units as they are, giving the exact Java content rather than any UTF-8
// form of it.
std::u16string ReadUtf16(JNIEnv* env, jstring text) {
    std::u16string value(static_cast<std::size_t>(env->GetStringLength(text)), u'\0');
    env->GetStringRegion(text, 0, static_cast<jsize>(value.size()), reinterpret_cast<jchar*>(value.data()));
    return value;
}

// Runs `body` as a native would and returns the Java exception it raised.
template <typename Body>
zembrix_test::PendingException RaisedBy(Body&& body) {
    // The body runs inside JNINativeFrame as a native method would, and whatever exception that
    // leaves pending is then handed back by TakePendingException for the test to check.
    JNINativeFrame(Env(), [&] { body(); });
    return TakePendingException(Env());
}

// Each enumerator's value is the number in its name, from 0 to 11, so Java int 1 stands for
// Mode::One and Mode::Ten goes out as 10.
enum class Mode { Zero, One, Two, Three, Four, Five, Six, Seven, Eight, Nine, Ten, Eleven };

} // namespace

// A null array and a zero-length array must look alike to every kind of view and conversion: no
// buffer, size 0, and no exception.
TEST(JavaArrays, NullAndEmptyArraysGiveEmptyResultsWithoutError) {
    JNIEnv* env = Env();
    LocalFrame frame(env, kFrame);
    jintArray emptyInts = env->NewIntArray(0);
    jclass objectClass = env->FindClass("java/lang/Object");
    jobjectArray emptyObjects = env->NewObjectArray(0, objectClass, nullptr);

    for (jintArray array : {static_cast<jintArray>(nullptr), emptyInts}) {
        auto standard = MakeStandardUniqueArrayViewFromJArray(env, array, JNI_FALSE);
        EXPECT_EQ(standard.data(), nullptr);
        EXPECT_EQ(standard.size(), 0u);
        auto erased = MakeUniqueArrayViewFromJArray<true, true>(env, array, JNI_FALSE);
        EXPECT_EQ(erased.data(), nullptr);
        EXPECT_TRUE(ConvertJArrayToCArray(env, array, [](jint v) { return v; }).empty());
    }
    for (jobjectArray array : {static_cast<jobjectArray>(nullptr), emptyObjects}) {
        auto view = MakeStandardUniqueArrayViewFromJArray(env, array, JNI_FALSE);
        EXPECT_EQ(view.data(), nullptr);  // no buffer allocated
        EXPECT_EQ(view.size(), 0u);
    }
    // A fixed-size read that needs 9 elements still gives an empty view for null without raising,
    // while an empty non-null array raises (see the short-array test).
    EXPECT_EQ(MakeSimpleUniqueArrayViewFromJArray(env, static_cast<jdoubleArray>(nullptr), JNI_FALSE, 9).data(),
              nullptr);

    int target[3] = {7, 8, 9};
    // With a null source nothing is written, the returned end is the start of the target, and all
    // three slots keep 7, 8, 9.
    EXPECT_EQ(TransformJArrayToCArray(env, nullptr, target), target);
    EXPECT_EQ(target[0], 7);
    EXPECT_EQ(target[2], 9);
    ExpectNoJavaException(env);
}

// Writing through a view must never reach the Java array: after the edits at 99 and 77 the array
// still reads 1, 2, 3.
TEST(JavaArrays, PrimitiveViewsReadInPlaceAndNeverCopyBack) {
    JNIEnv* env = Env();
    LocalFrame frame(env, kFrame);
    jintArray ints = IntArray(env, {1, 2, 3});
    {
        auto view = MakeStandardUniqueArrayViewFromJArray(env, ints, JNI_TRUE);
        ASSERT_EQ(view.size(), 3u);
        EXPECT_EQ(std::vector<jint>(view.begin(), view.end()), (std::vector<jint>{1, 2, 3}));
        view[0] = 99;
        view.reset();
        EXPECT_EQ(view.data(), nullptr);
        // A second reset on a view already emptied must do nothing, so releasing twice is
        // harmless.
        view.reset();
    }
    {
        auto erased = MakeUniqueArrayViewFromJArray<true, true>(env, ints, JNI_FALSE);
        erased[1] = 77;
    }
    EXPECT_EQ(ReadInts(env, ints), (std::vector<jint>{1, 2, 3}));

    jbyteArray bytes = env->NewByteArray(2);
    const jbyte values[2] = {-1, 5};
    env->SetByteArrayRegion(bytes, 0, 2, values);
    auto byteView = MakeStandardUniqueArrayViewFromJArray(env, bytes, JNI_FALSE);
    // Byte views give signed char, so Java's -1 reads back as -1 and not as 255.
    static_assert(std::is_same_v<std::remove_reference_t<decltype(byteView[0])>, signed char>);
    EXPECT_EQ(byteView[0], -1);
    EXPECT_EQ(byteView[1], 5);
    ExpectNoJavaException(env);
}

TEST(JavaArrays, FixedSizeReadsCheckTheLengthFirst) {
    JNIEnv* env = Env();
    LocalFrame frame(env, kFrame);
    for (std::size_t length : {std::size_t{9}, std::size_t{12}}) {
        jdoubleArray matrix = DoubleArray(env, length);
        auto view = MakeSimpleUniqueArrayViewFromJArray(env, matrix, JNI_FALSE, 9);
        ASSERT_NE(view.data(), nullptr);
        EXPECT_EQ(view.size(), length);
        EXPECT_EQ(view[8], 4.0);
    }

    jdoubleArray shortMatrix = DoubleArray(env, 8);
    // Eight elements where 9 are needed raises IllegalArgumentException, and the message gives
    // both counts.
    auto raised = RaisedBy([&] { MakeSimpleUniqueArrayViewFromJArray(env, shortMatrix, JNI_FALSE, 9); });
    EXPECT_EQ(raised.className, "java.lang.IllegalArgumentException");
    EXPECT_EQ(raised.message, "Java array has 8 elements, at least 9 are required");

    jintArray emptyVector = env->NewIntArray(0);
    // An empty but non-null array is checked like any other: 0 is less than 4, so it raises.
    raised = RaisedBy([&] { MakeSimpleUniqueArrayViewFromJArray(env, emptyVector, JNI_FALSE, 4); });
    EXPECT_EQ(raised.className, "java.lang.IllegalArgumentException");

    // Object arrays are checked the same way: 3 strings where 4 are needed.
    jobjectArray threePoints = StringArray(env, 3);
    raised = RaisedBy([&] { MakeSimpleUniqueArrayViewFromJArray(env, threePoints, JNI_FALSE, 4); });
    EXPECT_EQ(raised.message, "Java array has 3 elements, at least 4 are required");
}

// 100 elements is more than kFrame's 16 plus the 32 local references -Xcheck:jni allows, so the
// view must hold its references without overrunning the frame; with `global` set they must be
// global references instead.
TEST(JavaArrays, ObjectViewsHoldReferencesBeyondTheFrameCapacity) {
    JNIEnv* env = Env();
    LocalFrame frame(env, kFrame);
    jobjectArray strings = StringArray(env, 100);
    for (jboolean global : {JNI_FALSE, JNI_TRUE}) {
        auto view = MakeStandardUniqueArrayViewFromJArray(env, strings, global);
        ASSERT_EQ(view.size(), 100u);
        EXPECT_EQ(env->GetObjectRefType(view[0]), global ? JNIGlobalRefType : JNILocalRefType);
        EXPECT_EQ(JavaStringToUtf8(env, static_cast<jstring>(view[99])), "s99");
    }
    ExpectNoJavaException(env);
}

// The target has 8 slots, so 12 source values fill only 8 and the end returned is modes + 8; each
// int becomes the Mode with that number.
TEST(JavaArrays, TransformJArrayToCArrayFillsAtMostTheFixedSlots) {
    JNIEnv* env = Env();
    LocalFrame frame(env, kFrame);
    Mode modes[8];
    std::fill(std::begin(modes), std::end(modes), Mode::Zero);
    jintArray twelve = IntArray(env, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 11});
    EXPECT_EQ(TransformJArrayToCArray(env, twelve, modes), modes + 8);
    EXPECT_EQ(modes[0], Mode::One);
    EXPECT_EQ(modes[7], Mode::Eight);

    std::fill(std::begin(modes), std::end(modes), Mode::Eleven);
    jintArray three = IntArray(env, {2, 3, 4});
    // Three values fill slots 0 to 2 (2, 3, 4 give Two, Three, Four) and slots 3 to 7 keep the
    // Mode::Eleven written before.
    EXPECT_EQ(TransformJArrayToCArray(env, three, modes), modes + 3);
    EXPECT_EQ(modes[2], Mode::Four);
    EXPECT_EQ(modes[3], Mode::Eleven);
    EXPECT_EQ(modes[7], Mode::Eleven);
}

TEST(JavaArrays, MakeJArrayFromCArrayCopiesPrimitivesWhole) {
    JNIEnv* env = Env();
    LocalFrame frame(env, kFrame);
    const unsigned char pixels[4] = {0, 127, 128, 255};
    // Bytes are copied bit for bit: 127 stays 127 while 255 comes back as Java's -1.
    jbyteArray bytes = MakeJArrayFromCArray<jbyteArray>(env, Span<const unsigned char>(pixels, 4), nullptr);
    jbyte readBytes[4];
    env->GetByteArrayRegion(bytes, 0, 4, readBytes);
    EXPECT_EQ(readBytes[1], 127);
    EXPECT_EQ(readBytes[3], -1);

    const Mode modes[2] = {Mode::Three, Mode::Ten};
    EXPECT_EQ(ReadInts(env, MakeJArrayFromCArray<jintArray>(env, modes, nullptr)), (std::vector<jint>{3, 10}));
    // An unsigned value above INT_MAX wraps: 4000000000 minus 2^32 gives -294967296.
    std::vector<unsigned int> indices = {4000000000u, 1u};
    EXPECT_EQ(ReadInts(env, MakeJArrayFromCArray<jintArray>(env, Span<unsigned int>(indices.data(), 2), nullptr)),
              (std::vector<jint>{-294967296, 1}));
    // Shorts are widened with their sign kept, so -3 stays -3.
    const short widened[2] = {-3, 4};
    EXPECT_EQ(ReadInts(env, MakeJArrayFromCArray<jintArray>(env, widened, nullptr)), (std::vector<jint>{-3, 4}));

    const float range[2] = {0.25f, 8.5f};
    jfloatArray floats = MakeJArrayFromCArray<jfloatArray>(env, range, nullptr);
    jfloat readFloats[2];
    env->GetFloatArrayRegion(floats, 0, 2, readFloats);
    EXPECT_EQ(readFloats[1], 8.5f);

    const double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    jdoubleArray doubles = MakeJArrayFromCArray<jdoubleArray>(env, matrix, nullptr);
    EXPECT_EQ(env->GetArrayLength(doubles), 9);

    // An empty source still gives a real zero-length Java array, not null, unlike views of empty
    // arrays.
    jbyteArray none = MakeJArrayFromCArray<jbyteArray>(env, Span<const unsigned char>(), nullptr);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(env->GetArrayLength(none), 0);
    ExpectNoJavaException(env);
}

TEST(JavaArrays, MakeJArrayFromCArrayDeletesElementsAndStopsAtTheFirstFailure) {
    JNIEnv* env = Env();
    LocalFrame frame(env, kFrame);
    jclass stringClass = env->FindClass("java/lang/String");
    std::vector<int> numbers(100);
    for (int i = 0; i < 100; ++i) numbers[static_cast<std::size_t>(i)] = i;
    auto toString = [env](int n) { return NewJavaString(env, std::to_string(n).c_str()); };
    // 100 converted strings again exceed the frame, so each element's local reference must be
    // dropped as it is stored; stringClass sets the element type.
    jobjectArray strings = MakeJArrayFromCArray<jobjectArray>(env, numbers, toString, stringClass);
    ASSERT_NE(strings, nullptr);
    // GetObjectArrayElement makes a new local reference, which is deleted once read.
    jobject last = env->GetObjectArrayElement(strings, 99);
    EXPECT_EQ(JavaStringToUtf8(env, static_cast<jstring>(last)), "99");
    env->DeleteLocalRef(last);

    int calls = 0;
    // The numbers start at 0, so n == 2 is the third call; it throws and returns null.
    auto failAtThird = [env, &calls](int n) -> jobject {
        ++calls;
        if (n == 2) {
            env->ThrowNew(env->FindClass("java/lang/IllegalStateException"), "element 2");
            return nullptr;
        }
        return NewJavaString(env, "ok");
    };
    // After the failure the result is null, no further element is converted (exactly 3 calls), and
    // the converter's exception stays pending.
    EXPECT_EQ(MakeJArrayFromCArray<jobjectArray>(env, numbers, failAtThird, stringClass), nullptr);
    EXPECT_EQ(calls, 3);
    auto raised = TakePendingException(env);
    EXPECT_EQ(raised.className, "java.lang.IllegalStateException");
    EXPECT_EQ(raised.message, "element 2");
}

TEST(JavaArrays, ConvertJArrayToCArrayConvertsEachElementInOrder) {
    JNIEnv* env = Env();
    LocalFrame frame(env, kFrame);
    jintArray pages = IntArray(env, {3, 1, 2});
    // Results keep the source order: 3, 1, 2 become 30, 10, 20.
    EXPECT_EQ(ConvertJArrayToCArray(env, pages, [](jint page) { return static_cast<long>(page) * 10; }),
              (std::vector<long>{30, 10, 20}));

    jobjectArray strings = StringArray(env, 100);
    auto texts = ConvertJArrayToCArray(env, strings, [env](jobject s) {
        return JavaStringToUtf8(env, static_cast<jstring>(s));
    });
    ASSERT_EQ(texts.size(), 100u);
    EXPECT_EQ(texts[17], "s17");

    // An exception raised on the third call must stop the conversion even though the converter
    // still returns 0, so calls stays at 3.
    int calls = 0;
    auto raised = RaisedBy([&] {
        ConvertJArrayToCArray(env, strings, [env, &calls](jobject) {
            if (++calls == 3) env->ThrowNew(env->FindClass("java/lang/IllegalStateException"), "third");
            return 0;
        });
    });
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(raised.className, "java.lang.IllegalStateException");
}

// A 256-byte field holds at most 255 bytes and a terminator, and a cut never splits a UTF-8
// character: 400 bytes of two-byte characters keep 254, and "a" plus 70 four-byte characters keeps
// 1 + 63 * 4 = 253.
TEST(JavaStrings, FixedFieldsAreCutAtAWholeCharacter) {
    JNIEnv* env = Env();
    LocalFrame frame(env, kFrame);
    const std::string smiley = "\xF0\x9F\x98\x80";
    std::string smileys = "a";
    for (int i = 0; i < 70; ++i) smileys += smiley;  // 281 bytes; 255 falls inside a character
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    std::string twoByte;
    for (int i = 0; i < 200; ++i) twoByte += "\xC3\xA9";
    const Case cases[] = {
        {"300 ascii bytes", std::string(300, 'x'), std::string(255, 'x')},
        {"255 bytes fit", std::string(255, 'y'), std::string(255, 'y')},
        {"two-byte characters", twoByte, twoByte.substr(0, 254)},
        {"outside the BMP", smileys, smileys.substr(0, 1 + 63 * 4)},
    };
    for (const Case& c : cases) {
        char field[256];
        // Filling with '#' first makes a missing terminator or a stray write show in the
        // comparison.
        std::fill(std::begin(field), std::end(field), '#');
        jstring text = NewJavaString(env, c.text.data(), c.text.size());
        TransformJStringToCArray(env, text, field);
        EXPECT_EQ(std::string(field), c.expected) << c.name;
        env->DeleteLocalRef(text);
    }

    char field[4] = {'#', '#', '#', '#'};
    // A null string leaves an empty field.
    TransformJStringToCArray(env, nullptr, field);
    EXPECT_EQ(field[0], '\0');
    char tiny[1] = {'#'};
    jstring abc = NewJavaString(env, "abc");
    // A one-byte field has room only for the terminator, so any text becomes empty.
    TransformJStringToCArray(env, abc, tiny);
    EXPECT_EQ(tiny[0], '\0');
    ExpectNoJavaException(env);
}

TEST(JavaStrings, FieldsBecomeJavaStrings) {
    JNIEnv* env = Env();
    LocalFrame frame(env, kFrame);
    char unterminated[256];
    std::fill(std::begin(unterminated), std::end(unterminated), 'z');
    // Without a NUL the whole array becomes the string: all 256 chars.
    jstring full = MakeJStringFromCCharArray(env, unterminated);
    EXPECT_EQ(env->GetStringLength(full), 256);

    const char terminated[16] = "abc\0garbage";
    // Conversion stops at the first NUL, so the bytes after it are ignored.
    EXPECT_EQ(ReadUtf16(env, MakeJStringFromCCharArray(env, terminated)), u"abc");

    const char wide[8] = "\xF0\x9F\x98\x80\xC3\xA9";
    // The 4-byte UTF-8 character becomes a UTF-16 surrogate pair, followed by U+00E9.
    EXPECT_EQ(ReadUtf16(env, MakeJStringFromCCharArray(env, wide)), u"\U0001F600\u00E9");
    ExpectNoJavaException(env);
}

TEST(JavaStrings, JavaTextReachesNativeCodeAsStandardUtf8) {
    JNIEnv* env = Env();
    LocalFrame frame(env, kFrame);
    const std::u16string utf16 = u"a\U0001F600b";
    // The string is built from UTF-16 with a surrogate pair, so native code must get the 4-byte
    // standard UTF-8 form, not JNI's modified UTF-8 with two 3-byte surrogates.
    jstring text = env->NewString(reinterpret_cast<const jchar*>(utf16.data()), static_cast<jsize>(utf16.size()));
    const std::string expected("a\xF0\x9F\x98\x80" "b");
    // Both makers must agree: data and size give the exact bytes, and the const char* conversion
    // gives the same text ended by NUL.
    for (const JNIUTFString& view : {MakeInplaceJNIUTFString(env, text), MakeInplaceJNIUTFStringWithLength(env, text)}) {
        ASSERT_NE(view.data(), nullptr);
        EXPECT_EQ(std::string(view.data(), view.size()), expected);
        EXPECT_STREQ(static_cast<const char*>(view), expected.c_str());
    }
    // A null Java string, like a default JNIUTFString, gives null data and size 0.
    const JNIUTFString none = MakeInplaceJNIUTFString(env, nullptr);
    EXPECT_EQ(none.data(), nullptr);
    EXPECT_EQ(none.size(), 0u);
    EXPECT_EQ(JNIUTFString().data(), nullptr);
    ExpectNoJavaException(env);
}

// The SDK would read a C string only up to its U+0000, and a lone surrogate has no UTF-8 (as
// U+FFFD, two different strings would become one): such a string is refused, naming the argument,
// wherever the character stands, and a field keeps what it held.
TEST(JavaStrings, TextHoldingUPlus0000OrALoneSurrogateIsRefusedNamingTheArgument) {
    JNIEnv* env = Env();
    LocalFrame frame(env, kFrame);
    struct Case {
        const char* name;
        std::function<void(JNIEnv*, jstring)> convert;
    };
    // Every refused conversion must leave this field as "kept".
    char field[8] = "kept";
    const Case cases[] = {
        {"view", [](JNIEnv* e, jstring s) { MakeInplaceJNIUTFString(e, s, "filePath"); }},
        {"view with length", [](JNIEnv* e, jstring s) { MakeInplaceJNIUTFStringWithLength(e, s, "filePath"); }},
        {"fixed field", [&field](JNIEnv* e, jstring s) { TransformJStringToCArray(e, s, field, "filePath"); }},
    };
    const std::string nul = "filePath holds U+0000";
    const std::string lone = "filePath holds a lone surrogate";
    // U+0000 at the start, in the middle and after a pair; lone surrogates in the middle, at the
    // end, at the start, in reversed order, and next to a complete pair, where a check of pairs
    // alone would miss them.
    const std::pair<std::u16string, std::string> texts[] = {
        {std::u16string(u"a\0b", 3), nul},
        {std::u16string(u"\0", 1), nul},
        {std::u16string(u"\U0001F600\0", 3), nul},
        {std::u16string(u"x") + char16_t(0xD800) + u".png", lone},
        {std::u16string(u"x") + char16_t(0xDBFF), lone},
        {std::u16string(1, char16_t(0xDC00)) + u"x", lone},
        {std::u16string(u"a") + char16_t(0xDFFF) + char16_t(0xD800) + u"b", lone},
        {std::u16string(u"\U0001F600") + char16_t(0xD83D) + u"x", lone},
        {std::u16string(u"\U0001F600") + char16_t(0xDE00), lone},
    };
    for (const auto& [utf16, message] : texts) {
        // NewString from UTF-16 passes U+0000 and lone surrogates to Java unchanged.
        jstring text = env->NewString(reinterpret_cast<const jchar*>(utf16.data()), static_cast<jsize>(utf16.size()));
        for (const Case& c : cases) {
            // Each conversion is tried on its own inside RaisedBy, so one refusal's exception
            // never carries into the next case.
            const auto raised = RaisedBy([&] { c.convert(env, text); });
            EXPECT_EQ(raised.className, "java.lang.IllegalArgumentException") << c.name;
            EXPECT_EQ(raised.message, message) << c.name;
        }
        EXPECT_STREQ(field, "kept");
    }
}
