// The part of an image that the decoder reads: a region cut out of its luminance and scaled down
// when it is large, with the way back to the image's pixels.
#pragma once

#include <ZXing/Point.h>

#include <opencv2/core.hpp>

#include "ZembrixBarcodeReaderStandIn.h"

namespace zembrix {
namespace standin {

class DecodeArea {
public:
    // `gray` holds one byte a pixel; the area refers to its rows where it needs no scaling.
    DecodeArea(const cv::Mat& gray, const DecodeOptions& options);

    bool Empty() const noexcept { return pixels.empty(); }
    const cv::Mat& Pixels() const noexcept { return pixels; }

    // A point of the area in the image's pixels.
    ZXing::PointI ToImage(ZXing::PointI point) const noexcept;

private:
    cv::Mat pixels;
    int left = 0;
    int top = 0;
    // Image pixels per area pixel, along each axis.
    double scaleX = 1.0;
    double scaleY = 1.0;
};

} // namespace standin
} // namespace zembrix
