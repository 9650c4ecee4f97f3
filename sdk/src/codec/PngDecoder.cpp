// PNG: libpng's simplified reader, to 8 bits a sample. An image is refused from its header when it
// is larger than a page may be or does not fit the budget; libpng takes sides up to kMaxPngSide.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <png.h>

#include "DecoderCommon.h"

namespace zembrix {
namespace codec {

static_assert(kMaxPngSide == PNG_USER_WIDTH_MAX && kMaxPngSide == PNG_USER_HEIGHT_MAX, "the sides libpng takes");

namespace {

// The bytes in memory as a stream that libpng reads through stdio, a buffer at a time: between
// buffers, so every few kilobytes of the compressed data, the budget is asked whether to stop.
struct PngSource {
    const unsigned char* bytes;
    std::size_t length;
    std::size_t position;
    const Budget* budget;
    bool stopped;
    // libpng asked for bytes past the end.
    bool ended;
};

ssize_t ReadPngSource(void* cookie, char* buffer, std::size_t size) {
    auto* source = static_cast<PngSource*>(cookie);
    if (StopRequested(*source->budget)) {
        source->stopped = true;
        return -1;
    }
    const std::size_t count = std::min(size, source->length - source->position);
    if (count < size) source->ended = true;
    std::memcpy(buffer, source->bytes + source->position, count);
    source->position += count;
    return static_cast<ssize_t>(count);
}

struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

Page DecodePng(const unsigned char* bytes, std::size_t length, Budget& budget) {
    const std::string which = "Failed to read the PNG image: ";
    PngSource source{bytes, length, 0, &budget, false, false};
    const cookie_io_functions_t functions{&ReadPngSource, nullptr, nullptr, nullptr};
    const std::unique_ptr<std::FILE, CloseFile> file(fopencookie(&source, "rb", functions));
    if (file == nullptr) return Failed(EC_NO_MEMORY, "Not enough memory to read the PNG image.");
    // A stream that ends too soon is told as libpng's reader of memory tells it.
    const auto failure = [&](const png_image& image) {
        if (source.stopped) return Stopped(which);
        const bool truncated = source.ended && std::strcmp(image.message, "Read Error") == 0;
        return Failed(EC_IMAGE_READ_FAILED, which + (truncated ? "read beyond end of data" : image.message));
    };
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_stdio(&image, file.get()) == 0) return failure(image);
    // Samples as stored at every depth: 16-bit ones are scaled to 8 bits like 8-bit ones are read,
    // not taken as linear light and brightened. A gAMA or sRGB chunk is honoured alike at each depth.
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    const bool colour = (image.format & PNG_FORMAT_FLAG_COLOR) != 0;
    image.format = alpha ? PNG_FORMAT_ARGB : colour ? PNG_FORMAT_RGB : PNG_FORMAT_GRAY;
    Pixels pixels;
    if (!SizeFits(image.width, image.height)) {
        png_image_free(&image);
        return Failed(EC_IMAGE_READ_FAILED, which + "it is too large.");
    }
    Page refused;
    if (!Admit(budget, std::uint64_t{image.width} * image.height,
               static_cast<int>(PNG_IMAGE_PIXEL_CHANNELS(image.format)), 0, which, refused)) {
        png_image_free(&image);
        return refused;
    }
    if (!pixels.Allocate(static_cast<int>(image.width), static_cast<int>(image.height),
                         static_cast<int>(PNG_IMAGE_PIXEL_CHANNELS(image.format)))) {
        png_image_free(&image);
        return Failed(EC_NO_MEMORY, "Not enough memory to read the PNG image.");
    }
    if (png_image_finish_read(&image, nullptr, pixels.Data(), pixels.Stride(), nullptr) == 0) return failure(image);
    return pixels.ToPage();
}

} // namespace codec
} // namespace zembrix
