#include "BarcodeImages.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <png.h>

#include <algorithm>
#include <stdexcept>

namespace zembrix_images {

GrayImage Canvas(int width, int height) {
    GrayImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 255);
    return image;
}

GrayImage Encode(ZXing::BarcodeFormat format, const std::string& text, int width, int height, int margin) {
    ZXing::MultiFormatWriter writer(format);
    writer.setMargin(margin);
    std::wstring wide;
    for (const unsigned char byte : text) wide.push_back(byte);
    const ZXing::Matrix<std::uint8_t> matrix = ZXing::ToMatrix<std::uint8_t>(writer.encode(wide, width, height));
    GrayImage image;
    image.width = matrix.width();
    image.height = matrix.height();
    image.pixels.assign(matrix.data(), matrix.data() + matrix.size());
    return image;
}

void Paste(GrayImage& canvas, const GrayImage& symbol, int x, int y) {
    for (int row = 0; row < symbol.height; ++row) {
        const int target = y + row;
        if (target < 0 || target >= canvas.height) continue;
        const int first = std::max(0, -x);
        const int last = std::min(symbol.width, canvas.width - x);
        if (first >= last) continue;
        const auto* from = symbol.pixels.data() + static_cast<std::size_t>(row) * symbol.width;
        auto* to = canvas.pixels.data() + static_cast<std::size_t>(target) * canvas.width;
        std::copy(from + first, from + last, to + x + first);
    }
}

std::vector<unsigned char> EncodePng(const GrayImage& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_GRAY;
    png_alloc_size_t size = 0;
    // The first call asks for the size, the second writes.
    if (png_image_write_to_memory(&png, nullptr, &size, 0, image.pixels.data(), image.width, nullptr) == 0) {
        throw std::runtime_error(png.message);
    }
    std::vector<unsigned char> file(size);
    if (png_image_write_to_memory(&png, file.data(), &size, 0, image.pixels.data(), image.width, nullptr) == 0) {
        throw std::runtime_error(png.message);
    }
    file.resize(size);
    return file;
}

} // namespace zembrix_images
