// Memory files that hold the pixels of PDF pages: a renderer process draws a page into one, and
// the page's image is the codec's mapping of it, uncopied. A file whose image has gone is kept for
// a next page of its size, as a process keeps freed memory: a page then costs no fresh memory. A
// file goes again only to the renderer that drew into it, or to any once that renderer has ended,
// so that no renderer sees what another drew; a child forked from the process keeps none of them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zembrix {
namespace codec {

namespace PixelFiles {

struct File {
    int fd = -1;
    // The pixels, after the renderer's offset, mapped in this process: length bytes.
    unsigned char* bytes = nullptr;
    std::size_t length = 0;
};

// A file of `length` bytes of pixels for renderer `renderer`, sealed so that the renderer can
// neither shrink nor grow it under the mapping; fd -1 when none can be had.
File Take(std::size_t length, std::uint64_t renderer);
// Gives back the file of these bytes: the deleter of an image of them, and for a page that failed.
void Release(const unsigned char* bytes);
// Renderer `renderer` has ended: the files it drew into may go to any.
void Ended(std::uint64_t renderer);

} // namespace PixelFiles

} // namespace codec
} // namespace zembrix
