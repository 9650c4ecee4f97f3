// What the PDF renderer program and the codec that starts it say to each other, over the socket
// that is the renderer's descriptor kControl: each request is answered by one reply, in order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Whether the build has AddressSanitizer, which reserves address space of its own.
#if defined(__SANITIZE_ADDRESS__)
#define ZEMBRIX_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEMBRIX_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef ZEMBRIX_ADDRESS_SANITIZER
#define ZEMBRIX_ADDRESS_SANITIZER 0
#endif

namespace zembrix {
namespace renderer {

// The renderer's descriptors, as the codec sets them up when it starts it.
constexpr int kControl = 3;  // a stream socket to the codec; its end is the codec's end

// A Draw request comes with a memory file of its own for the page's pixels, sent with it over the
// socket: sized by the codec and sealed against shrinking, its pixels (3 bytes each, rows one
// after another) start at kPixelsOffset. The codec hands them on as the page's image, uncopied.
constexpr std::size_t kPixelsOffset = 4096;

// The file the program is made as, next to the libraries that start it.
constexpr const char* kProgramName = "zembrix-pdf-renderer";

enum class Ask : std::int32_t {
    Open = 1,     // opens the document in the memory file sent with it, which may hold `room` bytes:
                  // replies its page count, or why it cannot be read
    Measure = 2,  // loads a page: replies its size in pixels at the resolution and what it is made of
    Draw = 3,     // draws the measured page into the memory file sent with it: replies how it went
};

struct Request {
    Ask ask = Ask::Open;
    std::int32_t page = 0;
    std::int32_t dpi = 0;
    std::int32_t pad = 0;
    // Open: the bytes that opening may hold. Draw: the bytes that drawing may hold, its pixels
    // included.
    std::uint64_t room = 0;
};

enum class Told : std::int32_t {
    Done = 0,
    // The document or page could not be read; `text` says why, after "Failed to read ...: ".
    Failed = 1,
    // Draw: the page passed what the page may take (a bound of the drawing, or `room` when that
    // was less than what a page may take); `text` says which.
    Bound = 2,
    // Draw: more than `room`, no more than a page may take.
    PastRoom = 3,
};

struct Reply {
    Told told = Told::Done;
    std::int32_t pad = 0;
    // Open: pages counted; and whether the document holds more than it may.
    // Measure: width and height in pixels; the page's object and its first content stream.
    std::int64_t values[4] = {0, 0, 0, 0};
    char text[472] = {};
};

// A reply that tells `told`, with `text` (cut to fit).
inline Reply Answered(Told told, const char* text = "") {
    Reply reply;
    reply.told = told;
    std::snprintf(reply.text, sizeof reply.text, "%s", text);
    return reply;
}

static_assert(sizeof(Request) == 24, "a request is read whole");
static_assert(sizeof(Reply) == 512, "a reply is read whole");

} // namespace renderer
} // namespace zembrix
