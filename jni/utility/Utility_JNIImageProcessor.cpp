// Natives of com/zembrix/utility/ImageProcessor: crops, deskewing, adjustments, filters, gray and
// binary conversions, each making a new image.
#include "JNIException.h"
#include "Utility_JNIImages.h"
#include "com_zembrix_utility_ImageProcessor.h"

using namespace zembrix_jni;
using namespace zembrix_utility_jni;
using zembrix::basic_structures::CQuadrilateral;
using zembrix::basic_structures::CRect;
using zembrix::utility::CImageProcessor;
using zembrix::utility::FilterType;

namespace {

// Every native checks its handle through here and gets the processor back.
CImageProcessor* Instance(jlong instance) { return CheckHandle<CImageProcessor>(instance, "instance"); }

// A geometry argument that its converter cannot read (null, say) raises its exception, and the
// SDK is not called.
CRect ToRect(JNIEnv* env, jobject rect) {
    // The converter may leave a Java exception pending. It is raised at once, so the SDK never
    // gets a value from a failed conversion.
    CRect value = zembrix_hyx_jni::MakeCRect(env, rect);
    CheckPendingException(env);
    return value;
}

// Same rule as ToRect, for quadrilaterals.
CQuadrilateral ToQuadrilateral(JNIEnv* env, jobject quad) {
    CQuadrilateral value = zembrix_hyx_jni::MakeCQuadrilateral(env, quad);
    CheckPendingException(env);
    return value;
}

// The shared shape of the crops: `crop` makes the image of the input with the SDK's code.
template <typename Crop>
jobject Cropped(JNIEnv* env, jlong instance, jobject image, Crop crop) {
    return JNINativeFrame(env, [&]() -> jobject {
        CImageProcessor* processor = Instance(instance);
        // The handle is checked first, then the image is shared. The crop lambda converts its
        // geometry only after this, so a bad image raises before a bad rect or quad.
        SharedPtr<CImageData> input = ShareImage(env, image);
        // Starts at 0, which CheckUtilityCode lets pass when the crop does not set it.
        int errorCode = 0;
        CImageData* cropped = crop(processor, input.get(), &errorCode);
        // A null image with code 0 gives Java null, not an exception. This is how an unknown count
        // in CropAndDeskewImage ends.
        return ImageWithCode(env, cropped, errorCode);
    });
}

// The shared shape of the adjusting and converting natives: `make` makes the image of the input;
// no image raises the native's fixed text.
template <typename Make>
jobject Made(JNIEnv* env, jlong instance, jobject image, const char* failure, Make make) {
    return JNINativeFrame(env, [&]() -> jobject {
        CImageProcessor* processor = Instance(instance);
        // Same order as Cropped: the handle first, then the image.
        SharedPtr<CImageData> input = ShareImage(env, image);
        // Adopted at once, so a made image is freed if ToJavaImage raises.
        RetainedPtr<CImageData> adopted = AdoptImage(make(processor, input.get()));
        // Unlike Cropped, a missing image always raises. It raises java/lang/NullPointerException
        // with the native's text, for example "Failed to filter image.".
        if (adopted == nullptr) throw NullPointerMessageException(failure);
        return ToJavaImage(env, std::move(adopted));
    });
}

} // namespace

JNIEXPORT jlong JNICALL Java_com_zembrix_utility_ImageProcessor_nativeCreateInstance(JNIEnv* env, jclass) {
    // The new processor's address is the handle that Java keeps.
    return JNINativeFrame(env, [] { return PointerToHandle(new CImageProcessor()); });
}

JNIEXPORT void JNICALL Java_com_zembrix_utility_ImageProcessor_nativeDestroyInstance(JNIEnv*, jclass,
                                                                                     jlong instance) {
    // Not wrapped in a frame, and the handle dangles once this returns.
    delete HandleToPointer<CImageProcessor>(instance);
}

JNIEXPORT jobject JNICALL Java_com_zembrix_utility_ImageProcessor_nativeCropImageByRect(JNIEnv* env, jclass,
                                                                                        jlong instance, jobject image,
                                                                                        jobject rect) {
    return Cropped(env, instance, image, [&](CImageProcessor* processor, const CImageData* input, int* errorCode) {
        // ToRect runs inside the crop, after the handle and image checks, and a failure raises
        // before CropImage.
        return processor->CropImage(input, ToRect(env, rect), errorCode);
    });
}

JNIEXPORT jobject JNICALL Java_com_zembrix_utility_ImageProcessor_nativeCropImageByQuad(JNIEnv* env, jclass,
                                                                                        jlong instance, jobject image,
                                                                                        jobject quad) {
    return Cropped(env, instance, image, [&](CImageProcessor* processor, const CImageData* input, int* errorCode) {
        // The quadrilateral overload of CropImage, with the same order of checks.
        return processor->CropImage(input, ToQuadrilateral(env, quad), errorCode);
    });
}

// The count tells how many arguments Java gave: those it left out are 0.
JNIEXPORT jobject JNICALL Java_com_zembrix_utility_ImageProcessor_nativeCropAndDeskewImage(
    JNIEnv* env, jclass, jlong instance, jobject image, jobject quad, jint dstWidth, jint dstHeight, jint padding,
    jint count) {
    return Cropped(env, instance, image,
                   [&](CImageProcessor* processor, const CImageData* input, int* errorCode) -> CImageData* {
                       // Converted before the count is read, so a bad quad raises even when the
                       // count matches no case.
                       const CQuadrilateral area = ToQuadrilateral(env, quad);
                       switch (count) {
                           // Count 3 passes 0, 0 and 0. Count 4 forwards dstWidth, count 5 also
                           // dstHeight, and count 6 also padding.
                           case 3: return processor->CropAndDeskewImage(input, area, 0, 0, 0, errorCode);
                           case 4: return processor->CropAndDeskewImage(input, area, dstWidth, 0, 0, errorCode);
                           case 5: return processor->CropAndDeskewImage(input, area, dstWidth, dstHeight, 0, errorCode);
                           case 6:
                               return processor->CropAndDeskewImage(input, area, dstWidth, dstHeight, padding,
                                                                    errorCode);
                           // Any other count returns no image with code 0, so Java gets null
                           // rather than an exception.
                           default: return nullptr;
                       }
                   });
}

JNIEXPORT jobject JNICALL Java_com_zembrix_utility_ImageProcessor_nativeAdjustBrightness(JNIEnv* env, jclass,
                                                                                         jlong instance, jobject image,
                                                                                         jint brightness) {
    return Made(env, instance, image, "Failed to adjust brightness.",
                [&](CImageProcessor* processor, const CImageData* input) {
                    // The brightness goes to the SDK as given; its range is not checked here.
                    return processor->AdjustBrightness(input, brightness);
                });
}

JNIEXPORT jobject JNICALL Java_com_zembrix_utility_ImageProcessor_nativeAdjustContrast(JNIEnv* env, jclass,
                                                                                       jlong instance, jobject image,
                                                                                       jint contrast) {
    return Made(env, instance, image, "Failed to adjust contrast.",
                [&](CImageProcessor* processor, const CImageData* input) {
                    // The contrast goes to the SDK as given; its range is not checked here.
                    return processor->AdjustContrast(input, contrast);
                });
}

JNIEXPORT jobject JNICALL Java_com_zembrix_utility_ImageProcessor_nativeFilterImage(JNIEnv* env, jclass,
                                                                                    jlong instance, jobject image,
                                                                                    jint filterType) {
    return Made(env, instance, image, "Failed to filter image.",
                [&](CImageProcessor* processor, const CImageData* input) {
                    // The Java int is cast straight to FilterType, with no check here.
                    return processor->FilterImage(input, static_cast<FilterType>(filterType));
                });
}

// In these natives too, the count tells how many arguments Java gave.
JNIEXPORT jobject JNICALL Java_com_zembrix_utility_ImageProcessor_nativeConvertToGray(JNIEnv* env, jclass,
                                                                                      jlong instance, jobject image,
                                                                                      jfloat r, jfloat g, jfloat b,
                                                                                      jint count) {
    return Made(env, instance, image, "Failed to convert image to gray.",
                [&](CImageProcessor* processor, const CImageData* input) -> CImageData* {
                    switch (count) {
                        // Count 2 uses the weights 0.3, 0.59 and 0.11 for r, g and b, which sum to
                        // 1.0.
                        case 2: return processor->ConvertToGray(input, 0.3f, 0.59f, 0.11f);
                        // Count 5 uses Java's own weights. Counts 3 and 4 fall to the default and
                        // raise the NullPointerException.
                        case 5: return processor->ConvertToGray(input, r, g, b);
                        default: return nullptr;
                    }
                });
}

JNIEXPORT jobject JNICALL Java_com_zembrix_utility_ImageProcessor_nativeConvertToBinaryGlobal(
    JNIEnv* env, jclass, jlong instance, jobject image, jint threshold, jboolean invert, jint count) {
    return Made(env, instance, image, "Failed to convert image to binary global.",
                [&](CImageProcessor* processor, const CImageData* input) -> CImageData* {
                    switch (count) {
                        // Count 2 passes threshold -1 with no inversion. Count 3 forwards the
                        // threshold, and count 4 also the invert flag.
                        case 2: return processor->ConvertToBinaryGlobal(input, -1, false);
                        case 3: return processor->ConvertToBinaryGlobal(input, threshold, false);
                        case 4: return processor->ConvertToBinaryGlobal(input, threshold, invert != JNI_FALSE);
                        // Other counts make no image, so Made raises its NullPointerException.
                        default: return nullptr;
                    }
                });
}

JNIEXPORT jobject JNICALL Java_com_zembrix_utility_ImageProcessor_nativeConvertToBinaryLocal(
    JNIEnv* env, jclass, jlong instance, jobject image, jint blockSize, jint compensation, jboolean invert,
    jint count) {
    return Made(env, instance, image, "Failed to convert image to binary local.",
                [&](CImageProcessor* processor, const CImageData* input) -> CImageData* {
                    switch (count) {
                        // Count 2 passes block size 0 and compensation 0, not inverted. Each
                        // further count forwards one more Java value, in argument order.
                        case 2: return processor->ConvertToBinaryLocal(input, 0, 0, false);
                        case 3: return processor->ConvertToBinaryLocal(input, blockSize, 0, false);
                        case 4: return processor->ConvertToBinaryLocal(input, blockSize, compensation, false);
                        case 5:
                            return processor->ConvertToBinaryLocal(input, blockSize, compensation,
                                                                   invert != JNI_FALSE);
                        // An unknown count raises through Made's null check.
                        default: return nullptr;
                    }
                });
}
