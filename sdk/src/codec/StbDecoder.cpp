// BMP and GIF (its first frame): stb's reader. The header is checked before stb reads it: the
// sides and, for a BMP, the pixel data it claims, for a GIF a screen of at most kMaxGifPixels; a
// page is admitted by the 8 bytes a pixel that stb's buffer and its copy take.
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

#include "DecoderCommon.h"
#include "ZembrixOrvantaRouterStandIn.h"

// Only the BMP and GIF readers of stb, compiled into this file alone.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_BMP
#define STBI_ONLY_GIF
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb/stb_image.h>

namespace zembrix {
namespace codec {

static_assert(kMaxBmpSide == STBI_MAX_DIMENSIONS, "the sides stb takes");

namespace {

std::uint32_t Little(const unsigned char* bytes, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[i];
    return value;
}

// The sizes and the pixel data that the header claims, checked before stb reads a byte of it:
// stb negates the height unchecked and reads past the end of the data as zeros.
const char* BmpHeaderFault(const unsigned char* bytes, std::size_t length) {
    constexpr std::size_t kFileHeader = 14;
    if (length < kFileHeader + 12) return "it is truncated";
    const std::uint64_t dataOffset = Little(bytes + 10, 4);
    const std::uint32_t infoSize = Little(bytes + 14, 4);
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t compression = 0;
    if (infoSize == 12) {
        width = Little(bytes + 18, 2);
        height = Little(bytes + 20, 2);
        bitsPerPixel = Little(bytes + 24, 2);
    } else {
        if (length < kFileHeader + 20) return "it is truncated";
        width = static_cast<std::int32_t>(Little(bytes + 18, 4));
        height = static_cast<std::int32_t>(Little(bytes + 22, 4));
        bitsPerPixel = Little(bytes + 28, 2);
        compression = Little(bytes + 30, 4);
    }
    // A negative height stores the rows top down; the lowest int has no positive counterpart.
    if (width <= 0 || height == 0 || height == std::numeric_limits<std::int32_t>::min()) {
        return "its sizes are invalid";
    }
    const std::uint64_t rows = static_cast<std::uint64_t>(height < 0 ? -height : height);
    if (!SizeFits(static_cast<std::uint64_t>(width), rows)) return "it is too large";
    // Uncompressed rows, 4-byte aligned (no compression, or bit fields).
    if (compression == 0 || compression == 3 || compression == 6) {
        const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * bitsPerPixel + 31) / 32 * 4;
        if (dataOffset > length || rowBytes * rows > length - dataOffset) return "it is truncated";
    }
    return nullptr;
}

// What stb answers (gray, gray and alpha, R G B, or R G B A, from malloc) as a page: the first and
// third are the core's layouts already; alpha moves to the front. With `dropOpaqueAlpha` an alpha
// that is opaque all over is dropped: stb gives a GIF four channels whatever its palette holds.
Page StbPage(std::unique_ptr<stbi_uc, void (*)(void*)> decoded, int width, int height, int channels,
             const char* format, bool dropOpaqueAlpha) {
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    bool alpha = channels == 2 || channels == 4;
    if (alpha && dropOpaqueAlpha) {
        const stbi_uc* from = decoded.get();
        bool opaque = true;
        for (std::size_t i = 0; i < count && opaque; ++i) opaque = from[i * channels + channels - 1] == 0xFF;
        alpha = !opaque;
    }
    if (!alpha && (channels == 1 || channels == 3)) return MakePage(decoded.release(), width, height, channels);
    const int outChannels = alpha ? 4 : channels == 2 ? 1 : 3;
    Pixels pixels;
    if (!pixels.Allocate(width, height, outChannels)) {
        return Failed(EC_NO_MEMORY, std::string("Not enough memory to read the ") + format + " image.");
    }
    const stbi_uc* from = decoded.get();
    unsigned char* to = pixels.Data();
    for (std::size_t i = 0; i < count; ++i, from += channels) {
        if (alpha) *to++ = from[channels - 1];
        *to++ = from[0];
        if (outChannels == 1) continue;
        *to++ = channels >= 3 ? from[1] : from[0];
        *to++ = channels >= 3 ? from[2] : from[0];
    }
    return pixels.ToPage();
}

// A GIF's logical screen, checked before stb allocates a frame of its size.
const char* GifHeaderFault(const unsigned char* bytes, std::size_t length) {
    if (length < 13) return "it is truncated";
    const std::uint32_t width = Little(bytes + 6, 2);
    const std::uint32_t height = Little(bytes + 8, 2);
    if (width == 0 || height == 0) return "its sizes are invalid";
    if (std::uint64_t{width} * height > standin::kMaxGifPixels) return "it is too large";
    return nullptr;
}

// A BMP or GIF image (`format`) read by stb once `headerFault` found nothing wrong with its header.
// A GIF is asked for four channels, since its palette may hold colour and transparency: alpha
// that stb made up, opaque all over, is dropped again.
Page DecodeStb(const unsigned char* bytes, std::size_t length, const char* format,
               const char* (*headerFault)(const unsigned char*, std::size_t), int wantedChannels,
               Budget& budget) {
    const std::string failed = std::string("Failed to read the ") + format + " image: ";
    if (length > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return Failed(EC_IMAGE_READ_FAILED, failed + "it is too large.");
    }
    if (const char* fault = headerFault(bytes, length)) return Failed(EC_IMAGE_READ_FAILED, failed + fault + ".");
    int width = 0;
    int height = 0;
    int channels = 0;
    // The sizes the header claims, with the most channels stb may answer.
    if (stbi_info_from_memory(bytes, static_cast<int>(length), &width, &height, &channels) != 0) {
        Page refused;
        // stb decodes into a buffer of its own, which a change of the channels' order copies. It
        // answers a BMP's height as stored: negative for rows stored top down, which the header's
        // check has bounded.
        const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(std::abs(height));
        if (!Admit(budget, pixels, 4, pixels * 8, failed, refused)) {
            return refused;
        }
    }
    std::unique_ptr<stbi_uc, void (*)(void*)> decoded(
        stbi_load_from_memory(bytes, static_cast<int>(length), &width, &height, &channels, wantedChannels),
        &stbi_image_free);
    if (decoded == nullptr) return Failed(EC_IMAGE_READ_FAILED, failed + stbi_failure_reason() + ".");
    if (!SizeFits(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height))) {
        return Failed(EC_IMAGE_READ_FAILED, failed + "it is too large.");
    }
    return StbPage(std::move(decoded), width, height, wantedChannels != 0 ? wantedChannels : channels, format,
                   wantedChannels != 0);
}

} // namespace

Page DecodeBmp(const unsigned char* bytes, std::size_t length, Budget& budget) {
    return DecodeStb(bytes, length, "BMP", &BmpHeaderFault, 0, budget);
}

Page DecodeGif(const unsigned char* bytes, std::size_t length, Budget& budget) {
    return DecodeStb(bytes, length, "GIF", &GifHeaderFault, 4, budget);
}

} // namespace codec
} // namespace zembrix
