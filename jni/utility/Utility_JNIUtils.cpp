#include "Utility_JNIUtils.h"

#include "HYX_JNIShares.h"
#include "JNIPeer.h"
#include "Utility_JNICommon.h"

namespace zembrix_utility_jni {

namespace {

// Runs under a registry's shared lock on the constructing thread. A table that is still to be
// filled is filled now; a class that is not found answers false and leaves nothing pending.
bool IsInstance(JNIEnv* env, jobject object, const JClass& table) {
    if (object == nullptr) return false;
    try {
        table.InitOnceStrict();
    } catch (...) {
        return false;
    }
    if (!table.IsInitialized()) return false;
    return env->IsInstanceOf(object, table.Get()) != JNI_FALSE;
}

using zembrix::basic_structures::CImageData;
using zembrix_jni::ClassForJNIData;
using zembrix_jni::LocalRef;
using zembrix_jni::SharedPtr;

// Java's fetchImage on the SDK's fetching thread. Its exception, like a Java image that cannot
// become a native one, fails the callback: the SDK gets no image and goes on fetching.
CImageData* FetchImageUpCall(void* userData) {
    auto [env, data, context] = zembrix_jni::GetCallbackContext<ClassForJNIData::Data>(userData);
    if (env == nullptr) return nullptr;
    LocalRef<> target = zembrix_jni::GetCallbackObject(env, data);
    LocalRef<> image(env, env->CallObjectMethod(target.get(), JNIID_ProactiveImageSourceAdapter::fetchImage));
    zembrix_jni::CheckCallbackException(env);
    if (image.get() == nullptr) return nullptr;
    SharedPtr<CImageData> shared = zembrix_hyx_jni::MakeCImageDataForNative(env, image.get());
    zembrix_jni::CheckCallbackException(env);
    if (shared.get() == nullptr) throw zembrix_jni::CallbackFailedException();
    CImageData* owned = zembrix_hyx_jni::GetOrCreateImageDataPointer(env, std::move(shared));
    zembrix_jni::CheckCallbackException(env);
    if (owned == nullptr) throw zembrix_jni::CallbackFailedException();
    return owned;
}

} // namespace

void InitProactiveImageSourceAdapterCallbackParams(JNIEnv* env, ProactiveImageSourceAdapterForJNI_CallbackParams* params) {
    if (params == nullptr) return;
    zembrix_hyx_jni::InitImageSourceAdapterCallbackParams(env, params);
    params->fetchImage = &FetchImageUpCall;
}

bool CheckIfAbleToCreateCProactiveImageSourceAdapter(JNIEnv* env, jobject object, void*) {
    return IsInstance(env, object, JNIID_ProactiveImageSourceAdapter::clazz);
}

bool CheckIfAbleToCreateCDirectoryFetcher(JNIEnv* env, jobject object, void*) {
    return IsInstance(env, object, JNIID_DirectoryFetcher::clazz);
}

bool CheckIfAbleToCreateCFileFetcher(JNIEnv* env, jobject object, void*) {
    return IsInstance(env, object, JNIID_FileFetcher::clazz);
}

bool CheckIfAbleToCreateCMultiFrameResultCrossFilter(JNIEnv* env, jobject object, void*) {
    return IsInstance(env, object, JNIID_MultiFrameResultCrossFilter::clazz);
}

} // namespace zembrix_utility_jni
