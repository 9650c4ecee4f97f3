// PNGs and JPEGs written at test time by libpng and libjpeg, and damage done to the entropy-coded
// data of a whole JPEG, for tests that tell a damaged file from one cut short. No SDK header, so
// that any test may include it.
#pragma once

// Before jpeglib.h, which needs it.
#include <cstdio>

#include <jpeglib.h>
#include <png.h>

#include <cstddef>
#include <cstdlib>
#include <functional>
#include <vector>

using Bytes = std::vector<unsigned char>;

// A libpng writer that appends what it writes to `bytes`.
inline png_structp PngWriterInto(Bytes& bytes) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_set_write_fn(
        png, &bytes,
        [](png_structp writer, png_bytep data, png_size_t length) {
            auto* out = static_cast<Bytes*>(png_get_io_ptr(writer));
            out->insert(out->end(), data, data + length);
        },
        [](png_structp) {});
    return png;
}

// A PNG of `colourType` and `depth` bits a sample holding `samples`, as many a pixel as the colour
// type has (a palette index for a palette image), row after row; `chunks` adds chunks before the
// image data.
inline Bytes PngOfSamples(int width, int height, int colourType, int depth, const std::vector<int>& samples,
                          const std::function<void(png_structp, png_infop)>& chunks = {}) {
    Bytes bytes;
    png_structp png = PngWriterInto(bytes);
    png_infop info = png_create_info_struct(png);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), depth, colourType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (chunks) chunks(png, info);
    png_write_info(png, info);
    // Below 8 bits, one sample a byte, which libpng packs.
    png_set_packing(png);
    const std::size_t rowSamples = samples.size() / static_cast<std::size_t>(height);
    Bytes row(rowSamples * (depth == 16 ? 2 : 1));
    for (std::size_t at = 0; at < samples.size(); at += rowSamples) {
        for (std::size_t x = 0; x < rowSamples; ++x) {
            const int value = samples[at + x];
            if (depth == 16) {
                row[x * 2] = static_cast<unsigned char>(value >> 8);
                row[x * 2 + 1] = static_cast<unsigned char>(value & 0xff);
            } else {
                row[x] = static_cast<unsigned char>(value);
            }
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// A JPEG written by libjpeg from `components` bytes a pixel in `space`, each row filled by `fill`;
// `setUp` changes the compressor's defaults.
inline Bytes JpegOf(int width, int height, int components, J_COLOR_SPACE space,
                    const std::function<void(jpeg_compress_struct&)>& setUp, const std::function<void(int, Bytes&)>& fill) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = space;
    jpeg_set_defaults(&info);
    setUp(info);
    jpeg_start_compress(&info, TRUE);
    Bytes row(static_cast<std::size_t>(width) * static_cast<std::size_t>(components));
    while (info.next_scanline < info.image_height) {
        fill(static_cast<int>(info.next_scanline), row);
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes bytes(out, out + size);
    std::free(out);
    return bytes;
}

// A dim scan stored at 16 bits: an 8-bit gray value moved into 20,000 to 36,383 of 65,535.
inline int DimSixteenBitSample(unsigned char value) { return 20000 + (value * 16383 + 127) / 255; }

// A 16-bit sample at 8 bits, scaled as the PNG standard scales sample depths.
inline int EightBitSample(int sixteenBit) { return (sixteenBit * 255 + 32767) / 65535; }

// A gray PNG of `depth` bits, a row after row of `width` pixels, its samples `sample` of each of
// `pixels`.
inline Bytes GrayPngOf(int width, const std::vector<unsigned char>& pixels, int depth,
                       const std::function<int(unsigned char)>& sample) {
    std::vector<int> samples(pixels.size());
    for (std::size_t at = 0; at < pixels.size(); ++at) samples[at] = sample(pixels[at]);
    return PngOfSamples(width, static_cast<int>(pixels.size()) / width, PNG_COLOR_TYPE_GRAY, depth, samples);
}

namespace zembrix_damaged_jpegs {

// Where the entropy-coded data of the first scan begins, just past its SOS segment: the segments
// before it walked by their lengths. 0 when there is none.
inline std::size_t ScanDataStart(const std::vector<unsigned char>& jpeg) {
    for (std::size_t at = 2; at + 4 <= jpeg.size() && jpeg[at] == 0xFF;) {
        const std::size_t length = static_cast<std::size_t>(jpeg[at + 2]) << 8 | jpeg[at + 3];
        if (jpeg[at + 1] == 0xDA) return at + 2 + length;
        at += 2 + length;
    }
    return 0;
}

// The byte at `share` (0 to 1) of the way from the first scan's data to the end marker, moved on
// past a byte 0xFF so that it splits no marker and no stuffed byte.
inline std::size_t DataAt(const std::vector<unsigned char>& jpeg, double share) {
    const std::size_t start = ScanDataStart(jpeg);
    std::size_t at = start + static_cast<std::size_t>(share * static_cast<double>(jpeg.size() - 2 - start));
    while (jpeg[at - 1] == 0xFF) ++at;
    return at;
}

// The file with the marker 0xFF `marker` put into its data at `share` of the way: still whole, its
// end marker where it was.
inline std::vector<unsigned char> WithMarkerInData(std::vector<unsigned char> jpeg, double share, unsigned char marker) {
    const std::size_t at = DataAt(jpeg, share);
    const unsigned char inserted[] = {0xFF, marker};
    jpeg.insert(jpeg.begin() + static_cast<long>(at), inserted, inserted + 2);
    return jpeg;
}

} // namespace zembrix_damaged_jpegs
