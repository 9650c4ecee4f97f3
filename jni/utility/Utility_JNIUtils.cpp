#include "Utility_JNIUtils.h"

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

} // namespace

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
