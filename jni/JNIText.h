// Conversion between the SDK's UTF-8 text and Java's UTF-16 strings.
// JNI's own *StringUTF calls use modified UTF-8, which mangles characters outside the BMP.
#pragma once

#include <jni.h>

#include <cstddef>
#include <string>

namespace zembrix_jni {

// Invalid sequences become U+FFFD.
std::u16string Utf8ToUtf16(const char* text, std::size_t length);
// Unpaired surrogates, which no UTF-8 can carry, become U+FFFD; `lone`, when given, tells whether
// there was one.
std::string Utf16ToUtf8(const jchar* text, std::size_t length, bool* lone = nullptr);

// A new Java string of NUL-terminated UTF-8 text; null for null text or when the JVM
// fails (with its exception pending).
jstring NewJavaString(JNIEnv* env, const char* utf8);
jstring NewJavaString(JNIEnv* env, const char* utf8, std::size_t length);

// The standard UTF-8 of a Java string (empty for null); a JVM failure leaves its exception pending.
// `lone`, when given, tells whether the string held a lone surrogate (written as U+FFFD).
std::string JavaStringToUtf8(JNIEnv* env, jstring text, bool* lone = nullptr);

} // namespace zembrix_jni
