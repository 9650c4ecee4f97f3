// What the barcode library's decoder shares with the rest of the library.
#pragma once

#include <opencv2/core.hpp>

#include <string>

#include "ZembrixBarcodeReader.h"

namespace zembrix {
namespace standin {

// The image as one byte of luminance a pixel, as the decoder reads it; empty when its bytes cannot
// hold what its sizes say. Grey and NV21 images are viewed where they are, without a copy.
cv::Mat BarcodeLuminance(const basic_structures::CImageData& image);

// The names of the formats of a mask, in the decoder's order, joined by commas; empty for none.
std::string BarcodeFormatNames(unsigned long long formats);

} // namespace standin
} // namespace zembrix
