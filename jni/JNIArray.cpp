/*
 * Builds an object array's elements into a buffer, as local or global references, for the view
 * that owns that buffer, and gives those references back when the view is done. Failed JNI calls
 * are turned into C++ exceptions.
 */
#include "JNIArray.h"

namespace zembrix_jni {

void ObjectArrayRelease::operator()(jobject* references, std::size_t count) const noexcept {
    // Only the first count entries are released; when TakeObjectElements fails midway, it passes
    // the number filled so far.
    for (std::size_t i = 0; i < count; ++i) {
        if (global) {
            GlobalRef<>::Adopt(references[i], GlobalRef<>::Kind::kStrong).ResetWithEnv(env);
        } else {
            LocalRef<>(env, references[i]).reset();
        }
    }
    delete[] references;
}

namespace array_detail {

void ThrowJNIFailure(JNIEnv* env) {
    // A pending Java exception takes precedence; a failed call with nothing pending is treated as
    // out of memory.
    if (env->ExceptionCheck()) throw JNIEnvException();
    throw std::bad_alloc();
}

std::size_t CheckedLength(JNIEnv* env, jarray array, std::size_t required) {
    const jsize length = env->GetArrayLength(array);
    // A negative length counts as zero; with length 3 and required 4, this throws.
    const std::size_t count = length > 0 ? static_cast<std::size_t>(length) : 0;
    if (count < required) throw ArrayTooShortException(count, required);
    return count;
}

jobject* TakeObjectElements(JNIEnv* env, jobjectArray array, std::size_t count, bool global) {
    // The view holds every element at once; a local frame guarantees only 16 references.
    if (!global && env->EnsureLocalCapacity(static_cast<jint>(count)) != JNI_OK) ThrowJNIFailure(env);
    // Value-initialised, so slots not yet filled are null.
    std::unique_ptr<jobject[]> buffer(new jobject[count]());
    ObjectArrayRelease release{env, global};
    for (std::size_t i = 0; i < count; ++i) {
        jobject element = env->GetObjectArrayElement(array, static_cast<jsize>(i));
        if (env->ExceptionCheck()) {
            release(buffer.release(), i);
            throw JNIEnvException();
        }
        if (global && element != nullptr) {
            LocalRef<> local(env, element);
            GlobalRef<> globalRef(env, local.get(), GlobalRef<>::Kind::kStrong);
            local.reset();
            if (globalRef.get() == nullptr) {
                release(buffer.release(), i);
                ThrowJNIFailure(env);
            }
            element = globalRef.take();
        }
        buffer[i] = element;
    }
    return buffer.release();
}

} // namespace array_detail

} // namespace zembrix_jni
