// Encoding of images into image files in memory: PNG with libpng, JPEG with libjpeg-turbo, TIFF
// with libtiff and BMP with stb's writer.
#pragma once

#include <string>
#include <vector>

#include "ZembrixUtility.h"

namespace zembrix {
namespace utility {
namespace encoding {

// 0 with the file's bytes in `bytes`, or an error code with `bytes` empty. The image must be
// readable (pixels::IsReadable). Throws only std::bad_alloc.
int Encode(const basic_structures::CImageData& image, ImageFileFormat format, std::vector<unsigned char>& bytes);

} // namespace encoding
} // namespace utility
} // namespace zembrix
