// Reading files whole, from regular files only, for the stand-in's router and utility libraries.
#pragma once

#include <string>

namespace zembrix {
namespace codec {

// kMissing: the path names no file; kDenied: it may not be read (its permissions, or a folder's on
// the way); kFailed: it could not be opened or read otherwise (an I/O error, no descriptor left).
enum class FileRead { kRead, kMissing, kDenied, kFailed, kNotRegular, kTooLarge };

// Reads a regular file of at most `limit` bytes into `content`. It is opened without blocking, so
// that a pipe with no writer cannot hold the call, and anything but a regular file (a directory, a
// pipe, a device) is refused unread.
FileRead ReadFile(const char* path, unsigned long long limit, std::string& content);

} // namespace codec
} // namespace zembrix
