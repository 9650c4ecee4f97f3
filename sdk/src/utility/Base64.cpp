/*
 * Decodes and encodes Base64 with a 256-entry table that maps each character to its six-bit value
 * or kInvalid. Decode packs four characters into 24 bits and emits up to three bytes per group.
 * Encode packs three bytes into one group and pads a short last group with '='. EncodedLength
 * gives the size of the text that Encode writes.
 */
#include "Base64.h"

#include <array>
#include <cstdint>

namespace zembrix {
namespace utility {
namespace base64 {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kInvalid = -1;

// Every byte starts as kInvalid, so '=' and any character outside the alphabet decode to it; only
// the 64 alphabet characters get their index.
constexpr std::array<int, 256> MakeValues() {
    std::array<int, 256> values{};
    for (int& value : values) value = kInvalid;
    for (int i = 0; i < 64; ++i) values[static_cast<unsigned char>(kAlphabet[i])] = i;
    return values;
}

constexpr std::array<int, 256> kValues = MakeValues();

int ValueOf(char c) { return kValues[static_cast<unsigned char>(c)]; }

} // namespace

bool Decode(const char* text, std::size_t length, std::vector<unsigned char>& bytes) {
    bytes.clear();
    if (length % 4 != 0) return false;
    std::size_t padding = 0;
    // Padding is looked for only at the end; the length is at least 4 here, so text[length - 2] is
    // in range. An '=' anywhere else fails as an invalid character.
    if (length > 0 && text[length - 1] == '=') padding = text[length - 2] == '=' ? 2 : 1;
    bytes.reserve(length / 4 * 3);
    for (std::size_t group = 0; group < length; group += 4) {
        const bool last = group + 4 == length;
        const std::size_t kept = last ? 4 - padding : 4;
        std::uint32_t bits = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            int value = 0;
            if (i < kept) {
                value = ValueOf(text[group + i]);
                if (value == kInvalid) {
                    bytes.clear();
                    return false;
                }
            }
            // Padded places count as zero. For "Zg==", Z is 25 and g is 32, which gives 0x660000,
            // so the one byte is 0x66 and the low 16 bits are zero; "Zh==" leaves 0x1000 there and
            // is refused.
            bits = bits << 6 | static_cast<std::uint32_t>(value);
        }
        // Bits beyond the last whole byte must be zero.
        if ((kept == 2 && (bits & 0xFFFF) != 0) || (kept == 3 && (bits & 0xFF) != 0)) {
            bytes.clear();
            return false;
        }
        bytes.push_back(static_cast<unsigned char>(bits >> 16));
        if (kept > 2) bytes.push_back(static_cast<unsigned char>(bits >> 8));
        if (kept > 3) bytes.push_back(static_cast<unsigned char>(bits));
    }
    return true;
}

std::size_t EncodedLength(std::size_t count, std::size_t limit) {
    const std::size_t groups = count / 3 + (count % 3 != 0 ? 1 : 0);
    // Comparing with limit / 4 keeps groups * 4 from overflowing. For 4 bytes, groups is 2 and the
    // length is 8, so a limit of 7 answers 0; 0 bytes also answer 0.
    if (groups > limit / 4) return 0;
    return groups * 4;
}

void Encode(const unsigned char* bytes, std::size_t count, char* text) {
    std::size_t out = 0;
    for (std::size_t i = 0; i < count; i += 3) {
        const std::size_t left = count - i;
        const std::uint32_t bits = static_cast<std::uint32_t>(bytes[i]) << 16 |
                                   (left > 1 ? static_cast<std::uint32_t>(bytes[i + 1]) << 8 : 0) |
                                   (left > 2 ? static_cast<std::uint32_t>(bytes[i + 2]) : 0);
        text[out++] = kAlphabet[bits >> 18 & 63];
        text[out++] = kAlphabet[bits >> 12 & 63];
        text[out++] = left > 1 ? kAlphabet[bits >> 6 & 63] : '=';
        text[out++] = left > 2 ? kAlphabet[bits & 63] : '=';
    }
    text[out] = '\0';
}

} // namespace base64
} // namespace utility
} // namespace zembrix
