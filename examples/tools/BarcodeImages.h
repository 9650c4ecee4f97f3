// Barcode images made at build time: symbols encoded by zxing-cpp's writer, placed on a white
// grey canvas and written as PNG by libpng, or as the pages of a PDF or TIFF document. Shared by the
// sample-image tool, the benchmarks and the tests of long documents.
#pragma once

#include <ZXing/BarcodeFormat.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zembrix_images {

// One byte of luminance a pixel, rows without padding.
struct GrayImage {
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
};

// A white image.
GrayImage Canvas(int width, int height);

// The symbol holding `text`, each byte one character of ISO 8859-1 (ASCII as itself), at least
// `width` by `height` with a quiet zone of `margin` modules. Throws std::exception when the format
// cannot hold the text.
GrayImage Encode(ZXing::BarcodeFormat format, const std::string& text, int width, int height, int margin = 10);

// Copies `symbol` onto `canvas` with its top left corner at (x, y); what falls outside is cut.
void Paste(GrayImage& canvas, const GrayImage& symbol, int x, int y);

// The image as an 8-bit grey PNG file. Throws std::runtime_error when libpng fails.
std::vector<unsigned char> EncodePng(const GrayImage& image);

// Writes a document of `count` white pages of `width` by `height` pixels at 300 dpi (the resolution
// the stand-in renders PDF pages at), page `index` showing `symbol(index)` an inch from its top left
// corner: a PDF whose pages draw their symbol as an 8-bit grey image, or a TIFF of 8-bit grey pages,
// each compressed with Deflate. Throws std::runtime_error when the file cannot be written.
using SymbolOfPage = std::function<GrayImage(int index)>;
void WritePdf(const std::string& path, int width, int height, int count, const SymbolOfPage& symbol);
void WriteTiff(const std::string& path, int width, int height, int count, const SymbolOfPage& symbol);

} // namespace zembrix_images
