// TIFF: libtiff over the bytes in memory, a page at a time. A page is refused from its directory
// when it is larger than a page may be or does not fit the budget; libtiff's own buffers stay
// within what the largest page takes; a large page is read in bands where its strips or tiles allow
// it, and held twice while it is turned when it is stored across.
#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <opencv2/core.hpp>
#include <tiffio.h>

#include "DecoderCommon.h"
#include "ZembrixOrvantaRouterStandIn.h"

namespace zembrix {
namespace codec {

namespace {

using standin::kMaxImagePixels;

// Pixels that a large page is read by at a time.
constexpr std::uint64_t kBandPixels = 1u << 22;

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

// Stored pixels (from malloc, freed here) as the page's orientation (1 to 8) shows them. The rows
// or columns of 2 to 4 are reversed in place; a stored row of 5 to 8 is a column shown, so those
// are transposed into bytes of their own, then reversed.
Page Shown(unsigned char* stored, std::uint32_t width, std::uint32_t height, int channels, std::uint16_t orientation) {
    std::unique_ptr<unsigned char, void (*)(void*)> held(stored, &std::free);
    // OpenCV's flips: 1 reverses the columns, 0 the rows, -1 both; 2 for none.
    constexpr int kNone = 2;
    constexpr int kFlips[] = {kNone, kNone, 1, -1, 0, kNone, 1, -1, 0};
    const int flip = kFlips[orientation];
    const int type = CV_8UC(channels);
    cv::Mat from(static_cast<int>(height), static_cast<int>(width), type, stored);
    if (orientation < ORIENTATION_LEFTTOP) {
        if (flip != kNone) cv::flip(from, from, flip);
        return MakePage(held.release(), static_cast<int>(width), static_cast<int>(height), channels);
    }
    Pixels turned;
    if (!turned.Allocate(static_cast<int>(height), static_cast<int>(width), channels)) {
        return Failed(EC_NO_MEMORY, "Not enough memory to read the TIFF image.");
    }
    cv::Mat to(static_cast<int>(width), static_cast<int>(height), type, turned.Data());
    cv::transpose(from, to);
    held.reset();
    if (flip != kNone) cv::flip(to, to, flip);
    return turned.ToPage();
}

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
        // libtiff reads the rows as stored, which are then turned as the page is shown.
        orientation = ORIENTATION_TOPLEFT;
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation);
        if (orientation < ORIENTATION_TOPLEFT || orientation > ORIENTATION_LEFTBOT) orientation = ORIENTATION_TOPLEFT;
        // Decided before the read, which may change the page's extra-sample type below.
        const Layout layout = PageLayout();
        const int channels = layout.alpha ? 4 : layout.gray ? 1 : 3;
        const std::uint32_t bandRows = BandRows(width, height);
        // Read whole, a page takes a raster of four bytes a pixel first. A page stored across is
        // then held twice while it is turned.
        const std::uint64_t pixels = std::uint64_t{width} * height;
        const std::uint64_t read = bandRows < height ? pixels * static_cast<std::uint64_t>(channels) +
                                                           std::uint64_t{width} * bandRows * 4
                                                     : pixels * 4;
        const std::uint64_t turned = orientation >= ORIENTATION_LEFTTOP ? 2 * pixels * static_cast<std::uint64_t>(channels) : 0;
        const std::uint64_t transient = std::max(read, turned);
        Page refused;
        if (!Admit(budget, pixels, channels, transient, which, refused)) return refused;
        char refusal[1024] = {};
        if (TIFFRGBAImageOK(tiff, refusal) == 0) return Failed(EC_IMAGE_READ_FAILED, which + refusal + ".");
        Page page = bandRows < height ? ReadBands(width, height, bandRows, channels, layout.alpha, budget)
                                      : ReadWhole(width, height, channels, layout.alpha);
        if (page.cutShort) return Stopped(which);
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
    // large as the page).
    std::uint32_t BandRows(std::uint32_t width, std::uint32_t height) {
        std::uint32_t unit = height;
        if (TIFFIsTiled(tiff) != 0) {
            TIFFGetField(tiff, TIFFTAG_TILELENGTH, &unit);
        } else {
            TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &unit);
        }
        if (unit == 0 || unit >= height) return height;
        const std::uint64_t units = std::max<std::uint64_t>(1, kBandPixels / (std::uint64_t{unit} * width));
        return static_cast<std::uint32_t>(std::min<std::uint64_t>(height, units * unit));
    }

    // The whole page, as stored, through libtiff's reader into a raster of four bytes a pixel, then
    // packed in place down to the page's channels.
    Page ReadWhole(std::uint32_t width, std::uint32_t height, int channels, bool alpha) {
        const std::size_t pixels = std::size_t{width} * height;
        std::unique_ptr<std::uint32_t, void (*)(void*)> raster(
            static_cast<std::uint32_t*>(std::malloc(pixels * 4)), &std::free);
        if (raster == nullptr) return Failed(EC_NO_MEMORY, "Not enough memory to read the TIFF image.");
        // Stopping at the first damaged strip: going on would leave the rest of the page blank.
        if (TIFFReadRGBAImageOriented(tiff, width, height, raster.get(), orientation, 1) == 0) {
            return Failed(EC_IMAGE_READ_FAILED, "");
        }
        Pack(raster.get(), reinterpret_cast<unsigned char*>(raster.get()), pixels, channels, alpha);
        void* packed = std::realloc(raster.get(), pixels * static_cast<std::size_t>(channels));
        unsigned char* bytes = static_cast<unsigned char*>(packed != nullptr ? packed : raster.get());
        raster.release();
        return Shown(bytes, width, height, channels, orientation);
    }

    // The page as stored, band by band, each through a raster of its own size: a page then takes its own
    // pixels and a band, not four bytes a pixel. Each strip or tile is decoded once. Between bands
    // the budget is asked whether to stop.
    Page ReadBands(std::uint32_t width, std::uint32_t height, std::uint32_t bandRows, int channels, bool alpha,
                   const Budget& budget) {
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
        // Asked for as stored, libtiff reverses nothing, so that the bands come in the stored order.
        image.req_orientation = orientation;
        bool read = true;
        bool stopped = false;
        for (std::uint32_t row = 0; row < height && read; row += bandRows) {
            if (row > 0 && StopRequested(budget)) {
                stopped = true;
                break;
            }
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
        if (stopped) return Stopped("");
        if (!read) return Failed(EC_IMAGE_READ_FAILED, "");
        raster.reset();
        return Shown(pixels.Release(), width, height, channels, orientation);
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
    // The orientation of the page being read.
    std::uint16_t orientation = ORIENTATION_TOPLEFT;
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

} // namespace

std::unique_ptr<Document::Reader> OpenTiff(const unsigned char* bytes, std::size_t length, Outcome& opened) {
    auto tiff = std::make_unique<TiffDocument>();
    opened = tiff->Open(bytes, length);
    if (opened.code != 0) return nullptr;
    return tiff;
}

} // namespace codec
} // namespace zembrix
