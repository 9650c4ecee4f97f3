// Decoding of encoded image files (PNG, JPEG, BMP, TIFF) into the core's images, with the
// libraries of each format.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "ZembrixCore.h"

namespace zembrix {
namespace pul {
namespace decoding {

// One page: an image, or the error that kept it from being read.
struct Page {
    int code = 0;
    std::string message;
    std::unique_ptr<basic_structures::CImageData> image;
};

// A decoded input. `code` is not 0 when the input could not be read at all; then there are no
// pages. Otherwise `pageCount` is the number of pages the input holds and `pages` the pages asked
// for, in page order.
struct Document {
    int code = 0;
    std::string message;
    int pageCount = 0;
    std::vector<Page> pages;
};

// Decodes the first page of `bytes`, or every page when `allPages` is set. The images carry no
// tag. Never throws but for running out of memory.
Document Decode(const unsigned char* bytes, std::size_t length, bool allPages);

} // namespace decoding
} // namespace pul
} // namespace zembrix
