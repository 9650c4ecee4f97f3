// Strict Base64 (RFC 4648's standard alphabet, padded, nothing else in the text).
#pragma once

#include <cstddef>
#include <vector>

namespace zembrix {
namespace utility {
namespace base64 {

// Decodes `length` characters. False, with `bytes` empty, for a length that is no multiple of 4,
// a character outside the alphabet, padding anywhere but in the last one or two places, or
// padded-out bits that are not zero (so each byte sequence has exactly one accepted text).
bool Decode(const char* text, std::size_t length, std::vector<unsigned char>& bytes);

// The characters that `count` bytes encode to, without the terminating NUL; 0 when that is more
// than `limit`.
std::size_t EncodedLength(std::size_t count, std::size_t limit);
// Writes EncodedLength characters and a NUL into `text`.
void Encode(const unsigned char* bytes, std::size_t count, char* text);

} // namespace base64
} // namespace utility
} // namespace zembrix
