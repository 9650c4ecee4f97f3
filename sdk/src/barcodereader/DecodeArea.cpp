/*
 * Cuts the requested rectangle out of the luminance, clamped to the image, and shrinks it with
 * area averaging when its shorter side exceeds the threshold. It keeps the cut's corner and
 * per-axis scales so that ToImage maps decoder points back to the image. The area is empty when
 * the clamped rectangle has no size.
 */
#include "DecodeArea.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace zembrix {
namespace standin {

namespace {

int Clamp(int value, int lowest, int highest) { return std::min(std::max(value, lowest), highest); }

} // namespace

DecodeArea::DecodeArea(const cv::Mat& gray, const DecodeOptions& options) {
    int right = gray.cols;
    int bottom = gray.rows;
    if (!options.wholeImage) {
        left = Clamp(options.left, 0, gray.cols);
        top = Clamp(options.top, 0, gray.rows);
        right = Clamp(options.right, left, gray.cols);
        bottom = Clamp(options.bottom, top, gray.rows);
    }
    if (right <= left || bottom <= top) return;
    const cv::Mat cut = gray(cv::Rect(left, top, right - left, bottom - top));

    const int shorter = std::min(cut.cols, cut.rows);
    if (options.scaleDownThreshold <= 0 || shorter <= options.scaleDownThreshold) {
        pixels = cut;
        return;
    }
    // A 2000x1000 cut with threshold 500 has factor 0.5, becomes 1000x500, and gets scales of 2 on
    // both axes. A threshold of 0 or less never scales.
    const double factor = static_cast<double>(options.scaleDownThreshold) / shorter;
    const cv::Size size(std::max(1, static_cast<int>(std::lround(cut.cols * factor))),
                        std::max(1, static_cast<int>(std::lround(cut.rows * factor))));
    cv::resize(cut, pixels, size, 0, 0, cv::INTER_AREA);
    scaleX = static_cast<double>(cut.cols) / pixels.cols;
    scaleY = static_cast<double>(cut.rows) / pixels.rows;
}

ZXing::PointI DecodeArea::ToImage(ZXing::PointI point) const noexcept {
    return {left + static_cast<int>(std::lround(point.x * scaleX)), top + static_cast<int>(std::lround(point.y * scaleY))};
}

} // namespace standin
} // namespace zembrix
