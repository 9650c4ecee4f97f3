// Lazily filled, process-wide cache of Java classes and member IDs.
#pragma once

#include <jni.h>

#include <functional>
#include <type_traits>

#include "JNICommon.h"

namespace zembrix_jni {

class JClassMember;

// A Java class held as a weak global reference, filled once by its initialiser. Tables are
// structs named JNIID_<SimpleName> with a static `clazz` and one static JClassSub per member.
// Trivially destructible, like its members, so that the tables outlive exit-time destruction.
class JClass {
public:
    explicit JClass(const char* className) : className(className) {}
    JClass(const JClass&) = delete;
    JClass& operator=(const JClass&) = delete;

    JClass& operator=(jclass value) {
        clazz = value;
        return *this;
    }
    // Installs a custom initialiser; once the class is initialised this changes nothing.
    JClass& operator=(std::function<void(JNIEnv*)> initializer);

    // Runs the initialiser once; a class or member that is not found leaves the lookup's Java
    // exception pending. Throws JNINoClassDefFoundException (and stays undone) without a JVM.
    void InitOnce() const {
        // Every member access comes here: once done, one load and no call.
        if (!once.IsDone()) RunOnce(false);
    }
    // Like InitOnce, but swallows the initialiser's failures and clears any Java exception.
    void InitOnceStrict() const;

    // InitOnce, then the class or null when it was not found.
    jclass Get() const;
    // InitOnce, then the class; an empty table throws NoClassDefFoundError naming the class.
    operator jclass() const;

    const char* Name() const noexcept { return className; }
    bool IsInitialized() const noexcept { return clazz != nullptr; }
    // The class and every member of its table were found.
    bool IsComplete() const noexcept;

    // Installs the standard initialiser: the class through the Java layer's class loader
    // (JNI_FindClass), a weak global reference, then every member of the table in declaration
    // order.
    void InstallDefaultInitializer() noexcept { standard = true; }

private:
    friend class JClassMember;
    void RunOnce(bool strict) const;
    void RunInitializer(JNIEnv* env, bool strict) const;
    void StandardInit(JNIEnv* env) const;

    const char* className;
    mutable jclass clazz = nullptr;
    // The initialiser: the standard one, or a custom one (kept for the life of the process).
    bool standard = false;
    std::function<void(JNIEnv*)>* custom = nullptr;
    ReentrantOnce once;
    JClassMember* firstMember = nullptr;
    JClassMember* lastMember = nullptr;
};

enum class MemberKind { Field, StaticField, Method, StaticMethod };

// The untyped part of a table member: where it belongs and how it is looked up.
class JClassMember {
public:
    JClassMember(JClass& owner, MemberKind kind, const char* name, const char* signature)
        : owner(owner), kind(kind), name(name), signature(signature) {
        if (owner.lastMember != nullptr) {
            owner.lastMember->next = this;
        } else {
            owner.firstMember = this;
        }
        owner.lastMember = this;
    }
    JClassMember(const JClassMember&) = delete;
    JClassMember& operator=(const JClassMember&) = delete;

protected:
    friend class JClass;
    virtual void Lookup(JNIEnv* env, jclass clazz) = 0;
    virtual bool IsFound() const noexcept = 0;
    // Throws the missing class or member exception when the table could not be filled.
    [[noreturn]] void ThrowMissing() const;

    JClass& owner;
    MemberKind kind;
    const char* name;
    const char* signature;
    JClassMember* next = nullptr;
};

template <typename T>
class JClassSub : public JClassMember {
public:
    using JClassMember::JClassMember;

    JClassSub& operator=(T id) {
        value = id;
        return *this;
    }
    // InitOnce of the owner, then the ID or null when it was not found.
    T Get() const {
        owner.InitOnce();
        return value;
    }
    // InitOnce of the owner, then the ID; a missing class or member throws the matching error.
    operator T() const {
        owner.InitOnce();
        if (value == nullptr) ThrowMissing();
        return value;
    }

private:
    void Lookup(JNIEnv* env, jclass clazz) override;
    bool IsFound() const noexcept override { return value != nullptr; }
    T value = nullptr;
};

static_assert(std::is_trivially_destructible_v<JClass>, "class tables must outlive exit-time destruction");
static_assert(std::is_trivially_destructible_v<JClassSub<jmethodID>>, "class tables must outlive exit-time destruction");

template <>
void JClassSub<jfieldID>::Lookup(JNIEnv* env, jclass clazz);
template <>
void JClassSub<jmethodID>::Lookup(JNIEnv* env, jclass clazz);

} // namespace zembrix_jni
