// Java strings read as standard UTF-8, and Java strings made from native text fields.
#pragma once

#include <jni.h>

#include <cstddef>
#include <string>

namespace zembrix_jni {

// The standard UTF-8 of a Java string (not JNI's modified UTF-8), so characters outside the BMP
// and embedded U+0000 arrive as the SDK expects them. A null string gives null characters.
class JNIUTFString {
public:
    JNIUTFString() = default;
    JNIUTFString(JNIUTFString&&) noexcept = default;
    JNIUTFString& operator=(JNIUTFString&&) noexcept = default;
    JNIUTFString(const JNIUTFString&) = delete;
    JNIUTFString& operator=(const JNIUTFString&) = delete;

    operator const char*() const noexcept { return data(); }
    const char* data() const noexcept { return isNull ? nullptr : text.c_str(); }
    const char* begin() const noexcept { return data(); }
    // Bytes without the terminating NUL; embedded NULs count.
    std::size_t size() const noexcept { return text.size(); }

private:
    friend JNIUTFString MakeInplaceJNIUTFString(JNIEnv* env, jstring string);

    std::string text;
    bool isNull = true;
};

// A JVM failure raises JNIEnvException with its exception pending.
JNIUTFString MakeInplaceJNIUTFString(JNIEnv* env, jstring string);
// The same view; kept for callers that read size().
JNIUTFString MakeInplaceJNIUTFStringWithLength(JNIEnv* env, jstring string);

// The length of the longest prefix of `length` bytes of UTF-8 that fits `limit` bytes without
// splitting a character.
std::size_t Utf8PrefixLength(const char* text, std::size_t length, std::size_t limit) noexcept;

// Writes the string's UTF-8 into a field of `capacity` bytes, NUL-terminated and cut at a whole
// character; a null string gives an empty field.
void CopyJStringToCharField(JNIEnv* env, jstring string, char* field, std::size_t capacity);
// A Java string of a field's UTF-8, up to its first NUL or all `capacity` bytes.
jstring MakeJStringFromCharField(JNIEnv* env, const char* field, std::size_t capacity);

template <std::size_t N>
void TransformJStringToCArray(JNIEnv* env, jstring string, char (&field)[N]) {
    if constexpr (N > 0) CopyJStringToCharField(env, string, field, N);
}

template <std::size_t N>
jstring MakeJStringFromCCharArray(JNIEnv* env, const char (&field)[N]) {
    return MakeJStringFromCharField(env, field, N);
}

} // namespace zembrix_jni
