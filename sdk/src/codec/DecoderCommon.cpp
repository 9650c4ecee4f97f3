/*
 * Helpers that the format decoders share. They build failed pages, with the cutShort or
 * pastByteBudget flag set where needed, poll a stop callback, check sizes and the byte budget, and
 * wrap decoded pixel bytes in core images that own them through a deleter.
 */
#include "DecoderCommon.h"

#include <algorithm>

#include "ZembrixOrvantaRouterStandIn.h"

namespace zembrix {
namespace codec {

namespace {

using basic_structures::CImageData;
using basic_structures::ImagePixelFormat;

void FreeBytes(const unsigned char* bytes) { std::free(const_cast<unsigned char*>(bytes)); }

// Indexed by channel count: 1 is gray, 3 is RGB and 4 is ARGB.
constexpr ImagePixelFormat kChannelFormats[] = {basic_structures::IPF_GRAYSCALED, basic_structures::IPF_GRAYSCALED,
                                                basic_structures::IPF_RGB_888, basic_structures::IPF_RGB_888,
                                                basic_structures::IPF_ARGB_8888};

} // namespace

Page Failed(int code, std::string message) {
    Page page;
    page.code = code;
    page.message = std::move(message);
    return page;
}

bool StopRequested(const Budget& budget) {
    if (!budget.stopRequested) return false;
    try {
        return budget.stopRequested();
    } catch (...) {
        return true;
    }
}

Page Stopped(const std::string& which) {
    Page page = Failed(EC_IMAGE_READ_FAILED, which + "reading was stopped.");
    page.cutShort = true;
    return page;
}

bool SizeFits(std::uint64_t width, std::uint64_t height) {
    using standin::kMaxImagePixels;
    // Each side is checked alone before the area, so a zero side or an oversized side is refused
    // without multiplying.
    return width > 0 && height > 0 && width <= kMaxImagePixels && height <= kMaxImagePixels &&
           width * height <= kMaxImagePixels;
}

Page PastBudget(const std::string& which) {
    Page refused = Failed(EC_IMAGE_READ_FAILED, which + "with the pages before it, it would pass the " +
                                                    std::to_string(standin::kMaxCaptureBytes) +
                                                    " bytes that one capture may hold.");
    refused.pastByteBudget = true;
    return refused;
}

bool Admit(Budget& budget, std::uint64_t pixels, int channels, std::uint64_t transient, const std::string& which,
           Page& refused) {
    // Both the page's bytes and the transient bytes must fit within the budget. A 1000x1000 RGB
    // page needs 3,000,000 bytes. Nothing is subtracted from the budget here.
    if (std::max(pixels * static_cast<std::uint64_t>(channels), transient) > budget.bytes) {
        refused = PastBudget(which);
        return false;
    }
    return true;
}

Page MakePage(unsigned char* bytes, int width, int height, int channels) {
    return MakePage(bytes, width, height, channels, &FreeBytes);
}

Page MakePage(unsigned char* bytes, int width, int height, int channels, CImageData::BytesDeleter deleter) {
    const int stride = width * channels;
    const std::size_t length = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
    Page page;
    try {
        page.image.reset(new CImageData(static_cast<unsigned long>(length), bytes, deleter, width, height, stride,
                                        kChannelFormats[channels]));
    } catch (...) {
        // The image never took the bytes, so they are freed before the exception propagates, and
        // the caller must not free them again.
        deleter(bytes);
        throw;
    }
    return page;
}

} // namespace codec
} // namespace zembrix
