// Fields of the simplified-settings classes read into and written from the SDK's fixed-size
// structures: int arrays of N slots and NUL-terminated text fields of N bytes.
#pragma once

#include <jni.h>

#include <cstddef>

#include "JNIArray.h"
#include "JNICommon.h"
#include "JNIException.h"
#include "JNIString.h"

namespace zembrix_jni {

// Copies the standard UTF-8 of a String field into `text`, cut at a whole character to leave room
// for the NUL; a null string gives an empty text, and one holding U+0000 raises
// IllegalArgumentException naming the field.
void ReadStringField(JNIEnv* env, jobject object, jfieldID field, const char* name, char* text, std::size_t capacity);

// Sets a String field to the text of a field of `capacity` bytes, up to its first NUL or all of it.
void WriteStringField(JNIEnv* env, jobject object, jfieldID field, const char* text, std::size_t capacity);

template <std::size_t N>
void ReadStringField(JNIEnv* env, jobject object, jfieldID field, const char* name, char (&text)[N]) {
    ReadStringField(env, object, field, name, text, N);
}

template <std::size_t N>
void WriteStringField(JNIEnv* env, jobject object, jfieldID field, const char (&text)[N]) {
    WriteStringField(env, object, field, text, N);
}

// Copies the first min(length, N) elements of an int[] field; the other slots, and all of them
// for a null array, keep what they hold.
template <typename T, std::size_t N>
void ReadIntArrayField(JNIEnv* env, jobject object, jfieldID field, T (&slots)[N]) {
    LocalRef<jintArray> array(env, static_cast<jintArray>(env->GetObjectField(object, field)));
    CheckPendingException(env);
    TransformJArrayToCArray(env, array.get(), slots);
}

// Sets an int[] field to a new array of all N slots.
template <typename T, std::size_t N>
void WriteIntArrayField(JNIEnv* env, jobject object, jfieldID field, const T (&slots)[N]) {
    LocalRef<jintArray> array(env, MakeJArrayFromCArray<jintArray>(env, slots, nullptr));
    CheckPendingException(env);
    if (array.get() == nullptr) throw std::bad_alloc();
    env->SetObjectField(object, field, array.get());
}

// The loader check that the settings entries of a lazily bound table ask: its answer is not used,
// and a sibling library that Java fails to load is no failure here, since the settings converters
// live in this library. A Java exception pending before the call still fails it.
template <bool (*LoaderCheck)(JNIEnv*)>
void AskLoaderCheckForSettings(JNIEnv* env) {
    if (env->ExceptionCheck()) throw JNIEnvException();
    try {
        LoaderCheck(env);
    } catch (const JNIEnvException&) {
        env->ExceptionClear();
    }
}

// A new object of a settings class through its "()V" constructor.
jobject NewSettingsObject(JNIEnv* env, jclass clazz, jmethodID constructor);

} // namespace zembrix_jni
