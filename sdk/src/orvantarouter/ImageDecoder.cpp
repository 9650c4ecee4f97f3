/*
 * Turns an encoded image held in memory into core images. Decode checks the leading bytes, then
 * sends PNG to libpng's simplified reader, JPEG to libjpeg, BMP to stb, and TIFF to libtiff, which
 * reads through memory callbacks. Each decoder checks the claimed size against one pixel budget,
 * fills a Pixels buffer of 1, 3 or 4 bytes per pixel, and Pixels::ToPage gives that buffer to a
 * CImageData that frees it with delete[]. Errors come back as a code and a message in the Page or
 * Document, not as exceptions. Only TIFF yields several pages, and each page carries its own
 * error.
 */
#include "ImageDecoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

// Only the BMP reader of stb, compiled into this file alone.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb/stb_image.h>

namespace zembrix {
namespace pul {
namespace decoding {

namespace {

using basic_structures::CImageData;
using basic_structures::ImagePixelFormat;

// Larger images are refused rather than risking memory the process does not have.
constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 28;

// Release callback given to CImageData. It matches the new[] in Pixels::Allocate, so every buffer
// handed over must come from there.
void FreeBytes(const unsigned char* bytes) { delete[] bytes; }

// Builds a page that carries only an error; its image stays null.
Page Failed(int code, std::string message) {
    Page page;
    page.code = code;
    page.message = std::move(message);
    return page;
}

// Each side is checked before the product, so the 64-bit multiply cannot overflow: two sides of at
// most 2^28 multiply to at most 2^56. A zero side fails, so no caller allocates an empty buffer.
// Example: 20000 x 20000 = 400,000,000, which is above 268,435,456, so it is refused.
bool SizeFits(std::uint64_t width, std::uint64_t height) {
    return width > 0 && height > 0 && width <= kMaxPixels && height <= kMaxPixels && width * height <= kMaxPixels;
}

// Pixels of one image being made: channels is 1 (gray), 3 (R, G, B) or 4 (A, R, G, B).
class Pixels {
public:
    // Sizes the buffer at width * channels * height bytes without throwing; false means out of
    // memory. Callers have passed SizeFits first, so with at most 4 channels the stride of at most
    // 2^30 fits in an int.
    bool Allocate(int imageWidth, int imageHeight, int imageChannels) {
        width = imageWidth;
        height = imageHeight;
        channels = imageChannels;
        bytes.reset(new (std::nothrow) unsigned char[Length()]);
        return bytes != nullptr;
    }

    unsigned char* Data() { return bytes.get(); }
    int Stride() const { return width * channels; }
    std::size_t Length() const { return static_cast<std::size_t>(Stride()) * static_cast<std::size_t>(height); }

    // Moves the buffer into a new CImageData, after which this Pixels owns nothing. Allocate must
    // have succeeded before this call.
    Page ToPage() {
        // Indexed by channel count, so only entries 1, 3 and 4 are ever used; entries 0 and 2 only
        // fill the array.
        static constexpr ImagePixelFormat kFormats[] = {basic_structures::IPF_GRAYSCALED,
                                                        basic_structures::IPF_GRAYSCALED,
                                                        basic_structures::IPF_RGB_888,
                                                        basic_structures::IPF_RGB_888,
                                                        basic_structures::IPF_ARGB_8888};
        Page page;
        page.image.reset(new CImageData(static_cast<unsigned long>(Length()), bytes.get(), &FreeBytes, width, height,
                                        Stride(), kFormats[channels]));
        // Released only after the constructor has returned, so a throwing new above still leaves
        // the buffer owned by the unique_ptr.
        bytes.release();
        return page;
    }

private:
    int width = 0;
    int height = 0;
    int channels = 0;
    std::unique_ptr<unsigned char[]> bytes;
};

// --- PNG: libpng's simplified reader ---

Page DecodePng(const unsigned char* bytes, std::size_t length) {
    png_image image;
    // The simplified API needs a zeroed struct with its version set before any call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes, length) == 0) {
        return Failed(EC_IMAGE_READ_FAILED, std::string("Failed to read the PNG image: ") + image.message);
    }
    // The output is chosen from what the file holds. Any alpha gives A, R, G, B; colour without
    // alpha gives R, G, B; anything else gives one gray byte. Example: a gray image with alpha is
    // widened to ARGB at 4 bytes per pixel.
    const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    const bool colour = (image.format & PNG_FORMAT_FLAG_COLOR) != 0;
    image.format = alpha ? PNG_FORMAT_ARGB : colour ? PNG_FORMAT_RGB : PNG_FORMAT_GRAY;
    Pixels pixels;
    // The header has been read by now, so width and height are known before any memory is taken.
    // Every early return from here must free the image by hand.
    if (!SizeFits(image.width, image.height)) {
        png_image_free(&image);
        return Failed(EC_IMAGE_READ_FAILED, "Failed to read the PNG image: it is too large.");
    }
    if (!pixels.Allocate(static_cast<int>(image.width), static_cast<int>(image.height),
                         static_cast<int>(PNG_IMAGE_PIXEL_CHANNELS(image.format)))) {
        png_image_free(&image);
        return Failed(EC_NO_MEMORY, "Not enough memory to read the PNG image.");
    }
    // The background and colormap are null. The row stride is the buffer's own, so rows land one
    // after another.
    if (png_image_finish_read(&image, nullptr, pixels.Data(), pixels.Stride(), nullptr) == 0) {
        return Failed(EC_IMAGE_READ_FAILED, std::string("Failed to read the PNG image: ") + image.message);
    }
    return pixels.ToPage();
}

// --- JPEG: libjpeg, whose errors leave through longjmp ---

struct JpegErrors {
    // Must stay the first member, because libjpeg hands back a pointer to it and LeaveOnJpegError
    // casts that pointer to the whole struct.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    // Filled by the error handler and read after the jump, so it lives with the caller and not in
    // the frame that is left.
    char message[JMSG_LENGTH_MAX];
};

// Installed as error_exit, which libjpeg expects never to return. It formats the message, then
// jumps back to the setjmp in DecodeJpegInto.
[[noreturn]] void LeaveOnJpegError(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings about damaged data are not printed; the decoder goes on as it can.
void IgnoreJpegMessage(j_common_ptr) {}

// What the decoder answers besides the pixels; kept outside the frame that longjmp returns to.
struct JpegOutcome {
    // Stays 0 while decoding succeeds; otherwise it holds the error code.
    int code = 0;
    // Points at a string literal or at JpegErrors::message, so it must not outlive that struct.
    const char* failure = nullptr;
};

// Only plain C data lives in this frame, so a longjmp out of libjpeg skips no destructor.
void DecodeJpegInto(const unsigned char* bytes, unsigned long length, Pixels* pixels, JpegOutcome* outcome,
                    JpegErrors* errors) {
    jpeg_decompress_struct info;
    // The error manager is in place before jpeg_create_decompress, so failures from creation
    // onward take the jump.
    info.err = jpeg_std_error(&errors->manager);
    errors->manager.error_exit = &LeaveOnJpegError;
    errors->manager.output_message = &IgnoreJpegMessage;
    // Returns 0 when first set. It returns non-zero after any later libjpeg error, and then the
    // decoder is destroyed and the formatted message is kept.
    if (setjmp(errors->jump) != 0) {
        jpeg_destroy_decompress(&info);
        outcome->code = EC_IMAGE_READ_FAILED;
        outcome->failure = errors->message;
        return;
    }
    jpeg_create_decompress(&info);
    // Reads straight from the caller's bytes, which must stay alive until the decoder is
    // destroyed.
    jpeg_mem_src(&info, bytes, length);
    // TRUE makes input without an image an error, which lands at the setjmp.
    jpeg_read_header(&info, TRUE);
    // Four-channel colour spaces are refused, not converted.
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
        jpeg_destroy_decompress(&info);
        outcome->code = EC_FILE_TYPE_NOT_SUPPORTED;
        outcome->failure = "CMYK images are not supported";
        return;
    }
    // Refused before the decoder starts: a progressive image gets a buffer for the whole image
    // there, which a few hundred bytes of header can make as large as they claim.
    if (!SizeFits(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        outcome->code = EC_IMAGE_READ_FAILED;
        outcome->failure = "it is too large";
        return;
    }
    // Everything but gray is requested as R, G, B, so output_components is 1 or 3, both channel
    // counts that Pixels maps to a format.
    info.out_color_space = info.jpeg_color_space == JCS_GRAYSCALE ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(&info);
    // Checked again on the output size, which is fixed by jpeg_start_decompress.
    if (!SizeFits(info.output_width, info.output_height)) {
        jpeg_destroy_decompress(&info);
        outcome->code = EC_IMAGE_READ_FAILED;
        outcome->failure = "it is too large";
        return;
    }
    if (!pixels->Allocate(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                          info.output_components)) {
        jpeg_destroy_decompress(&info);
        outcome->code = EC_NO_MEMORY;
        outcome->failure = "not enough memory";
        return;
    }
    // Reads one row per call into its own offset in the buffer; output_scanline advances after
    // each row.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels->Data() + static_cast<std::size_t>(info.output_scanline) *
                                            static_cast<std::size_t>(pixels->Stride());
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
}

Page DecodeJpeg(const unsigned char* bytes, std::size_t length) {
    // jpeg_mem_src takes the length as unsigned long, which can be narrower than size_t.
    if (length > std::numeric_limits<unsigned long>::max()) {
        return Failed(EC_IMAGE_READ_FAILED, "Failed to read the JPEG image: it is too large.");
    }
    Pixels pixels;
    JpegOutcome outcome;
    // All three live in this frame so they survive the longjmp, which ends inside DecodeJpegInto.
    JpegErrors errors;
    DecodeJpegInto(bytes, static_cast<unsigned long>(length), &pixels, &outcome, &errors);
    // failure is still valid here because errors, whose message it may point at, is still in
    // scope.
    if (outcome.code != 0) {
        return Failed(outcome.code, std::string("Failed to read the JPEG image: ") + outcome.failure + ".");
    }
    return pixels.ToPage();
}

// --- BMP: stb's reader ---

Page DecodeBmp(const unsigned char* bytes, std::size_t length) {
    // stb takes the length as an int.
    if (length > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return Failed(EC_IMAGE_READ_FAILED, "Failed to read the BMP image: it is too large.");
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // The last argument 0 keeps the file's own channel count. The unique_ptr frees stb's buffer on
    // every return.
    std::unique_ptr<stbi_uc, void (*)(void*)> decoded(
        stbi_load_from_memory(bytes, static_cast<int>(length), &width, &height, &channels, 0), &stbi_image_free);
    if (decoded == nullptr) {
        return Failed(EC_IMAGE_READ_FAILED, std::string("Failed to read the BMP image: ") + stbi_failure_reason() + ".");
    }
    // Checked after decoding because stb reports the size only then.
    if (!SizeFits(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height))) {
        return Failed(EC_IMAGE_READ_FAILED, "Failed to read the BMP image: it is too large.");
    }
    // stb answers gray, gray and alpha, R G B, or R G B A.
    const bool alpha = channels == 2 || channels == 4;
    Pixels pixels;
    // Any alpha widens the image to 4 channels. Gray and R G B keep 1 and 3 channels and are
    // copied as they are, since their byte order already matches Pixels.
    if (!pixels.Allocate(width, height, alpha ? 4 : channels)) {
        return Failed(EC_NO_MEMORY, "Not enough memory to read the BMP image.");
    }
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const stbi_uc* from = decoded.get();
    unsigned char* to = pixels.Data();
    if (!alpha) {
        std::memcpy(to, from, pixels.Length());
    } else {
        // Reorders each pixel to A, R, G, B, with alpha taken from the last source byte. Example:
        // gray and alpha (g, a) becomes (a, g, g, g); R G B A (r, g, b, a) becomes (a, r, g, b).
        for (std::size_t i = 0; i < count; ++i, from += channels, to += 4) {
            to[0] = from[channels - 1];
            to[1] = from[0];
            to[2] = channels == 4 ? from[1] : from[0];
            to[3] = channels == 4 ? from[2] : from[0];
        }
    }
    return pixels.ToPage();
}

// --- TIFF: libtiff over the bytes in memory ---

struct MemoryFile {
    // The borrowed bytes that libtiff reads through the callbacks below, their length and the
    // current read position.
    const unsigned char* data;
    toff_t size;
    toff_t position;
};

// Copies up to size bytes from the position and advances it. At or past the end it gives 0, which
// ends the data for libtiff. Example: a request for 100 bytes with 30 left copies 30.
tmsize_t ReadMemory(thandle_t handle, void* buffer, tmsize_t size) {
    auto* file = static_cast<MemoryFile*>(handle);
    if (size <= 0 || file->position >= file->size) return 0;
    const toff_t count = std::min<toff_t>(static_cast<toff_t>(size), file->size - file->position);
    std::memcpy(buffer, file->data + file->position, static_cast<std::size_t>(count));
    file->position += count;
    return static_cast<tmsize_t>(count);
}

// The handle is opened read-only, so every write reports failure.
tmsize_t WriteMemory(thandle_t, void*, tmsize_t) { return -1; }

toff_t SeekMemory(thandle_t handle, toff_t offset, int whence) {
    auto* file = static_cast<MemoryFile*>(handle);
    toff_t base = 0;
    if (whence == SEEK_CUR) base = file->position;
    if (whence == SEEK_END) base = file->size;
    // Offsets arrive unsigned; a step back wraps around and is added back the same way.
    const toff_t target = base + offset;
    // A target past the end fails with -1 and leaves the position unchanged. That includes a step
    // back before the start, which wraps to a huge value. Example: at position 10, SEEK_CUR with
    // offset -4 wraps back to 6.
    if (target > file->size) return static_cast<toff_t>(-1);
    file->position = target;
    return target;
}

// Nothing to release, since the bytes belong to the caller.
int CloseMemory(thandle_t) { return 0; }

toff_t SizeOfMemory(thandle_t handle) { return static_cast<MemoryFile*>(handle)->size; }

// Lets libtiff read the whole input in place instead of through ReadMemory; 1 reports success.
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
    // Only the first error is kept; TakeError clears it so that the next operation can keep its
    // own.
    if (message->empty()) {
        char text[512];
        // vsnprintf truncates to the buffer and terminates the text, so a long message is cut
        // short rather than overrun.
        std::vsnprintf(text, sizeof text, format, arguments);
        *message = text;
    }
    return 1;
}

// Warnings are dropped; returning 1 marks them as handled.
int IgnoreTiffWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// Owns one libtiff handle over borrowed bytes. Open must succeed before any other call, and the
// bytes must outlive the reader.
class TiffReader {
public:
    ~TiffReader() {
        if (tiff != nullptr) TIFFClose(tiff);
    }

    bool Open(const unsigned char* bytes, std::size_t length) {
        // file and error are members, so the pointers given to libtiff stay valid for as long as
        // the handle lives.
        file = {bytes, static_cast<toff_t>(length), 0};
        TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
        if (options == nullptr) return false;
        // The handlers are attached to this handle through its open options, so only this reader's
        // message collects its errors. The options can be freed once the handle is open.
        TIFFOpenOptionsSetErrorHandlerExtR(options, &KeepTiffError, &error);
        TIFFOpenOptionsSetWarningHandlerExtR(options, &IgnoreTiffWarning, nullptr);
        tiff = TIFFClientOpenExt("memory", "r", &file, &ReadMemory, &WriteMemory, &SeekMemory, &CloseMemory,
                                 &SizeOfMemory, &MapMemory, &UnmapMemory, options);
        TIFFOpenOptionsFree(options);
        return tiff != nullptr;
    }

    int PageCount() { return static_cast<int>(TIFFNumberOfDirectories(tiff)); }

    // Returns the kept libtiff error, or fallback when none was kept, and clears it.
    std::string TakeError(const char* fallback) {
        std::string message = error.empty() ? fallback : error;
        error.clear();
        return message;
    }

    // Selects the page's directory, checks that libtiff's RGBA reader accepts it, reads it as
    // packed 32-bit values oriented top-left, and converts them to the page's own channel count.
    // Each failure becomes the error of that page alone, so one bad page does not stop the others.
    Page ReadPage(int index) {
        if (TIFFSetDirectory(tiff, static_cast<tdir_t>(index)) == 0) {
            return Failed(EC_IMAGE_READ_FAILED, "Failed to read page " + std::to_string(index) +
                                                    " of the TIFF image: " + TakeError("the page is damaged") + ".");
        }
        // Decided before the read, which may change the page's extra-sample type below.
        const Layout layout = PageLayout();
        char refusal[1024] = {};
        if (TIFFRGBAImageOK(tiff, refusal) == 0) {
            return Failed(EC_IMAGE_READ_FAILED,
                          "Failed to read page " + std::to_string(index) + " of the TIFF image: " + refusal + ".");
        }
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
        if (!SizeFits(width, height)) {
            return Failed(EC_IMAGE_READ_FAILED,
                          "Failed to read page " + std::to_string(index) + " of the TIFF image: it is too large.");
        }
        // width * height cannot overflow: SizeFits passed, so there are at most 2^28 values of 4
        // bytes each.
        std::unique_ptr<std::uint32_t[]> raster(new (std::nothrow) std::uint32_t[std::size_t{width} * height]);
        if (raster == nullptr) return Failed(EC_NO_MEMORY, "Not enough memory to read the TIFF image.");
        if (TIFFReadRGBAImageOriented(tiff, width, height, raster.get(), ORIENTATION_TOPLEFT, 0) == 0) {
            return Failed(EC_IMAGE_READ_FAILED, "Failed to read page " + std::to_string(index) +
                                                    " of the TIFF image: " + TakeError("the page is damaged") + ".");
        }
        return Convert(static_cast<int>(width), static_cast<int>(height), layout, raster.get());
    }

private:
    // What the stored page holds. Gray without alpha gives 1 channel, alpha gives 4, and anything
    // else gives 3.
    struct Layout {
        bool gray = false;
        bool alpha = false;
    };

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
        // Alpha when the first extra sample is either kind of alpha, or is unspecified while there
        // are more than 3 samples. Example: 4 samples with one unspecified extra count as R G B A.
        layout.alpha = extraCount > 0 && (firstExtra == EXTRASAMPLE_ASSOCALPHA || firstExtra == EXTRASAMPLE_UNASSALPHA ||
                                          (firstExtra == EXTRASAMPLE_UNSPECIFIED && samples > 3));
        // Gray only when one sample is left after the extras. Example: min-is-black with 2
        // samples, one of them an alpha extra, is gray with alpha and is read as 4 channels.
        layout.gray = (photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE) &&
                      samples - extraCount == 1;
        if (firstExtra == EXTRASAMPLE_UNASSALPHA) {
            // A copy of the list is changed and written back, since the list returned above
            // belongs to libtiff.
            std::vector<std::uint16_t> types(extraTypes, extraTypes + extraCount);
            types[0] = EXTRASAMPLE_ASSOCALPHA;
            TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, extraCount, types.data());
        }
        return layout;
    }

    // libtiff answers R, G, B, A packed in 32 bits.
    Page Convert(int width, int height, Layout layout, const std::uint32_t* raster) {
        Pixels pixels;
        if (!pixels.Allocate(width, height, layout.alpha ? 4 : layout.gray ? 1 : 3)) {
            return Failed(EC_NO_MEMORY, "Not enough memory to read the TIFF image.");
        }
        unsigned char* to = pixels.Data();
        const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        // One raster value per pixel, written as A R G B, as R G B, or as a single gray byte taken
        // from R.
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t value = raster[i];
            if (layout.alpha) *to++ = static_cast<unsigned char>(TIFFGetA(value));
            *to++ = static_cast<unsigned char>(TIFFGetR(value));
            if (layout.gray && !layout.alpha) continue;
            *to++ = static_cast<unsigned char>(TIFFGetG(value));
            *to++ = static_cast<unsigned char>(TIFFGetB(value));
        }
        return pixels.ToPage();
    }

    MemoryFile file{};
    std::string error;
    TIFF* tiff = nullptr;
};

// Failing to open, or finding no page, fails the whole document. After that, each page carries its
// own result.
Document DecodeTiff(const unsigned char* bytes, std::size_t length, bool allPages) {
    Document document;
    TiffReader reader;
    if (!reader.Open(bytes, length)) {
        document.code = EC_IMAGE_READ_FAILED;
        document.message = "Failed to read the TIFF image: " + reader.TakeError("it is damaged") + ".";
        return document;
    }
    document.pageCount = reader.PageCount();
    if (document.pageCount < 1) {
        document.code = EC_IMAGE_READ_FAILED;
        document.message = "Failed to read the TIFF image: it holds no page.";
        return document;
    }
    // Example: 5 pages without allPages reads page 0 only, and pageCount stays 5.
    const int wanted = allPages ? document.pageCount : std::min(document.pageCount, 1);
    for (int index = 0; index < wanted; ++index) document.pages.push_back(reader.ReadPage(index));
    return document;
}

enum class Format { Unknown, Png, Jpeg, Bmp, Tiff };

Format Sniff(const unsigned char* bytes, std::size_t length) {
    // The length check comes before memcmp, so short input is never read past its end.
    const auto startsWith = [&](const char* signature, std::size_t size) {
        return length >= size && std::memcmp(bytes, signature, size) == 0;
    };
    if (startsWith("\x89PNG\r\n\x1a\n", 8)) return Format::Png;
    if (startsWith("\xff\xd8\xff", 3)) return Format::Jpeg;
    if (startsWith("BM", 2)) return Format::Bmp;
    // TIFF is accepted in both byte orders, II and MM, in each of two header forms.
    if (startsWith("II*\0", 4) || startsWith("MM\0*", 4) || startsWith("II+\0", 4) || startsWith("MM\0+", 4)) {
        return Format::Tiff;
    }
    return Format::Unknown;
}

} // namespace

Document Decode(const unsigned char* bytes, std::size_t length, bool allPages) {
    Document document;
    // A null pointer is treated as an unknown type and never read.
    const Format format = bytes != nullptr ? Sniff(bytes, length) : Format::Unknown;
    if (format == Format::Unknown) {
        document.code = EC_FILE_TYPE_NOT_SUPPORTED;
        document.message = "The file type is not supported: the bytes are no PNG, JPEG, BMP or TIFF image.";
        return document;
    }
    // TIFF builds its own document. The other formats give one page, and if that page fails the
    // document fails with no pages.
    if (format == Format::Tiff) return DecodeTiff(bytes, length, allPages);
    Page page = format == Format::Png ? DecodePng(bytes, length)
                : format == Format::Jpeg ? DecodeJpeg(bytes, length)
                                         : DecodeBmp(bytes, length);
    if (page.code != 0) {
        document.code = page.code;
        document.message = std::move(page.message);
        return document;
    }
    document.pageCount = 1;
    document.pages.push_back(std::move(page));
    return document;
}

} // namespace decoding
} // namespace pul
} // namespace zembrix
