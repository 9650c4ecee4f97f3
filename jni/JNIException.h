// Native exceptions that become Java exceptions, the native frame and the common checks.
#pragma once

#include <jni.h>

#include <cstdint>
#include <exception>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

#include "JNIHandle.h"
#include "ZembrixCore.h"

namespace zembrix_jni {

// Raises `className` with a UTF-8 message unless a Java exception is already pending (the
// first failure wins). A class that cannot be found leaves the lookup's exception pending.
void ThrowJavaException(JNIEnv* env, const char* className, const std::string& message) noexcept;

class JNIException : public std::exception {
public:
    JNIException() = default;
    explicit JNIException(std::string message) : message(std::move(message)) {}
    explicit JNIException(const char* message) : message(message != nullptr ? message : "") {}
    ~JNIException() override = default;

    const char* what() const noexcept override { return message.c_str(); }
    virtual void throw_env_exception(JNIEnv* env) const = 0;

protected:
    std::string message;
};

class NullPointerObjectException : public JNIException {
public:
    explicit NullPointerObjectException(const char* name) : JNIException(std::string(name) + " is null") {}
    void throw_env_exception(JNIEnv* env) const override;
};

class NullPointerFunctionException : public JNIException {
public:
    explicit NullPointerFunctionException(const char* name) : JNIException(std::string(name) + " not found") {}
    void throw_env_exception(JNIEnv* env) const override;
};

// IllegalArgumentException: an argument that the SDK must not be given.
class IllegalArgumentJNIException : public JNIException {
public:
    using JNIException::JNIException;
    void throw_env_exception(JNIEnv* env) const override;
};

class IndexOutOfRangeException : public JNIException {
public:
    IndexOutOfRangeException(const char* name, int lowest, int highest)
        : JNIException(std::string(name) + " is out of range: [" + std::to_string(lowest) + ", " +
                       std::to_string(highest) + "]") {}
    void throw_env_exception(JNIEnv* env) const override;
};

// NoClassDefFoundError: with an empty message when no JVM environment could be had, or
// naming the class (in the JVM's slash form) when its table is empty.
class JNINoClassDefFoundException : public JNIException {
public:
    JNINoClassDefFoundException() = default;
    explicit JNINoClassDefFoundException(const char* className) : JNIException(className) {}
    void throw_env_exception(JNIEnv* env) const override;
};

// NoSuchFieldError or NoSuchMethodError for a member that its class lacks.
class JNINoSuchMemberException : public JNIException {
public:
    JNINoSuchMemberException(bool isField, std::string description)
        : JNIException(std::move(description)), isField(isField) {}
    void throw_env_exception(JNIEnv* env) const override;

private:
    bool isField;
};

// Stands for a Java exception that is already pending; raising it changes nothing.
class JNIEnvException : public JNIException {
public:
    void throw_env_exception(JNIEnv*) const override {}
};

// Calls T's static createException(int, String) with the code and the message; null when the
// class or factory is missing or the factory throws (its exception stays pending).
jthrowable MakeErrorCodeJThrowable(JNIEnv* env, jclass clazz, jmethodID method, int errorCode,
                                   const char* message);
template <typename T>
jthrowable MakeErrorCodeJThrowable(JNIEnv* env, int errorCode, const char* message);

// Raises T's module exception; without its class or factory a RuntimeException with the message.
template <typename T>
class ErrorCodeException : public JNIException {
public:
    ErrorCodeException(int errorCode, const char* message) : JNIException(message), errorCode(errorCode) {}
    int GetErrorCode() const noexcept { return errorCode; }
    void throw_env_exception(JNIEnv* env) const override;

private:
    int errorCode;
};

// The Java error object some router natives return; `value` is a local reference of the
// native's frame.
template <typename T>
class JNIError {
public:
    // On failure `value` ends null with a Java exception pending.
    void SetError(JNIEnv* env, int errorCode, const char* message);
    jobject GetOrCreateValue(JNIEnv* env);

private:
    jobject value = nullptr;
};

// Warning hooks of the error-code check. The check finds them by argument-dependent lookup on
// the module's exception table, so a module declares its own pair (taking a pointer to its
// table) in its own namespace; every other module gets these defaults.
template <typename T>
bool Internal_CheckErrorCodeWarning(int, const T*) { return false; }
template <typename T>
void Internal_SetErrorResult(int, const char*, const T*) {}

template <typename T>
void CheckErrorCode(int errorCode) {
    if (errorCode == 0) return;
    const T* module = nullptr;
    if (Internal_CheckErrorCodeWarning(errorCode, module)) {
        Internal_SetErrorResult(errorCode, HYX_GetErrorString(errorCode), module);
        return;
    }
    throw ErrorCodeException<T>(errorCode, HYX_GetErrorString(errorCode));
}

// A native pointer or a Java reference (of any JNI type) that must not be null.
template <typename P>
P* CheckNull(P* pointer, const char* name) {
    if (pointer == nullptr) throw NullPointerObjectException(name);
    return pointer;
}

template <typename P>
P* CheckHandle(jlong handle, const char* name) {
    if (handle == 0) throw NullPointerObjectException(name);
    return HandleToPointer<P>(handle);
}

// Valid when 0 <= index < count; `recount` gives the count again for the message.
template <typename Recount>
void CheckIndex(int index, int count, Recount&& recount) {
    if (index >= 0 && index < count) return;
    throw IndexOutOfRangeException("index", 0, static_cast<int>(recount()) - 1);
}
inline void CheckIndex(int index, int count) {
    CheckIndex(index, count, [count] { return count; });
}

inline void CheckPendingException(JNIEnv* env) {
    if (env->ExceptionCheck()) throw JNIEnvException();
}

// Holds a Java object's monitor for the scope; nothing for null. A monitor that cannot be entered
// raises JNIEnvException.
class JavaMonitor {
public:
    JavaMonitor(JNIEnv* env, jobject object) : env(env), object(object) {
        if (object != nullptr && env->MonitorEnter(object) != JNI_OK) throw JNIEnvException();
    }
    JavaMonitor(const JavaMonitor&) = delete;
    JavaMonitor& operator=(const JavaMonitor&) = delete;
    ~JavaMonitor() {
        if (object != nullptr) env->MonitorExit(object);
    }

private:
    JNIEnv* env;
    jobject object;
};

// Turns any C++ exception into its Java counterpart; call from a catch block only.
void ThrowCurrentCxxException(JNIEnv* env) noexcept;

// Set on a thread that has holds on peers to give back once it is out of every SDK callback
// (JNIPeer): its outermost callback gives them back as it returns, and the frame below does when it
// ends with no callback below it. Every native reads it on its way out: constant-initialised in the
// header, it needs no initialisation check.
inline thread_local bool t_holdsDeferred = false;
void ReleaseDeferredHolds() noexcept;

struct DeferredHoldsCheck {
    ~DeferredHoldsCheck() {
        if (t_holdsDeferred) ReleaseDeferredHolds();
    }
};

// The frame of an exported native: runs the body, turns every failure into a Java exception
// and then yields the zero value of the result type.
template <typename Body>
auto JNINativeFrame(JNIEnv* env, Body&& body) noexcept -> decltype(body()) {
    using Result = decltype(body());
    DeferredHoldsCheck holds;
    try {
        return body();
    } catch (...) {
        ThrowCurrentCxxException(env);
    }
    if constexpr (std::is_void_v<Result>) {
        return;
    } else {
        return Result{};
    }
}

// --- template definitions ---

template <typename T>
jthrowable MakeErrorCodeJThrowable(JNIEnv* env, int errorCode, const char* message) {
    jclass clazz = T::clazz.Get();
    jmethodID method = clazz != nullptr ? T::createException.Get() : nullptr;
    return MakeErrorCodeJThrowable(env, clazz, method, errorCode, message);
}

template <typename T>
void ErrorCodeException<T>::throw_env_exception(JNIEnv* env) const {
    if (env->ExceptionCheck()) return;
    jthrowable throwable = nullptr;
    try {
        throwable = MakeErrorCodeJThrowable<T>(env, errorCode, message.c_str());
    } catch (...) {
        // No environment for the class table: fall back below.
    }
    if (throwable != nullptr) {
        env->Throw(throwable);
        env->DeleteLocalRef(throwable);
        return;
    }
    ThrowJavaException(env, "java/lang/RuntimeException", message);
}

jobject CallErrorFactory(JNIEnv* env, jclass clazz, jmethodID method, int errorCode, const char* message);

template <typename T>
void JNIError<T>::SetError(JNIEnv* env, int errorCode, const char* message) {
    if (value != nullptr) {
        env->DeleteLocalRef(value);
        value = nullptr;
    }
    jclass clazz = T::clazz.Get();
    jmethodID method = clazz != nullptr ? T::createError.Get() : nullptr;
    value = CallErrorFactory(env, clazz, method, errorCode, message);
    if (value == nullptr) ThrowJavaException(env, "java/lang/RuntimeException", message != nullptr ? message : "");
}

template <typename T>
jobject JNIError<T>::GetOrCreateValue(JNIEnv* env) {
    if (value == nullptr && !env->ExceptionCheck()) SetError(env, 0, nullptr);
    return value;
}

} // namespace zembrix_jni
