// What MuPDF's libraries hold outside its allocator while they decode an image: libjpeg's
// coefficients for a JPEG of several scans, and openjpeg's samples for a JPEG 2000 image.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

namespace zembrix {
namespace renderer {

// The bytes that libjpeg holds, outside the ledger, to decode a JPEG of several scans (progressive,
// or sequential with a scan for each component): the coefficients of the whole image, two bytes
// each; 0 for a JPEG of one scan, or one whose header cannot be read.
std::uint64_t JpegScansBytes(const unsigned char* bytes, std::size_t length);

// The most bytes that one of the JPEG 2000 images of `page` takes to decode. Images are decoded
// one at a time, each kept only while MuPDF's store has room, so the largest is what rendering
// holds at once. Walks what the page's resources and annotations reach (forms, patterns, soft
// masks, fonts, appearances), never up to the page tree or the page.
std::uint64_t LargestJpxBytes(fz_context* ctx, pdf_obj* page);

} // namespace renderer
} // namespace zembrix
