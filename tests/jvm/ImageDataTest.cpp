// Images and image tags across the boundary, copied and shared, and the item-type dispatch.
// The stand-in core's images and items come from the control library, which counts them.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "com_zembrix_core_basic_structures_CapturedResultItem.h"
#include "com_zembrix_core_basic_structures_ImageDataForNative.h"
#include "com_zembrix_core_basic_structures_OriginalImageResultItem.h"

#include "HYX_JNIImageShare.h"
#include "HYX_JNIShares.h"
#include "HYX_JNIUtils.h"
#include "JNIException.h"
#include "JNIText.h"
#include "JvmHarness.h"
#include "StandInControl.h"
#include "ZembrixStandInProbe.h"

using namespace zembrix_hyx_jni;
using namespace zembrix_jni;
using zembrix::basic_structures::CFileImageTag;
using zembrix::basic_structures::CVideoFrameTag;
using zembrix::basic_structures::VFQ_LOW;
using zembrix_test::Env;
using zembrix_test::ExpectNoJavaException;
using zembrix_test::Field;
using zembrix_test::IntField;
using zembrix_test::TakePendingException;

namespace {

// Builds the JNI-mangled bridge name from the class and method, binding it to the Java name and
// signature.
#define ZEMBRIX_NATIVE(Class, name, signature) \
    JNINativeMethod { const_cast<char*>(#name), const_cast<char*>(signature), \
                      reinterpret_cast<void*>(&Java_com_zembrix_core_basic_1structures_##Class##_##name) }

// No bridge library is loaded here, so Java reaches the natives linked into this program only
// once they are registered.
void RegisterNatives(JNIEnv* env) {
    // Registration happens once per process. The flag is set only at the end, so a failed ASSERT
    // returns early and the next LocalFrame tries again.
    static bool registered = false;
    if (registered) return;
    const JNINativeMethod images[] = {
        ZEMBRIX_NATIVE(ImageDataForNative, nativeGetNativeInstance, "(J)J"),
        ZEMBRIX_NATIVE(ImageDataForNative, nativeRelease, "(J)V"),
        ZEMBRIX_NATIVE(ImageDataForNative, nativeGetBytes, "(J)[B"),
        ZEMBRIX_NATIVE(ImageDataForNative, nativeGetBytesLength, "(J)J"),
        ZEMBRIX_NATIVE(ImageDataForNative, nativeGetNativeImages, "(J)[J"),
        ZEMBRIX_NATIVE(ImageDataForNative, nativeGetWidth, "(J)I"),
        ZEMBRIX_NATIVE(ImageDataForNative, nativeGetHeight, "(J)I"),
        ZEMBRIX_NATIVE(ImageDataForNative, nativeGetStride, "(J)I"),
        ZEMBRIX_NATIVE(ImageDataForNative, nativeGetImagePixelFormat, "(J)I"),
        ZEMBRIX_NATIVE(ImageDataForNative, nativeGetOrientation, "(J)I"),
        ZEMBRIX_NATIVE(ImageDataForNative, nativeGetImageTag, "(J)Lcom/zembrix/core/basic_structures/ImageTag;"),
        ZEMBRIX_NATIVE(ImageDataForNative, nativeSetImageTag, "(JLcom/zembrix/core/basic_structures/ImageTag;)V"),
    };
    const JNINativeMethod items[] = {
        ZEMBRIX_NATIVE(CapturedResultItem, nativeGetType, "(J)I"),
        ZEMBRIX_NATIVE(CapturedResultItem, nativeRetain, "(J)J"),
        ZEMBRIX_NATIVE(CapturedResultItem, nativeRelease, "(J)V"),
    };
    const JNINativeMethod originalImageItems[] = {
        ZEMBRIX_NATIVE(OriginalImageResultItem, nativeGetNativeImages, "(J)[J"),
    };
    // FindClass must find all three classes on the JVM's class path. The local class references
    // are deleted once registration is done.
    jclass imageClass = env->FindClass("com/zembrix/core/basic_structures/ImageDataForNative");
    jclass itemClass = env->FindClass("com/zembrix/core/basic_structures/CapturedResultItem");
    jclass originalImageItemClass = env->FindClass("com/zembrix/core/basic_structures/OriginalImageResultItem");
    ASSERT_EQ(JNI_OK, env->RegisterNatives(imageClass, images, std::size(images)));
    ASSERT_EQ(JNI_OK, env->RegisterNatives(itemClass, items, std::size(items)));
    ASSERT_EQ(JNI_OK, env->RegisterNatives(originalImageItemClass, originalImageItems, std::size(originalImageItems)));
    env->DeleteLocalRef(imageClass);
    env->DeleteLocalRef(itemClass);
    env->DeleteLocalRef(originalImageItemClass);
    registered = true;
}

// Lets registration run inside the base-class initializer, before the frame is pushed.
JNIEnv* WithNatives(JNIEnv* env) {
    RegisterNatives(env);
    return env;
}

// Every local reference a test makes goes with its frame, which registers the natives first.
class LocalFrame : public zembrix_test::LocalFrame {
public:
    // Each frame holds up to 128 local references; more than that lets the JVM grow the frame or
    // fail.
    explicit LocalFrame(JNIEnv* env) : zembrix_test::LocalFrame(WithNatives(env), 128) {}
};

// The path holds multi-byte UTF-8 sequences, including a four-byte one that Java stores as a
// surrogate pair. This checks that text crosses as real UTF-8 both ways.
const char* const kPath = "scans/p\xC3\xA1gina-\xF0\x9F\x98\x80.pdf";

// Forwards the variadic arguments to NewObjectV, so callers pass each value as its JNI type after
// C's default promotions. The class reference is left for the frame to free.
jobject NewObject(JNIEnv* env, const char* className, const char* signature, ...) {
    jclass clazz = env->FindClass(className);
    jmethodID constructor = env->GetMethodID(clazz, "<init>", signature);
    va_list arguments;
    va_start(arguments, signature);
    jobject object = env->NewObjectV(clazz, constructor, arguments);
    va_end(arguments);
    ExpectNoJavaException(env);
    return object;
}

jobject ObjectField(JNIEnv* env, jobject object, const char* name, const char* signature) {
    return env->GetObjectField(object, Field(env, object, name, signature));
}

std::string StringField(JNIEnv* env, jobject object, const char* name) {
    return JavaStringToUtf8(env, static_cast<jstring>(ObjectField(env, object, name, "Ljava/lang/String;")));
}

// Picks the call by the character after ')'. For "()I" that is 'I' and CallIntMethod runs. Only
// 'I' and 'V' are told apart, and every other return type is called as an object method, so
// callers use this only for int, void and reference results.
jvalue Call(JNIEnv* env, jobject object, const char* name, const char* signature) {
    jclass clazz = env->GetObjectClass(object);
    jmethodID method = env->GetMethodID(clazz, name, signature);
    jvalue value{};
    const char result = signature[std::string(signature).find(')') + 1];
    if (result == 'I') {
        value.i = env->CallIntMethod(object, method);
    } else if (result == 'V') {
        env->CallVoidMethod(object, method);
    } else {
        value.l = env->CallObjectMethod(object, method);
    }
    ExpectNoJavaException(env);
    return value;
}

// Class.getName gives the dotted binary name, such as
// "com.zembrix.core.basic_structures.ImageData".
std::string ClassName(JNIEnv* env, jobject object) {
    jobject clazz = env->GetObjectClass(object);
    return JavaStringToUtf8(env, static_cast<jstring>(Call(env, clazz, "getName", "()Ljava/lang/String;").l));
}

// Copies the vector's bytes into a new Java byte array of the same length.
jbyteArray ByteArray(JNIEnv* env, const std::vector<jbyte>& bytes) {
    jbyteArray array = env->NewByteArray(static_cast<jsize>(bytes.size()));
    env->SetByteArrayRegion(array, 0, static_cast<jsize>(bytes.size()), bytes.data());
    return array;
}

// Sizes the vector from the array's length before copying.
std::vector<jbyte> Bytes(JNIEnv* env, jbyteArray array) {
    std::vector<jbyte> bytes(static_cast<std::size_t>(env->GetArrayLength(array)));
    env->GetByteArrayRegion(array, 0, static_cast<jsize>(bytes.size()), bytes.data());
    return bytes;
}

// The argument order is bytes, width, height, stride, pixel format, orientation and tag, matching
// the ImageData constructor's signature.
jobject JavaImage(JNIEnv* env, jbyteArray bytes, int width, int height, int stride, int format, int orientation,
                  jobject tag) {
    return NewObject(env, "com/zembrix/core/basic_structures/ImageData",
                     "([BIIIIILcom/zembrix/core/basic_structures/ImageTag;)V", bytes, width, height, stride, format,
                     orientation, tag);
}

// The constructor takes only the path, the page and the total pages. imageId and mode are written
// to their fields afterwards.
jobject JavaFileTag(JNIEnv* env, const char* path, int page, int total, int imageId, int mode) {
    jobject tag = NewObject(env, "com/zembrix/core/basic_structures/FileImageTag", "(Ljava/lang/String;II)V",
                            NewJavaString(env, path), page, total);
    env->SetIntField(tag, Field(env, tag, "imageId", "I"), imageId);
    env->SetIntField(tag, Field(env, tag, "mode", "I"), mode);
    return tag;
}

jobject JavaVideoTag(JNIEnv* env, int quality, bool cropped, jobject region, int width, int height) {
    return NewObject(env, "com/zembrix/core/basic_structures/VideoFrameTag",
                     "(IZLcom/zembrix/core/basic_structures/Rect;II)V", quality, cropped ? JNI_TRUE : JNI_FALSE,
                     region, width, height);
}

// Builds an image through the control library, which counts its live buffers. The four size and
// format arguments are all 2 and the orientation is 90; tests read back a width, height and stride
// of 2.
CImageData* StandInImage(const std::vector<unsigned char>& bytes, const CImageTag* tag = nullptr) {
    return zembrix_test_control::MakeImage(bytes, 2, 2, 2, 2, 90, tag);
}

// Adopts the image into a SharedPtr whose last share deletes it.
SharedPtr<CImageData> Owned(CImageData* image) {
    return SharedPtr<CImageData>(RetainExistPtr(image, [](CImageData* made) { delete made; }));
}

} // namespace

// --- copied images ---

TEST(ImageCopies, JavaImageRoundTripsAsSeparateCopies) {
    JNIEnv* env = Env();
    LocalFrame frame(env);
    // A 2 by 2 image with stride 2 needs 2 * 2 = 4 bytes, which these four bytes exactly supply.
    jbyteArray pixels = ByteArray(env, {1, 2, 3, 4});
    jobject jTag = JavaFileTag(env, kPath, 2, 7, 11, 1);
    jobject jImage = JavaImage(env, pixels, 2, 2, 2, 6, 90, jTag);

    // MakeCImageData copies pixels and tag into a new native image, independent of the Java
    // arrays.
    RetainedPtr<CImageData> image = MakeCImageData(env, jImage);
    ExpectNoJavaException(env);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(4u, image->GetBytesLength());
    EXPECT_EQ(std::vector<unsigned char>({1, 2, 3, 4}),
              std::vector<unsigned char>(image->GetBytes(), image->GetBytes() + 4));
    EXPECT_EQ(2, image->GetWidth());
    EXPECT_EQ(2, image->GetHeight());
    EXPECT_EQ(2, image->GetStride());
    EXPECT_EQ(6, image->GetImagePixelFormat());
    EXPECT_EQ(90, image->GetOrientation());
    const auto* tag = dynamic_cast<const CFileImageTag*>(image->GetImageTag());
    ASSERT_NE(tag, nullptr);
    EXPECT_STREQ(kPath, tag->GetFilePath());
    EXPECT_EQ(2, tag->GetPageNumber());
    EXPECT_EQ(7, tag->GetTotalPages());
    EXPECT_EQ(11, tag->GetImageId());
    EXPECT_EQ(1, tag->GetImageCaptureDistanceMode());

    // The SDK image has its own pixels.
    const jbyte changed = 99;
    // Writing to the Java array after the conversion leaves the native copy's first byte at 1.
    env->SetByteArrayRegion(pixels, 0, 1, &changed);
    EXPECT_EQ(1, image->GetBytes()[0]);

    // The way back makes a new Java ImageData with its own byte array and a new tag object.
    jobject back = MakeJImageData(env, image.get());
    ExpectNoJavaException(env);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ("com.zembrix.core.basic_structures.ImageData", ClassName(env, back));
    EXPECT_EQ(std::vector<jbyte>({1, 2, 3, 4}), Bytes(env, static_cast<jbyteArray>(Call(env, back, "getBytes", "()[B").l)));
    EXPECT_EQ(2, Call(env, back, "getWidth", "()I").i);
    EXPECT_EQ(2, Call(env, back, "getHeight", "()I").i);
    EXPECT_EQ(2, Call(env, back, "getStride", "()I").i);
    EXPECT_EQ(6, Call(env, back, "getImagePixelFormat", "()I").i);
    EXPECT_EQ(90, Call(env, back, "getOrientation", "()I").i);
    jobject backTag = Call(env, back, "getImageTag", "()Lcom/zembrix/core/basic_structures/ImageTag;").l;
    ASSERT_NE(backTag, nullptr);
    // The tag comes back as a different object that still compares equal to the original through
    // equals.
    EXPECT_FALSE(env->IsSameObject(backTag, jTag));
    jclass object = env->FindClass("java/lang/Object");
    EXPECT_TRUE(env->CallBooleanMethod(backTag, env->GetMethodID(object, "equals", "(Ljava/lang/Object;)Z"), jTag));
    ExpectNoJavaException(env);
}

TEST(ImageCopies, ShortArraysAndNegativeSizesAreRefusedBeforeAnythingIsMade) {
    struct Case {
        // A length of -1 stands for a null array.
        int length;  // -1: a null array
        int width, height, stride;
        const char* message;  // null: accepted
    };
    // The byte check compares the array length with stride * height. The third case shows that
    // 65536 * 65536 is reported as 4294967296, past 32-bit int range, so the product is not
    // wrapped. The last case is accepted because a null array gives 0 bytes and zero sizes need 0.
    const Case cases[] = {
        {3, 2, 2, 2, "ImageData holds 3 bytes, fewer than stride 2 * height 2 = 4"},
        {-1, 1, 1, 1, "ImageData holds 0 bytes, fewer than stride 1 * height 1 = 1"},
        {4, 65536, 65536, 65536, "ImageData holds 4 bytes, fewer than stride 65536 * height 65536 = 4294967296"},
        {4, -1, 2, 2, "ImageData has a negative size: width -1, height 2, stride 2"},
        {4, 2, -1, 2, "ImageData has a negative size: width 2, height -1, stride 2"},
        {4, 2, 2, -2, "ImageData has a negative size: width 2, height 2, stride -2"},
        {4, 2, 2, 2, nullptr},
        {-1, 0, 0, 0, nullptr},
    };
    JNIEnv* env = Env();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message != nullptr ? c.message : "accepted");
        LocalFrame frame(env);
        jbyteArray bytes = c.length < 0 ? nullptr : ByteArray(env, std::vector<jbyte>(static_cast<std::size_t>(c.length)));
        jobject jImage = JavaImage(env, bytes, c.width, c.height, c.stride, 2, 0, JavaFileTag(env, "a", 0, 1, 0, 0));
        // Counts are taken before both paths. A refused conversion must leave no image or tag
        // alive.
        const long images = zembrix::standin::LiveImageCount();
        const long tags = zembrix::standin::LiveImageTagCount();
        for (bool shared : {false, true}) {
            // Both the copying path and the shared path must apply the same checks and messages.
            CImageData* made = shared ? MakeCImageDataForNative(env, jImage).get() : MakeCImageData(env, jImage).get();
            const auto raised = TakePendingException(env);
            if (c.message == nullptr) {
                EXPECT_NE(made, nullptr);
                // An empty class name means nothing was pending.
                EXPECT_EQ("", raised.className);
                continue;
            }
            EXPECT_EQ(made, nullptr);
            EXPECT_EQ("java.lang.IllegalArgumentException", raised.className);
            EXPECT_EQ(c.message, raised.message);
            EXPECT_EQ(images, zembrix::standin::LiveImageCount());
            EXPECT_EQ(tags, zembrix::standin::LiveImageTagCount());
        }
    }
}

TEST(ImageCopies, CloneImageDataCopiesPixelsAndTag) {
    JNIEnv* env = Env();
    CFileImageTag tag("a.png", 1, 3);
    std::unique_ptr<CImageData> source(StandInImage({5, 6, 7, 8}, &tag));
    // CloneImageData copies the pixels into a new buffer and clones the tag, so neither pointer
    // matches the source's.
    RetainedPtr<CImageData> copy = CloneImageData(env, source.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetBytes(), source->GetBytes());
    EXPECT_EQ(std::vector<unsigned char>({5, 6, 7, 8}), std::vector<unsigned char>(copy->GetBytes(), copy->GetBytes() + 4));
    EXPECT_EQ(90, copy->GetOrientation());
    ASSERT_NE(copy->GetImageTag(), nullptr);
    EXPECT_NE(copy->GetImageTag(), source->GetImageTag());
    EXPECT_STREQ("a.png", static_cast<const CFileImageTag*>(copy->GetImageTag())->GetFilePath());
}

TEST(ImageCopies, PdfReadingParametersCrossBothWays) {
    JNIEnv* env = Env();
    LocalFrame frame(env);
    // The fields map as mode 1, dpi 150 and rasterDataSource 3, as the reads below confirm.
    const CPDFReadingParameter native{1, 150, 3};
    jobject jParameter = MakeJPDFReadingParameter(env, &native);
    ExpectNoJavaException(env);
    EXPECT_EQ(1, IntField(env, jParameter, "mode"));
    EXPECT_EQ(150, IntField(env, jParameter, "dpi"));
    EXPECT_EQ(3, IntField(env, jParameter, "rasterDataSource"));
    const CPDFReadingParameter back = MakeCPDFReadingParameter(env, jParameter);
    ExpectNoJavaException(env);
    EXPECT_EQ(1, back.mode);
    EXPECT_EQ(150, back.dpi);
    EXPECT_EQ(3, back.rasterDataSource);

    // A null object gives the defaults mode 2, dpi 300 and rasterDataSource 0, along with a
    // NullPointerException.
    const CPDFReadingParameter defaults = MakeCPDFReadingParameter(env, nullptr);
    const auto raised = TakePendingException(env);
    EXPECT_EQ("java.lang.NullPointerException", raised.className);
    EXPECT_EQ("jPDFReadingParameter is null", raised.message);
    EXPECT_EQ(2, defaults.mode);
    EXPECT_EQ(300, defaults.dpi);
    EXPECT_EQ(0, defaults.rasterDataSource);
    EXPECT_EQ(nullptr, MakeJPDFReadingParameter(env, nullptr));
}

// --- tags ---

TEST(ImageTags, JavaFileTagComesBackAsACloneOfItsTwinWithTheNativeValues) {
    JNIEnv* env = Env();
    LocalFrame frame(env);
    jobject jTag = JavaFileTag(env, kPath, 3, 9, 5, 1);
    // A Java FileImageTag becomes a FileImageTagForJNI that keeps a Java twin alongside the native
    // values.
    RetainedPtr<CImageTag> tag = MakeCImageTag(env, jTag);
    ExpectNoJavaException(env);
    auto* file = dynamic_cast<FileImageTagForJNI*>(tag.get());
    ASSERT_NE(file, nullptr);
    EXPECT_STREQ(kPath, file->GetFilePath());
    EXPECT_EQ(3, file->GetPageNumber());
    EXPECT_EQ(9, file->GetTotalPages());
    EXPECT_EQ(5, file->GetImageId());
    EXPECT_EQ(1, file->GetImageCaptureDistanceMode());
    // The twin is a clone made at conversion, not the tag Java still holds.
    jobject twin = file->GetJThis();
    ASSERT_NE(twin, nullptr);
    EXPECT_FALSE(env->IsSameObject(twin, jTag));

    // The native id is changed after conversion. With false, MakeJImageTag builds a new Java tag
    // from the native values, so it shows 8; with true it hands back the twin itself.
    file->SetImageId(8);
    jobject back = MakeJImageTag(env, tag.get(), false);
    ExpectNoJavaException(env);
    EXPECT_EQ("com.zembrix.core.basic_structures.FileImageTag", ClassName(env, back));
    EXPECT_FALSE(env->IsSameObject(back, twin));
    EXPECT_FALSE(env->IsSameObject(back, jTag));
    EXPECT_EQ(8, IntField(env, back, "imageId"));
    EXPECT_EQ(1, IntField(env, back, "mode"));
    EXPECT_EQ(kPath, StringField(env, back, "filePath"));
    EXPECT_EQ(3, IntField(env, back, "pageNumber"));
    EXPECT_EQ(9, IntField(env, back, "totalPages"));

    jobject reused = MakeJImageTag(env, tag.get(), true);
    EXPECT_TRUE(env->IsSameObject(reused, twin));
}

TEST(ImageTags, VideoFrameTagWithoutCropRegionIsValidBothWays) {
    JNIEnv* env = Env();
    LocalFrame frame(env);
    // A video tag with quality 1, not cropped, no crop region and a 640 by 480 original.
    jobject jTag = JavaVideoTag(env, 1, false, nullptr, 640, 480);
    RetainedPtr<CImageTag> tag = MakeCImageTag(env, jTag);
    ExpectNoJavaException(env);
    auto* frameTag = dynamic_cast<VideoFrameTagForJNI*>(tag.get());
    ASSERT_NE(frameTag, nullptr);
    EXPECT_EQ(nullptr, frameTag->GetCropRegion());
    EXPECT_EQ(1, frameTag->GetVideoFrameQuality());
    EXPECT_FALSE(frameTag->IsCropped());
    EXPECT_EQ(640, frameTag->GetOriginalWidth());
    EXPECT_EQ(480, frameTag->GetOriginalHeight());

    jobject back = MakeJImageTag(env, tag.get(), false);
    ExpectNoJavaException(env);
    EXPECT_EQ("com.zembrix.core.basic_structures.VideoFrameTag", ClassName(env, back));
    EXPECT_EQ(nullptr, ObjectField(env, back, "cropRegion", "Lcom/zembrix/core/basic_structures/Rect;"));
    EXPECT_EQ(640, IntField(env, back, "originalWidth"));
}

TEST(ImageTags, VideoFrameTagCropRegionCrossesBothWays) {
    JNIEnv* env = Env();
    LocalFrame frame(env);
    // A Rect made through its no-argument constructor, then filled field by field.
    jobject region = NewObject(env, "com/zembrix/core/basic_structures/Rect", "()V");
    for (const auto& [name, value] : {std::pair{"left", 10}, {"top", 20}, {"right", 30}, {"bottom", 40}, {"id", 3}}) {
        env->SetIntField(region, Field(env, region, name, "I"), value);
    }
    // The crop region is copied into a native rectangle and comes back as a new Java Rect.
    RetainedPtr<CImageTag> tag = MakeCImageTag(env, JavaVideoTag(env, 0, true, region, 800, 600));
    ExpectNoJavaException(env);
    const auto* frameTag = dynamic_cast<const CVideoFrameTag*>(tag.get());
    ASSERT_NE(frameTag, nullptr);
    ASSERT_NE(frameTag->GetCropRegion(), nullptr);
    EXPECT_EQ(10, frameTag->GetCropRegion()->left);
    EXPECT_EQ(40, frameTag->GetCropRegion()->bottom);

    jobject back = MakeJImageTag(env, tag.get(), false);
    ExpectNoJavaException(env);
    jobject backRegion = ObjectField(env, back, "cropRegion", "Lcom/zembrix/core/basic_structures/Rect;");
    ASSERT_NE(backRegion, nullptr);
    EXPECT_FALSE(env->IsSameObject(backRegion, region));
    EXPECT_EQ(20, IntField(env, backRegion, "top"));
    EXPECT_EQ(3, IntField(env, backRegion, "id"));
}

TEST(ImageTags, SdkTagsBecomeNewJavaTagsWithTheConstructorsIdAndMode) {
    JNIEnv* env = Env();
    LocalFrame frame(env);
    CFileImageTag file(kPath, 4, 5);
    CVideoFrameTag video(VFQ_LOW, true, nullptr, 320, 240);
    for (CImageTag* tag : {static_cast<CImageTag*>(&file), static_cast<CImageTag*>(&video)}) {
        // Both tags get id 6 and far mode. The Java tags built from them still read 0 for both
        // fields, because only the constructors' values are used.
        tag->SetImageId(6);
        tag->SetImageCaptureDistanceMode(zembrix::basic_structures::ICDM_FAR);
    }
    jobject jFile = MakeJImageTag(env, &file, false);
    ExpectNoJavaException(env);
    EXPECT_EQ("com.zembrix.core.basic_structures.FileImageTag", ClassName(env, jFile));
    EXPECT_EQ(kPath, StringField(env, jFile, "filePath"));
    EXPECT_EQ(4, IntField(env, jFile, "pageNumber"));
    EXPECT_EQ(5, IntField(env, jFile, "totalPages"));
    EXPECT_EQ(0, IntField(env, jFile, "imageId"));
    EXPECT_EQ(0, IntField(env, jFile, "mode"));

    jobject jVideo = MakeJImageTag(env, &video, false);
    ExpectNoJavaException(env);
    EXPECT_EQ("com.zembrix.core.basic_structures.VideoFrameTag", ClassName(env, jVideo));
    EXPECT_EQ(VFQ_LOW, IntField(env, jVideo, "quality"));
    EXPECT_EQ(nullptr, ObjectField(env, jVideo, "cropRegion", "Lcom/zembrix/core/basic_structures/Rect;"));
    EXPECT_EQ(320, IntField(env, jVideo, "originalWidth"));
    EXPECT_EQ(240, IntField(env, jVideo, "originalHeight"));
    EXPECT_EQ(0, IntField(env, jVideo, "imageId"));
}

TEST(ImageTags, ATagOfNoKnownTypeOrNoTagGivesNoNativeTag) {
    JNIEnv* env = Env();
    LocalFrame frame(env);
    // Any tag that cannot be converted must leave no native tag alive.
    const long tags = zembrix::standin::LiveImageTagCount();
    EXPECT_EQ(nullptr, MakeCImageTag(env, NewObject(env, "com/zembrix/test/OddImageTag", "()V")));
    EXPECT_EQ(nullptr, MakeCImageTag(env, nullptr));
    // A tag class of the user's that answers a known type has none of that kind's fields to read.
    for (jint type : {0, 1}) {
        SCOPED_TRACE(type);
        // PosingImageTag reports type 0 or 1 but has none of that type's fields, so conversion
        // gives null and raises nothing.
        EXPECT_EQ(nullptr, MakeCImageTag(env, NewObject(env, "com/zembrix/test/PosingImageTag", "(I)V", type)));
    }
    ExpectNoJavaException(env);
    EXPECT_EQ(tags, zembrix::standin::LiveImageTagCount());
}

TEST(ImageTags, TheTwinGoesWithTheLastNativeCopyOfTheTag) {
    JNIEnv* env = Env();
    LocalFrame frame(env);
    RetainedPtr<CImageTag> tag = MakeCImageTag(env, JavaFileTag(env, "a", 0, 1, 0, 0));
    ASSERT_NE(tag, nullptr);
    // Clone shares the same twin object rather than making a new one.
    std::unique_ptr<CImageTag> copy(tag->Clone());
    jobject twin = dynamic_cast<JNIImageTagData*>(tag.get())->GetJThis();
    EXPECT_EQ(twin, dynamic_cast<JNIImageTagData*>(copy.get())->GetJThis());
    // A weak global reference shows when the twin becomes collectable, without keeping it alive
    // itself.
    jweak watch = env->NewWeakGlobalRef(twin);

    jclass system = env->FindClass("java/lang/System");
    jmethodID gc = env->GetStaticMethodID(system, "gc", "()V");
    // Runs System.gc up to 20 times and stops once the weak reference reads as null.
    auto collected = [&] {
        for (int attempt = 0; attempt < 20; ++attempt) {
            env->CallStaticVoidMethod(system, gc);
            ExpectNoJavaException(env);
            if (env->IsSameObject(watch, nullptr)) return true;
        }
        return false;
    };
    tag.reset();
    EXPECT_FALSE(collected()) << "the copy still holds the twin";
    copy.reset();
    EXPECT_TRUE(collected());
    env->DeleteWeakGlobalRef(watch);
}

// --- shared images ---

TEST(NativeImages, HandOverSharesTheImageUntilItsLastShareGoes) {
    JNIEnv* env = Env();
    LocalFrame frame(env);
    // The live-buffer count before the test is the baseline for the counts checked below.
    const long buffers = zembrix_test_control::LiveBuffers();
    CImageData* image = StandInImage({1, 2, 3, 4});
    SharedPtr<CImageData> mine = Owned(image);

    jobject jImage = MakeJImageDataForNative(env, mine, false);
    ExpectNoJavaException(env);
    ASSERT_NE(jImage, nullptr);
    EXPECT_EQ("com.zembrix.core.basic_structures.ImageDataForNative", ClassName(env, jImage));
    // Two shares now exist: mine and the one the Java object holds.
    EXPECT_EQ(2u, mine.ref_count());
    EXPECT_EQ(std::vector<jbyte>({1, 2, 3, 4}),
              Bytes(env, static_cast<jbyteArray>(Call(env, jImage, "getBytes", "()[B").l)));
    EXPECT_EQ(2, Call(env, jImage, "getStride", "()I").i);
    EXPECT_EQ(90, Call(env, jImage, "getOrientation", "()I").i);

    // The same SDK image comes back, not a copy.
    SharedPtr<CImageData> again = MakeCImageDataForNative(env, jImage);
    ExpectNoJavaException(env);
    EXPECT_EQ(image, again.get());
    EXPECT_EQ(3u, mine.ref_count());

    // A second close is harmless: the share count drops by one only, from 3 to 2.
    Call(env, jImage, "close", "()V");
    Call(env, jImage, "close", "()V");
    EXPECT_EQ(2u, mine.ref_count());
    // The buffer stays alive while again still shares it, and goes when the last share is reset.
    mine.reset();
    EXPECT_EQ(buffers + 1, zembrix_test_control::LiveBuffers());
    again.reset();
    EXPECT_EQ(buffers, zembrix_test_control::LiveBuffers());

    // Nothing was raised by the double close.
    const auto closed = TakePendingException(env);
    EXPECT_EQ("", closed.className);
    // Once closed, the object's natives find no instance and raise a NullPointerException.
    env->CallIntMethod(jImage, env->GetMethodID(env->GetObjectClass(jImage), "getWidth", "()I"));
    const auto raised = TakePendingException(env);
    EXPECT_EQ("java.lang.NullPointerException", raised.className);
    EXPECT_EQ("instance is null", raised.message);
}

TEST(NativeImages, BorrowedImageKeepsItsOwnerRetainedWhileAnyShareLives) {
    JNIEnv* env = Env();
    LocalFrame frame(env);
    // The manager hands out retain guards; each guard holds one counted reference to the owner
    // until it is reset.
    RetainablesManager<CCapturedResultItem> owners;
    COriginalImageResultItem* owner = zembrix_test_control::MakeOriginalImageItem(StandInImage({9, 8, 7, 6}));
    const CImageData* image = owner->GetImageData();

    // The keep-alive captures a retain guard and resets it when the last share of the view goes.
    // That is why the owner's count goes from 1 to 2.
    SharedPtr<CImageData> view =
        MakeSharedCImageData(env, image, [guard = owners.MakeRetain(owner)](CImageData*) mutable { guard.Reset(); });
    ASSERT_NE(view.get(), nullptr);
    EXPECT_EQ(2, zembrix_test_control::ReferenceCount(owner));
    // A view, with the owner's pixels and tag, not a copy.
    EXPECT_NE(view.get(), image);
    EXPECT_EQ(image->GetBytes(), view->GetBytes());
    EXPECT_EQ(2, view->GetWidth());

    jobject jImage = MakeJImageDataForNative(env, std::move(view), true);
    ExpectNoJavaException(env);
    ASSERT_NE(jImage, nullptr);
    SharedPtr<CImageData> again = MakeCImageDataForNative(env, jImage);
    ExpectNoJavaException(env);
    // Returns an SDK-owned image that shares the view's pixels and keeps a share alive until it is
    // deleted.
    CImageData* forSdk = GetOrCreateImageDataPointer(env, again);
    ASSERT_NE(forSdk, nullptr);
    EXPECT_EQ(image->GetBytes(), forSdk->GetBytes());

    Call(env, jImage, "close", "()V");
    again.reset();
    // The count stays at 2 after Java's and the test's shares are gone, because forSdk still holds
    // one.
    EXPECT_EQ(2, zembrix_test_control::ReferenceCount(owner)) << "the SDK's image still shares it";
    delete forSdk;
    EXPECT_EQ(1, zembrix_test_control::ReferenceCount(owner));
    owner->Release();
}

TEST(NativeImages, KeepAliveRunsAndGoesOnceWhenNothingIsShared) {
    // Counts calls and destructions. A moved-from instance clears live, so destroyed counts only
    // the final copy.
    struct Counting {
        int* calls;
        int* destroyed;
        bool live = true;
        Counting(int* calls, int* destroyed) : calls(calls), destroyed(destroyed) {}
        Counting(Counting&& other) noexcept : calls(other.calls), destroyed(other.destroyed) { other.live = false; }
        ~Counting() {
            if (live) ++*destroyed;
        }
        void operator()(CImageData* image) {
            EXPECT_EQ(nullptr, image);
            ++*calls;
        }
    };
    JNIEnv* env = Env();
    int calls = 0;
    int destroyed = 0;
    // A null image still calls the keep-alive once with nullptr and then destroys it once.
    EXPECT_EQ(nullptr, MakeSharedCImageData(env, nullptr, Counting(&calls, &destroyed)).get());
    EXPECT_EQ(1, calls);
    EXPECT_EQ(1, destroyed);

    RetainablesManager<CCapturedResultItem> owners;
    CCapturedResultItem* owner = zembrix_test_control::MakeItem(0);
    // The guard is released at once, bringing the owner back to its single reference.
    EXPECT_EQ(nullptr, MakeSharedCImageData(env, nullptr, [guard = owners.MakeRetain(owner)](CImageData*) {}).get());
    EXPECT_EQ(1, zembrix_test_control::ReferenceCount(owner));
    owner->Release();
}

TEST(NativeImages, EmptyImagesGiveNothing) {
    JNIEnv* env = Env();
    // An empty image yields null everywhere, and no exception is raised.
    EXPECT_EQ(nullptr, MakeJImageDataForNative(env, SharedPtr<CImageData>(), false));
    EXPECT_EQ(nullptr, GetOrCreateImageDataPointer(env, SharedPtr<CImageData>()));
    EXPECT_EQ(nullptr, GetOrCreateImageDataPointer(env, RetainedPtr<CImageData>()));
    EXPECT_EQ(nullptr, MakeCImageDataForNative(env, nullptr).get());
    ExpectNoJavaException(env);
}

TEST(NativeImages, GetOrCreateImageDataPointerTakesAPlainImageOver) {
    JNIEnv* env = Env();
    const long buffers = zembrix_test_control::LiveBuffers();
    CImageData* image = StandInImage({1, 2, 3, 4});
    // A plain image is taken over: forSdk is a new object over the same pixels. The buffer lives
    // until forSdk is deleted.
    CImageData* forSdk = GetOrCreateImageDataPointer(env, RetainExistPtr(image, [](CImageData* made) { delete made; }));
    ASSERT_NE(forSdk, nullptr);
    EXPECT_NE(forSdk, image);
    EXPECT_EQ(image->GetBytes(), forSdk->GetBytes());
    EXPECT_EQ(buffers + 1, zembrix_test_control::LiveBuffers());
    delete forSdk;
    EXPECT_EQ(buffers, zembrix_test_control::LiveBuffers());
}

TEST(NativeImages, SetImageTagReplacesAPlainImagesTagAndOnlyTheViewsOwn) {
    JNIEnv* env = Env();
    LocalFrame frame(env);
    CFileImageTag original("owner.png", 0, 1);
    std::unique_ptr<CImageData> borrowed(StandInImage({1, 2, 3, 4}, &original));
    const CImageTag* borrowedTag = borrowed->GetImageTag();

    struct Case {
        const char* name;
        SharedPtr<CImageData> image;
    };
    // One case is a plain image holding its own tag. The other is a view over a borrowed image,
    // whose keep-alive does nothing.
    Case cases[] = {
        {"plain", Owned(StandInImage({1, 2, 3, 4}, &original))},
        {"view of a borrowed image", MakeSharedCImageData(env, borrowed.get(), [](CImageData*) {})},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        CImageData* shown = c.image.get();
        jobject jImage = MakeJImageDataForNative(env, std::move(c.image), false);
        ASSERT_NE(jImage, nullptr);
        jmethodID setTag = env->GetMethodID(env->GetObjectClass(jImage), "setImageTag",
                                            "(Lcom/zembrix/core/basic_structures/ImageTag;)V");
        // setImageTag must replace the tag on the native image itself, as read through shown.
        env->CallVoidMethod(jImage, setTag, JavaFileTag(env, "new.png", 2, 3, 0, 0));
        ExpectNoJavaException(env);
        const auto* now = dynamic_cast<const CFileImageTag*>(shown->GetImageTag());
        ASSERT_NE(now, nullptr);
        EXPECT_STREQ("new.png", now->GetFilePath());
        jobject back = Call(env, jImage, "getImageTag", "()Lcom/zembrix/core/basic_structures/ImageTag;").l;
        EXPECT_EQ("new.png", StringField(env, back, "filePath"));

        // A tag of no known type clears the tag.
        env->CallVoidMethod(jImage, setTag, NewObject(env, "com/zembrix/test/OddImageTag", "()V"));
        ExpectNoJavaException(env);
        EXPECT_EQ(nullptr, shown->GetImageTag());

        // A null tag raises rather than clearing the tag.
        env->CallVoidMethod(jImage, setTag, nullptr);
        const auto raised = TakePendingException(env);
        EXPECT_EQ("jImageTag is null", raised.message);
        Call(env, jImage, "close", "()V");
    }
    // The view's tag changes did not reach the borrowed image: its tag pointer and path are
    // unchanged.
    EXPECT_EQ(borrowedTag, borrowed->GetImageTag());
    EXPECT_STREQ("owner.png", static_cast<const CFileImageTag*>(borrowed->GetImageTag())->GetFilePath());
}

// --- items ---

TEST(ResultItems, DispatchOnTheItemType) {
    struct Case {
        int type;
        const char* javaClass;     // the Java item made, or null
        const char* missingEntry;  // the UnsatisfiedLinkError, or null
    };
    // Types 1 and 2 map to their own Java classes. Types 4, 8, 16 and 64 call an entry that is
    // absent here and raise an UnsatisfiedLinkError naming it. Every other type, including 3, 0
    // and -1, gives a plain CapturedResultItem.
    const Case cases[] = {
        {1, "com.zembrix.core.basic_structures.OriginalImageResultItem", nullptr},
        {2, "com.zembrix.kex.BarcodeResultItem", nullptr},
        {4, nullptr, "MakeJTextLineResultItem not found"},
        {8, nullptr, "MakeJDetectedQuadResultItem not found"},
        {16, nullptr, "MakeJDeskewedImageResultItem not found"},
        {64, nullptr, "MakeJEnhancedImageResultItem not found"},
        {3, "com.zembrix.core.basic_structures.CapturedResultItem", nullptr},
        {0, "com.zembrix.core.basic_structures.CapturedResultItem", nullptr},
        {128, "com.zembrix.core.basic_structures.CapturedResultItem", nullptr},
        {-1, "com.zembrix.core.basic_structures.CapturedResultItem", nullptr},
    };
    JNIEnv* env = Env();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        LocalFrame frame(env);
        // The SDK's items of type 1 are original-image items.
        CCapturedResultItem* item = c.type == 1 ? zembrix_test_control::MakeOriginalImageItem(nullptr)
                                                : zembrix_test_control::MakeItem(c.type);
        jobject jItem = MakeJCapturedResultItem(env, item);
        const auto raised = TakePendingException(env);
        if (c.javaClass != nullptr) {
            ASSERT_NE(jItem, nullptr);
            EXPECT_EQ(c.javaClass, ClassName(env, jItem));
            // The Java item wraps the same native item, and getType reports its type.
            EXPECT_EQ(item, GetCCapturedResultItem(env, jItem));
            EXPECT_EQ(c.type, Call(env, jItem, "getType", "()I").i);
            Call(env, jItem, "close", "()V");
        } else {
            EXPECT_EQ(nullptr, jItem);
            EXPECT_EQ("java.lang.UnsatisfiedLinkError", raised.className);
            EXPECT_EQ(c.missingEntry, raised.message);
        }
        // Whether or not a Java item was made and closed, only the test's own reference remains.
        EXPECT_EQ(1, zembrix_test_control::ReferenceCount(item));
        item->Release();
    }
    EXPECT_EQ(nullptr, MakeJCapturedResultItem(env, nullptr));
}

TEST(ResultItems, ParsedResultItemsGoToTheCodeParsersEntry) {
    JNIEnv* env = Env();
    LocalFrame frame(env);
    CCapturedResultItem* item = zembrix_test_control::MakeItem(32);
    jobject answer = MakeJCapturedResultItem(env, item);
    ExpectNoJavaException(env);
    // Type 32 goes to a separate entry, which here returns a string holding the item's address.
    EXPECT_EQ("MakeJParsedResultItemImpl:" + std::to_string(reinterpret_cast<std::uintptr_t>(item)),
              JavaStringToUtf8(env, static_cast<jstring>(answer)));
    item->Release();
}

TEST(ResultItems, JavaObjectsGiveBackTheirNativeAddresses) {
    JNIEnv* env = Env();
    LocalFrame frame(env);
    EXPECT_EQ(nullptr, GetCCapturedResultItem(env, nullptr));
    EXPECT_EQ(nullptr, GetCCapturedResultBase(env, nullptr));
    CCapturedResultBase* result = zembrix_test_control::MakeResult("h", 0, "", nullptr, nullptr);
    // Made without its constructor, which takes a counted reference only a router result has.
    jclass resultClass = env->FindClass("com/zembrix/pul/CapturedResult");
    // Built with AllocObject and handed the native result through nativeResult as a handle.
    jobject jResult = env->AllocObject(resultClass);
    env->SetLongField(jResult, env->GetFieldID(resultClass, "nativeResult", "J"),
                      zembrix_jni::PointerToHandle(result));
    EXPECT_EQ(result, GetCCapturedResultBase(env, jResult));
    zembrix_test_control::FreeResult(result);
}
