/*
 * Converts between UTF-8 and Java's UTF-16 directly instead of through JNI's modified-UTF-8 calls.
 * DecodeUtf8 with PutUtf16 decodes UTF-8 and replaces each malformed, overlong, out-of-range or
 * surrogate sequence with U+FFFD. Utf16ToUtf8 with AppendUtf8 encodes UTF-16, joining surrogate
 * pairs and flagging lone surrogates. NewJavaString hands pure ASCII to NewStringUTF and otherwise
 * decodes into a stack buffer or a heap string. JavaStringToUtf8 copies a string's units out
 * before encoding them.
 */
#include "JNIText.h"

#include <cstdint>
#include <cstring>

namespace zembrix_jni {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Returns the position after what it wrote.
char16_t* PutUtf16(char16_t* out, char32_t cp) noexcept {
    if (cp < 0x10000) {
        *out++ = static_cast<char16_t>(cp);
    } else {
        // For U+1F600, cp becomes 0xF600; its top ten bits 0x3D give the unit D83D and its low ten
        // bits 0x200 give DE00.
        cp -= 0x10000;
        *out++ = static_cast<char16_t>(0xD800 + (cp >> 10));
        *out++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
    return out;
}

// Encodes one code point in one to four bytes; for U+00E9 the first byte is 0xC0|3 = C3 and the
// second is 0x80|0x29 = A9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Writes the UTF-16 of `length` bytes of UTF-8 to `out`, which has room for `length` units (UTF-16
// never needs more units than UTF-8 has bytes); returns the units written.
std::size_t DecodeUtf8(const char* text, std::size_t length, char16_t* const out) noexcept {
    char16_t* next = out;
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    std::size_t i = 0;
    while (i < length) {
        const unsigned char lead = s[i];
        if (lead < 0x80) {
            *next++ = lead;
            ++i;
            continue;
        }
        // Bytes 0x80 to 0xBF and 0xF8 to 0xFF match none of the classes below, and each becomes
        // one U+FFFD. C0 and C1 always decode below their minimum and F5 to F7 always decode above
        // 0x10FFFF, so they are replaced as well.
        std::size_t extra = 0;
        char32_t cp = 0;
        char32_t minimum = 0;
        if ((lead & 0xE0) == 0xC0) {
            extra = 1; cp = lead & 0x1F; minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2; cp = lead & 0x0F; minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3; cp = lead & 0x07; minimum = 0x10000;
        } else {
            *next++ = kReplacement;
            ++i;
            continue;
        }
        std::size_t j = 1;
        // Stops at the end of the input or at a byte that is not a continuation byte, so j ends at
        // most at extra + 1.
        for (; j <= extra && i + j < length && (s[i + j] & 0xC0) == 0x80; ++j) {
            cp = (cp << 6) | (s[i + j] & 0x3F);
        }
        // j <= extra means the sequence was cut short: E2 82 followed by 41 yields one U+FFFD, and
        // 41 is then read again as 'A'.
        if (j <= extra || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            *next++ = kReplacement;
            i += j;  // skip the lead and the continuation bytes that were read
            continue;
        }
        next = PutUtf16(next, cp);
        i += j;
    }
    return static_cast<std::size_t>(next - out);
}

bool IsAscii(const char* text, std::size_t length) noexcept {
    std::size_t i = 0;
    // Tests eight bytes per step, copied with memcpy so that no unaligned or aliased read is made;
    // the mask keeps only each byte's high bit.
    for (; i + 8 <= length; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text + i, sizeof word);
        if ((word & 0x8080808080808080ull) != 0) return false;
    }
    for (; i < length; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0x80) != 0) return false;
    }
    return true;
}

} // namespace

std::u16string Utf8ToUtf16(const char* text, std::size_t length) {
    std::u16string out(length, u'\0');
    out.resize(DecodeUtf8(text, length, out.data()));
    return out;
}

std::string Utf16ToUtf8(const jchar* text, std::size_t length, bool* lone) {
    if (lone != nullptr) *lone = false;
    std::string out;
    out.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and the low unit is
            // consumed by the increment.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacement;
            if (lone != nullptr) *lone = true;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

jstring NewJavaString(JNIEnv* env, const char* utf8) {
    if (utf8 == nullptr) return nullptr;
    const std::size_t length = std::strlen(utf8);
    // NUL-terminated ASCII is the same in JNI's modified UTF-8: the JVM reads it as it is.
    if (IsAscii(utf8, length)) return env->NewStringUTF(utf8);
    return NewJavaString(env, utf8, length);
}

jstring NewJavaString(JNIEnv* env, const char* utf8, std::size_t length) {
    if (utf8 == nullptr) return nullptr;
    // Short text, the common case, is decoded on the stack.
    constexpr std::size_t kStackUnits = 256;
    // 256 units are enough here because decoding never yields more units than the input has bytes.
    if (length <= kStackUnits) {
        char16_t units[kStackUnits];
        const std::size_t count = DecodeUtf8(utf8, length, units);
        return env->NewString(reinterpret_cast<const jchar*>(units), static_cast<jsize>(count));
    }
    const std::u16string wide = Utf8ToUtf16(utf8, length);
    return env->NewString(reinterpret_cast<const jchar*>(wide.data()), static_cast<jsize>(wide.size()));
}

std::string JavaStringToUtf8(JNIEnv* env, jstring text, bool* lone) {
    if (lone != nullptr) *lone = false;
    if (text == nullptr) return {};
    const jsize length = env->GetStringLength(text);
    std::u16string wide(static_cast<std::size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(wide.data()));
    // GetStringRegion can raise an exception; in that case empty text is returned and the
    // exception stays pending.
    if (env->ExceptionCheck()) return {};
    return Utf16ToUtf8(reinterpret_cast<const jchar*>(wide.data()), wide.size(), lone);
}

} // namespace zembrix_jni
