/*
 * Non-template helpers behind the settings field templates. Each JNI call is followed by
 * CheckPendingException, and a null result with no exception pending becomes std::bad_alloc.
 */
#include "SettingsFields.h"

namespace zembrix_jni {

void ReadStringField(JNIEnv* env, jobject object, jfieldID field, const char* name, char* text, std::size_t capacity) {
    LocalRef<jstring> string(env, static_cast<jstring>(env->GetObjectField(object, field)));
    // A failed field read is raised here instead of being copied as a null string.
    CheckPendingException(env);
    CopyJStringToCharField(env, string.get(), text, capacity, name);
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
