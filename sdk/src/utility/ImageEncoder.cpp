/*
 * Turns a readable image into the bytes of a PNG, JPEG, BMP or TIFF file held in memory. Encode
 * checks the chosen format's side limit, reads the pixels as an OpenCV matrix through
 * pixels::Read, and hands it to one writer per format. Images with alpha arrive as A R G B, so
 * each writer reorders or drops channels as its library needs. Every failure leaves `bytes` empty
 * and returns an error code. The JPEG writer keeps libjpeg's longjmp error exits inside a frame of
 * plain C data, and the TIFF writer gives libtiff a growable vector in place of a file.
 */
#include "ImageEncoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <opencv2/core.hpp>

#include "ImageDecoder.h"
#include "Pixels.h"

// Only the BMP writer of stb, compiled into this file alone.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace zembrix {
namespace utility {
namespace encoding {

namespace {

using pixels::Channels;

// A matrix whose rows follow each other without gaps.
cv::Mat Continuous(const cv::Mat& mat) { return mat.isContinuous() ? mat : mat.clone(); }

// A R G B becomes R G B A, the order libtiff and stb take.
cv::Mat AlphaLast(const cv::Mat& argb) {
    cv::Mat rgba(argb.rows, argb.cols, CV_8UC4);
    // Pairs of source and destination channels: A (0) goes to slot 3, and R, G, B (1 to 3) go to
    // slots 0 to 2, so there are four pairs.
    const int fromTo[] = {0, 3, 1, 0, 2, 1, 3, 2};
    cv::mixChannels(&argb, 1, &rgba, 1, fromTo, 4);
    return rgba;
}

cv::Mat WithoutAlpha(const cv::Mat& argb) {
    cv::Mat rgb(argb.rows, argb.cols, CV_8UC3);
    // Channels 1 to 3 (R G B) go to slots 0 to 2. Alpha at 0 has no pair, so it is dropped; only
    // EncodeJpeg uses this.
    const int fromTo[] = {1, 0, 2, 1, 3, 2};
    cv::mixChannels(&argb, 1, &rgb, 1, fromTo, 3);
    return rgb;
}

// --- PNG: libpng's simplified writer ---

int EncodePng(const cv::Mat& mat, std::vector<unsigned char>& bytes) {
    // libpng's simplified API wants the structure zeroed, its opaque pointer null, before the
    // version is set.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(mat.cols);
    image.height = static_cast<png_uint_32>(mat.rows);
    const Channels channels = pixels::ChannelsOf(mat);
    // PNG_FORMAT_ARGB takes alpha first, which matches the A R G B layout, so PNG needs no
    // reordering, unlike BMP and TIFF.
    image.format = channels == Channels::Argb ? PNG_FORMAT_ARGB : channels == Channels::Rgb ? PNG_FORMAT_RGB
                                                                                           : PNG_FORMAT_GRAY;
    // Passing the row step lets a matrix with gaps between rows be written as it stands.
    const auto stride = static_cast<png_int_32>(mat.step[0]);
    png_alloc_size_t size = 0;
    // The first call measures, the second writes.
    if (png_image_write_to_memory(&image, nullptr, &size, 0, mat.data, stride, nullptr) == 0) {
        // Releases whatever the failed call left in the image structure.
        png_image_free(&image);
        return EC_UNKNOWN;
    }
    // The measuring call left the needed size in `size`.
    bytes.resize(size);
    if (png_image_write_to_memory(&image, bytes.data(), &size, 0, mat.data, stride, nullptr) == 0) {
        bytes.clear();
        png_image_free(&image);
        return EC_UNKNOWN;
    }
    // The writing call stores the length it actually used in `size`; this trims the vector to it.
    bytes.resize(size);
    return EC_OK;
}

// --- JPEG: libjpeg, whose errors leave through longjmp ---

struct JpegErrors {
    // `manager` must stay the first member: libjpeg only knows its address through info->err, and
    // LeaveOnJpegError casts that pointer back to the whole struct to reach `jump`.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg's error_exit must not return. This jumps back to the setjmp in EncodeJpegInto, which
// destroys the compressor and reports failure.
[[noreturn]] void LeaveOnJpegError(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1); }

// Replaces libjpeg's default, which prints warnings and messages to stderr.
void IgnoreJpegMessage(j_common_ptr) {}

// Only plain C data lives in this frame, so a longjmp out of libjpeg skips no destructor. On
// success *out holds libjpeg's malloc'd buffer.
bool EncodeJpegInto(const unsigned char* data, std::size_t step, int width, int height, int components,
                    unsigned char** out, unsigned long* size, JpegErrors* errors) {
    jpeg_compress_struct info;
    info.err = jpeg_std_error(&errors->manager);
    errors->manager.error_exit = &LeaveOnJpegError;
    errors->manager.output_message = &IgnoreJpegMessage;
    // setjmp gives 0 when first called and 1 when LeaveOnJpegError jumps back from any libjpeg
    // call below.
    if (setjmp(errors->jump) != 0) {
        jpeg_destroy_compress(&info);
        return false;
    }
    // Created after setjmp, so an error during creation also lands in the branch above.
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, out, size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so the colour space must be set before it and the
    // quality after it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    // Rows go in one at a time, each located through `step`, so matrices with row gaps work.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<unsigned char*>(data) + static_cast<std::size_t>(info.next_scanline) * step;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

int EncodeJpeg(const cv::Mat& source, std::vector<unsigned char>& bytes) {
    // JPEG has no alpha: it is dropped.
    const cv::Mat mat = pixels::ChannelsOf(source) == Channels::Argb ? WithoutAlpha(source) : source;
    // `out` starts null, so std::free does nothing if libjpeg never allocated. Free runs on
    // failure too, because the buffer may already exist by then.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    JpegErrors errors;
    const bool written = EncodeJpegInto(mat.data, mat.step[0], mat.cols, mat.rows, mat.channels(), &out, &size, &errors);
    // The bytes are copied out before libjpeg's buffer is freed on the next line.
    if (written) bytes.assign(out, out + size);
    std::free(out);
    return written ? EC_OK : EC_UNKNOWN;
}

// --- BMP: stb's writer, 24 bits, or 32 with alpha ---

void AppendBytes(void* context, void* data, int size) {
    // Sink for stb's writer: `context` is the vector passed at the call below, and each chunk is
    // appended to its end.
    auto* bytes = static_cast<std::vector<unsigned char>*>(context);
    const auto* from = static_cast<const unsigned char*>(data);
    bytes->insert(bytes->end(), from, from + size);
}

int EncodeBmp(const cv::Mat& source, std::vector<unsigned char>& bytes) {
    // stb's writer takes pixels with alpha last and no row step, hence both the reorder and the
    // gapless copy. Gray passes with one channel.
    const cv::Mat mat = Continuous(pixels::ChannelsOf(source) == Channels::Argb ? AlphaLast(source) : source);
    // stb returns 0 on failure; anything appended so far is discarded.
    if (stbi_write_bmp_to_func(&AppendBytes, &bytes, mat.cols, mat.rows, mat.channels(), mat.data) == 0) {
        bytes.clear();
        return EC_UNKNOWN;
    }
    return EC_OK;
}

// --- TIFF: libtiff into a growing buffer ---

struct MemoryFile {
    // `position` may lie past the end of the vector after a seek; a write there grows the vector
    // and zero-fills the gap.
    std::vector<unsigned char>* bytes;
    toff_t position;
};

// Copies what lies between `position` and the end of the vector, and returns 0 at or past the end.
// Example: a 10-byte vector, position 8 and size 5 copy 2 bytes and leave position at 10.
tmsize_t ReadMemory(thandle_t handle, void* buffer, tmsize_t size) {
    auto* file = static_cast<MemoryFile*>(handle);
    if (size <= 0 || file->position >= file->bytes->size()) return 0;
    const toff_t count = std::min<toff_t>(static_cast<toff_t>(size), file->bytes->size() - file->position);
    std::memcpy(buffer, file->bytes->data() + file->position, static_cast<std::size_t>(count));
    file->position += count;
    return static_cast<tmsize_t>(count);
}

// Grows the vector to fit the write. Example: position 100 and size 20 on a 50-byte vector resize
// it to 120, with bytes 50 to 99 zero. Ends beyond INT_MAX return -1, which libtiff takes as a
// failed write.
tmsize_t WriteMemory(thandle_t handle, void* buffer, tmsize_t size) {
    auto* file = static_cast<MemoryFile*>(handle);
    if (size < 0) return -1;
    const toff_t end = file->position + static_cast<toff_t>(size);
    if (end > static_cast<toff_t>(std::numeric_limits<int>::max())) return -1;
    if (end > file->bytes->size()) file->bytes->resize(static_cast<std::size_t>(end));
    std::memcpy(file->bytes->data() + file->position, buffer, static_cast<std::size_t>(size));
    file->position = end;
    return size;
}

// SEEK_SET keeps base at 0.
toff_t SeekMemory(thandle_t handle, toff_t offset, int whence) {
    auto* file = static_cast<MemoryFile*>(handle);
    toff_t base = 0;
    if (whence == SEEK_CUR) base = file->position;
    if (whence == SEEK_END) base = file->bytes->size();
    // Offsets arrive unsigned; a step back wraps around and is added back the same way.
    const toff_t target = base + offset;
    // Any target above INT_MAX is refused, including a step back before 0, which wraps to a huge
    // value.
    if (target > static_cast<toff_t>(std::numeric_limits<int>::max())) return static_cast<toff_t>(-1);
    file->position = target;
    return target;
}

// Nothing to release: the vector belongs to the caller of EncodeTiff.
int CloseMemory(thandle_t) { return 0; }

toff_t SizeOfMemory(thandle_t handle) { return static_cast<MemoryFile*>(handle)->bytes->size(); }

// Returning 0 offers no mapping.
int MapNothing(thandle_t, void**, toff_t*) { return 0; }

void UnmapNothing(thandle_t, void*, toff_t) {}

// Keeps libtiff's errors and warnings off the console; returning 1 reports the message as handled.
int IgnoreTiffMessage(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// Owns the TIFF handle. Open must succeed before Write, and the destructor closes a handle that
// Write left open after a failed scanline.
class TiffWriter {
public:
    explicit TiffWriter(std::vector<unsigned char>& bytes) : file{&bytes, 0} {}
    ~TiffWriter() {
        if (tiff != nullptr) TIFFClose(tiff);
    }

    bool Open() {
        // The options carry handlers for this handle alone. They are freed right after the open
        // call, whether or not it succeeded.
        TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
        if (options == nullptr) return false;
        TIFFOpenOptionsSetErrorHandlerExtR(options, &IgnoreTiffMessage, nullptr);
        TIFFOpenOptionsSetWarningHandlerExtR(options, &IgnoreTiffMessage, nullptr);
        // "memory" only names the handle in messages. The address of `file` is the handle every
        // callback receives, so `file` must stay at its address while `tiff` is open.
        tiff = TIFFClientOpenExt("memory", "w", &file, &ReadMemory, &WriteMemory, &SeekMemory, &CloseMemory,
                                 &SizeOfMemory, &MapNothing, &UnmapNothing, options);
        TIFFOpenOptionsFree(options);
        return tiff != nullptr;
    }

    bool Write(const cv::Mat& mat) {
        // Every tag must be set before the first scanline is written.
        const int channels = mat.channels();
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(mat.cols));
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(mat.rows));
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, channels);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, channels == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
        // The fourth sample is declared as alpha that is not premultiplied, in the R G B A order
        // EncodeTiff provides.
        if (channels == 4) {
            const std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
            TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
        }
        for (int y = 0; y < mat.rows; ++y) {
            if (TIFFWriteScanline(tiff, const_cast<unsigned char*>(mat.ptr<unsigned char>(y)),
                                  static_cast<std::uint32_t>(y), 0) < 0) {
                // Returning here leaves `tiff` open for the destructor to close.
                return false;
            }
        }
        // The flush writes the pending strips and the directory. Nulling `tiff` after the close
        // keeps the destructor from closing it twice.
        const bool flushed = TIFFFlush(tiff) != 0;
        TIFFClose(tiff);
        tiff = nullptr;
        return flushed;
    }

private:
    MemoryFile file;
    TIFF* tiff = nullptr;
};

int EncodeTiff(const cv::Mat& source, std::vector<unsigned char>& bytes) {
    const cv::Mat mat = pixels::ChannelsOf(source) == Channels::Argb ? AlphaLast(source) : source;
    TiffWriter writer(bytes);
    if (!writer.Open() || !writer.Write(mat)) {
        bytes.clear();
        return EC_UNKNOWN;
    }
    return EC_OK;
}

} // namespace

int Encode(const basic_structures::CImageData& image, ImageFileFormat format, std::vector<unsigned char>& bytes) {
    bytes.clear();
    // What the format's reader would refuse is refused before any work (the sides of every
    // readable image fit TIFF).
    const int longest = std::max(image.GetWidth(), image.GetHeight());
    if ((format == IFF_JPEG && longest > codec::kMaxJpegSide) || (format == IFF_PNG && longest > codec::kMaxPngSide) ||
        (format == IFF_BMP && longest > codec::kMaxBmpSide)) {
        return EC_PARAMETER_VALUE_INVALID;
    }
    // The pixels are read only after the size check has passed.
    const cv::Mat mat = pixels::Read(image);
    switch (format) {
        case IFF_PNG: return EncodePng(mat, bytes);
        case IFF_JPEG: return EncodeJpeg(mat, bytes);
        case IFF_BMP: return EncodeBmp(mat, bytes);
        case IFF_TIFF: return EncodeTiff(mat, bytes);
        // An unknown format returns with `bytes` still empty from the clear above.
        default: return EC_FILE_TYPE_NOT_SUPPORTED;
    }
}

} // namespace encoding
} // namespace utility
} // namespace zembrix
