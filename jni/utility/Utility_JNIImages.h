// What the image natives of the utility module share: images handed in and out without copying,
// and their two kinds of failure.
#pragma once

#include <jni.h>

#include <string>
#include <utility>

#include "HYX_JNIShares.h"
#include "JNIException.h"
#include "JNIHandle.h"
#include "Utility_JNICommon.h"
#include "ZembrixUtility.h"

namespace zembrix_utility_jni {

using zembrix::basic_structures::CImageData;
using zembrix_jni::RetainedPtr;
using zembrix_jni::SharedPtr;

// The Java image for the call: the native one shared, or a native copy of a plain one; empty for
// null. A failure raises its Java exception.
inline SharedPtr<CImageData> ShareImage(JNIEnv* env, jobject image) {
    SharedPtr<CImageData> shared = zembrix_hyx_jni::MakeCImageDataForNative(env, image);
    zembrix_jni::CheckPendingException(env);
    return shared;
}

// Takes over an image that the SDK made for the caller, at once, so that every path frees it.
inline RetainedPtr<CImageData> AdoptImage(CImageData* image) {
    return zembrix_jni::RetainExistPtr(image, [](CImageData* held) { delete held; });
}

// Hands an adopted image to Java without copying; null for none.
inline jobject ToJavaImage(JNIEnv* env, RetainedPtr<CImageData> image) {
    if (image == nullptr) return nullptr;
    jobject result = zembrix_hyx_jni::MakeJImageDataForNative(env, SharedPtr<CImageData>(std::move(image)), false);
    zembrix_jni::CheckPendingException(env);
    return result;
}

// A non-zero SDK code: UtilityException with the code and the SDK's message.
inline void CheckUtilityCode(int errorCode) { zembrix_jni::CheckErrorCode<JNIID_UtilityException>(errorCode); }

// An image that the SDK made with a code: adopted at once, also when the code tells of a failure,
// which then raises; else handed to Java.
inline jobject ImageWithCode(JNIEnv* env, CImageData* image, int errorCode) {
    RetainedPtr<CImageData> adopted = AdoptImage(image);
    CheckUtilityCode(errorCode);
    return ToJavaImage(env, std::move(adopted));
}

// java/lang/NullPointerException whose whole message is the given text.
class NullPointerMessageException : public zembrix_jni::JNIException {
public:
    explicit NullPointerMessageException(const char* text) : JNIException(text) {}
    void throw_env_exception(JNIEnv* env) const override {
        zembrix_jni::ThrowJavaException(env, "java/lang/NullPointerException", message);
    }
};

} // namespace zembrix_utility_jni
