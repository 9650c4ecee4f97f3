#include "ImageDecoder.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <csetjmp>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <vector>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>
#include <png.h>
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-global.h>
#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>
#include <tiffio.h>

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

static_assert(kMaxJpegSide == JPEG_MAX_DIMENSION && kMaxPngSide == PNG_USER_WIDTH_MAX &&
                  kMaxPngSide == PNG_USER_HEIGHT_MAX && kMaxBmpSide == STBI_MAX_DIMENSIONS,
              "the sides the readers take");

namespace {

using basic_structures::CImageData;
using basic_structures::ImagePixelFormat;

using standin::kMaxCapturePixels;
using standin::kMaxImagePixels;

// Pixels that a large page is read by at a time, where its format allows it.
constexpr std::uint64_t kBandPixels = 1u << 22;

void FreeBytes(const unsigned char* bytes) { std::free(const_cast<unsigned char*>(bytes)); }

Page Failed(int code, std::string message) {
    Page page;
    page.code = code;
    page.message = std::move(message);
    return page;
}

bool SizeFits(std::uint64_t width, std::uint64_t height) {
    return width > 0 && height > 0 && width <= kMaxImagePixels && height <= kMaxImagePixels &&
           width * height <= kMaxImagePixels;
}

// Whether a page of `pixels` pixels of `channels` bytes each fits what is left of the budget, and
// so do the `transient` bytes that its decoding holds at most besides; otherwise `refused` says
// why, `which` (the page's "Failed to read ...: ") first. A page admitted takes its pixels off at
// once, whether its decoding then succeeds or not.
bool Admit(Budget& budget, std::uint64_t pixels, int channels, std::uint64_t transient, const std::string& which,
           Page& refused) {
    if (pixels > budget.pixels) {
        refused = Failed(EC_IMAGE_READ_FAILED, which + "the pages before it used up the " +
                                                   std::to_string(kMaxCapturePixels) +
                                                   " pixels that one capture may decode.");
        return false;
    }
    if (std::max(pixels * static_cast<std::uint64_t>(channels), transient) > budget.bytes) {
        refused = Failed(EC_IMAGE_READ_FAILED, which + "with the pages before it, it would pass the " +
                                                   std::to_string(standin::kMaxCaptureBytes) +
                                                   " bytes that one capture may hold.");
        refused.pastByteBudget = true;
        return false;
    }
    budget.pixels -= pixels;
    return true;
}

constexpr ImagePixelFormat kChannelFormats[] = {basic_structures::IPF_GRAYSCALED, basic_structures::IPF_GRAYSCALED,
                                                basic_structures::IPF_RGB_888, basic_structures::IPF_RGB_888,
                                                basic_structures::IPF_ARGB_8888};

// An image of the core around pixel bytes from malloc, which it frees; channels is 1 (gray), 3
// (R, G, B) or 4 (A, R, G, B).
Page MakePage(unsigned char* bytes, int width, int height, int channels) {
    const int stride = width * channels;
    const std::size_t length = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
    Page page;
    try {
        page.image.reset(new CImageData(static_cast<unsigned long>(length), bytes, &FreeBytes, width, height, stride,
                                        kChannelFormats[channels]));
    } catch (...) {
        std::free(bytes);
        throw;
    }
    return page;
}

// Pixels of one image being made. Allocated, not touched: the pages a decoder never reaches
// cost nothing, so a file that ends early costs what it holds.
class Pixels {
public:
    bool Allocate(int imageWidth, int imageHeight, int imageChannels) {
        width = imageWidth;
        height = imageHeight;
        channels = imageChannels;
        bytes.reset(static_cast<unsigned char*>(std::malloc(Length())));
        return bytes != nullptr;
    }

    unsigned char* Data() { return bytes.get(); }
    int Stride() const { return width * channels; }
    std::size_t Length() const { return static_cast<std::size_t>(Stride()) * static_cast<std::size_t>(height); }

    Page ToPage() { return MakePage(bytes.release(), width, height, channels); }

private:
    struct Free {
        void operator()(unsigned char* data) const { std::free(data); }
    };
    int width = 0;
    int height = 0;
    int channels = 0;
    std::unique_ptr<unsigned char[], Free> bytes;
};

// --- PNG: libpng's simplified reader ---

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

// --- JPEG: libjpeg, whose errors leave through longjmp ---

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void LeaveOnJpegError(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings about damaged data are not printed and the decoder goes on as it can, except where
// the data ends before the image does (the file, or a scan's data before its marker): libjpeg
// would make the rest of the image up.
void OnJpegMessage(j_common_ptr info, int level) {
    const int code = info->err->msg_code;
    if (level >= 0 || (code != JWRN_JPEG_EOF && code != JWRN_HIT_MARKER)) return;
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    std::snprintf(errors->message, sizeof errors->message, "it is truncated");
    std::longjmp(errors->jump, 1);
}

void IgnoreJpegMessage(j_common_ptr) {}

// A row of C, M, Y, K as R, G, B. Adobe's files (those with its APP14 marker) store ink inverted,
// 255 for none; others store it as it is, 255 for full.
void InkToRgb(const JSAMPLE* ink, JSAMPLE* rgb, JDIMENSION width, bool inverted) {
    // The light that an ink lets through, 255 where there is none.
    const auto light = [inverted](JSAMPLE value) -> unsigned { return inverted ? value : 255u - value; };
    for (JDIMENSION x = 0; x < width; ++x, ink += 4) {
        // Cyan takes red, magenta green, yellow blue, and black a share of each.
        const unsigned black = light(ink[3]);
        for (int c = 0; c < 3; ++c) *rgb++ = static_cast<JSAMPLE>((light(ink[c]) * black + 127) / 255);
    }
}

// What the decoder answers besides the pixels; kept outside the frame that longjmp returns to.
struct JpegOutcome {
    int code = 0;
    const char* failure = nullptr;
    // The bytes of its pixels, when they did not fit the budget.
    bool pastBudget = false;
};

// Only plain C data lives in this frame, so a longjmp out of libjpeg skips no destructor.
void DecodeJpegInto(const unsigned char* bytes, unsigned long length, Budget* budget, Pixels* pixels,
                    JpegOutcome* outcome, JpegErrors* errors) {
    jpeg_decompress_struct info;
    info.err = jpeg_std_error(&errors->manager);
    errors->manager.error_exit = &LeaveOnJpegError;
    errors->manager.emit_message = &OnJpegMessage;
    errors->manager.output_message = &IgnoreJpegMessage;
    if (setjmp(errors->jump) != 0) {
        jpeg_destroy_decompress(&info);
        outcome->code = EC_IMAGE_READ_FAILED;
        outcome->failure = errors->message;
        return;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes, length);
    jpeg_read_header(&info, TRUE);
    // Refused before the decoder starts: a progressive image gets a buffer for the whole image
    // there, which a few hundred bytes of header can make as large as they claim.
    if (!SizeFits(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        outcome->code = EC_IMAGE_READ_FAILED;
        outcome->failure = "it is too large";
        return;
    }
    // Ink (CMYK, and YCCK, which libjpeg turns into CMYK) is read a row at a time in four channels
    // and converted to R, G, B.
    const bool ink = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = info.jpeg_color_space == JCS_GRAYSCALE ? JCS_GRAYSCALE : ink ? JCS_CMYK : JCS_RGB;
    const std::uint64_t channels = info.out_color_space == JCS_GRAYSCALE ? 1 : 3;
    const std::uint64_t count = std::uint64_t{info.image_width} * info.image_height;
    // A progressive image keeps the coefficients of the whole image, two bytes each, besides.
    const std::uint64_t coefficients =
        info.progressive_mode ? count * static_cast<std::uint64_t>(info.num_components) * 2 : 0;
    const std::uint64_t inkRow = ink ? std::uint64_t{info.image_width} * 4 : 0;
    if (count > budget->pixels || count * channels + coefficients + inkRow > budget->bytes) {
        jpeg_destroy_decompress(&info);
        outcome->code = EC_IMAGE_READ_FAILED;
        outcome->failure = "it does not fit what is left of the budget";
        outcome->pastBudget = true;
        return;
    }
    budget->pixels -= std::uint64_t{info.image_width} * info.image_height;
    jpeg_start_decompress(&info);
    if (!SizeFits(info.output_width, info.output_height)) {
        jpeg_destroy_decompress(&info);
        outcome->code = EC_IMAGE_READ_FAILED;
        outcome->failure = "it is too large";
        return;
    }
    if (!pixels->Allocate(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                          ink ? 3 : info.output_components)) {
        jpeg_destroy_decompress(&info);
        outcome->code = EC_NO_MEMORY;
        outcome->failure = "not enough memory";
        return;
    }
    // Freed with the decompressor.
    JSAMPARRAY inkRows = ink ? (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                         info.output_width * 4, 1)
                             : nullptr;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels->Data() + static_cast<std::size_t>(info.output_scanline) *
                                            static_cast<std::size_t>(pixels->Stride());
        if (!ink) {
            jpeg_read_scanlines(&info, &row, 1);
            continue;
        }
        jpeg_read_scanlines(&info, inkRows, 1);
        InkToRgb(inkRows[0], row, info.output_width, info.saw_Adobe_marker != FALSE);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
}

Page DecodeJpeg(const unsigned char* bytes, std::size_t length, Budget& budget) {
    if (length > std::numeric_limits<unsigned long>::max()) {
        return Failed(EC_IMAGE_READ_FAILED, "Failed to read the JPEG image: it is too large.");
    }
    Pixels pixels;
    JpegOutcome outcome;
    JpegErrors errors;
    DecodeJpegInto(bytes, static_cast<unsigned long>(length), &budget, &pixels, &outcome, &errors);
    if (outcome.code != 0) {
        Page failed = Failed(outcome.code, std::string("Failed to read the JPEG image: ") + outcome.failure + ".");
        failed.pastByteBudget = outcome.pastBudget;
        return failed;
    }
    return pixels.ToPage();
}

// --- BMP and GIF (its first frame): stb's reader ---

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
        // stb decodes into a buffer of its own, which a change of the channels' order copies.
        const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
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

// --- TIFF: libtiff over the bytes in memory ---

struct MemoryFile {
    const unsigned char* data;
    toff_t size;
    toff_t position;
};

tmsize_t ReadMemory(thandle_t handle, void* buffer, tmsize_t size) {
    auto* file = static_cast<MemoryFile*>(handle);
    if (size <= 0 || file->position >= file->size) return 0;
    const toff_t count = std::min<toff_t>(static_cast<toff_t>(size), file->size - file->position);
    std::memcpy(buffer, file->data + file->position, static_cast<std::size_t>(count));
    file->position += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t WriteMemory(thandle_t, void*, tmsize_t) { return -1; }

toff_t SeekMemory(thandle_t handle, toff_t offset, int whence) {
    auto* file = static_cast<MemoryFile*>(handle);
    toff_t base = 0;
    if (whence == SEEK_CUR) base = file->position;
    if (whence == SEEK_END) base = file->size;
    // Offsets arrive unsigned; a step back wraps around and is added back the same way.
    const toff_t target = base + offset;
    if (target > file->size) return static_cast<toff_t>(-1);
    file->position = target;
    return target;
}

int CloseMemory(thandle_t) { return 0; }

toff_t SizeOfMemory(thandle_t handle) { return static_cast<MemoryFile*>(handle)->size; }

int MapMemory(thandle_t handle, void** base, toff_t* size) {
    auto* file = static_cast<MemoryFile*>(handle);
    *base = const_cast<unsigned char*>(file->data);
    *size = file->size;
    return 1;
}

void UnmapMemory(thandle_t, void*, toff_t) {}

// Keeps libtiff's first error of an operation as its message instead of printing it.
int KeepTiffError(TIFF*, void* userData, const char*, const char* format, va_list arguments) {
    auto* message = static_cast<std::string*>(userData);
    if (message->empty()) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, arguments);
        *message = text;
    }
    return 1;
}

int IgnoreTiffWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

class TiffReader {
public:
    ~TiffReader() {
        if (tiff != nullptr) TIFFClose(tiff);
    }

    bool Open(const unsigned char* bytes, std::size_t length) {
        file = {bytes, static_cast<toff_t>(length), 0};
        TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
        if (options == nullptr) return false;
        TIFFOpenOptionsSetErrorHandlerExtR(options, &KeepTiffError, &error);
        TIFFOpenOptionsSetWarningHandlerExtR(options, &IgnoreTiffWarning, nullptr);
        // libtiff's own buffers (a strip, a tile) stay within what the largest page takes.
        TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(kMaxImagePixels * 4));
        tiff = TIFFClientOpenExt("memory", "r", &file, &ReadMemory, &WriteMemory, &SeekMemory, &CloseMemory,
                                 &SizeOfMemory, &MapMemory, &UnmapMemory, options);
        TIFFOpenOptionsFree(options);
        // Opening reads the first page's directory.
        current = 0;
        loaded = true;
        return tiff != nullptr;
    }

    // The pages that the chain of directories reaches, and whether it breaks off after them
    // (an offset past the end, a loop) rather than ending.
    int CountPages(bool& broken) {
        error.clear();
        const int count = static_cast<int>(TIFFNumberOfDirectories(tiff));
        broken = !error.empty();
        return count;
    }

    std::string TakeError(const char* fallback) {
        std::string message = error.empty() ? fallback : error;
        error.clear();
        return message;
    }

    // Reads page `index`, unless it is larger than a page may be or does not fit what is left of
    // the budget.
    Page ReadPage(int index, Budget& budget) {
        const std::string which = "Failed to read page " + std::to_string(index + 1) + " of the TIFF image: ";
        error.clear();
        if (!Seek(index)) return Failed(EC_IMAGE_READ_FAILED, which + TakeError("the page is damaged") + ".");
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
        if (!SizeFits(width, height)) return Failed(EC_IMAGE_READ_FAILED, which + "it is too large.");
        // Decided before the read, which may change the page's extra-sample type below.
        const Layout layout = PageLayout();
        const int channels = layout.alpha ? 4 : layout.gray ? 1 : 3;
        const std::uint32_t bandRows = BandRows(width, height);
        // Read whole, a page takes a raster of four bytes a pixel first.
        const std::uint64_t pixels = std::uint64_t{width} * height;
        const std::uint64_t transient = bandRows < height ? pixels * static_cast<std::uint64_t>(channels) +
                                                                std::uint64_t{width} * bandRows * 4
                                                          : pixels * 4;
        Page refused;
        if (!Admit(budget, pixels, channels, transient, which, refused)) return refused;
        char refusal[1024] = {};
        if (TIFFRGBAImageOK(tiff, refusal) == 0) return Failed(EC_IMAGE_READ_FAILED, which + refusal + ".");
        Page page = bandRows < height ? ReadBands(width, height, bandRows, channels, layout.alpha)
                                      : ReadWhole(width, height, channels, layout.alpha);
        if (page.code == EC_IMAGE_READ_FAILED) page.message = which + TakeError("the page is damaged") + ".";
        return page;
    }

private:
    struct Layout {
        bool gray = false;
        bool alpha = false;
    };

    // Makes page `index` the current one. A later page is reached by reading on from the current
    // one, so that pages read in order take one pass along the chain. libtiff stands on a directory
    // it fetched but could not make sense of, and reads on from there: a damaged page costs no walk
    // from the start, which many of them in a long file would make quadratic.
    bool Seek(int index) {
        if (index == current && loaded) return true;
        if (current >= 0 && index > current) {
            while (current >= 0 && current < index) {
                // The error told is the last directory's, the one asked for.
                error.clear();
                loaded = TIFFReadDirectory(tiff) != 0;
                current = StandsOn(current + 1);
            }
            if (current == index) return loaded;
        }
        // An earlier page, a page read again after it failed, or one where libtiff stands
        // elsewhere, is looked for from the start of the chain.
        error.clear();
        loaded = TIFFSetDirectory(tiff, static_cast<tdir_t>(index)) != 0;
        current = StandsOn(index);
        return loaded && current == index;
    }

    // `index` when libtiff stands on that directory, read or not; -1 otherwise.
    int StandsOn(int index) const { return TIFFCurrentDirectory(tiff) == static_cast<tdir_t>(index) ? index : -1; }

    // libtiff answers R, G, B, A packed in 32 bits; each is packed down to the page's channels,
    // from `from` to `to`, which may be the same place: a pixel is read before its own four bytes
    // are written over, and what is written never reaches past them.
    static void Pack(const std::uint32_t* from, unsigned char* to, std::size_t count, int channels, bool alpha) {
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t value = from[i];
            if (alpha) *to++ = static_cast<unsigned char>(TIFFGetA(value));
            *to++ = static_cast<unsigned char>(TIFFGetR(value));
            if (channels == 1) continue;
            *to++ = static_cast<unsigned char>(TIFFGetG(value));
            *to++ = static_cast<unsigned char>(TIFFGetB(value));
        }
    }

    // The rows a band holds when the page is read in bands: whole strips or rows of tiles, enough
    // for about kBandPixels; the page's height when it is read whole (a strip or a tile row as
    // large as the page, or rows stored other than top down, which bands would reverse).
    std::uint32_t BandRows(std::uint32_t width, std::uint32_t height) {
        std::uint16_t orientation = ORIENTATION_TOPLEFT;
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation);
        std::uint32_t unit = height;
        if (TIFFIsTiled(tiff) != 0) {
            TIFFGetField(tiff, TIFFTAG_TILELENGTH, &unit);
        } else {
            TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &unit);
        }
        if (orientation != ORIENTATION_TOPLEFT || unit == 0 || unit >= height) return height;
        const std::uint64_t units = std::max<std::uint64_t>(1, kBandPixels / (std::uint64_t{unit} * width));
        return static_cast<std::uint32_t>(std::min<std::uint64_t>(height, units * unit));
    }

    // The whole page through libtiff's reader into a raster of four bytes a pixel, then packed in
    // place down to the page's channels.
    Page ReadWhole(std::uint32_t width, std::uint32_t height, int channels, bool alpha) {
        const std::size_t pixels = std::size_t{width} * height;
        std::unique_ptr<std::uint32_t, void (*)(void*)> raster(
            static_cast<std::uint32_t*>(std::malloc(pixels * 4)), &std::free);
        if (raster == nullptr) return Failed(EC_NO_MEMORY, "Not enough memory to read the TIFF image.");
        // Stopping at the first damaged strip: going on would leave the rest of the page blank.
        if (TIFFReadRGBAImageOriented(tiff, width, height, raster.get(), ORIENTATION_TOPLEFT, 1) == 0) {
            return Failed(EC_IMAGE_READ_FAILED, "");
        }
        Pack(raster.get(), reinterpret_cast<unsigned char*>(raster.get()), pixels, channels, alpha);
        void* packed = std::realloc(raster.get(), pixels * static_cast<std::size_t>(channels));
        unsigned char* bytes = static_cast<unsigned char*>(packed != nullptr ? packed : raster.get());
        raster.release();
        return MakePage(bytes, static_cast<int>(width), static_cast<int>(height), channels);
    }

    // The page band by band, each through a raster of its own size: a page then takes its own
    // pixels and a band, not four bytes a pixel. Each strip or tile is decoded once.
    Page ReadBands(std::uint32_t width, std::uint32_t height, std::uint32_t bandRows, int channels, bool alpha) {
        Pixels pixels;
        if (!pixels.Allocate(static_cast<int>(width), static_cast<int>(height), channels)) {
            return Failed(EC_NO_MEMORY, "Not enough memory to read the TIFF image.");
        }
        std::unique_ptr<std::uint32_t, void (*)(void*)> raster(
            static_cast<std::uint32_t*>(std::malloc(std::size_t{width} * bandRows * 4)), &std::free);
        if (raster == nullptr) return Failed(EC_NO_MEMORY, "Not enough memory to read the TIFF image.");
        TIFFRGBAImage image;
        char refusal[1024] = {};
        // Stopping at the first damaged strip, as for a whole page.
        if (TIFFRGBAImageBegin(&image, tiff, 1, refusal) == 0) return Failed(EC_IMAGE_READ_FAILED, "");
        image.req_orientation = ORIENTATION_TOPLEFT;
        bool read = true;
        for (std::uint32_t row = 0; row < height && read; row += bandRows) {
            const std::uint32_t rows = std::min(bandRows, height - row);
            image.row_offset = static_cast<int>(row);
            image.col_offset = 0;
            read = TIFFRGBAImageGet(&image, raster.get(), width, rows) != 0;
            if (read) {
                Pack(raster.get(), pixels.Data() + std::size_t{row} * static_cast<std::size_t>(pixels.Stride()),
                     std::size_t{width} * rows, channels, alpha);
            }
        }
        TIFFRGBAImageEnd(&image);
        if (!read) return Failed(EC_IMAGE_READ_FAILED, "");
        return pixels.ToPage();
    }

    // Which channels the page has, as libtiff's own reader decides it. libtiff premultiplies an
    // alpha that the file stores unpremultiplied; such a page is read as if it were premultiplied
    // already, so that its values come through exactly as stored.
    Layout PageLayout() {
        std::uint16_t photometric = 0;
        std::uint16_t samples = 1;
        std::uint16_t extraCount = 0;
        std::uint16_t* extraTypes = nullptr;
        TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
        TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes);
        TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
        const std::uint16_t firstExtra = extraCount > 0 && extraTypes != nullptr ? extraTypes[0] : 0;
        Layout layout;
        layout.alpha = extraCount > 0 && (firstExtra == EXTRASAMPLE_ASSOCALPHA || firstExtra == EXTRASAMPLE_UNASSALPHA ||
                                          (firstExtra == EXTRASAMPLE_UNSPECIFIED && samples > 3));
        layout.gray = (photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE) &&
                      samples - extraCount == 1;
        if (firstExtra == EXTRASAMPLE_UNASSALPHA) {
            std::vector<std::uint16_t> types(extraTypes, extraTypes + extraCount);
            types[0] = EXTRASAMPLE_ASSOCALPHA;
            TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, extraCount, types.data());
        }
        return layout;
    }

    MemoryFile file{};
    std::string error;
    TIFF* tiff = nullptr;
    // The page whose directory libtiff stands on, -1 when not known; and whether it was read.
    int current = -1;
    bool loaded = false;
};

// --- PDF: poppler renders each page ---

void IgnorePopplerMessage(const std::string&, void*) {}

// What rendering a page takes at most, in bytes a pixel of the page (measured): poppler's bitmap (R,
// G, B and alpha) beside the image that it answers (R, G, B), or, while it draws an image, beside
// that image scaled to the page (R, G, B; and alpha, for an image with a soft mask). The page's own
// pixels, copied from the image answered, take less beside it.
constexpr std::uint64_t kPdfRenderBytes = 8;

// Copies an rgb24 image (R, G, B bytes, its rows padded) into `pixels`, of its size.
bool CopyRendered(const poppler::image& rendered, Pixels& pixels) {
    const std::size_t rowBytes = static_cast<std::size_t>(pixels.Stride());
    if (rendered.format() != poppler::image::format_rgb24 ||
        static_cast<std::size_t>(rendered.bytes_per_row()) < rowBytes) {
        return false;
    }
    const char* from = rendered.const_data();
    for (int y = 0; y < rendered.height(); ++y) {
        std::memcpy(pixels.Data() + static_cast<std::size_t>(y) * rowBytes,
                    from + static_cast<std::size_t>(y) * static_cast<std::size_t>(rendered.bytes_per_row()), rowBytes);
    }
    return true;
}

class PdfReader {
public:
    Outcome Open(const unsigned char* bytes, std::size_t length) {
        // poppler prints its complaints about damaged documents; the outcome reports them instead.
        static std::once_flag quiet;
        std::call_once(quiet, [] { poppler::set_debug_error_function(&IgnorePopplerMessage, nullptr); });
        if (length > static_cast<std::size_t>(INT_MAX)) {
            return {EC_IMAGE_READ_FAILED, "Failed to read the PDF document: it is too large.", 0};
        }
        document.reset(
            poppler::document::load_from_raw_data(reinterpret_cast<const char*>(bytes), static_cast<int>(length)));
        if (document == nullptr) return {EC_IMAGE_READ_FAILED, "Failed to read the PDF document: it is damaged.", 0};
        if (document->is_locked()) {
            return {EC_IMAGE_READ_FAILED, "Failed to read the PDF document: it is encrypted.", 0};
        }
        const int count = document->pages();
        if (count < 1) return {EC_IMAGE_READ_FAILED, "Failed to read the PDF document: it holds no page.", 0};
        return {0, "", count};
    }

    // Renders page `index` at `dpi`, unless it would be larger than a page may be or does not fit
    // what is left of the budget.
    Page ReadPage(int index, int dpi, Budget& budget) {
        const std::string which = "Failed to read page " + std::to_string(index + 1) + " of the PDF document: ";
        std::unique_ptr<poppler::page> page(document->create_page(index));
        if (page == nullptr) return Failed(EC_IMAGE_READ_FAILED, which + "the page is damaged.");
        // The rendered size, told before anything is rendered, as poppler's renderer makes it: the
        // crop box at the resolution, rounded, turned with the page.
        const poppler::rectf box = page->page_rect(poppler::crop_box);
        double width = dpi / 72.0 * std::abs(box.width());
        double height = dpi / 72.0 * std::abs(box.height());
        const poppler::page::orientation_enum orientation = page->orientation();
        if (orientation == poppler::page::landscape || orientation == poppler::page::seascape) std::swap(width, height);
        if (!(width > 0 && height > 0)) return Failed(EC_IMAGE_READ_FAILED, which + "the page has no size.");
        if (!(width < 1e9 && height < 1e9) ||
            !SizeFits(static_cast<std::uint64_t>(width + 0.5), static_cast<std::uint64_t>(height + 0.5))) {
            return Failed(EC_IMAGE_READ_FAILED, which + "it is too large at " + std::to_string(dpi) + " dpi.");
        }
        const int columns = std::max(1, static_cast<int>(width + 0.5));
        const int rows = std::max(1, static_cast<int>(height + 0.5));
        const std::uint64_t count = std::uint64_t(columns) * std::uint64_t(rows);
        Page refused;
        if (!Admit(budget, count, 3, count * kPdfRenderBytes, which, refused)) return refused;
        // Rendered whole, in one pass. In bands poppler would draw each image of the page whole for
        // every band, scaled to the page's resolution: as much memory and as many times the time.
        poppler::page_renderer renderer;
        renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
        renderer.set_render_hint(poppler::page_renderer::text_antialiasing, true);
        renderer.set_image_format(poppler::image::format_rgb24);
        poppler::image rendered = renderer.render_page(page.get(), dpi, dpi);
        page.reset();
        if (!rendered.is_valid() ||
            !SizeFits(static_cast<std::uint64_t>(rendered.width()), static_cast<std::uint64_t>(rendered.height())) ||
            std::uint64_t(rendered.width()) * std::uint64_t(rendered.height()) > count + columns + rows + 1) {
            return Failed(EC_IMAGE_READ_FAILED, which + "it could not be rendered.");
        }
        // The page has the size poppler gives it.
        Pixels pixels;
        if (!pixels.Allocate(rendered.width(), rendered.height(), 3)) {
            return Failed(EC_NO_MEMORY, "Not enough memory to read the PDF document.");
        }
        return CopyRendered(rendered, pixels) ? pixels.ToPage()
                                              : Failed(EC_IMAGE_READ_FAILED, which + "it could not be rendered.");
    }

private:
    std::unique_ptr<poppler::document> document;
};

enum class Format { Unknown, Png, Jpeg, Bmp, Tiff, Gif, Pdf };

Format Sniff(const unsigned char* bytes, std::size_t length) {
    if (bytes == nullptr) return Format::Unknown;
    const auto startsWith = [&](const char* signature, std::size_t size) {
        return length >= size && std::memcmp(bytes, signature, size) == 0;
    };
    if (startsWith("\x89PNG\r\n\x1a\n", 8)) return Format::Png;
    if (startsWith("\xff\xd8\xff", 3)) return Format::Jpeg;
    if (startsWith("BM", 2)) return Format::Bmp;
    if (startsWith("II*\0", 4) || startsWith("MM\0*", 4) || startsWith("II+\0", 4) || startsWith("MM\0+", 4)) {
        return Format::Tiff;
    }
    if (startsWith("GIF87a", 6) || startsWith("GIF89a", 6)) return Format::Gif;
    if (startsWith("%PDF-", 5)) return Format::Pdf;
    return Format::Unknown;
}

Outcome Unsupported() {
    return {EC_FILE_TYPE_NOT_SUPPORTED,
            "The file type is not supported: the bytes are no PNG, JPEG, BMP, TIFF or GIF image and no PDF document.",
            0};
}

} // namespace

// --- documents ---

class Document::Reader {
public:
    virtual ~Reader() = default;
    virtual Page Read(int index, int pdfDpi, Budget& budget) = 0;
    virtual bool IsSingleImage() const { return false; }
};

namespace {

class SingleImage final : public Document::Reader {
public:
    SingleImage(Format format, const unsigned char* bytes, std::size_t length)
        : format(format), bytes(bytes), length(length) {}

    Page Read(int, int, Budget& budget) override {
        switch (format) {
        case Format::Png: return DecodePng(bytes, length, budget);
        case Format::Jpeg: return DecodeJpeg(bytes, length, budget);
        case Format::Gif: return DecodeStb(bytes, length, "GIF", &GifHeaderFault, 4, budget);
        default: return DecodeStb(bytes, length, "BMP", &BmpHeaderFault, 0, budget);
        }
    }
    bool IsSingleImage() const override { return true; }

private:
    Format format;
    const unsigned char* bytes;
    std::size_t length;
};

class TiffDocument final : public Document::Reader {
public:
    Outcome Open(const unsigned char* bytes, std::size_t length) {
        if (!reader.Open(bytes, length)) {
            return {EC_IMAGE_READ_FAILED, "Failed to read the TIFF image: " + reader.TakeError("it is damaged") + ".",
                    0};
        }
        bool broken = false;
        count = reader.CountPages(broken);
        if (count < 1) {
            return {EC_IMAGE_READ_FAILED,
                    "Failed to read the TIFF image: " + reader.TakeError("it holds no page") + ".", 0};
        }
        damage = broken ? reader.TakeError("the file is damaged") : std::string();
        // A chain that breaks off counts the page it fails to reach, which reports the damage.
        return {0, "", broken ? count + 1 : count};
    }

    Page Read(int index, int, Budget& budget) override {
        if (index < count) return reader.ReadPage(index, budget);
        return Failed(EC_IMAGE_READ_FAILED, "Failed to read page " + std::to_string(count + 1) +
                                                " of the TIFF image: the file is damaged before it (" + damage + ").");
    }

private:
    TiffReader reader;
    int count = 0;
    std::string damage;
};

class PdfDocument final : public Document::Reader {
public:
    Outcome Open(const unsigned char* bytes, std::size_t length) { return reader.Open(bytes, length); }
    Page Read(int index, int pdfDpi, Budget& budget) override {
        return reader.ReadPage(index, std::max(pdfDpi, 1), budget);
    }

private:
    PdfReader reader;
};

} // namespace

Document::Document() = default;
Document::~Document() = default;

Outcome Document::Open(const unsigned char* bytes, std::size_t length) {
    reader.reset();
    const Format format = Sniff(bytes, length);
    if (format == Format::Unknown) return Unsupported();
    if (format == Format::Tiff) {
        auto tiff = std::make_unique<TiffDocument>();
        Outcome opened = tiff->Open(bytes, length);
        if (opened.code == 0) reader = std::move(tiff);
        return opened;
    }
    if (format == Format::Pdf) {
        auto pdf = std::make_unique<PdfDocument>();
        Outcome opened = pdf->Open(bytes, length);
        if (opened.code == 0) reader = std::move(pdf);
        return opened;
    }
    reader = std::make_unique<SingleImage>(format, bytes, length);
    return {0, "", 1};
}

bool Document::IsSingleImage() const { return reader != nullptr && reader->IsSingleImage(); }

Page Document::Read(int index, int pdfDpi, Budget& budget) {
    if (reader == nullptr) return Failed(EC_IMAGE_READ_FAILED, "Failed to read the page: the input is not open.");
    return reader->Read(index, pdfDpi, budget);
}

Outcome Decode(const unsigned char* bytes, std::size_t length, const DecodeOptions& options, const PageSink& sink) {
    Document document;
    const Outcome opened = document.Open(bytes, length);
    if (opened.code != 0) return opened;
    Budget budget;
    budget.pixels = kMaxCapturePixels;
    if (document.IsSingleImage()) {
        // An image that cannot be read leaves the input unread as a whole.
        Page page = document.Read(0, kDefaultPdfDpi, budget);
        if (page.code != 0) return {page.code, std::move(page.message), 0};
        sink(std::move(page), 0, 1);
        return opened;
    }
    // Kept pages count against the byte budget: a page is read while it fits beside them, or when
    // none is kept yet.
    std::uint64_t kept = 0;
    const int pages = options.allPages ? opened.pageCount : 1;
    for (int index = 0; index < pages; ++index) {
        if (options.keepsPages && kept > 0) {
            budget.bytes = kept < standin::kMaxCaptureBytes ? standin::kMaxCaptureBytes - kept : 0;
        }
        Page page = document.Read(index, kDefaultPdfDpi, budget);
        if (options.keepsPages && page.image != nullptr) kept += page.image->GetBytesLength();
        sink(std::move(page), index, opened.pageCount);
    }
    return opened;
}

Outcome Decode(const unsigned char* bytes, std::size_t length, bool allPages, const PageSink& sink) {
    DecodeOptions options;
    options.allPages = allPages;
    return Decode(bytes, length, options, sink);
}

} // namespace codec
} // namespace zembrix
