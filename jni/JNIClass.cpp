/*
 * Fills a JClass table on first use. RunOnce gets an environment through MakeJNIThreadContext and,
 * under the class's ReentrantOnce, runs either the standard initialiser or an installed custom
 * one. StandardInit finds the class through JNI_FindClass and stores a weak global reference to
 * it. It then walks the member list that JClassMember's constructor links, letting each typed
 * JClassSub look itself up. Java exceptions from these lookups are cleared as they come, so later
 * lookups run clean, and only the first one is left pending at the end.
 */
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
    // Clears any pending exception, keeping only the first throwable as a local reference and
    // deleting later ones, so one local reference is held however many lookups fail.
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
    // Throw makes the exception pending on its own, so the local reference can be dropped right
    // after.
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

JClass& JClass::operator=(std::function<void(JNIEnv*)> initializer) {
    // Once done, an installed initialiser would never run, so nothing is replaced.
    if (once.IsDone()) return *this;
    // Kept for the life of the process: a run may still be using the one it replaces.
    custom = new std::function<void(JNIEnv*)>(std::move(initializer));
    standard = false;
    return *this;
}

void JClass::RunOnce(bool strict) const {
    once.Run([this, strict] {
        JNIThreadContext context = MakeJNIThreadContext();
        if (!context.IsAttached()) throw JNINoClassDefFoundException();
        RunInitializer(context.GetEnv(), strict);
    });
}

void JClass::InitOnceStrict() const {
    if (!once.IsDone()) RunOnce(true);
}

void JClass::RunInitializer(JNIEnv* env, bool strict) const {
    // Read once so the whole run uses one initialiser even if operator= installs another
    // meanwhile.
    const std::function<void(JNIEnv*)>* installed = custom;
    auto run = [&] {
        if (standard) {
            StandardInit(env);
        } else if (installed != nullptr && *installed) {
            (*installed)(env);
        }
    };
    // In the non-strict path, C++ exceptions propagate, so the once stays undone and the next
    // access retries; Java exceptions stay pending for the caller.
    if (!strict) {
        run();
        return;
    }
    try {
        run();
    } catch (...) {
        // The strict read counts the attempt as done whatever happened.
    }
    // Nothing escapes the catch, so the once is marked done, and clearing here means a strict read
    // never leaves a Java exception pending.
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
    for (const JClassMember* member = firstMember; member != nullptr; member = member->next) {
        if (!member->IsFound()) return false;
    }
    return true;
}

void JClass::StandardInit(JNIEnv* env) const {
    FirstFailure failure(env);
    LocalRef<jclass> local(env, JNI_FindClass(env, className));
    failure.TakePending();
    if (local.get() == nullptr) {
        failure.Rethrow();
        return;
    }
    // A lookup that Java's class initialisation made from inside this one (on this thread) may
    // have stored the class already.
    if (clazz == nullptr) {
        // The local reference keeps the class alive for the member lookups below; the table itself
        // keeps only a weak reference.
        auto weak = static_cast<jclass>(env->NewWeakGlobalRef(local.get()));
        failure.TakePending();
        if (weak == nullptr) {
            failure.Rethrow();
            return;
        }
        clazz = weak;
    }
    // Members after a failed one are still looked up, so one missing member leaves the others
    // filled; the failed one stays null.
    for (JClassMember* member = firstMember; member != nullptr; member = member->next) {
        member->Lookup(env, local.get());
        failure.TakePending();
    }
    failure.Rethrow();
}

void JClassMember::ThrowMissing() const {
    // An empty class slot is reported as a missing class first; otherwise the message is owner,
    // name and signature, e.g. java/lang/String.length()I.
    if (!owner.IsInitialized()) throw JNINoClassDefFoundException(owner.Name());
    const bool isField = kind == MemberKind::Field || kind == MemberKind::StaticField;
    throw JNINoSuchMemberException(isField, std::string(owner.Name()) + "." + name + signature);
}

template <>
void JClassSub<jfieldID>::Lookup(JNIEnv* env, jclass clazz) {
    // The kind chooses the static or the instance lookup.
    value = kind == MemberKind::StaticField ? env->GetStaticFieldID(clazz, name, signature)
                                            : env->GetFieldID(clazz, name, signature);
}

template <>
void JClassSub<jmethodID>::Lookup(JNIEnv* env, jclass clazz) {
    value = kind == MemberKind::StaticMethod ? env->GetStaticMethodID(clazz, name, signature)
                                             : env->GetMethodID(clazz, name, signature);
}

} // namespace zembrix_jni
