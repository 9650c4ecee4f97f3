// Sharing a borrowed SDK image with a keep-alive function object, for any module.
#pragma once

#include <jni.h>

#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "HYX_JNIShares.h"
#include "JNIArray.h"
#include "JNIException.h"
#include "JNIHandle.h"

namespace zembrix_hyx_jni {

// A shared view of `image`, which stays borrowed: `keepAlive` (called with the image, then
// destroyed) runs when the last share goes. It is called and destroyed exactly once in every case:
// at once when nothing is shared (a null image, or a failure, whose exception goes on as a native
// exception), so a function object holding a RetainGuard on the image's owner gives its count back
// either way.
template <typename F>
zembrix_jni::SharedPtr<CImageData> MakeSharedCImageData(JNIEnv* env, const CImageData* image, F&& keepAlive) {
    using Function = std::decay_t<F>;
    auto* shown = const_cast<CImageData*>(image);
    Function* heap = nullptr;
    try {
        heap = new Function(std::forward<F>(keepAlive));
    } catch (...) {
        keepAlive(shown);
        throw;
    }
    void (*release)(CImageData*, void*) = [](CImageData* released, void* userData) {
        std::unique_ptr<Function> function(static_cast<Function*>(userData));
        (*function)(released);
    };
    zembrix_jni::SharedPtr<CImageData> shared;
    try {
        shared = MakeSharedCImageData(env, image, release, heap);
    } catch (...) {
        release(shown, heap);
        throw;
    }
    if (shared == nullptr) {
        release(shown, heap);
        zembrix_jni::CheckPendingException(env);
    }
    return shared;
}

// The pixel address and length of each image, in pairs, by which the Java layer counts the native
// memory of its objects: an image that several Java objects show is counted once. Images without
// pixels are left out.
inline jlongArray MakeJImagePixels(JNIEnv* env, const std::vector<const CImageData*>& images) {
    std::vector<jlong> pixels;
    for (const CImageData* image : images) {
        if (image == nullptr || image->GetBytes() == nullptr || image->GetBytesLength() == 0) continue;
        pixels.push_back(zembrix_jni::PointerToHandle(image->GetBytes()));
        pixels.push_back(static_cast<jlong>(image->GetBytesLength()));
    }
    return zembrix_jni::MakeJArrayFromCArray<jlongArray>(env, pixels, nullptr);
}

} // namespace zembrix_hyx_jni
