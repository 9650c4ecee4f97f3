// Java strings read as standard UTF-8, and Java strings made from native text fields.
#pragma once

#include <jni.h>

#include <cstddef>
#include <string>

namespace zembrix_jni {

// The standard UTF-8 of a Java string (not JNI's modified UTF-8), so characters outside the BMP
// arrive as the SDK expects them, as a C string: a string holding U+0000, which the SDK would read
// as the end of the text, is refused, and so is one holding a lone surrogate, which is no UTF-16
// and has no UTF-8. A null string gives null characters.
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
    // Bytes without the terminating NUL.
    std::size_t size() const noexcept { return text.size(); }

private:
    friend JNIUTFString MakeInplaceJNIUTFString(JNIEnv* env, jstring string, const char* name);

    std::string text;
    bool isNull = true;
};

// `name` is the argument's name as the Java caller knows it. A string holding U+0000 raises
// IllegalArgumentException "<name> holds U+0000", one holding a lone surrogate "<name> holds a lone
// surrogate"; a JVM failure raises JNIEnvException with its exception pending.
JNIUTFString MakeInplaceJNIUTFString(JNIEnv* env, jstring string, const char* name = "string");
// The same view; kept for callers that read size().
JNIUTFString MakeInplaceJNIUTFStringWithLength(JNIEnv* env, jstring string, const char* name = "string");

// The length of the longest prefix of `length` bytes of UTF-8 that fits `limit` bytes without
// splitting a character.
std::size_t Utf8PrefixLength(const char* text, std::size_t length, std::size_t limit) noexcept;

// Writes the string's UTF-8 into a field of `capacity` bytes, NUL-terminated and cut at a whole
// character; a null string gives an empty field. A string holding U+0000 or a lone surrogate is
// refused as MakeInplaceJNIUTFString refuses it, and the field is left as it was.
void CopyJStringToCharField(JNIEnv* env, jstring string, char* field, std::size_t capacity,
                            const char* name = "string");
// A Java string of a field's UTF-8, up to its first NUL or all `capacity` bytes.
jstring MakeJStringFromCharField(JNIEnv* env, const char* field, std::size_t capacity);

template <std::size_t N>
void TransformJStringToCArray(JNIEnv* env, jstring string, char (&field)[N], const char* name = "string") {
    if constexpr (N > 0) CopyJStringToCharField(env, string, field, N, name);
}

template <std::size_t N>
jstring MakeJStringFromCCharArray(JNIEnv* env, const char (&field)[N]) {
    return MakeJStringFromCharField(env, field, N);
}

} // namespace zembrix_jni
