/*
 * Reads Java strings as standard UTF-8 views that refuse U+0000 and lone surrogates, and moves
 * text between Java strings and fixed-size native char fields. CopyJStringToCharField converts
 * through MakeInplaceJNIUTFString, trims with Utf8PrefixLength so that no character is split, and
 * NUL-terminates. MakeJStringFromCharField reads a field back up to its first NUL and builds the
 * string with NewJavaString.
 */
#include "JNIString.h"

#include <cstring>

#include "JNIException.h"
#include "JNIText.h"

namespace zembrix_jni {

JNIUTFString MakeInplaceJNIUTFString(JNIEnv* env, jstring string, const char* name) {
    JNIUTFString view;
    if (string == nullptr) return view;
    bool lone = false;
    view.text = JavaStringToUtf8(env, string, &lone);
    // A failed region copy returns empty text, so the pending exception is checked before the text
    // itself is judged.
    if (env->ExceptionCheck()) throw JNIEnvException();
    const auto refuse = [name](const char* what) {
        return IllegalArgumentJNIException(std::string(name != nullptr ? name : "string") + what);
    };
    if (view.text.find('\0') != std::string::npos) throw refuse(" holds U+0000");
    // U+FFFD in its place would make two different strings (two paths, say) one and the same.
    if (lone) throw refuse(" holds a lone surrogate");
    view.isNull = false;
    return view;
}

JNIUTFString MakeInplaceJNIUTFStringWithLength(JNIEnv* env, jstring string, const char* name) {
    return MakeInplaceJNIUTFString(env, string, name);
}

std::size_t Utf8PrefixLength(const char* text, std::size_t length, std::size_t limit) noexcept {
    if (length <= limit) return length;
    std::size_t cut = limit;
    // Step back over continuation bytes to the lead byte of the character that would be split.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return cut;
}

void CopyJStringToCharField(JNIEnv* env, jstring string, char* field, std::size_t capacity, const char* name) {
    if (capacity == 0) return;
    const JNIUTFString text = MakeInplaceJNIUTFString(env, string, name);
    // capacity - 1 keeps one byte for the NUL, so a capacity of 1 always gives an empty field.
    const std::size_t count = text.data() != nullptr ? Utf8PrefixLength(text.data(), text.size(), capacity - 1) : 0;
    if (count > 0) std::memcpy(field, text.data(), count);
    field[count] = '\0';
}

jstring MakeJStringFromCharField(JNIEnv* env, const char* field, std::size_t capacity) {
    const void* end = std::memchr(field, '\0', capacity);
    const std::size_t length = end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end) - field) : capacity;
    return NewJavaString(env, field, length);
}

} // namespace zembrix_jni
