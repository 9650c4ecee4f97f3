/*
 * Turns native C++ failures into Java exceptions. ThrowJavaException is the one path that raises,
 * and each JNIException subclass only picks the Java class name and passes its message to it.
 * CallErrorFactory calls a module's static factory with an error code and a message, and returns
 * the object it builds. ThrowCurrentCxxException rethrows the active exception and sends it by
 * type.
 */
#include "JNIException.h"

#include "JNIText.h"

namespace zembrix_jni {

void ThrowJavaException(JNIEnv* env, const char* className, const std::string& message) noexcept {
    // An exception raised on top of a pending one would replace it, so the first failure is kept.
    if (env->ExceptionCheck()) return;
    jclass clazz = env->FindClass(className);
    if (clazz == nullptr) return;
    // Built through the String constructor so that the message keeps characters outside the BMP.
    jmethodID ctor = env->GetMethodID(clazz, "<init>", "(Ljava/lang/String;)V");
    jstring text = nullptr;
    jobject throwable = nullptr;
    if (ctor != nullptr) {
        try {
            text = NewJavaString(env, message.data(), message.size());
        } catch (...) {
            // Out of native memory for the copy: raise with what JNI can carry below.
        }
        // If NewObject fails, throwable stays null and the exception it left pending stops the
        // ThrowNew fallback below.
        if (text != nullptr) throwable = env->NewObject(clazz, ctor, text);
    }
    if (throwable != nullptr) {
        env->Throw(static_cast<jthrowable>(throwable));
    } else if (!env->ExceptionCheck()) {
        // ThrowNew takes modified UTF-8, so this fallback may not keep characters outside the BMP.
        env->ThrowNew(clazz, message.c_str());
    }
    // Throw keeps its own reference to the pending object, so these local references can be
    // dropped.
    if (throwable != nullptr) env->DeleteLocalRef(throwable);
    if (text != nullptr) env->DeleteLocalRef(text);
    env->DeleteLocalRef(clazz);
}

void NullPointerObjectException::throw_env_exception(JNIEnv* env) const {
    ThrowJavaException(env, "java/lang/NullPointerException", message);
}

void NullPointerFunctionException::throw_env_exception(JNIEnv* env) const {
    ThrowJavaException(env, "java/lang/UnsatisfiedLinkError", message);
}

void IllegalArgumentJNIException::throw_env_exception(JNIEnv* env) const {
    ThrowJavaException(env, "java/lang/IllegalArgumentException", message);
}

void IndexOutOfRangeException::throw_env_exception(JNIEnv* env) const {
    ThrowJavaException(env, "java/lang/ArrayIndexOutOfBoundsException", message);
}

void JNINoClassDefFoundException::throw_env_exception(JNIEnv* env) const {
    ThrowJavaException(env, "java/lang/NoClassDefFoundError", message);
}

void JNINoSuchMemberException::throw_env_exception(JNIEnv* env) const {
    ThrowJavaException(env, isField ? "java/lang/NoSuchFieldError" : "java/lang/NoSuchMethodError", message);
}

jthrowable MakeErrorCodeJThrowable(JNIEnv* env, jclass clazz, jmethodID method, int errorCode,
                                   const char* message) {
    return static_cast<jthrowable>(CallErrorFactory(env, clazz, method, errorCode, message));
}

jobject CallErrorFactory(JNIEnv* env, jclass clazz, jmethodID method, int errorCode, const char* message) {
    // A pending exception would make the static call undefined, so the factory is not run and null
    // comes back.
    if (clazz == nullptr || method == nullptr || env->ExceptionCheck()) return nullptr;
    jstring text = NewJavaString(env, message);
    if (message != nullptr && text == nullptr) return nullptr;
    jobject result = env->CallStaticObjectMethod(clazz, method, static_cast<jint>(errorCode), text);
    if (text != nullptr) env->DeleteLocalRef(text);
    // The factory threw, so its exception stays pending for the caller and any partial result is
    // dropped.
    if (env->ExceptionCheck()) {
        if (result != nullptr) env->DeleteLocalRef(result);
        return nullptr;
    }
    return result;
}

void ThrowCurrentCxxException(JNIEnv* env) noexcept {
    try {
        // This rethrows the active exception; without one, std::terminate runs.
        throw;
    } catch (const JNIException& e) {
        e.throw_env_exception(env);
    } catch (const std::bad_alloc&) {
        ThrowJavaException(env, "java/lang/OutOfMemoryError", "Out of native memory");
    } catch (const std::exception& e) {
        ThrowJavaException(env, "java/lang/Error", e.what());
    } catch (...) {
        ThrowJavaException(env, "java/lang/Error", "Unknown native failure");
    }
}

} // namespace zembrix_jni
