// What the natives of intermediate results, units, elements and text zones share.
#pragma once

#include <jni.h>

#include <cstdint>

#include "HYX_JNIImageShare.h"
#include "HYX_JNIShares.h"
#include "JNIArray.h"
#include "JNIException.h"

namespace zembrix_hyx_jni {

// A Java image that shows `image`, which belongs to `owner`, without a copy. The owner stays alive
// through a reference of the image's own, taken here and given back when the last share of the
// image goes. It is not counted in the module's registry: a module release must not free the
// owner under an image that Java still reads. Null when the owner has no image.
template <typename Owner>
jobject MakeJImageOfOwner(JNIEnv* env, Owner* owner, const CImageData* image) {
    if (image == nullptr) return nullptr;
    Owner* kept = owner->Retain();
    if (kept == nullptr) throw std::bad_alloc();
    SharedPtr<CImageData> shared = MakeSharedCImageData(env, image, [kept](CImageData*) { kept->Release(); });
    zembrix_jni::CheckPendingException(env);
    jobject result = MakeJImageDataForNative(env, std::move(shared), true);
    zembrix_jni::CheckPendingException(env);
    return result;
}

// The handle of a unit native as the unit type of its Java class.
template <typename T>
T* TypedUnit(jlong handle) {
    return static_cast<T*>(zembrix_jni::CheckHandle<CIntermediateResultUnit>(handle, "nativeResultUnit"));
}

// The index rule of every list getter: the count read again for the message.
template <typename T>
void CheckListIndex(const T* unit, jint index) {
    zembrix_jni::CheckIndex(index, unit->GetCount(), [unit] { return unit->GetCount(); });
}

// The image of an image unit, shared without a copy (see MakeJImageOfOwner).
template <typename T>
jobject GetUnitImage(JNIEnv* env, jlong handle) {
    T* unit = TypedUnit<T>(handle);
    return MakeJImageOfOwner<CIntermediateResultUnit>(env, unit, unit->GetImageData());
}

// Gives an image unit a copy of a Java image; the SDK's refusal raises the module's `Exception`.
template <typename Exception, typename T>
void SetUnitImage(JNIEnv* env, jlong handle, jobject jImageData) {
    T* unit = TypedUnit<T>(handle);
    zembrix_jni::CheckNull(jImageData, "jImageData");
    SharedPtr<CImageData> image = MakeCImageDataForNative(env, jImageData);
    zembrix_jni::CheckPendingException(env);
    const int code = unit->SetImageData(image.get());
    image = nullptr;
    zembrix_jni::CheckErrorCode<Exception>(code);
}

// The matrix pair of a unit native: the identity when it is not supplied; supplied, it must be an
// array of at least nine values, read before anything reaches the SDK.
class MatrixArgument {
public:
    MatrixArgument(JNIEnv* env, jdoubleArray matrix, jboolean hasMatrix) {
        if (hasMatrix == JNI_FALSE) return;
        if (matrix == nullptr) throw zembrix_jni::NullPointerObjectException("jMatrixToOriginalImage");
        view = zembrix_jni::MakeSimpleUniqueArrayViewFromJArray(env, matrix, JNI_FALSE, 9);
    }

    const double* get() const noexcept {
        return view.data() != nullptr ? view.data() : zembrix::basic_structures::IDENTITY_MATRIX;
    }

private:
    zembrix_jni::ArrayViewOf<jdoubleArray, false> view;
};

} // namespace zembrix_hyx_jni
