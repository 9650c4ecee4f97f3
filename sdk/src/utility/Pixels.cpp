/*
 * Converts between CImageData buffers and OpenCV matrices. IsReadable checks that an image's
 * format, size, stride and length allow Read to touch its bytes, so callers check it before
 * calling Read. Read shares the bytes of gray, RGB and ARGB images and converts the other formats
 * into new matrices. MakeImage and MakeBinaryImage copy a matrix into a new, tightly packed buffer
 * that the new image frees with FreeBytes.
 */
#include "Pixels.h"

#include <cstring>
#include <memory>
#include <new>

#include <opencv2/imgproc.hpp>

namespace zembrix {
namespace utility {
namespace pixels {

namespace {

using namespace basic_structures;

// The deleter given to each image made here, matching their new[] buffers.
void FreeBytes(const unsigned char* bytes) { delete[] bytes; }

// The image's bytes as a matrix of `type` that shares them; only read from.
cv::Mat Share(const CImageData& image, int rows, int type) {
    // No copy is made: the matrix is valid only while the image lives, and the stride becomes its
    // row step, so padded rows are skipped.
    return cv::Mat(rows, image.GetWidth(), type, const_cast<unsigned char*>(image.GetBytes()),
                   static_cast<std::size_t>(image.GetStride()));
}

cv::Mat Unpack(const CImageData& image) {
    // Bits are read most significant first. In IPF_BINARY a set bit is white; in the inverted
    // format a set bit is black.
    const bool setIsWhite = image.GetImagePixelFormat() == IPF_BINARY;
    cv::Mat gray(image.GetHeight(), image.GetWidth(), CV_8UC1);
    for (int y = 0; y < gray.rows; ++y) {
        const unsigned char* row = image.GetBytes() + static_cast<std::size_t>(y) * image.GetStride();
        unsigned char* out = gray.ptr<unsigned char>(y);
        for (int x = 0; x < gray.cols; ++x) {
            const bool set = ((row[x / 8] >> (7 - x % 8)) & 1) != 0;
            out[x] = set == setIsWhite ? 255 : 0;
        }
    }
    return gray;
}

} // namespace

// Bytes of pixel data in one row: for example, a binary row of width 10 needs 2 bytes. An unknown
// format or a width of zero or less gives 0, which IsReadable rejects.
std::uint64_t RowBytes(ImagePixelFormat format, int width) {
    if (width <= 0) return 0;
    const auto w = static_cast<std::uint64_t>(width);
    switch (format) {
        case IPF_BINARY:
        case IPF_BINARYINVERTED: return (w + 7) / 8;
        case IPF_GRAYSCALED:
        case IPF_NV21: return w;
        case IPF_RGB_565:
        case IPF_RGB_555: return w * 2;
        case IPF_RGB_888: return w * 3;
        case IPF_ARGB_8888: return w * 4;
        default: return 0;
    }
}

// NV21 stores a half-height chroma plane below the luma rows: a height of 480 spans 720 rows.
std::uint64_t Rows(ImagePixelFormat format, int height) {
    if (height <= 0) return 0;
    const auto h = static_cast<std::uint64_t>(height);
    return format == IPF_NV21 ? h + h / 2 : h;
}

bool IsReadable(const CImageData* image) {
    if (image == nullptr || image->GetBytes() == nullptr || image->GetStride() <= 0) return false;
    const ImagePixelFormat format = image->GetImagePixelFormat();
    const std::uint64_t rowBytes = RowBytes(format, image->GetWidth());
    const std::uint64_t rows = Rows(format, image->GetHeight());
    // The stride must cover one row's pixel bytes, and the buffer must hold stride times rows
    // bytes; both are computed in 64 bits so large sizes cannot wrap.
    if (rowBytes == 0 || rows == 0 || static_cast<std::uint64_t>(image->GetStride()) < rowBytes) return false;
    if (static_cast<std::uint64_t>(image->GetWidth()) * static_cast<std::uint64_t>(image->GetHeight()) > kMaxPixels) {
        return false;
    }
    // NV21 chroma is sampled once per 2×2 block, so odd sizes are rejected.
    if (format == IPF_NV21 && (image->GetWidth() % 2 != 0 || image->GetHeight() % 2 != 0)) return false;
    return static_cast<std::uint64_t>(image->GetBytesLength()) >=
           static_cast<std::uint64_t>(image->GetStride()) * rows;
}

// Gray, RGB and ARGB are shared in place; binary, 565, 555 and NV21 become new gray or RGB
// matrices; any other format gives an empty matrix.
cv::Mat Read(const CImageData& image) {
    const int height = image.GetHeight();
    switch (image.GetImagePixelFormat()) {
        case IPF_BINARY:
        case IPF_BINARYINVERTED: return Unpack(image);
        case IPF_GRAYSCALED: return Share(image, height, CV_8UC1);
        case IPF_RGB_888: return Share(image, height, CV_8UC3);
        case IPF_ARGB_8888: return Share(image, height, CV_8UC4);
        case IPF_RGB_565:
        case IPF_RGB_555: {
            // OpenCV's BGR565 and BGR555 words hold blue in the lowest bits, as these do.
            cv::Mat rgb;
            cv::cvtColor(Share(image, height, CV_8UC2), rgb,
                         image.GetImagePixelFormat() == IPF_RGB_565 ? cv::COLOR_BGR5652RGB : cv::COLOR_BGR5552RGB);
            return rgb;
        }
        case IPF_NV21: {
            cv::Mat rgb;
            cv::cvtColor(Share(image, height + height / 2, CV_8UC1), rgb, cv::COLOR_YUV2RGB_NV21);
            return rgb;
        }
        default: return cv::Mat();
    }
}

Channels ChannelsOf(const cv::Mat& mat) { return static_cast<Channels>(mat.channels()); }

CImageData* MakeImage(const cv::Mat& mat, const CImageTag* tag) {
    // Indexed by channel count: 1 gives gray, 3 gives RGB_888 and 4 gives ARGB_8888.
    static constexpr ImagePixelFormat kFormats[] = {IPF_GRAYSCALED, IPF_GRAYSCALED, IPF_GRAYSCALED, IPF_RGB_888,
                                                    IPF_ARGB_8888};
    const int channels = mat.channels();
    const std::size_t rowBytes = static_cast<std::size_t>(mat.cols) * static_cast<std::size_t>(channels);
    const std::size_t length = rowBytes * static_cast<std::size_t>(mat.rows);
    // At least one byte is allocated so an empty matrix still gets a buffer; the unique_ptr frees
    // it if the image cannot be made.
    std::unique_ptr<unsigned char[]> bytes(new (std::nothrow) unsigned char[length > 0 ? length : 1]);
    if (bytes == nullptr) return nullptr;
    // Rows are copied one by one because the matrix may be a view with a larger step, for example
    // a cropped region.
    for (int y = 0; y < mat.rows; ++y) std::memcpy(bytes.get() + y * rowBytes, mat.ptr<unsigned char>(y), rowBytes);
    auto* image = new (std::nothrow) CImageData(static_cast<unsigned long>(length), bytes.get(), &FreeBytes, mat.cols,
                                                mat.rows, static_cast<int>(rowBytes), kFormats[channels], 0, tag);
    // Ownership passes to the image only once it exists; FreeBytes then frees the buffer with the
    // image.
    if (image != nullptr) bytes.release();
    return image;
}

CImageData* MakeBinaryImage(const cv::Mat& gray, ImagePixelFormat format, const CImageTag* tag) {
    const std::size_t rowBytes = (static_cast<std::size_t>(gray.cols) + 7) / 8;
    const std::size_t length = rowBytes * static_cast<std::size_t>(gray.rows);
    // The buffer is zeroed so that only pixels that are set need writing.
    std::unique_ptr<unsigned char[]> bytes(new (std::nothrow) unsigned char[length > 0 ? length : 1]());
    if (bytes == nullptr) return nullptr;
    for (int y = 0; y < gray.rows; ++y) {
        const unsigned char* in = gray.ptr<unsigned char>(y);
        unsigned char* out = bytes.get() + y * rowBytes;
        for (int x = 0; x < gray.cols; ++x) {
            // Any nonzero pixel sets its bit, most significant first: x = 10 sets 0x20 in byte 1.
            // The format is stored as given, so a caller making an inverted image passes black
            // pixels as nonzero.
            if (in[x] != 0) out[x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
        }
    }
    auto* image = new (std::nothrow) CImageData(static_cast<unsigned long>(length), bytes.get(), &FreeBytes, gray.cols,
                                                gray.rows, static_cast<int>(rowBytes), format, 0, tag);
    if (image != nullptr) bytes.release();
    return image;
}

} // namespace pixels
} // namespace utility
} // namespace zembrix
