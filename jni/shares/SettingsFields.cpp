#include "SettingsFields.h"

#include <cstring>

namespace zembrix_jni {

void SettingsTextException::throw_env_exception(JNIEnv* env) const {
    ThrowJavaException(env, "java/lang/IllegalArgumentException", message);
}

void ReadStringField(JNIEnv* env, jobject object, jfieldID field, const char* name, char* text, std::size_t capacity) {
    LocalRef<jstring> string(env, static_cast<jstring>(env->GetObjectField(object, field)));
    CheckPendingException(env);
    const JNIUTFString utf8 = MakeInplaceJNIUTFString(env, string.get());
    if (utf8.data() != nullptr && std::memchr(utf8.data(), '\0', utf8.size()) != nullptr) {
        throw SettingsTextException(name);
    }
    const std::size_t count = utf8.data() != nullptr ? Utf8PrefixLength(utf8.data(), utf8.size(), capacity - 1) : 0;
    if (count > 0) std::memcpy(text, utf8.data(), count);
    text[count] = '\0';
}

void WriteStringField(JNIEnv* env, jobject object, jfieldID field, const char* text, std::size_t capacity) {
    LocalRef<jstring> string(env, MakeJStringFromCharField(env, text, capacity));
    CheckPendingException(env);
    if (string.get() == nullptr) throw std::bad_alloc();
    env->SetObjectField(object, field, string.get());
}

jobject NewSettingsObject(JNIEnv* env, jclass clazz, jmethodID constructor) {
    jobject object = env->NewObject(clazz, constructor);
    CheckPendingException(env);
    if (object == nullptr) throw std::bad_alloc();
    return object;
}

} // namespace zembrix_jni
