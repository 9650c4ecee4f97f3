// Test control of the stand-in barcode library: barcode images encoded at test time, and the
// natives of com.zembrix.test.BarcodeControl for the JUnit suites.
#pragma once

#include <string>
#include <vector>

#include "StandInControl.h"
#include "ZembrixBarcodeReader.h"

namespace zembrix_test_control {

// A grayscale image, one byte a pixel, rows without padding.
struct EncodedImage {
    std::vector<unsigned char> pixels;
    int width = 0;
    int height = 0;
};

// The symbol of one format holding `content` with a quiet zone around it: UTF-8 text, or raw bytes
// when `binary`. Throws std::exception when the format cannot hold the content.
ZEMBRIX_CONTROL_API EncodedImage EncodeBarcode(zembrix::kex::BarcodeFormat format, const std::string& content,
                                               bool binary = false);
// The same, at least `width` by `height` pixels where they are not 0; a linear symbol fills the height.
ZEMBRIX_CONTROL_API EncodedImage EncodeBarcode(zembrix::kex::BarcodeFormat format, const std::string& content,
                                               int width, int height, bool binary = false);

} // namespace zembrix_test_control
