// Between the core's images and OpenCV matrices, for the utility library's operations.
#pragma once

#include <cstdint>

#include <opencv2/core.hpp>

#include "ZembrixCore.h"
#include "ZembrixOrvantaRouterStandIn.h"

namespace zembrix {
namespace utility {
namespace pixels {

using basic_structures::CImageData;
using basic_structures::ImagePixelFormat;

// Images are held to the decoder's pixel limit.
constexpr std::uint64_t kMaxPixels = standin::kMaxImagePixels;

// The bytes an image of this format needs per row, and the rows it has (NV21 adds its chroma
// plane); 0 for a format the library cannot read or sizes that make no image.
std::uint64_t RowBytes(ImagePixelFormat format, int width);
std::uint64_t Rows(ImagePixelFormat format, int height);

// Whether the image has bytes, positive sizes, a stride that holds a row and bytes that hold every
// row. NV21 needs even sizes.
bool IsReadable(const CImageData* image);

// The channels an image is read into.
enum class Channels { Gray = 1, Rgb = 3, Argb = 4 };

// A readable image's pixels as a matrix of 8-bit channels in the image's own order: gray for
// binary images (0 and 255) and gray ones, R G B for IPF_RGB_888, RGB_565, RGB_555 and NV21,
// A R G B for IPF_ARGB_8888. The matrix may share the image's bytes: copy before writing to it.
cv::Mat Read(const CImageData& image);
Channels ChannelsOf(const cv::Mat& mat);

// A new image of a matrix of 1, 3 or 4 channels, its format IPF_GRAYSCALED, IPF_RGB_888 or
// IPF_ARGB_8888; rows without padding. Null when memory runs out.
CImageData* MakeImage(const cv::Mat& mat, const basic_structures::CImageTag* tag = nullptr);
// A new IPF_BINARY (or IPF_BINARYINVERTED) image of a gray matrix: a set bit where the matrix is
// not 0. Null when memory runs out.
CImageData* MakeBinaryImage(const cv::Mat& gray, ImagePixelFormat format = basic_structures::IPF_BINARY,
                            const basic_structures::CImageTag* tag = nullptr);

// Works on the colour channels alone: an A R G B matrix keeps its alpha, the others go whole.
template <typename Operation>
cv::Mat OnColour(const cv::Mat& source, Operation&& operation) {
    if (ChannelsOf(source) != Channels::Argb) return operation(source);
    cv::Mat alpha(source.rows, source.cols, CV_8UC1);
    cv::Mat colour(source.rows, source.cols, CV_8UC3);
    cv::Mat split[] = {alpha, colour};
    const int fromTo[] = {0, 0, 1, 1, 2, 2, 3, 3};
    cv::mixChannels(&source, 1, split, 2, fromTo, 4);
    cv::Mat done = operation(colour);
    cv::Mat result(source.rows, source.cols, CV_8UC4);
    const cv::Mat parts[] = {alpha, done};
    cv::mixChannels(parts, 2, &result, 1, fromTo, 4);
    return result;
}

} // namespace pixels
} // namespace utility
} // namespace zembrix
