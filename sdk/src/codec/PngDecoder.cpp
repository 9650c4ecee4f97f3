// PNG: libpng's simplified reader.
#include <cstring>
#include <string>

#include <png.h>

#include "DecoderCommon.h"

namespace zembrix {
namespace codec {

static_assert(kMaxPngSide == PNG_USER_WIDTH_MAX && kMaxPngSide == PNG_USER_HEIGHT_MAX, "the sides libpng takes");

Page DecodePng(const unsigned char* bytes, std::size_t length, Budget& budget) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes, length) == 0) {
        return Failed(EC_IMAGE_READ_FAILED, std::string("Failed to read the PNG image: ") + image.message);
    }
    const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    const bool colour = (image.format & PNG_FORMAT_FLAG_COLOR) != 0;
    image.format = alpha ? PNG_FORMAT_ARGB : colour ? PNG_FORMAT_RGB : PNG_FORMAT_GRAY;
    Pixels pixels;
    if (!SizeFits(image.width, image.height)) {
        png_image_free(&image);
        return Failed(EC_IMAGE_READ_FAILED, "Failed to read the PNG image: it is too large.");
    }
    Page refused;
    if (!Admit(budget, std::uint64_t{image.width} * image.height,
               static_cast<int>(PNG_IMAGE_PIXEL_CHANNELS(image.format)), 0, "Failed to read the PNG image: ",
               refused)) {
        png_image_free(&image);
        return refused;
    }
    if (!pixels.Allocate(static_cast<int>(image.width), static_cast<int>(image.height),
                         static_cast<int>(PNG_IMAGE_PIXEL_CHANNELS(image.format)))) {
        png_image_free(&image);
        return Failed(EC_NO_MEMORY, "Not enough memory to read the PNG image.");
    }
    if (png_image_finish_read(&image, nullptr, pixels.Data(), pixels.Stride(), nullptr) == 0) {
        return Failed(EC_IMAGE_READ_FAILED, std::string("Failed to read the PNG image: ") + image.message);
    }
    return pixels.ToPage();
}

} // namespace codec
} // namespace zembrix
