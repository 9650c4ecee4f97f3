// What the tests of hostile inputs and documents share: the peak memory of a call, routers whose
// captures are given time, and files written at test time with the codecs' own writers.
#pragma once

#include <gtest/gtest.h>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "TempDir.h"
#include "WrittenImages.h"
#include "ZembrixOrvantaRouter.h"

using Bytes = std::vector<unsigned char>;

// --- peak memory ---

inline long StatusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field)));
    }
    return -1;
}

// How much longer than the plain builds' a time may be in AddressSanitizer's build.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kSanitizedTimeScale = 2.5;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr double kSanitizedTimeScale = 2.5;
#else
constexpr double kSanitizedTimeScale = 1;
#endif
#else
constexpr double kSanitizedTimeScale = 1;
#endif

// How far `run` raises the resident high-water mark above what is resident before it, in MiB.
inline double PeakGrowthMiB(const std::function<void()>& run) {
    {
        std::ofstream reset("/proc/self/clear_refs");
        reset << "5";
    }
    const long before = StatusKiB("VmRSS:");
    run();
    const long peak = StatusKiB("VmHWM:");
    EXPECT_GE(before, 0);
    // The kernel brings each thread's count into the process's lazily: a few pages either way.
    EXPECT_GE(peak, before - 4096) << "the high-water mark was not reset";
    return static_cast<double>(std::max(peak - before, 0L)) / 1024.0;
}

// --- routers ---

// A router whose captures have all the time they need, with the original images when `kept`: what
// is measured is memory, and a sanitized build on a busy machine may take longer per page than a
// capture's default time.
inline void Patient(zembrix::pul::COrvantaRouter& router, bool kept = false) {
    const std::string settings = std::string("{\"Templates\": [{\"Name\": \"Default\", \"Timeout\": 600000") +
                                 (kept ? ", \"OutputOriginalImage\": 1" : "") + "}]}";
    char message[1024] = {};
    ASSERT_EQ(router.InitSettings(settings.c_str(), message, sizeof message), 0) << message;
}

// --- files ---

inline void Put(Bytes& bytes, std::size_t at, std::uint32_t value, int size) {
    if (bytes.size() < at + size) bytes.resize(at + size);
    for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

// A BMP of 24-bit pixels whose header claims the sizes given, followed by `dataBytes` bytes of
// `fill`.
inline Bytes Bmp(std::int32_t width, std::int32_t height, std::size_t dataBytes, unsigned char fill = 0x80) {
    Bytes bytes(54 + dataBytes, fill);
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put(bytes, 2, static_cast<std::uint32_t>(bytes.size()), 4);
    Put(bytes, 6, 0, 4);
    Put(bytes, 10, 54, 4);
    Put(bytes, 14, 40, 4);
    Put(bytes, 18, static_cast<std::uint32_t>(width), 4);
    Put(bytes, 22, static_cast<std::uint32_t>(height), 4);
    Put(bytes, 26, 1, 2);
    Put(bytes, 28, 24, 2);
    Put(bytes, 30, 0, 4);
    Put(bytes, 34, 0, 4);
    Put(bytes, 38, 2835, 4);
    Put(bytes, 42, 2835, 4);
    Put(bytes, 46, 0, 4);
    Put(bytes, 50, 0, 4);
    return bytes;
}

inline Bytes ReadAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// `pages` pages of `side` pixels a side, every row `row`, written with libtiff to `name` in the
// directory; `fields` sets each page's fields beyond its sizes.
inline Bytes TiffPages(const TempDir& dir, const std::string& name, int pages, std::uint32_t side, Bytes row,
                       const std::function<void(TIFF*)>& fields) {
    const std::string file = dir.File(name);
    TIFF* tiff = TIFFOpen(file.c_str(), "w");
    for (int page = 0; page < pages; ++page) {
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, side);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, side);
        fields(tiff);
        for (std::uint32_t y = 0; y < side; ++y) TIFFWriteScanline(tiff, row.data(), y, 0);
        TIFFWriteDirectory(tiff);
    }
    TIFFClose(tiff);
    return ReadAll(file);
}

// White bilevel pages of CCITT group 4, a few bytes a row, in strips of `rowsPerStrip` rows (0: the
// whole page).
inline Bytes FaxPages(const TempDir& dir, int pages, std::uint32_t side, std::uint32_t rowsPerStrip = 0) {
    return TiffPages(dir, "fax.tiff", pages, side, Bytes((side + 7) / 8, 0), [&](TIFF* tiff) {
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, rowsPerStrip != 0 ? rowsPerStrip : side);
    });
}

// Pages of 8-bit gray, `side` pixels a side, uncompressed in one strip: a few dozen bytes a page.
inline Bytes SmallGrayPages(const TempDir& dir, int pages, std::uint32_t side) {
    return TiffPages(dir, "small.tiff", pages, side, Bytes(side, 0x40), [&](TIFF* tiff) {
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, side);
    });
}

// A PNG of one colour, `channels` 1 (gray), 3 (RGB) or 4 (RGBA), written fast: no filter, runs.
inline Bytes PlainPng(std::uint32_t width, std::uint32_t height, int channels) {
    Bytes bytes;
    png_structp png = PngWriterInto(bytes);
    png_infop info = png_create_info_struct(png);
    png_set_compression_strategy(png, 3);  // Z_RLE
    png_set_filter(png, 0, PNG_FILTER_NONE);
    const int type = channels == 1 ? PNG_COLOR_TYPE_GRAY : channels == 3 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA;
    png_set_IHDR(png, info, width, height, 8, type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    Bytes row(static_cast<std::size_t>(width) * static_cast<std::size_t>(channels), 0x80);
    for (std::uint32_t y = 0; y < height; ++y) png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// A progressive JPEG of `width` by `height` white pixels in `components` (1, gray, or 3, colour),
// whose last scan is repeated until it holds `scans` scans: each repeat a few bytes, which the
// decoder takes as a scan that walks every block of its component again. With `smallLast`, a
// colour image's luminance is sampled four times as finely as its colour both ways and the scan
// repeated is one of colour, whose blocks are few.
inline Bytes JpegOfScans(int width, int height, int components, int scans, bool smallLast = false) {
    // The DC, then the AC, of each component on its own (luminance sampled so finely takes no scan
    // with the others), the blue difference last.
    static const jpeg_scan_info kColourLast[] = {
        {1, {0, 0, 0, 0}, 0, 0, 0, 0},  {1, {1, 0, 0, 0}, 0, 0, 0, 0},  {1, {2, 0, 0, 0}, 0, 0, 0, 0},
        {1, {0, 0, 0, 0}, 1, 63, 0, 0}, {1, {2, 0, 0, 0}, 1, 63, 0, 0}, {1, {1, 0, 0, 0}, 1, 63, 0, 0}};
    const Bytes written = JpegOf(
        width, height, components, components == 1 ? JCS_GRAYSCALE : JCS_RGB,
        [smallLast](jpeg_compress_struct& info) {
            jpeg_simple_progression(&info);
            if (!smallLast) return;
            info.comp_info[0].h_samp_factor = 4;
            info.comp_info[0].v_samp_factor = 4;
            info.scan_info = kColourLast;
            info.num_scans = 6;
        },
        [](int, Bytes& row) { std::fill(row.begin(), row.end(), 255); });
    // Stuffed data never holds 0xFF 0xDA: the last one starts the last scan, which runs to the end marker.
    std::size_t last = written.size() - 2;
    while (!(written[last] == 0xFF && written[last + 1] == 0xDA)) --last;
    int held = 0;
    for (std::size_t at = 0; at + 1 < written.size(); ++at) held += written[at] == 0xFF && written[at + 1] == 0xDA;
    Bytes bytes(written.begin(), written.end() - 2);
    for (; held < scans; ++held) bytes.insert(bytes.end(), written.begin() + last, written.end() - 2);
    bytes.push_back(0xFF);
    bytes.push_back(0xD9);
    return bytes;
}
