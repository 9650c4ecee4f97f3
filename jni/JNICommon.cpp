#include "JNICommon.h"

namespace zembrix_jni {

JavaVM* JNI_GlobalRef::vm = nullptr;

JNIEnv* JNI_GetEnvFromVM(JavaVM* vm) {
    if (vm == nullptr) return nullptr;
    void* env = nullptr;
    if (vm->GetEnv(&env, kJNIVersion) != JNI_OK) return nullptr;
    return static_cast<JNIEnv*>(env);
}

JNIEnv* JNI_Initialize(JavaVM* vm) {
    JNIEnv* env = JNI_GetEnvFromVM(vm);
    if (env != nullptr) JNI_GlobalRef::vm = vm;
    return env;
}

void JNI_Release(JNIEnv*) {}

JNIThreadContext::JNIThreadContext(JNIThreadContext&& other) noexcept { TakeFrom(other); }

JNIThreadContext& JNIThreadContext::operator=(JNIThreadContext&& other) noexcept {
    if (this != &other) {
        Detach();
        TakeFrom(other);
    }
    return *this;
}

void JNIThreadContext::TakeFrom(JNIThreadContext& other) noexcept {
    vm = other.vm;
    env = other.env;
    attached = other.attached;
    detachOnExit = other.detachOnExit;
    other.vm = nullptr;
    other.env = nullptr;
    other.attached = false;
    other.detachOnExit = false;
}

bool JNIThreadContext::Attach() noexcept {
    if (vm == nullptr || attached) return false;
    void* raw = nullptr;
    const jint answer = vm->GetEnv(&raw, kJNIVersion);
    env = static_cast<JNIEnv*>(raw);
    if (answer == JNI_EDETACHED || env == nullptr) {
        if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) == JNI_OK) {
            attached = true;
            detachOnExit = true;
        } else {
            env = nullptr;
        }
    } else if (answer == JNI_OK) {
        attached = true;
    }
    return attached;
}

void JNIThreadContext::Detach() noexcept {
    if (vm != nullptr && detachOnExit) {
        if (vm->DetachCurrentThread() == JNI_OK) {
            attached = false;
            detachOnExit = false;
            env = nullptr;
        }
    }
}

JNIThreadContext MakeJNIThreadContext() noexcept {
    JNIThreadContext context(JNI_GlobalRef::vm);
    context.Attach();
    return context;
}

} // namespace zembrix_jni
