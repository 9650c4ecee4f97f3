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

CImageProcessor* Instance(jlong instance) { return CheckHandle<CImageProcessor>(instance, "instance"); }

// A geometry argument that its converter cannot read (null, say) raises its exception, and the
// SDK is not called.
CRect ToRect(JNIEnv* env, jobject rect) {
    CRect value = zembrix_hyx_jni::MakeCRect(env, rect);
    CheckPendingException(env);
    return value;
}

CQuadrilateral ToQuadrilateral(JNIEnv* env, jobject quad) {
    CQuadrilateral value = zembrix_hyx_jni::MakeCQuadrilateral(env, quad);
    CheckPendingException(env);
    return value;
}

// The end of the crops: the image adopted at once, then the code.
jobject CropResult(JNIEnv* env, CImageData* image, int errorCode) {
    RetainedPtr<CImageData> adopted = AdoptImage(image);
    CheckUtilityCode(errorCode);
    return ToJavaImage(env, std::move(adopted));
}

// The end of the adjusting and converting natives: no image raises the native's fixed text.
jobject MadeImage(JNIEnv* env, CImageData* image, const char* failure) {
    RetainedPtr<CImageData> adopted = AdoptImage(image);
    if (adopted == nullptr) throw NullPointerMessageException(failure);
    return ToJavaImage(env, std::move(adopted));
}

} // namespace

JNIEXPORT jlong JNICALL Java_com_zembrix_utility_ImageProcessor_nativeCreateInstance(JNIEnv* env, jclass) {
    return JNINativeFrame(env, [] { return PointerToHandle(new CImageProcessor()); });
}

JNIEXPORT void JNICALL Java_com_zembrix_utility_ImageProcessor_nativeDestroyInstance(JNIEnv*, jclass,
                                                                                     jlong instance) {
    delete HandleToPointer<CImageProcessor>(instance);
}

JNIEXPORT jobject JNICALL Java_com_zembrix_utility_ImageProcessor_nativeCropImageByRect(JNIEnv* env, jclass,
                                                                                        jlong instance, jobject image,
                                                                                        jobject rect) {
    return JNINativeFrame(env, [&]() -> jobject {
        CImageProcessor* processor = Instance(instance);
        SharedPtr<CImageData> input = ShareImage(env, image);
        const CRect area = ToRect(env, rect);
        int errorCode = 0;
        CImageData* cropped = processor->CropImage(input.get(), area, &errorCode);
        return CropResult(env, cropped, errorCode);
    });
}

JNIEXPORT jobject JNICALL Java_com_zembrix_utility_ImageProcessor_nativeCropImageByQuad(JNIEnv* env, jclass,
                                                                                        jlong instance, jobject image,
                                                                                        jobject quad) {
    return JNINativeFrame(env, [&]() -> jobject {
        CImageProcessor* processor = Instance(instance);
        SharedPtr<CImageData> input = ShareImage(env, image);
        const CQuadrilateral area = ToQuadrilateral(env, quad);
        int errorCode = 0;
        CImageData* cropped = processor->CropImage(input.get(), area, &errorCode);
        return CropResult(env, cropped, errorCode);
    });
}

JNIEXPORT jobject JNICALL Java_com_zembrix_utility_ImageProcessor_nativeCropAndDeskewImage(
    JNIEnv* env, jclass, jlong instance, jobject image, jobject quad, jint dstWidth, jint dstHeight, jint padding,
    jint count) {
    return JNINativeFrame(env, [&]() -> jobject {
        CImageProcessor* processor = Instance(instance);
        SharedPtr<CImageData> input = ShareImage(env, image);
        const CQuadrilateral area = ToQuadrilateral(env, quad);
        int errorCode = 0;
        CImageData* deskewed = nullptr;
        switch (count) {
            case 3: deskewed = processor->CropAndDeskewImage(input.get(), area, 0, 0, 0, &errorCode); break;
            case 4: deskewed = processor->CropAndDeskewImage(input.get(), area, dstWidth, 0, 0, &errorCode); break;
            case 5:
                deskewed = processor->CropAndDeskewImage(input.get(), area, dstWidth, dstHeight, 0, &errorCode);
                break;
            case 6:
                deskewed = processor->CropAndDeskewImage(input.get(), area, dstWidth, dstHeight, padding, &errorCode);
                break;
            default: break;
        }
        return CropResult(env, deskewed, errorCode);
    });
}

JNIEXPORT jobject JNICALL Java_com_zembrix_utility_ImageProcessor_nativeAdjustBrightness(JNIEnv* env, jclass,
                                                                                         jlong instance, jobject image,
                                                                                         jint brightness) {
    return JNINativeFrame(env, [&]() -> jobject {
        CImageProcessor* processor = Instance(instance);
        SharedPtr<CImageData> input = ShareImage(env, image);
        return MadeImage(env, processor->AdjustBrightness(input.get(), brightness), "Failed to adjust brightness.");
    });
}

JNIEXPORT jobject JNICALL Java_com_zembrix_utility_ImageProcessor_nativeAdjustContrast(JNIEnv* env, jclass,
                                                                                       jlong instance, jobject image,
                                                                                       jint contrast) {
    return JNINativeFrame(env, [&]() -> jobject {
        CImageProcessor* processor = Instance(instance);
        SharedPtr<CImageData> input = ShareImage(env, image);
        return MadeImage(env, processor->AdjustContrast(input.get(), contrast), "Failed to adjust contrast.");
    });
}

JNIEXPORT jobject JNICALL Java_com_zembrix_utility_ImageProcessor_nativeFilterImage(JNIEnv* env, jclass,
                                                                                    jlong instance, jobject image,
                                                                                    jint filterType) {
    return JNINativeFrame(env, [&]() -> jobject {
        CImageProcessor* processor = Instance(instance);
        SharedPtr<CImageData> input = ShareImage(env, image);
        return MadeImage(env, processor->FilterImage(input.get(), static_cast<FilterType>(filterType)),
                         "Failed to filter image.");
    });
}

JNIEXPORT jobject JNICALL Java_com_zembrix_utility_ImageProcessor_nativeConvertToGray(JNIEnv* env, jclass,
                                                                                      jlong instance, jobject image,
                                                                                      jfloat r, jfloat g, jfloat b,
                                                                                      jint count) {
    return JNINativeFrame(env, [&]() -> jobject {
        CImageProcessor* processor = Instance(instance);
        SharedPtr<CImageData> input = ShareImage(env, image);
        CImageData* gray = nullptr;
        if (count == 2) gray = processor->ConvertToGray(input.get(), 0.3f, 0.59f, 0.11f);
        if (count == 5) gray = processor->ConvertToGray(input.get(), r, g, b);
        return MadeImage(env, gray, "Failed to convert image to gray.");
    });
}

JNIEXPORT jobject JNICALL Java_com_zembrix_utility_ImageProcessor_nativeConvertToBinaryGlobal(
    JNIEnv* env, jclass, jlong instance, jobject image, jint threshold, jboolean invert, jint count) {
    return JNINativeFrame(env, [&]() -> jobject {
        CImageProcessor* processor = Instance(instance);
        SharedPtr<CImageData> input = ShareImage(env, image);
        CImageData* binary = nullptr;
        switch (count) {
            case 2: binary = processor->ConvertToBinaryGlobal(input.get(), -1, false); break;
            case 3: binary = processor->ConvertToBinaryGlobal(input.get(), threshold, false); break;
            case 4: binary = processor->ConvertToBinaryGlobal(input.get(), threshold, invert != JNI_FALSE); break;
            default: break;
        }
        return MadeImage(env, binary, "Failed to convert image to binary global.");
    });
}

JNIEXPORT jobject JNICALL Java_com_zembrix_utility_ImageProcessor_nativeConvertToBinaryLocal(
    JNIEnv* env, jclass, jlong instance, jobject image, jint blockSize, jint compensation, jboolean invert,
    jint count) {
    return JNINativeFrame(env, [&]() -> jobject {
        CImageProcessor* processor = Instance(instance);
        SharedPtr<CImageData> input = ShareImage(env, image);
        CImageData* binary = nullptr;
        switch (count) {
            case 2: binary = processor->ConvertToBinaryLocal(input.get(), 0, 0, false); break;
            case 3: binary = processor->ConvertToBinaryLocal(input.get(), blockSize, 0, false); break;
            case 4: binary = processor->ConvertToBinaryLocal(input.get(), blockSize, compensation, false); break;
            case 5:
                binary = processor->ConvertToBinaryLocal(input.get(), blockSize, compensation, invert != JNI_FALSE);
                break;
            default: break;
        }
        return MadeImage(env, binary, "Failed to convert image to binary local.");
    });
}
