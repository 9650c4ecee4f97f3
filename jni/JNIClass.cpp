#include "JNIClass.h"

#include <string>

#include "JNICommon.h"
#include "JNIException.h"

namespace zembrix_jni {

namespace {

// Remembers the first failed lookup so the remaining lookups run with no exception pending.
class FirstFailure {
public:
    explicit FirstFailure(JNIEnv* env) : env(env) {}
    void TakePending() {
        if (!env->ExceptionCheck()) return;
        jthrowable pending = env->ExceptionOccurred();
        env->ExceptionClear();
        if (first == nullptr) {
            first = pending;
        } else {
            env->DeleteLocalRef(pending);
        }
    }
    void Rethrow() {
        if (first == nullptr) return;
        env->Throw(first);
        env->DeleteLocalRef(first);
        first = nullptr;
    }

private:
    JNIEnv* env;
    jthrowable first = nullptr;
};

} // namespace

void JClass::InitOnce() const {
    std::call_once(onceFlag, [this] {
        JNIThreadContext context = MakeJNIThreadContext();
        if (!context.IsAttached()) throw JNINoClassDefFoundException();
        RunInitializer(context.GetEnv(), false);
    });
}

void JClass::InitOnceStrict() const {
    std::call_once(onceFlag, [this] {
        JNIThreadContext context = MakeJNIThreadContext();
        if (!context.IsAttached()) throw JNINoClassDefFoundException();
        RunInitializer(context.GetEnv(), true);
    });
}

void JClass::RunInitializer(JNIEnv* env, bool strict) const {
    if (!strict) {
        if (init) init(env);
        return;
    }
    try {
        if (init) init(env);
    } catch (...) {
        // The strict read counts the attempt as done whatever happened.
    }
    env->ExceptionClear();
}

jclass JClass::Get() const {
    InitOnce();
    return clazz;
}

JClass::operator jclass() const {
    InitOnce();
    if (clazz == nullptr) throw JNINoClassDefFoundException(className);
    return clazz;
}

bool JClass::IsComplete() const noexcept {
    if (clazz == nullptr) return false;
    for (const JClassMember* member : members) {
        if (!member->IsFound()) return false;
    }
    return true;
}

void JClass::InstallDefaultInitializer() {
    *this = [this](JNIEnv* env) { StandardInit(env); };
}

void JClass::StandardInit(JNIEnv* env) {
    FirstFailure failure(env);
    jclass local = JNI_FindClass(env, className);
    failure.TakePending();
    if (local != nullptr) {
        auto weak = static_cast<jclass>(env->NewWeakGlobalRef(local));
        failure.TakePending();
        env->DeleteLocalRef(local);
        if (weak != nullptr) {
            clazz = weak;
            for (JClassMember* member : members) {
                member->Lookup(env, weak);
                failure.TakePending();
            }
        }
    }
    failure.Rethrow();
}

void JClassMember::ThrowMissing() const {
    if (!owner.IsInitialized()) throw JNINoClassDefFoundException(owner.Name());
    const bool isField = kind == MemberKind::Field || kind == MemberKind::StaticField;
    throw JNINoSuchMemberException(isField, std::string(owner.Name()) + "." + name + signature);
}

template <>
void JClassSub<jfieldID>::Lookup(JNIEnv* env, jclass clazz) {
    value = kind == MemberKind::StaticField ? env->GetStaticFieldID(clazz, name, signature)
                                            : env->GetFieldID(clazz, name, signature);
}

template <>
void JClassSub<jmethodID>::Lookup(JNIEnv* env, jclass clazz) {
    value = kind == MemberKind::StaticMethod ? env->GetStaticMethodID(clazz, name, signature)
                                             : env->GetMethodID(clazz, name, signature);
}

} // namespace zembrix_jni
