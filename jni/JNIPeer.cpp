#include "JNIPeer.h"

namespace zembrix_jni {

JObjectDataInJNI::JObjectDataInJNI(JNIEnv* env, jobject javaObject, bool strong) : strong(strong) {
    if (javaObject != nullptr) object = strong ? env->NewGlobalRef(javaObject) : env->NewWeakGlobalRef(javaObject);
}

void JObjectDataInJNI::ResetWithEnv(JNIEnv* env) noexcept {
    if (object == nullptr || env == nullptr) return;
    if (strong) {
        env->DeleteGlobalRef(object);
    } else {
        env->DeleteWeakGlobalRef(object);
    }
    object = nullptr;
}

void JObjectDataInJNI::Reset() noexcept {
    if (object == nullptr) return;
    JNIThreadContext context = MakeJNIThreadContext();
    if (context.IsAttached()) ResetWithEnv(context.GetEnv());
}

LocalRef<> GetCallbackObject(JNIEnv* env, const JObjectDataInJNI& data) {
    // The exception belongs to whoever called the SDK on this thread: leave it to them.
    if (env->ExceptionCheck()) throw CallbackFailedException();
    LocalRef<> local(env, data.object != nullptr ? env->NewLocalRef(data.object) : nullptr);
    if (local.get() == nullptr) {
        CheckCallbackException(env);  // the reference could not be made
        throw CallbackFailedException();
    }
    return local;
}

void CheckCallbackException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return;
    env->ExceptionDescribe();
    env->ExceptionClear();
    throw CallbackFailedException();
}

void ReleasePeer(ClassForJNIData::Data& data, void (*dispose)(void*), void* peer) noexcept {
    data.dispose = dispose;
    data.disposed = peer;
    if (data.calls.fetch_or(1, std::memory_order_acq_rel) == 0) dispose(peer);
}

} // namespace zembrix_jni
