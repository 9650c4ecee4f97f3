// The JNI surface of the control library for JUnit: natives of com.zembrix.test.StandInControl.
// Texts arrive as UTF-8 byte arrays, so that they reach the stand-in exactly.
#include <jni.h>

#include "ControlJni.h"
#include "StandInControl.h"
#include "ZembrixStandInProbe.h"

using namespace zembrix_test_control;
using zembrix::basic_structures::CFileImageTag;
using zembrix::basic_structures::CRect;
using zembrix::basic_structures::CVideoFrameTag;
using zembrix::basic_structures::ImageCaptureDistanceMode;
using zembrix::basic_structures::VideoFrameQuality;

extern "C" {

// The Text temporaries live until MakeItem returns, and StandInItem copies them into its own
// strings. The Java arrays may therefore change afterwards.
JNIEXPORT jlong JNICALL Java_com_zembrix_test_StandInControl_nativeMakeItem(JNIEnv* env, jclass, jint type,
                                                                           jlong reference, jbyteArray roi,
                                                                           jbyteArray task) {
    return ToHandle(MakeItem(type, FromHandle<CCapturedResultItem>(reference), Text(env, roi).c_str(),
                             Text(env, task).c_str()));
}

JNIEXPORT jlong JNICALL Java_com_zembrix_test_StandInControl_makeOriginalImageItem(JNIEnv* env, jclass,
                                                                                  jbyteArray bytes, jint width,
                                                                                  jint height, jint stride,
                                                                                  jint format, jint orientation) {
    // A null bytes array gives an image of zero bytes. The item takes the image over, so its
    // buffer stays counted until the item frees it.
    return ToHandle(MakeOriginalImageItem(MakeImage(Bytes(env, bytes), width, height, stride, format, orientation)));
}

JNIEXPORT jlong JNICALL Java_com_zembrix_test_StandInControl_makeOriginalImageItemWithoutImage(JNIEnv*, jclass) {
    return ToHandle(MakeOriginalImageItem(nullptr));
}

// Drops the reference the caller got from a make call.
JNIEXPORT void JNICALL Java_com_zembrix_test_StandInControl_releaseItem(JNIEnv*, jclass, jlong item) {
    FromHandle<CCapturedResultItem>(item)->Release();
}

// -1 for any item not made by the control library.
JNIEXPORT jint JNICALL Java_com_zembrix_test_StandInControl_referenceCount(JNIEnv*, jclass, jlong item) {
    return ReferenceCount(FromHandle<CCapturedResultItem>(item));
}

JNIEXPORT jlong JNICALL Java_com_zembrix_test_StandInControl_liveItems(JNIEnv*, jclass) { return LiveItems(); }

JNIEXPORT jlong JNICALL Java_com_zembrix_test_StandInControl_liveBuffers(JNIEnv*, jclass) { return LiveBuffers(); }

JNIEXPORT jlong JNICALL Java_com_zembrix_test_StandInControl_liveImageTags(JNIEnv*, jclass) {
    return zembrix::standin::LiveImageTagCount();
}

JNIEXPORT jlong JNICALL Java_com_zembrix_test_StandInControl_nativeMakeResult(JNIEnv* env, jclass, jbyteArray hashId,
                                                                             jint errorCode, jbyteArray errorString,
                                                                             jdoubleArray matrix) {
    // A null array or one with fewer than nine values passes null, which MakeResult treats as the
    // identity. Only the first nine values of a longer array are used.
    double values[9] = {};
    const bool hasMatrix = matrix != nullptr && env->GetArrayLength(matrix) >= 9;
    if (hasMatrix) env->GetDoubleArrayRegion(matrix, 0, 9, values);
    return ToHandle(MakeResult(Text(env, hashId).c_str(), errorCode, Text(env, errorString).c_str(),
                               hasMatrix ? values : nullptr, nullptr));
}

JNIEXPORT jlong JNICALL Java_com_zembrix_test_StandInControl_nativeMakeResultWithFileTag(
    JNIEnv* env, jclass, jbyteArray filePath, jint pageNumber, jint totalPages, jint imageId, jint mode) {
    // The result takes the tag over and deletes it together with itself.
    auto* tag = new CFileImageTag(Text(env, filePath).c_str(), pageNumber, totalPages);
    tag->SetImageId(imageId);
    tag->SetImageCaptureDistanceMode(static_cast<ImageCaptureDistanceMode>(mode));
    return ToHandle(MakeResult("", 0, "", nullptr, tag));
}

// `crop` holds left, top, right, bottom and id, or is null for a frame without a crop region.
JNIEXPORT jlong JNICALL Java_com_zembrix_test_StandInControl_makeResultWithVideoFrameTag(
    JNIEnv* env, jclass, jint quality, jboolean isCropped, jintArray crop, jint originalWidth, jint originalHeight,
    jint imageId, jint mode) {
    CRect region;
    // The array is read only when it is not null. isCropped is passed on as given, apart from
    // whether a region is present.
    if (crop != nullptr) {
        jint values[5] = {};
        env->GetIntArrayRegion(crop, 0, 5, values);
        region.left = values[0];
        region.top = values[1];
        region.right = values[2];
        region.bottom = values[3];
        region.id = values[4];
    }
    auto* tag = new CVideoFrameTag(static_cast<VideoFrameQuality>(quality), isCropped != JNI_FALSE,
                                   crop != nullptr ? &region : nullptr, originalWidth, originalHeight);
    tag->SetImageId(imageId);
    tag->SetImageCaptureDistanceMode(static_cast<ImageCaptureDistanceMode>(mode));
    return ToHandle(MakeResult("", 0, "", nullptr, tag));
}

// Only handles from the make-result natives may be freed here, since FreeResult deletes them as
// StandInResult.
JNIEXPORT void JNICALL Java_com_zembrix_test_StandInControl_freeResult(JNIEnv*, jclass, jlong result) {
    FreeResult(FromHandle<CCapturedResultBase>(result));
}

} // extern "C"
