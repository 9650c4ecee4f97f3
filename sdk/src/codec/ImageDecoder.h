// Decoding of encoded image files (PNG, JPEG, BMP, TIFF, GIF, PDF) into the core's images, with the
// libraries of each format; shared by the stand-in's router and utility libraries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "ZembrixCore.h"

namespace zembrix {
namespace codec {

// One page: an image, or the error that kept it from being read.
struct Page {
    int code = 0;
    std::string message;
    std::unique_ptr<basic_structures::CImageData> image;
    // Refused before it was decoded because its pixels would not fit the bytes left of the budget.
    bool pastByteBudget = false;
    // Read alone, as if no page were kept, after it did not fit beside the pages kept before it
    // (DecodeOptions::keepsPages): it is not to be kept.
    bool beyondKept = false;
    // Its reading ended because the budget's stopRequested answered true (code EC_IMAGE_READ_FAILED):
    // whoever asked for the stop drops it.
    bool cutShort = false;
};

// The code and message of an input that could not be read at all; code 0 when it could, and then
// the number of pages it holds.
struct Outcome {
    int code = 0;
    std::string message;
    int pageCount = 0;
    // A page's reading was stopped by DecodeOptions::stopRequested, and no page was read after it.
    bool cutShort = false;
};

// What a page may still take: bytes of pixels, its decoding's included. A page that would not fit is
// refused from its header, before it is decoded. How many pages a document holds is no bound: its
// pages are decoded one at a time, and each goes once read unless kept.
struct Budget {
    std::uint64_t bytes = std::numeric_limits<std::uint64_t>::max();
    // Asked before a page and now and then while it is decoded (empty: never); once it answers true,
    // the page ends promptly, cut short. It is called on the decoding thread and must not throw.
    std::function<bool()> stopRequested;
};

// The longest side that the readers of these formats take (libjpeg's, libpng's and stb's own
// limits), so that the writers refuse what could not be read back.
constexpr int kMaxJpegSide = 65500;
constexpr int kMaxPngSide = 1000000;
constexpr int kMaxBmpSide = 1 << 24;

// The resolution at which PDF pages are rendered when nobody asks for another.
constexpr int kDefaultPdfDpi = 300;

// An input opened once, whose pages are then read one at a time, in any order; read in order, the
// pages of a TIFF file take one pass along its chain. The bytes are the caller's and must stay while
// the document lives. Never throws but for running out of memory.
class Document {
public:
    Document();
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Code 0 and the number of pages, or the code and message of an input that cannot be read.
    Outcome Open(const unsigned char* bytes, std::size_t length);
    // Whether the input is of a format of one image (PNG, JPEG, BMP, GIF).
    bool IsSingleImage() const;
    // Page `index` (from 0, below the page count) at `pdfDpi` (at least 1) for PDF pages, within
    // `budget`. The image carries no tag. A page past a break in a TIFF file's chain of pages
    // carries the damage.
    Page Read(int index, int pdfDpi, Budget& budget);

    class Reader;

private:
    std::unique_ptr<Reader> reader;
};

struct DecodeOptions {
    // Every page, or only the first.
    bool allPages = false;
    // The pages are kept together after they are read, while they fit the capture's byte budget: a
    // page that does not fit beside those kept is read alone all the same, and not kept.
    bool keepsPages = false;
    // Asked as Budget::stopRequested is; a page cut short is the last one handed to the sink.
    std::function<bool()> stopRequested;
};

// Receives each page as soon as it is decoded: its index and the number of pages the input holds.
using PageSink = std::function<void(Page page, int index, int pageCount)>;

// Decodes the first page of `bytes`, or every page when `allPages` is set, and hands each to
// `sink` in page order before the next is decoded. An input that cannot be read at all gives a
// code and no page. A page larger than the stand-in's pixel limit is refused from its header; when
// pages are kept, one past the capture's byte budget comes marked beyondKept; a multi-page
// input damaged after some pages ends with a page carrying the damage. Once `stopRequested` answers
// true, the page being read ends cut short and no page follows it (a single image cut short answers
// its code and message, with `cutShort` set, instead of a page). The images carry no tag.
// Never throws but for running out of memory or what `sink` throws.
Outcome Decode(const unsigned char* bytes, std::size_t length, const DecodeOptions& options, const PageSink& sink);
Outcome Decode(const unsigned char* bytes, std::size_t length, bool allPages, const PageSink& sink);

} // namespace codec
} // namespace zembrix
