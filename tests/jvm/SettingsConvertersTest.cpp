// The simplified-settings converters behind the barcode, label, document and router table entries,
// with the real Java classes.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <string>
#include <vector>

#include "JNIException.h"
#include "JNIText.h"
#include "JvmHarness.h"
#include "KEX_JNIShares.h"
#include "NIO_JNIShares.h"
#include "PUL_JNIShares.h"
#include "SUH_JNIShares.h"
#include "com_zembrix_core_basic_structures_Point.h"

using zembrix_jni::JNINativeFrame;
using zembrix_test::Env;
using zembrix_test::ExpectNoJavaException;
using zembrix_test::Field;
using zembrix_test::LocalFrame;
using zembrix_test::PendingException;
using zembrix_test::TakePendingException;

namespace {

// Drives the simplified-settings converters between Java objects and the native structures for the
// barcode, label, document and router modules, using the real Java classes. Java objects are built
// with their no-argument constructors and changed field by field through JNI helpers. Round trips
// from native to Java and back are compared byte for byte with an expected copy. The cases fix how
// arrays are padded or cut, how texts are cut to whole UTF-8 characters, how reserved bytes are
// zeroed, and how a failure raises a Java exception and gives an all-zero structure. Point natives
// are registered before any settings object is made.
constexpr const char* kBarcode = "com/zembrix/kex/SimplifiedBarcodeReaderSettings";
constexpr const char* kLabel = "com/zembrix/nio/SimplifiedLabelRecognizerSettings";
constexpr const char* kDocument = "com/zembrix/suh/SimplifiedDocumentNormalizerSettings";
constexpr const char* kRouter = "com/zembrix/pul/SimplifiedOrvantaSettings";

// Builds one JNINativeMethod entry from a Point native's short name by pasting it onto the
// JNI-mangled function name, in which _1 stands for the underscore in basic_structures.
#define ZEMBRIX_POINT_NATIVE(name, signature)                                     \
    JNINativeMethod {                                                            \
        const_cast<char*>(#name), const_cast<char*>(signature),                  \
            reinterpret_cast<void*>(&Java_com_zembrix_core_basic_1structures_Point_##name) \
    }

// No bridge library is loaded here: the router's settings make points, whose natives Java reaches
// in this program once they are registered.
void RegisterPointNatives(JNIEnv* env) {
    // The static flag makes repeat calls return at once; it is set only after RegisterNatives
    // succeeds, because ASSERT_EQ returns from this void function first on failure.
    static bool registered = false;
    if (registered) return;
    const JNINativeMethod point[] = {
        ZEMBRIX_POINT_NATIVE(nativeCreateInstance, "(JIII)J"),
        ZEMBRIX_POINT_NATIVE(nativeDestroyInstance, "(J)V"),
        ZEMBRIX_POINT_NATIVE(nativeSet, "(JII)V"),
        ZEMBRIX_POINT_NATIVE(nativeGetItem, "(JI)I"),
    };
    jclass clazz = env->FindClass("com/zembrix/core/basic_structures/Point");
    ASSERT_EQ(env->RegisterNatives(clazz, point, 4), JNI_OK);
    env->DeleteLocalRef(clazz);
    registered = true;
}

// Builds an object with the class's no-argument constructor, so fields the test leaves alone keep
// their Java defaults; Point natives are registered first because the router settings make points.
jobject NewSettings(JNIEnv* env, const char* className) {
    RegisterPointNatives(env);
    jclass clazz = env->FindClass(className);
    jobject object = env->NewObject(clazz, env->GetMethodID(clazz, "<init>", "()V"));
    ExpectNoJavaException(env);
    return object;
}

void SetInt(JNIEnv* env, jobject object, const char* name, int value) {
    env->SetIntField(object, Field(env, object, name, "I"), value);
}

void SetObject(JNIEnv* env, jobject object, const char* name, const char* signature, jobject value) {
    env->SetObjectField(object, Field(env, object, name, signature), value);
}

// A Java int array of the values; null for `null`.
void SetInts(JNIEnv* env, jobject object, const char* name, const std::vector<int>& values, bool null = false) {
    // An empty vector still gives a zero-length array, which is not the same as the null case.
    jintArray array = nullptr;
    if (!null) {
        array = env->NewIntArray(static_cast<jsize>(values.size()));
        env->SetIntArrayRegion(array, 0, static_cast<jsize>(values.size()), values.data());
    }
    SetObject(env, object, name, "[I", array);
}

void SetString(JNIEnv* env, jobject object, const char* name, const std::u16string& text) {
    // NewString takes UTF-16 units directly, so an embedded U+0000 and surrogate pairs reach Java
    // as written.
    jstring string = env->NewString(reinterpret_cast<const jchar*>(text.data()), static_cast<jsize>(text.size()));
    SetObject(env, object, name, "Ljava/lang/String;", string);
}

jobject GetObject(JNIEnv* env, jobject object, const char* name, const char* signature) {
    return env->GetObjectField(object, Field(env, object, name, signature));
}

std::u16string GetString(JNIEnv* env, jobject object, const char* name) {
    auto string = static_cast<jstring>(GetObject(env, object, name, "Ljava/lang/String;"));
    // GetStringChars gives UTF-16 units, so texts are compared by Java chars, not by modified
    // UTF-8.
    const jchar* chars = env->GetStringChars(string, nullptr);
    std::u16string text(reinterpret_cast<const char16_t*>(chars), static_cast<std::size_t>(env->GetStringLength(string)));
    env->ReleaseStringChars(string, chars);
    return text;
}

std::vector<int> GetInts(JNIEnv* env, jobject object, const char* name) {
    auto array = static_cast<jintArray>(GetObject(env, object, name, "[I"));
    std::vector<int> values(static_cast<std::size_t>(env->GetArrayLength(array)));
    env->GetIntArrayRegion(array, 0, static_cast<jsize>(values.size()), values.data());
    return values;
}

std::u16string Repeat(const std::u16string& part, int times) {
    std::u16string text;
    for (int i = 0; i < times; ++i) text += part;
    return text;
}

template <typename T, typename Convert>
T Converted(JNIEnv* env, jobject object, Convert convert, PendingException& raised) {
    // The conversion runs in a native frame, so an exception it raises stays pending until
    // TakePendingException collects it; the returned structure is kept for checking either way.
    T settings = JNINativeFrame(env, [&] { return convert(env, object); });
    raised = TakePendingException(env);
    return settings;
}

template <typename T>
bool AllZero(const T& value) {
    const T zero{};
    // Compares every byte with T{}, so a structure counts as empty only if its whole object
    // representation matches.
    return std::memcmp(&value, &zero, sizeof(T)) == 0;
}

bool Zero(const void* bytes, std::size_t count) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < count; ++i) {
        if (p[i] != 0) return false;
    }
    return true;
}

// Every byte set, reserved ones included; texts NUL-terminated inside their fields.
template <typename T>
T Filled(unsigned char byte) {
    T value;
    // Every byte gets the same value, so with a non-zero byte a text field holds no NUL until a
    // test writes one, as the round-trip test does.
    std::memset(static_cast<void*>(&value), byte, sizeof value);
    return value;
}

// Java and back: the same fields, and zero reserved bytes.
template <typename T, typename ToJava, typename ToNative>
T RoundTrip(JNIEnv* env, const T& settings, ToJava toJava, ToNative toNative) {
    RegisterPointNatives(env);
    // The frame frees the intermediate Java object's references when the trip ends; the native
    // copy that is returned is plain data.
    LocalFrame frame(env);
    jobject object = toJava(env, &settings);
    ExpectNoJavaException(env);
    EXPECT_NE(object, nullptr);
    T back = toNative(env, object);
    ExpectNoJavaException(env);
    return back;
}

} // namespace

TEST(SettingsConverters, ModeArraysFillTheirSlotsAndCutWhatIsLonger) {
    JNIEnv* env = Env();
    struct Case {
        std::vector<int> values;
        bool null;
        std::vector<int> deblur;
    };
    // Twelve values are cut to the ten deblur slots, three values are padded with zeros, and an
    // empty or null array leaves every slot zero; the eight localization slots take the first
    // eight of the same expectation.
    const Case cases[] = {
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {{7, 8, 9}, false, {7, 8, 9, 0, 0, 0, 0, 0, 0, 0}},
        {{}, false, std::vector<int>(10, 0)},
        {{}, true, std::vector<int>(10, 0)},
    };
    for (const Case& c : cases) {
        LocalFrame frame(env);
        jobject object = NewSettings(env, kBarcode);
        SetInts(env, object, "deblurModes", c.values, c.null);
        SetInts(env, object, "localizationModes", c.values, c.null);
        PendingException raised;
        const auto settings = Converted<tagSimplifiedBarcodeReaderSettings>(
            env, object, &zembrix_kex_jni::MakeSimplifiedBarcodeReaderSettings, raised);
        EXPECT_EQ(raised.className, "");
        EXPECT_EQ(std::vector<int>(std::begin(settings.deblurModes), std::end(settings.deblurModes)), c.deblur);
        EXPECT_EQ(std::vector<int>(std::begin(settings.localizationModes), std::end(settings.localizationModes)),
                  std::vector<int>(c.deblur.begin(), c.deblur.begin() + 8));

        // Back in Java every slot is there.
        jobject back = zembrix_kex_jni::MakeJSimplifiedBarcodeReaderSettings(env, &settings);
        // Converting back gives full-length arrays, ten and eight, whatever length Java held.
        EXPECT_EQ(GetInts(env, back, "deblurModes"), c.deblur);
        EXPECT_EQ(GetInts(env, back, "localizationModes").size(), 8u);
    }
    // A page size of one element fills the first of its two slots.
    LocalFrame frame(env);
    jobject document = NewSettings(env, kDocument);
    SetInts(env, document, "pageSize", {210});
    const auto settings = zembrix_suh_jni::MakeSimplifiedDocumentNormalizerSettings(env, document);
    ExpectNoJavaException(env);
    EXPECT_EQ(settings.pageSize[0], 210);
    // The missing second slot stays zero.
    EXPECT_EQ(settings.pageSize[1], 0);
}

// Texts reach the SDK as standard UTF-8 cut at a whole character, and come back as read.
TEST(SettingsConverters, TextsAreCutAtAWholeCharacter) {
    JNIEnv* env = Env();
    struct Case {
        std::u16string text;
        std::u16string kept;
    };
    const std::u16string a252(252, u'a');
    // The first case shows a 255-byte limit. Each euro sign is 3 bytes, so 63 pairs plus "a" make
    // 253 bytes, and the next euro sign would end at byte 256. After 252 letters, a euro sign or
    // "b" plus a 2-byte é fits in 255 bytes, but "bc" plus é needs 256 and a 4-byte emoji needs
    // 256, so they are dropped. After 251 letters, the emoji fits.
    const Case cases[] = {
        {std::u16string(300, u'a'), std::u16string(255, u'a')},
        // 300 characters of one and three bytes: the euro sign that would end at byte 256 goes.
        {Repeat(u"a\u20AC", 150), Repeat(u"a\u20AC", 63) + u"a"},
        {a252 + u"\u20AC", a252 + u"\u20AC"},
        {a252 + u"b\u00E9", a252 + u"b\u00E9"},
        {a252 + u"bc\u00E9", a252 + u"bc"},
        // A character outside the BMP is four bytes and two Java chars.
        {a252 + u"\U0001F600", a252},
        {std::u16string(251, u'a') + u"\U0001F600", std::u16string(251, u'a') + u"\U0001F600"},
        {u"", u""},
    };
    for (const Case& c : cases) {
        LocalFrame frame(env);
        jobject object = NewSettings(env, kBarcode);
        SetString(env, object, "barcodeTextRegExPattern", c.text);
        PendingException raised;
        const auto settings = Converted<tagSimplifiedBarcodeReaderSettings>(
            env, object, &zembrix_kex_jni::MakeSimplifiedBarcodeReaderSettings, raised);
        EXPECT_EQ(raised.className, "");
        jobject back = zembrix_kex_jni::MakeJSimplifiedBarcodeReaderSettings(env, &settings);
        // Texts are compared as UTF-16, and the case's length is printed on failure.
        EXPECT_TRUE(GetString(env, back, "barcodeTextRegExPattern") == c.kept) << c.text.size();
    }

    LocalFrame frame(env);
    jobject label = NewSettings(env, kLabel);
    SetString(env, label, "characterModelName", std::u16string(100, u'm'));
    const auto settings = zembrix_nio_jni::MakeSimplifiedLabelRecognizerSettings(env, label);
    ExpectNoJavaException(env);
    // The model name keeps 63 characters, so a 100-character name is cut to 63.
    EXPECT_EQ(std::string(settings.characterModelName), std::string(63, 'm'));
}

// A field with no NUL gives all its bytes; a character cut at its end becomes U+FFFD.
TEST(SettingsConverters, AFieldWithoutTerminatorGivesAllItsBytes) {
    JNIEnv* env = Env();
    LocalFrame frame(env);
    tagSimplifiedBarcodeReaderSettings barcode{};
    std::memset(barcode.barcodeTextRegExPattern, 'p', 253);
    // 253 letters and a three-byte euro sign fill all 256 bytes with no NUL, and the whole field
    // still becomes Java text.
    std::memcpy(barcode.barcodeTextRegExPattern + 253, "\xE2\x82\xAC", 3);
    jobject object = zembrix_kex_jni::MakeJSimplifiedBarcodeReaderSettings(env, &barcode);
    EXPECT_TRUE(GetString(env, object, "barcodeTextRegExPattern") == std::u16string(253, u'p') + u"\u20AC");

    barcode.barcodeTextRegExPattern[253] = 'p';
    // Now 254 letters and the first two bytes of a euro sign end the field, and the incomplete
    // sequence is read as one U+FFFD.
    std::memcpy(barcode.barcodeTextRegExPattern + 254, "\xE2\x82", 2);
    object = zembrix_kex_jni::MakeJSimplifiedBarcodeReaderSettings(env, &barcode);
    EXPECT_TRUE(GetString(env, object, "barcodeTextRegExPattern") == std::u16string(254, u'p') + u"\uFFFD");

    tagSimplifiedLabelRecognizerSettings label{};
    // A label pattern with all 1024 bytes set gives 1024 chars.
    std::memset(label.lineStringRegExPattern, 'x', sizeof label.lineStringRegExPattern);
    object = zembrix_nio_jni::MakeJSimplifiedLabelRecognizerSettings(env, &label);
    EXPECT_TRUE(GetString(env, object, "lineStringRegExPattern") == std::u16string(1024, u'x'));
    ExpectNoJavaException(env);
}

TEST(SettingsConverters, EveryStructureComesBackFromJavaAsItWas) {
    JNIEnv* env = Env();
    auto barcode = Filled<tagSimplifiedBarcodeReaderSettings>(0x5A);
    // A NUL at byte 200 cuts the text: the trip through Java keeps only what comes before it and
    // writes zeros after, so the expected copy clears bytes 200 to 255 and the reserved area.
    barcode.barcodeTextRegExPattern[200] = '\0';
    auto expectedBarcode = barcode;
    std::memset(expectedBarcode.barcodeTextRegExPattern + 200, 0, 56);
    std::memset(expectedBarcode.reserved, 0, sizeof expectedBarcode.reserved);
    const auto barcodeBack = RoundTrip(env, barcode, &zembrix_kex_jni::MakeJSimplifiedBarcodeReaderSettings,
                                       &zembrix_kex_jni::MakeSimplifiedBarcodeReaderSettings);
    EXPECT_EQ(std::memcmp(&barcodeBack, &expectedBarcode, sizeof barcode), 0);

    auto label = Filled<tagSimplifiedLabelRecognizerSettings>(0x41);
    // The model name ends at byte 10 of 64 and the pattern at byte 1000 of 1024; the rest of each
    // field and the reserved bytes are expected to be zero.
    label.characterModelName[10] = '\0';
    label.lineStringRegExPattern[1000] = '\0';
    auto expectedLabel = label;
    std::memset(expectedLabel.characterModelName + 10, 0, 54);
    std::memset(expectedLabel.lineStringRegExPattern + 1000, 0, 24);
    std::memset(expectedLabel.reserved, 0, sizeof expectedLabel.reserved);
    const auto labelBack = RoundTrip(env, label, &zembrix_nio_jni::MakeJSimplifiedLabelRecognizerSettings,
                                     &zembrix_nio_jni::MakeSimplifiedLabelRecognizerSettings);
    EXPECT_EQ(std::memcmp(&labelBack, &expectedLabel, sizeof label), 0);

    auto document = Filled<SimplifiedDocumentNormalizerSettings>(0x93);
    auto expectedDocument = document;
    // The document settings hold no texts, so only their reserved bytes change.
    std::memset(expectedDocument.reserved, 0, sizeof expectedDocument.reserved);
    const auto documentBack = RoundTrip(env, document, &zembrix_suh_jni::MakeJSimplifiedDocumentNormalizerSettings,
                                        &zembrix_suh_jni::MakeSimplifiedDocumentNormalizerSettings);
    EXPECT_EQ(std::memcmp(&documentBack, &expectedDocument, sizeof document), 0);

    tagSimplifiedOrvantaSettings router{};
    // The router is filled with 0x77 and then given the prepared parts, so its own scalars carry
    // the fill while each nested part expects what it gave alone.
    std::memset(static_cast<void*>(&router), 0x77, sizeof router);
    router.barcodeSettings = barcode;
    router.labelSettings = label;
    router.documentSettings = document;
    // Each corner gets different, partly negative values from i*10-5 and -i, so a swapped or
    // dropped corner would show.
    for (int i = 0; i < 4; ++i) router.roi.points[i].Set(i * 10 - 5, -i);
    router.roi.id = -9;
    auto expectedRouter = router;
    expectedRouter.barcodeSettings = expectedBarcode;
    expectedRouter.labelSettings = expectedLabel;
    expectedRouter.documentSettings = expectedDocument;
    std::memset(expectedRouter.reserved, 0, sizeof expectedRouter.reserved);
    const auto routerBack = RoundTrip(env, router, &zembrix_pul_jni::MakeJSimplifiedOrvantaSettings,
                                      &zembrix_pul_jni::MakeSimplifiedOrvantaSettings);
    EXPECT_EQ(std::memcmp(&routerBack, &expectedRouter, sizeof router), 0);
}

TEST(SettingsConverters, ANullNestedPartStaysZeroAndTheOthersAreFilled) {
    JNIEnv* env = Env();
    LocalFrame frame(env);
    jobject object = NewSettings(env, kRouter);
    // With labelSettings set to null and timeout set, the conversion still succeeds: the null part
    // stays all zero and the other parts keep the Java defaults checked below.
    SetObject(env, object, "labelSettings", "Lcom/zembrix/nio/SimplifiedLabelRecognizerSettings;", nullptr);
    SetInt(env, object, "timeout", 77);
    const auto settings = zembrix_pul_jni::MakeSimplifiedOrvantaSettings(env, object);
    ExpectNoJavaException(env);
    EXPECT_TRUE(AllZero(settings.labelSettings));
    EXPECT_EQ(settings.timeout, 77);
    EXPECT_EQ(settings.barcodeSettings.scaleDownThreshold, 2300);
    EXPECT_EQ(settings.documentSettings.maxThreadsInOneTask, 4);
    EXPECT_EQ(settings.roi.points[2][0], 100);
    EXPECT_TRUE(Zero(settings.reserved, sizeof settings.reserved));
}

// Any failure raises and gives an all-zero structure: the scalars, a nested part, or a null object.
TEST(SettingsConverters, AFailedConversionRaisesAndGivesNothingToUse) {
    JNIEnv* env = Env();
    struct Case {
        const char* what;
        void (*spoil)(JNIEnv*, jobject);
        const char* className;
        const char* message;
    };
    // Each case spoils one part of a default router object: a null region, or a U+0000 in the
    // barcode pattern or in the label model name, reached through the nested object.
    const Case cases[] = {
        {"null region",
         [](JNIEnv* e, jobject o) {
             SetObject(e, o, "roi", "Lcom/zembrix/core/basic_structures/Quadrilateral;", nullptr);
         },
         "java.lang.NullPointerException", "jQuadrilateral is null"},
        {"U+0000 in the barcode pattern",
         [](JNIEnv* e, jobject o) {
             // An inner frame frees the reference to the nested object fetched here.
             LocalFrame inner(e);
             SetString(e, GetObject(e, o, "barcodeSettings", "Lcom/zembrix/kex/SimplifiedBarcodeReaderSettings;"),
                       "barcodeTextRegExPattern", std::u16string(u"ab\0c", 4));
         },
         "java.lang.IllegalArgumentException", "barcodeTextRegExPattern holds U+0000"},
        {"U+0000 in the label model name",
         [](JNIEnv* e, jobject o) {
             LocalFrame inner(e);
             SetString(e, GetObject(e, o, "labelSettings", "Lcom/zembrix/nio/SimplifiedLabelRecognizerSettings;"),
                       "characterModelName", std::u16string(u"\0", 1));
         },
         "java.lang.IllegalArgumentException", "characterModelName holds U+0000"},
    };
    for (const Case& c : cases) {
        LocalFrame frame(env);
        jobject object = NewSettings(env, kRouter);
        c.spoil(env, object);
        PendingException raised;
        const auto settings = Converted<tagSimplifiedOrvantaSettings>(
            env, object, &zembrix_pul_jni::MakeSimplifiedOrvantaSettings, raised);
        EXPECT_EQ(raised.className, c.className) << c.what;
        EXPECT_EQ(raised.message, c.message) << c.what;
        // Whichever part fails, the whole structure comes back zero, not only the part that
        // failed.
        EXPECT_TRUE(AllZero(settings)) << c.what;
    }

    PendingException raised;
    // A null Java object raises NullPointerException naming the parameter.
    const auto barcode = Converted<tagSimplifiedBarcodeReaderSettings>(
        env, nullptr, &zembrix_kex_jni::MakeSimplifiedBarcodeReaderSettings, raised);
    EXPECT_EQ(raised.className, "java.lang.NullPointerException");
    EXPECT_EQ(raised.message, "jsettings is null");
    EXPECT_TRUE(AllZero(barcode));
    // The other direction takes a null native pointer quietly: it returns null and raises nothing.
    EXPECT_EQ(zembrix_pul_jni::MakeJSimplifiedOrvantaSettings(env, nullptr), nullptr);
    EXPECT_EQ(zembrix_kex_jni::MakeJSimplifiedBarcodeReaderSettings(env, nullptr), nullptr);
    ExpectNoJavaException(env);
}

// Scenarios settings_siblings_disabled and settings_siblings_missing: the label and document
// parts convert both ways without their sibling libraries, and none is opened for them.
TEST(SettingsWithoutSiblings, TheLabelAndDocumentPartsConvertBothWays) {
    JNIEnv* env = Env();
    // Filled with zero, so only the few fields set below differ from an empty structure, and the
    // round trip must give them back exactly.
    auto router = Filled<tagSimplifiedOrvantaSettings>(0);
    router.roiMeasuredInPercentage = 1;
    router.labelSettings.scaleDownThreshold = 1234;
    std::strcpy(router.labelSettings.characterModelName, "letters");
    router.documentSettings.pageSize[1] = 297;
    router.documentSettings.contrast = -7;
    const auto back = RoundTrip(env, router, &zembrix_pul_jni::MakeJSimplifiedOrvantaSettings,
                                &zembrix_pul_jni::MakeSimplifiedOrvantaSettings);
    EXPECT_EQ(std::memcmp(&back, &router, sizeof router), 0);
    for (const char* module : {"suh", "nio"}) {
        const std::string library =
            zembrix_test::SystemProperty(env, (std::string("com.zembrix.") + module + ".library").c_str());
        // The system property names each sibling library; RTLD_NOLOAD only finds a library that is
        // already loaded, so a null handle shows the conversion did not open it.
        void* handle = dlopen(library.c_str(), RTLD_LAZY | RTLD_NOLOAD);
        EXPECT_EQ(handle, nullptr) << library;
        // If the library was found loaded, the extra reference that dlopen took is released.
        if (handle != nullptr) dlclose(handle);
    }
}
