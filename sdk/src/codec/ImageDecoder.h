// Decoding of encoded image files (PNG, JPEG, BMP, TIFF, GIF, PDF) into the core's images, with the
// libraries of each format; shared by the stand-in's router and utility libraries.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ZembrixCore.h"

namespace zembrix {
namespace codec {

// One page: an image, or the error that kept it from being read.
struct Page {
    int code = 0;
    std::string message;
    std::unique_ptr<basic_structures::CImageData> image;
};

// The code and message of an input that could not be read at all; code 0 when it could, and then
// the number of pages it holds.
struct Outcome {
    int code = 0;
    std::string message;
    int pageCount = 0;
};

// The resolution at which PDF pages are rendered when nobody asks for another.
constexpr int kDefaultPdfDpi = 300;

struct DecodeOptions {
    // Every page, or only the first.
    bool allPages = false;
    // With allPages, only these pages (indices from 0, ascending, no repeats) when not empty; those
    // past the last page are skipped.
    std::vector<int> pages;
    // Pixels per inch of rendered PDF pages, at least 1.
    int pdfDpi = kDefaultPdfDpi;
};

// Receives each page as soon as it is decoded: its index and the number of pages the input holds.
using PageSink = std::function<void(Page page, int index, int pageCount)>;

// Decodes the first page of `bytes`, or every page when `allPages` is set, and hands each to
// `sink` in page order before the next is decoded. An input that cannot be read at all gives a
// code and no page. A page larger than the stand-in's pixel limit, or past the pixel budget of a
// multi-page capture, is refused from its header; a multi-page input damaged after some pages ends
// with a page carrying the damage. The images carry no tag. Never throws but for running out of
// memory or what `sink` throws.
Outcome Decode(const unsigned char* bytes, std::size_t length, const DecodeOptions& options, const PageSink& sink);
Outcome Decode(const unsigned char* bytes, std::size_t length, bool allPages, const PageSink& sink);

// The pages of an input without decoding them: what Decode would answer with no page wanted.
Outcome CountPages(const unsigned char* bytes, std::size_t length);

} // namespace codec
} // namespace zembrix
