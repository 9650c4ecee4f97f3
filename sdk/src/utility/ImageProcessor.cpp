#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "CodeOf.h"
#include "Pixels.h"
#include "ZembrixUtility.h"

namespace zembrix {
namespace utility {

namespace {

using namespace basic_structures;
using pixels::Channels;

// The largest block of the local binarisation: one more than the longest side an image may have.
// Its sums and their products with a gray level stay within 64 bits.
constexpr unsigned long long kMaxLocalBlockSize = pixels::kMaxPixels + 1;

// Runs an operation that answers an image and sets `code`; the SDK lets no exception out.
template <typename Operation>
CImageData* Run(int* errorCode, Operation&& operation) noexcept {
    CImageData* image = nullptr;
    const int code = CodeOf([&] {
        int made = EC_OK;
        image = operation(made);
        return image == nullptr && made == EC_OK ? static_cast<int>(EC_NO_MEMORY) : made;
    });
    if (errorCode != nullptr) *errorCode = code;
    return code == EC_OK ? image : nullptr;
}

// The operations without a code: null for any failure.
template <typename Operation>
CImageData* RunQuietly(const CImageData* image, Operation&& operation) noexcept {
    if (!pixels::IsReadable(image)) return nullptr;
    try {
        const cv::Mat result = operation(pixels::Read(*image));
        if (result.empty()) return nullptr;
        return pixels::MakeImage(result, image->GetImageTag());
    } catch (...) {
        return nullptr;
    }
}

CImageData* Crop(const CImageData* image, const CRect& rect, int& code) {
    if (image == nullptr) {
        code = EC_NULL_POINTER;
        return nullptr;
    }
    if (!pixels::IsReadable(image)) {
        code = EC_PARAMETER_VALUE_INVALID;
        return nullptr;
    }
    const int left = std::max(rect.left, 0);
    const int top = std::max(rect.top, 0);
    const int right = std::min(rect.right, image->GetWidth() - 1);
    const int bottom = std::min(rect.bottom, image->GetHeight() - 1);
    if (left > right || top > bottom) {
        code = EC_PARAMETER_VALUE_INVALID;
        return nullptr;
    }
    const cv::Rect area(left, top, right - left + 1, bottom - top + 1);
    const ImagePixelFormat format = image->GetImagePixelFormat();
    // Gray, R G B and A R G B images are read in place and copied back in their own format.
    const cv::Mat part = pixels::Read(*image)(area);
    // A binary image keeps its format: in an inverted one the set bits are the black pixels.
    if (format == IPF_BINARY) return pixels::MakeBinaryImage(part, format, image->GetImageTag());
    if (format == IPF_BINARYINVERTED) return pixels::MakeBinaryImage(255 - part, format, image->GetImageTag());
    return pixels::MakeImage(part, image->GetImageTag());
}

double Length(const ZBPoint_<int>& a, const ZBPoint_<int>& b) { return a.DistanceTo(b); }

} // namespace

CImageProcessor::CImageProcessor() = default;
CImageProcessor::~CImageProcessor() = default;

CImageData* CImageProcessor::CropImage(const CImageData* image, const CRect& rect, int* errorCode) const {
    return Run(errorCode, [&](int& code) { return Crop(image, rect, code); });
}

CImageData* CImageProcessor::CropImage(const CImageData* image, const CQuadrilateral& quad, int* errorCode) const {
    return Run(errorCode, [&](int& code) { return Crop(image, quad.GetBoundingRect(), code); });
}

CImageData* CImageProcessor::CropAndDeskewImage(const CImageData* image, const CQuadrilateral& quad, int dstWidth,
                                                int dstHeight, int padding, int* errorCode) const {
    return Run(errorCode, [&](int& code) -> CImageData* {
        if (image == nullptr) {
            code = EC_NULL_POINTER;
            return nullptr;
        }
        const ZBPoint_<int>* p = quad.points;
        // Corners are pixel centres: a side n pixels long spans n + 1 of them.
        const long long width = dstWidth > 0 ? dstWidth
                                             : std::llround(std::max(Length(p[0], p[1]), Length(p[3], p[2]))) + 1;
        const long long height = dstHeight > 0 ? dstHeight
                                               : std::llround(std::max(Length(p[1], p[2]), Length(p[0], p[3]))) + 1;
        const long long outWidth = width + 2LL * padding;
        const long long outHeight = height + 2LL * padding;
        if (!pixels::IsReadable(image) || dstWidth < 0 || dstHeight < 0 || padding < 0 || quad.GetArea() <= 0 ||
            width < 1 || height < 1 || outWidth > INT32_MAX || outHeight > INT32_MAX ||
            static_cast<std::uint64_t>(outWidth) * static_cast<std::uint64_t>(outHeight) > pixels::kMaxPixels) {
            code = EC_PARAMETER_VALUE_INVALID;
            return nullptr;
        }
        const cv::Point2f from[] = {{float(p[0][0]), float(p[0][1])}, {float(p[1][0]), float(p[1][1])},
                                    {float(p[2][0]), float(p[2][1])}, {float(p[3][0]), float(p[3][1])}};
        const float near = static_cast<float>(padding);
        const float farX = static_cast<float>(padding + width - 1);
        const float farY = static_cast<float>(padding + height - 1);
        const cv::Point2f to[] = {{near, near}, {farX, near}, {farX, farY}, {near, farY}};
        const cv::Mat transform = cv::getPerspectiveTransform(from, to);
        cv::Mat result;
        cv::warpPerspective(pixels::Read(*image), result, transform,
                            cv::Size(static_cast<int>(outWidth), static_cast<int>(outHeight)), cv::INTER_LINEAR,
                            cv::BORDER_CONSTANT, cv::Scalar::all(255));
        return pixels::MakeImage(result, image->GetImageTag());
    });
}

CImageData* CImageProcessor::AdjustBrightness(const CImageData* image, int brightness) const {
    if (brightness < -100 || brightness > 100) return nullptr;
    return RunQuietly(image, [&](const cv::Mat& source) {
        return pixels::OnColour(source, [&](const cv::Mat& colour) {
            cv::Mat result;
            colour.convertTo(result, -1, 1.0, brightness * 255.0 / 100.0);
            return result;
        });
    });
}

CImageData* CImageProcessor::AdjustContrast(const CImageData* image, int contrast) const {
    if (contrast < -100 || contrast > 100) return nullptr;
    const double scale = (100.0 + contrast) / 100.0;
    return RunQuietly(image, [&](const cv::Mat& source) {
        return pixels::OnColour(source, [&](const cv::Mat& colour) {
            cv::Mat result;
            colour.convertTo(result, -1, scale, 128.0 * (1.0 - scale));
            return result;
        });
    });
}

CImageData* CImageProcessor::FilterImage(const CImageData* image, FilterType type) const {
    cv::Mat kernel;
    switch (type) {
        case FT_HIGH_PASS: kernel = (cv::Mat_<float>(3, 3) << -1, -1, -1, -1, 8, -1, -1, -1, -1); break;
        case FT_SHARPEN: kernel = (cv::Mat_<float>(3, 3) << 0, -1, 0, -1, 5, -1, 0, -1, 0); break;
        case FT_SMOOTH: kernel = cv::Mat_<float>(3, 3, 1.0f / 9.0f); break;
        default: return nullptr;
    }
    return RunQuietly(image, [&](const cv::Mat& source) {
        return pixels::OnColour(source, [&](const cv::Mat& colour) {
            cv::Mat result;
            cv::filter2D(colour, result, -1, kernel, cv::Point(-1, -1), 0, cv::BORDER_REFLECT_101);
            return result;
        });
    });
}

namespace {

// The weighted gray of a matrix read from an image, rounded and held to [0, 255]. It is weighed in
// doubles, where no weights a float can hold overflow (OpenCV's own 8-bit transform wraps sums past
// the int range), a band of rows at a time.
cv::Mat Gray(const cv::Mat& source, float r, float g, float b) {
    if (pixels::ChannelsOf(source) == Channels::Gray) return source.clone();
    const cv::Mat weights = pixels::ChannelsOf(source) == Channels::Rgb ? cv::Mat(cv::Matx13d(r, g, b))
                                                                        : cv::Mat(cv::Matx14d(0.0, r, g, b));
    cv::Mat gray(source.rows, source.cols, CV_8UC1);
    const int bandRows = std::max(1, (1 << 16) / std::max(1, source.cols));
    cv::Mat wide;
    cv::Mat weighed;
    for (int top = 0; top < source.rows; top += bandRows) {
        const cv::Range rows(top, std::min(source.rows, top + bandRows));
        source.rowRange(rows).convertTo(wide, CV_64F);
        cv::transform(wide, weighed, weights);
        cv::min(weighed, 255.0, weighed);
        cv::max(weighed, 0.0, weighed);
        cv::Mat band = gray.rowRange(rows);
        weighed.convertTo(band, CV_8U);
    }
    return gray;
}

// The sum of the pixels of each row's window [x - radius, x + radius], the row continued past its
// ends by its end pixels, into `sums` (one per column); `prefix` has room for a prefix sum.
void WindowSums(const unsigned char* row, int width, std::int64_t radius, std::vector<std::int64_t>& prefix,
                std::vector<std::int64_t>& sums) {
    prefix[0] = 0;
    for (int x = 0; x < width; ++x) prefix[x + 1] = prefix[x] + row[x];
    const std::int64_t last = width - 1;
    for (int x = 0; x < width; ++x) {
        const std::int64_t low = x - radius;
        const std::int64_t high = x + radius;
        sums[x] = prefix[std::min(high, last) + 1] - prefix[std::max<std::int64_t>(low, 0)] +
                  std::max<std::int64_t>(0, -low) * row[0] + std::max<std::int64_t>(0, high - last) * row[last];
    }
}

// White (255) where a pixel is above the mean of its blockSize square around it less
// `compensation`, black elsewhere; the image continued past its borders by its border pixels. The
// window sums run along the rows and then slide down the columns, so time and memory stay those of
// the image whatever the block: OpenCV's box filter keeps blockSize rows of the image's width, which
// a large block makes as large as it likes. Compared exactly, in integers: (gray + compensation)
// times the block's area against the block's sum.
cv::Mat LocalThreshold(const cv::Mat& gray, std::int64_t blockSize, int compensation, bool invert) {
    const std::int64_t radius = blockSize / 2;
    const int width = gray.cols;
    const int last = gray.rows - 1;
    const auto clampRow = [last](std::int64_t y) {
        return static_cast<int>(std::min<std::int64_t>(std::max<std::int64_t>(y, 0), last));
    };
    std::vector<std::int64_t> prefix(static_cast<std::size_t>(width) + 1);
    std::vector<std::int64_t> rowSums(static_cast<std::size_t>(width));
    std::vector<std::int64_t> columnSums(static_cast<std::size_t>(width), 0);
    const auto add = [&](int y, std::int64_t times) {
        WindowSums(gray.ptr<unsigned char>(y), width, radius, prefix, rowSums);
        for (int x = 0; x < width; ++x) columnSums[x] += times * rowSums[x];
    };
    // The window of row 0: the rows above it are row 0 again, those past the last row the last.
    add(0, radius + 1);
    for (std::int64_t y = 1; y <= std::min<std::int64_t>(radius, last); ++y) add(static_cast<int>(y), 1);
    if (radius > last) add(last, radius - last);
    const std::int64_t area = blockSize * blockSize;
    cv::Mat binary(gray.rows, width, CV_8UC1);
    for (int y = 0; y <= last; ++y) {
        if (y > 0) {
            add(clampRow(y + radius), 1);
            add(clampRow(y - 1 - radius), -1);
        }
        const unsigned char* in = gray.ptr<unsigned char>(y);
        unsigned char* out = binary.ptr<unsigned char>(y);
        for (int x = 0; x < width; ++x) {
            const bool above = (in[x] + static_cast<std::int64_t>(compensation)) * area > columnSums[x];
            out[x] = above != invert ? 255 : 0;
        }
    }
    return binary;
}

CImageData* Binary(const CImageData* image, const std::function<cv::Mat(const cv::Mat&)>& threshold) noexcept {
    if (!pixels::IsReadable(image)) return nullptr;
    try {
        const cv::Mat binary = threshold(Gray(pixels::Read(*image), 0.3f, 0.59f, 0.11f));
        return pixels::MakeBinaryImage(binary, IPF_BINARY, image->GetImageTag());
    } catch (...) {
        return nullptr;
    }
}

} // namespace

CImageData* CImageProcessor::ConvertToGray(const CImageData* image, float r, float g, float b) const {
    if (!std::isfinite(r) || !std::isfinite(g) || !std::isfinite(b)) return nullptr;
    return RunQuietly(image, [&](const cv::Mat& source) { return Gray(source, r, g, b); });
}

CImageData* CImageProcessor::ConvertToBinaryGlobal(const CImageData* image, int threshold, bool invert) const {
    if (threshold < -1 || threshold > 255) return nullptr;
    const int type = (invert ? cv::THRESH_BINARY_INV : cv::THRESH_BINARY) | (threshold == -1 ? cv::THRESH_OTSU : 0);
    return Binary(image, [&](const cv::Mat& gray) {
        cv::Mat binary;
        cv::threshold(gray, binary, threshold == -1 ? 0 : threshold, 255, type);
        return binary;
    });
}

CImageData* CImageProcessor::ConvertToBinaryLocal(const CImageData* image, int blockSize, int compensation,
                                                  bool invert) const {
    const int size = blockSize == 0 ? 5 : blockSize;
    if (size < 3 || size % 2 == 0 || static_cast<unsigned long long>(size) > kMaxLocalBlockSize ||
        compensation < -255 || compensation > 255) {
        return nullptr;
    }
    return Binary(image, [&](const cv::Mat& gray) { return LocalThreshold(gray, size, compensation, invert); });
}

} // namespace utility
} // namespace zembrix
