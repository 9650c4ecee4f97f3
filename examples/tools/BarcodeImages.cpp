/*
 * Builds grey test images of barcodes and writes them out as PNG bytes, multi-page PDF files or
 * multi-page TIFF files. Every image is a GrayImage of one byte per pixel, row after row, with 255
 * as white: Canvas makes a blank page, Encode draws one symbol with ZXing, and Paste copies a
 * symbol onto a page with clipping. EncodePng turns any GrayImage into PNG bytes. WritePdf and
 * WriteTiff ask a SymbolOfPage callback for each page's symbol in page order and place it an inch
 * from the top left corner at 300 pixels per inch. Every failure is thrown as std::runtime_error.
 */
#include "BarcodeImages.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <png.h>
#include <tiffio.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace zembrix_images {

// The byte count is computed in std::size_t so that width times height cannot overflow int.
GrayImage Canvas(int width, int height) {
    GrayImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 255);
    return image;
}

GrayImage Encode(ZXing::BarcodeFormat format, const std::string& text, int width, int height, int margin) {
    ZXing::MultiFormatWriter writer(format);
    writer.setMargin(margin);
    std::wstring wide;
    // Each byte becomes one wide character, so the text is taken byte by byte: a multi-byte UTF-8
    // character turns into several characters.
    for (const unsigned char byte : text) wide.push_back(byte);
    // ToMatrix writes 0 for dark modules and 255 for light; the image takes the matrix's size,
    // which the writer picks and may differ from the requested width and height.
    const ZXing::Matrix<std::uint8_t> matrix = ZXing::ToMatrix<std::uint8_t>(writer.encode(wide, width, height));
    GrayImage image;
    image.width = matrix.width();
    image.height = matrix.height();
    image.pixels.assign(matrix.data(), matrix.data() + matrix.size());
    return image;
}

// Copies symbol rows onto the canvas at (x, y), clipping every side. On a 100-pixel-wide canvas a
// 40-pixel symbol at x = -10 copies columns 10 to 39 to 0 to 29, and at x = 80 copies columns 0 to
// 19 to 80 to 99.
void Paste(GrayImage& canvas, const GrayImage& symbol, int x, int y) {
    for (int row = 0; row < symbol.height; ++row) {
        const int target = y + row;
        if (target < 0 || target >= canvas.height) continue;
        const int first = std::max(0, -x);
        const int last = std::min(symbol.width, canvas.width - x);
        if (first >= last) continue;
        const auto* from = symbol.pixels.data() + static_cast<std::size_t>(row) * symbol.width;
        auto* to = canvas.pixels.data() + static_cast<std::size_t>(target) * canvas.width;
        std::copy(from + first, from + last, to + x + first);
    }
}

std::vector<unsigned char> EncodePng(const GrayImage& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_GRAY;
    png_alloc_size_t size = 0;
    // The first call asks for the size, the second writes.
    if (png_image_write_to_memory(&png, nullptr, &size, 0, image.pixels.data(), image.width, nullptr) == 0) {
        throw std::runtime_error(png.message);
    }
    std::vector<unsigned char> file(size);
    if (png_image_write_to_memory(&png, file.data(), &size, 0, image.pixels.data(), image.width, nullptr) == 0) {
        throw std::runtime_error(png.message);
    }
    // The second call may write fewer bytes than the first call's estimate, so the file is cut to
    // the written size.
    file.resize(size);
    return file;
}

namespace {

// The symbols stand an inch from the top left corner of their page.
constexpr int kInch = 300;

std::string Deflated(const std::vector<std::uint8_t>& raw) {
    // compressBound gives zlib's worst-case output size; compress2 replaces length with the size
    // actually written.
    uLongf length = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(length, '\0');
    if (compress2(reinterpret_cast<Bytef*>(&packed[0]), &length, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) {
        throw std::runtime_error("zlib failed");
    }
    packed.resize(length);
    return packed;
}

std::string Points(int pixels) {
    char text[32];
    // Pixels to PDF points at 300 pixels per inch: 300 gives "72.00" and 2550 gives "612.00".
    std::snprintf(text, sizeof text, "%.2f", pixels * 72.0 / kInch);
    return text;
}

} // namespace

void WritePdf(const std::string& path, int width, int height, int count, const SymbolOfPage& symbol) {
    // Objects 1 and 2 are the catalogue and the page tree; page i is 3 + 3i, its content and its
    // image follow it.
    std::string text = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    // Objects are numbered by the order of these calls, so the calls must come in the order the
    // numbering above assumes; offsets keeps each object's byte offset for the xref table.
    const auto object = [&](const std::string& body) {
        offsets.push_back(text.size());
        text += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    object("<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    // With two pages the kids are "3 0 R 6 0 R ".
    for (int page = 0; page < count; ++page) kids += std::to_string(3 + 3 * page) + " 0 R ";
    object("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) + " >>");
    for (int page = 0; page < count; ++page) {
        const GrayImage image = symbol(page);
        const int first = 3 + 3 * page;
        object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Points(width) + " " + Points(height) +
               "] /Resources << /XObject << /I " + std::to_string(first + 2) + " 0 R >> >> /Contents " +
               std::to_string(first + 1) + " 0 R >>");
        // PDF counts from the bottom left corner.
        const std::string content = "q " + Points(image.width) + " 0 0 " + Points(image.height) + " " + Points(kInch) +
                                    " " + Points(height - kInch - image.height) + " cm /I Do Q";
        object("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
        // FlateDecode tells the reader to inflate the zlib stream that compress2 made.
        const std::string pixels = Deflated(image.pixels);
        object("<< /Type /XObject /Subtype /Image /Width " + std::to_string(image.width) + " /Height " +
               std::to_string(image.height) + " /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /FlateDecode" +
               " /Length " + std::to_string(pixels.size()) + " >>\nstream\n" + pixels + "\nendstream");
    }
    const std::size_t table = text.size();
    // Entry 0 is the head of the free list; every entry, this one included, is exactly 20 bytes,
    // as the fixed-width format below keeps.
    text += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        text += line;
    }
    text += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
            std::to_string(table) + "\n%%EOF\n";
    std::ofstream out(path, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

void WriteTiff(const std::string& path, int width, int height, int count, const SymbolOfPage& symbol) {
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (tiff == nullptr) throw std::runtime_error("cannot write " + path);
    bool written = true;
    // Each page is one TIFF directory; its tags are set again per page, as TIFFWriteDirectory
    // starts the next directory afresh. The first failure ends both loops.
    for (int page = 0; page < count && written; ++page) {
        GrayImage canvas = Canvas(width, height);
        Paste(canvas, symbol(page), kInch, kInch);
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(width));
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(height));
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 64);
        TIFFSetField(tiff, TIFFTAG_XRESOLUTION, static_cast<float>(kInch));
        TIFFSetField(tiff, TIFFTAG_YRESOLUTION, static_cast<float>(kInch));
        TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        for (int y = 0; y < height && written; ++y) {
            // TIFFWriteScanline returns 1 on success; rows go in order from y = 0, one width-byte
            // row each.
            written = TIFFWriteScanline(tiff, canvas.pixels.data() + static_cast<std::size_t>(y) * width,
                                        static_cast<std::uint32_t>(y), 0) == 1;
        }
        written = written && TIFFWriteDirectory(tiff) == 1;
    }
    // The file is closed before the exception, whether or not every page was written.
    TIFFClose(tiff);
    if (!written) throw std::runtime_error("cannot write " + path);
}

} // namespace zembrix_images
