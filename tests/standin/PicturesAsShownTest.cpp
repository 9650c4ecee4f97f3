// Pictures read as a viewer shows them, along every road that reads a file: BMPs stored either way
// up, TIFF pages stored in each of the eight orientations, and PNGs of every sample depth, pixel for
// pixel against the picture they were made from; symbols so stored read; and what ImageIO reads is
// saved as it is shown.
#include <gtest/gtest.h>

#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "BarcodeControl.h"
#include "HostileInputs.h"
#include "TempDir.h"
#include "ZembrixBarcodeReader.h"
#include "ZembrixOrvantaRouter.h"
#include "ZembrixOrvantaRouterResult.h"
#include "ZembrixUtility.h"

namespace {

using zembrix::basic_structures::CImageData;
using zembrix::basic_structures::CImageSourceAdapter;
using zembrix::basic_structures::COriginalImageResultItem;
using zembrix::pul::CCapturedResult;
using zembrix::pul::CCapturedResultArray;
using zembrix::pul::COrvantaRouter;
using zembrix::utility::CDirectoryFetcher;
using zembrix::utility::CFileFetcher;
using zembrix::utility::CImageIO;

// --- pictures ---

// R, G, B bytes a pixel, rows without padding; gray when every pixel's three are the same.
struct Picture {
    int width = 0;
    int height = 0;
    Bytes rgb;
    const unsigned char* At(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

Picture Noise(int width, int height, bool gray, unsigned seed) {
    Picture picture{width, height, Bytes(static_cast<std::size_t>(width) * height * 3)};
    std::mt19937 noise(seed);
    for (std::size_t at = 0; at < picture.rgb.size(); at += 3) {
        for (int c = 0; c < 3; ++c) picture.rgb[at + c] = static_cast<unsigned char>(noise());
        if (gray) picture.rgb[at + 1] = picture.rgb[at + 2] = picture.rgb[at];
    }
    return picture;
}

Picture Symbol(zembrix::kex::BarcodeFormat format, const std::string& text) {
    const zembrix_test_control::EncodedImage symbol = zembrix_test_control::EncodeBarcode(format, text);
    Picture picture{symbol.width, symbol.height, {}};
    for (unsigned char value : symbol.pixels) picture.rgb.insert(picture.rgb.end(), 3, value);
    return picture;
}

// The R, G, B of a pixel of an image of the core.
std::array<int, 3> RgbOf(const CImageData& image, int x, int y) {
    const unsigned char* row = image.GetBytes() + static_cast<std::size_t>(y) * image.GetStride();
    switch (image.GetImagePixelFormat()) {
    case zembrix::basic_structures::IPF_GRAYSCALED: return {row[x], row[x], row[x]};
    case zembrix::basic_structures::IPF_RGB_888: return {row[x * 3], row[x * 3 + 1], row[x * 3 + 2]};
    case zembrix::basic_structures::IPF_ARGB_8888: return {row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]};
    default: return {-1, -1, -1};
    }
}

// Whether an image read is the picture, pixel for pixel; else the first difference.
::testing::AssertionResult IsPicture(const CImageData* image, const Picture& picture) {
    if (image == nullptr) return ::testing::AssertionFailure() << "no image";
    if (image->GetWidth() != picture.width || image->GetHeight() != picture.height) {
        return ::testing::AssertionFailure() << image->GetWidth() << "x" << image->GetHeight() << " read, "
                                             << picture.width << "x" << picture.height << " shown";
    }
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const unsigned char* shown = picture.At(x, y);
            if (RgbOf(*image, x, y) != std::array<int, 3>{shown[0], shown[1], shown[2]}) {
                return ::testing::AssertionFailure() << "the pixel at (" << x << ", " << y << ") differs";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// --- BMP files, written field by field ---

enum class BmpBits { Palette8 = 8, Rgb24 = 24, Rgb32 = 32 };

// The picture as a BMP of `bits` bits a pixel, its rows stored from the bottom up (positive height)
// or top down (negative). A palette holds the picture's gray levels, which it must have.
Bytes Bmp(const Picture& picture, BmpBits bits, bool topDown) {
    const int bitCount = static_cast<int>(bits);
    const std::uint32_t paletteBytes = bits == BmpBits::Palette8 ? 256 * 4 : 0;
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(picture.width) * bitCount + 31) / 32 * 4;
    const std::uint32_t dataAt = 54 + paletteBytes;
    Bytes bytes(dataAt + rowBytes * static_cast<std::uint32_t>(picture.height), 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put(bytes, 2, static_cast<std::uint32_t>(bytes.size()), 4);
    Put(bytes, 10, dataAt, 4);
    Put(bytes, 14, 40, 4);
    Put(bytes, 18, static_cast<std::uint32_t>(picture.width), 4);
    Put(bytes, 22, static_cast<std::uint32_t>(topDown ? -picture.height : picture.height), 4);
    Put(bytes, 26, 1, 2);
    Put(bytes, 28, static_cast<std::uint32_t>(bitCount), 2);
    for (std::uint32_t level = 0; level < paletteBytes / 4; ++level) {
        for (int c = 0; c < 3; ++c) bytes[54 + level * 4 + c] = static_cast<unsigned char>(level);
    }
    for (int y = 0; y < picture.height; ++y) {
        const int stored = topDown ? y : picture.height - 1 - y;
        unsigned char* row = &bytes[dataAt + rowBytes * static_cast<std::uint32_t>(stored)];
        for (int x = 0; x < picture.width; ++x) {
            const unsigned char* rgb = picture.At(x, y);
            if (bits == BmpBits::Palette8) {
                row[x] = rgb[0];
                continue;
            }
            unsigned char* pixel = row + x * bitCount / 8;
            pixel[0] = rgb[2];
            pixel[1] = rgb[1];
            pixel[2] = rgb[0];
            if (bits == BmpBits::Rgb32) pixel[3] = 255;
        }
    }
    return bytes;
}

// --- TIFF files in each orientation ---

// Where the stored image's first row and first column lie in the picture shown, by orientation:
// orientations 5 to 8 store the picture across, a row for each column shown.
struct Stored {
    bool across;
    bool rowFromEnd;     // the first stored row is the shown bottom (1-4) or right side (5-8)
    bool columnFromEnd;  // the first stored column is the shown right side (1-4) or bottom (5-8)
};

const Stored kOrientations[] = {
    {false, false, false}, {false, false, false}, {false, false, true}, {false, true, true}, {false, true, false},
    {true, false, false},  {true, true, false},   {true, true, true},   {true, false, true},
};

enum class TiffLayout { OneStrip, Strips, Tiles };

// The picture stored in orientation `orientation` (1 to 8), gray or R, G, B (with an opaque alpha
// when `alpha`), in one strip, in strips of 16 rows or in tiles of 16 by 16 pixels.
Bytes Tiff(const TempDir& dir, const Picture& picture, int orientation, bool gray, bool alpha, TiffLayout layout) {
    const Stored& stored = kOrientations[orientation];
    const int width = stored.across ? picture.height : picture.width;
    const int height = stored.across ? picture.width : picture.height;
    const int samples = gray ? 1 : alpha ? 4 : 3;
    // The stored pixel at (column, row), from the picture.
    const auto storedAt = [&](int column, int row, unsigned char* out) {
        const int first = stored.rowFromEnd ? height - 1 - row : row;
        const int second = stored.columnFromEnd ? width - 1 - column : column;
        const unsigned char* rgb = stored.across ? picture.At(first, second) : picture.At(second, first);
        for (int s = 0; s < samples; ++s) out[s] = s < 3 ? rgb[s] : 255;
    };
    const std::string file = dir.File("page.tiff");
    TIFF* tiff = TIFFOpen(file.c_str(), "w");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, gray ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, orientation);
    if (alpha) {
        const std::uint16_t extra[] = {EXTRASAMPLE_ASSOCALPHA};
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    if (layout == TiffLayout::Tiles) {
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, 16);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, 16);
        Bytes tile(16 * 16 * static_cast<std::size_t>(samples), 0);
        for (int top = 0; top < height; top += 16) {
            for (int left = 0; left < width; left += 16) {
                for (int y = 0; y < 16 && top + y < height; ++y) {
                    for (int x = 0; x < 16 && left + x < width; ++x) storedAt(left + x, top + y, &tile[(y * 16 + x) * samples]);
                }
                TIFFWriteTile(tiff, tile.data(), static_cast<std::uint32_t>(left), static_cast<std::uint32_t>(top), 0, 0);
            }
        }
    } else {
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, layout == TiffLayout::Strips ? 16 : height);
        Bytes row(static_cast<std::size_t>(width) * samples);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) storedAt(x, y, &row[static_cast<std::size_t>(x) * samples]);
            TIFFWriteScanline(tiff, row.data(), static_cast<std::uint32_t>(y), 0);
        }
    }
    TIFFClose(tiff);
    return ReadAll(file);
}

// --- PNG files of every depth and colour type ---

// How a PNG's samples meet the light they show: no chunk, a gAMA chunk of linear light (1.0) or of
// 1/2.2, or an sRGB chunk.
enum class PngGamma { None, Linear, Inverse22, Srgb };

// A PNG image as the file holds it: its samples at the file's depth, as many a pixel as its colour
// type has (a palette index for a palette image), row after row.
struct PngImage {
    int colourType = PNG_COLOR_TYPE_GRAY;
    int depth = 8;
    int width = 0;
    int height = 0;
    std::vector<int> samples;
    std::vector<png_color> palette;
    // tRNS: the alphas of the first palette entries, or the gray or R, G, B taken as transparent.
    std::vector<png_byte> paletteAlphas;
    std::vector<int> transparent;
    PngGamma gamma = PngGamma::None;

    int Channels() const {
        switch (colourType) {
        case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
        case PNG_COLOR_TYPE_RGB: return 3;
        case PNG_COLOR_TYPE_RGBA: return 4;
        default: return 1;
        }
    }
};

Bytes Png(const PngImage& image) {
    return PngOfSamples(image.width, image.height, image.colourType, image.depth, image.samples,
                        [&image](png_structp png, png_infop info) {
                            if (!image.palette.empty()) {
                                png_set_PLTE(png, info, image.palette.data(), static_cast<int>(image.palette.size()));
                            }
                            if (!image.paletteAlphas.empty()) {
                                png_set_tRNS(png, info, image.paletteAlphas.data(),
                                             static_cast<int>(image.paletteAlphas.size()), nullptr);
                            }
                            if (!image.transparent.empty()) {
                                const auto& key = image.transparent;
                                png_color_16 colour{};
                                colour.gray = colour.red = static_cast<png_uint_16>(key[0]);
                                colour.green = static_cast<png_uint_16>(key.size() == 3 ? key[1] : 0);
                                colour.blue = static_cast<png_uint_16>(key.size() == 3 ? key[2] : 0);
                                png_set_tRNS(png, info, nullptr, 0, &colour);
                            }
                            if (image.gamma == PngGamma::Linear) png_set_gAMA_fixed(png, info, PNG_FP_1);
                            if (image.gamma == PngGamma::Inverse22) png_set_gAMA_fixed(png, info, 45455);
                            if (image.gamma == PngGamma::Srgb) png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
                        });
}

// R, G, B and alpha, 0 to 255.
using Rgba = std::array<int, 4>;

// The picture a PNG shows at 8 bits a sample, by the PNG standard: a sample of n bits scaled by
// 255 / (2^n - 1) and rounded; transparent where a tRNS chunk says so, its colour kept; colours
// of a file whose gAMA chunk says linear light brought to a display's gamma of 2.2. A gAMA of
// 1/2.2 and an sRGB chunk say what samples without a chunk are, and change nothing.
std::vector<Rgba> Shown(const PngImage& image) {
    const int max = (1 << image.depth) - 1;
    const auto eight = [max](int value) { return (value * 255 + max / 2) / max; };
    const auto light = [&image](int value) {
        if (image.gamma != PngGamma::Linear) return value;
        return static_cast<int>(std::lround(255 * std::pow(value / 255.0, 1 / 2.2)));
    };
    std::vector<Rgba> shown;
    const std::size_t channels = static_cast<std::size_t>(image.Channels());
    for (std::size_t at = 0; at < image.samples.size(); at += channels) {
        const int* sample = &image.samples[at];
        Rgba pixel{};
        switch (image.colourType) {
        case PNG_COLOR_TYPE_PALETTE: {
            const png_color& entry = image.palette[static_cast<std::size_t>(sample[0])];
            const std::size_t index = static_cast<std::size_t>(sample[0]);
            const int alpha = index < image.paletteAlphas.size() ? image.paletteAlphas[index] : 255;
            pixel = {entry.red, entry.green, entry.blue, alpha};
            break;
        }
        case PNG_COLOR_TYPE_GRAY:
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            pixel = {eight(sample[0]), eight(sample[0]), eight(sample[0]), channels == 2 ? eight(sample[1]) : 255};
            break;
        default:
            pixel = {eight(sample[0]), eight(sample[1]), eight(sample[2]), channels == 4 ? eight(sample[3]) : 255};
            break;
        }
        const auto& key = image.transparent;
        if (!key.empty() && std::equal(key.begin(), key.end(), sample)) pixel[3] = 0;
        for (int c = 0; c < 3; ++c) pixel[static_cast<std::size_t>(c)] = light(pixel[static_cast<std::size_t>(c)]);
        shown.push_back(pixel);
    }
    return shown;
}

// The R, G, B and alpha of a pixel of an image of the core; opaque where it has no alpha.
Rgba RgbaOf(const CImageData& image, int x, int y) {
    const std::array<int, 3> rgb = RgbOf(image, x, y);
    const unsigned char* row = image.GetBytes() + static_cast<std::size_t>(y) * image.GetStride();
    const bool alpha = image.GetImagePixelFormat() == zembrix::basic_structures::IPF_ARGB_8888;
    return {rgb[0], rgb[1], rgb[2], alpha ? row[x * 4] : 255};
}

// Whether an image read shows the picture, each channel within `tolerance`; else the first difference.
::testing::AssertionResult Shows(const CImageData* image, int width, const std::vector<Rgba>& picture, int tolerance) {
    if (image == nullptr) return ::testing::AssertionFailure() << "no image";
    const int height = static_cast<int>(picture.size()) / width;
    if (image->GetWidth() != width || image->GetHeight() != height) {
        return ::testing::AssertionFailure() << image->GetWidth() << "x" << image->GetHeight() << " read";
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgba read = RgbaOf(*image, x, y);
            const Rgba& shown = picture[static_cast<std::size_t>(y * width + x)];
            for (std::size_t c = 0; c < 4; ++c) {
                if (std::abs(read[c] - shown[c]) > tolerance) {
                    return ::testing::AssertionFailure()
                           << "the pixel at (" << x << ", " << y << ") reads " << read[0] << ", " << read[1] << ", "
                           << read[2] << ", " << read[3] << " instead of " << shown[0] << ", " << shown[1] << ", "
                           << shown[2] << ", " << shown[3];
                }
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// --- the roads a file takes ---

enum class Road { ImageIOFile, ImageIOMemory, CaptureFile, CaptureBytes, CaptureMultiPages, FileFetcher, DirectoryFetcher };

const std::pair<Road, const char*> kRoads[] = {
    {Road::ImageIOFile, "ImageIO from the file"},   {Road::ImageIOMemory, "ImageIO from memory"},
    {Road::CaptureFile, "capture of the file"},     {Road::CaptureBytes, "capture from memory"},
    {Road::CaptureMultiPages, "every page captured"}, {Road::FileFetcher, "the file fetcher"},
    {Road::DirectoryFetcher, "the directory fetcher"},
};

// What a road read of a file: its first image (null when none), or the failure, and the texts of
// the barcodes a capture read.
struct Reading {
    std::unique_ptr<CImageData> image;
    int code = 0;
    std::string message;
    std::vector<std::string> texts;
};

void TakeCapture(const CCapturedResult& result, Reading& reading) {
    reading.code = result.GetErrorCode();
    reading.message = result.GetErrorString();
    for (int index = 0; index < result.GetItemsCount(); ++index) {
        const auto* item = result.GetItem(index);
        if (item->GetType() != zembrix::basic_structures::CRIT_ORIGINAL_IMAGE) continue;
        const CImageData* image = static_cast<const COriginalImageResultItem*>(item)->GetImageData();
        if (image == nullptr) continue;
        auto* bytes = new unsigned char[image->GetBytesLength()];
        std::copy(image->GetBytes(), image->GetBytes() + image->GetBytesLength(), bytes);
        reading.image = std::make_unique<CImageData>(
            image->GetBytesLength(), bytes, [](const unsigned char* held) { delete[] held; }, image->GetWidth(),
            image->GetHeight(), image->GetStride(), image->GetImagePixelFormat());
    }
    zembrix::kex::CDecodedBarcodesResult* barcodes = result.GetDecodedBarcodesResult();
    if (barcodes == nullptr) return;
    for (int index = 0; index < barcodes->GetItemsCount(); ++index) reading.texts.push_back(barcodes->GetItem(index)->GetText());
    barcodes->Release();
}

void TakeFirst(CImageSourceAdapter& source, Reading& reading) {
    for (;;) {
        std::unique_ptr<CImageData> image(source.GetImage());
        if (image != nullptr) {
            if (reading.image == nullptr) reading.image = std::move(image);
            continue;
        }
        if (!source.HasNextImageToFetch()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

Reading Read(Road road, const TempDir& dir, const std::string& name, const Bytes& bytes) {
    const std::string path = dir.Write(name, bytes);
    Reading reading;
    switch (road) {
    case Road::ImageIOFile:
    case Road::ImageIOMemory: {
        const CImageIO io;
        reading.image.reset(road == Road::ImageIOFile
                                ? io.ReadFromFile(path.c_str(), &reading.code)
                                : io.ReadFromMemory(bytes.data(), static_cast<int>(bytes.size()), &reading.code));
        return reading;
    }
    case Road::FileFetcher: {
        CFileFetcher fetcher;
        reading.code = fetcher.SetFile(path.c_str());
        TakeFirst(fetcher, reading);
        return reading;
    }
    case Road::DirectoryFetcher: {
        CDirectoryFetcher fetcher;
        reading.code = fetcher.SetDirectory(dir.path.c_str(), name.c_str());
        fetcher.StartFetching();
        TakeFirst(fetcher, reading);
        fetcher.StopFetching();
        return reading;
    }
    default: break;
    }
    COrvantaRouter router;
    Patient(router, true);
    if (road == Road::CaptureMultiPages) {
        CCapturedResultArray* results = router.CaptureMultiPages(path.c_str());
        TakeCapture(*results->GetResult(0), reading);
        results->Release();
        return reading;
    }
    CCapturedResult* result = road == Road::CaptureFile ? router.Capture(path.c_str())
                                                        : router.Capture(bytes.data(), static_cast<int>(bytes.size()));
    TakeCapture(*result, reading);
    result->Release();
    return reading;
}

// --- tests ---

TEST(PicturesAsShown, BmpsStoredEitherWayUpReadAsTheirPicture) {
    const TempDir dir;
    // Rows of 13 pixels need padding at every depth.
    const Picture colour = Noise(13, 7, false, 3);
    const Picture gray = Noise(13, 7, true, 4);
    const struct {
        const char* name;
        BmpBits bits;
        const Picture* picture;
    } kinds[] = {{"8-bit palette", BmpBits::Palette8, &gray}, {"24-bit", BmpBits::Rgb24, &colour}, {"32-bit", BmpBits::Rgb32, &colour}};
    for (const auto& kind : kinds) {
        for (bool topDown : {false, true}) {
            const Bytes bmp = Bmp(*kind.picture, kind.bits, topDown);
            for (const auto& [road, along] : kRoads) {
                SCOPED_TRACE(std::string(kind.name) + (topDown ? ", top down, " : ", bottom up, ") + along);
                const Reading reading = Read(road, dir, "picture.bmp", bmp);
                EXPECT_EQ(reading.code, 0) << reading.message;
                EXPECT_TRUE(IsPicture(reading.image.get(), *kind.picture));
            }
        }
    }
}

TEST(PicturesAsShown, TiffPagesInEveryOrientationReadAsTheirPicture) {
    const TempDir dir;
    // Not square, so that a page stored across is told by its sizes too; past a band of pixels in
    // strips, so that it is read in bands.
    const Picture small = Noise(37, 21, false, 5);
    const Picture banded = Noise(2100, 2000, true, 6);
    const struct {
        const char* name;
        const Picture* picture;
        bool gray;
        bool alpha;
        TiffLayout layout;
    } kinds[] = {
        {"R, G, B in one strip", &small, false, false, TiffLayout::OneStrip},
        {"R, G, B and alpha in tiles", &small, false, true, TiffLayout::Tiles},
        {"gray in strips, read in bands", &banded, true, false, TiffLayout::Strips},
    };
    for (const auto& kind : kinds) {
        for (int orientation = 1; orientation <= 8; ++orientation) {
            const Bytes tiff = Tiff(dir, *kind.picture, orientation, kind.gray, kind.alpha, kind.layout);
            for (const auto& [road, along] : kRoads) {
                if (kind.picture == &banded && road != Road::ImageIOMemory && road != Road::FileFetcher) continue;
                SCOPED_TRACE(std::string(kind.name) + ", orientation " + std::to_string(orientation) + ", " + along);
                const Reading reading = Read(road, dir, "picture.tiff", tiff);
                EXPECT_EQ(reading.code, 0) << reading.message;
                EXPECT_TRUE(IsPicture(reading.image.get(), *kind.picture));
            }
        }
    }
}

// PNGs of every depth and colour type, with alpha, with a tRNS chunk and with gamma chunks or
// none, read as the picture the standard says they show at 8 bits; 16-bit samples as stored, like
// 8-bit ones, whatever range they span.
TEST(PicturesAsShown, PngsOfEveryDepthReadAsTheirPictureAt8Bits) {
    const TempDir dir;
    const struct {
        const char* name;
        int colourType;
        std::vector<int> depths;
        bool transparency;
    } layouts[] = {
        {"gray", PNG_COLOR_TYPE_GRAY, {1, 2, 4, 8, 16}, false},
        {"gray, a colour transparent", PNG_COLOR_TYPE_GRAY, {1, 2, 4, 8, 16}, true},
        {"gray and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, {8, 16}, false},
        {"RGB", PNG_COLOR_TYPE_RGB, {8, 16}, false},
        {"RGB, a colour transparent", PNG_COLOR_TYPE_RGB, {8, 16}, true},
        {"RGBA", PNG_COLOR_TYPE_RGBA, {8, 16}, false},
        {"palette", PNG_COLOR_TYPE_PALETTE, {1, 2, 4, 8}, false},
        {"palette with alphas", PNG_COLOR_TYPE_PALETTE, {1, 2, 4, 8}, true},
    };
    const std::pair<PngGamma, const char*> gammas[] = {{PngGamma::None, "no gamma chunk"},
                                                       {PngGamma::Linear, "gAMA of linear light"},
                                                       {PngGamma::Inverse22, "gAMA of 1/2.2"},
                                                       {PngGamma::Srgb, "sRGB chunk"}};
    std::mt19937 noise(11);
    for (const auto& layout : layouts) {
        for (int depth : layout.depths) {
            for (const auto& [gamma, gammaName] : gammas) {
                PngImage image;
                image.colourType = layout.colourType;
                image.depth = depth;
                // Rows of 13 pixels end inside a byte at every depth below 8.
                image.width = 13;
                image.height = 6;
                image.gamma = gamma;
                const int max = (1 << depth) - 1;
                const std::size_t count = static_cast<std::size_t>(image.width * image.height * image.Channels());
                for (std::size_t at = 0; at < count; ++at) {
                    int value = static_cast<int>(noise() % static_cast<unsigned>(max + 1));
                    // Linear light is brought to a display through tables that are coarse in the
                    // darkest sixteenth; samples there would test the tables, not the reading.
                    if (gamma == PngGamma::Linear && value > 0 && value < max / 16) value += max / 16;
                    image.samples.push_back(value);
                }
                if (layout.colourType == PNG_COLOR_TYPE_PALETTE) {
                    for (int entry = 0; entry <= max; ++entry) {
                        image.palette.push_back({static_cast<png_byte>(noise()), static_cast<png_byte>(noise()),
                                                 static_cast<png_byte>(noise())});
                        // Alphas for the first half of the entries; the rest are opaque.
                        if (layout.transparency && entry <= max / 2) {
                            image.paletteAlphas.push_back(static_cast<png_byte>(noise()));
                        }
                    }
                } else if (layout.transparency) {
                    // The first pixel's colour is transparent, and every third pixel has it; a
                    // colour one off in the last sample's lowest bit stays opaque.
                    const std::size_t channels = static_cast<std::size_t>(image.Channels());
                    image.transparent.assign(image.samples.begin(), image.samples.begin() + static_cast<long>(channels));
                    const auto keyAt = [&image](std::size_t at) {
                        std::copy(image.transparent.begin(), image.transparent.end(),
                                  image.samples.begin() + static_cast<long>(at));
                    };
                    for (std::size_t at = 0; at < count; at += channels * 3) keyAt(at);
                    keyAt(channels);
                    image.samples[channels * 2 - 1] ^= 1;
                }
                const Bytes png = Png(image);
                const std::vector<Rgba> shown = Shown(image);
                for (Road road : {Road::ImageIOFile, Road::ImageIOMemory, Road::CaptureFile, Road::CaptureBytes}) {
                    SCOPED_TRACE(std::string(layout.name) + ", " + std::to_string(depth) + " bits, " + gammaName + ", " +
                                 kRoads[static_cast<int>(road)].second);
                    const Reading reading = Read(road, dir, "picture.png", png);
                    EXPECT_EQ(reading.code, 0) << reading.message;
                    // Gamma tables round once more.
                    EXPECT_TRUE(Shows(reading.image.get(), image.width, shown, gamma == PngGamma::Linear ? 1 : 0));
                }
            }
        }
    }
}

// Symbols that a mirror image hides read however their page is stored.
TEST(PicturesAsShown, SymbolsStoredTurnedOrMirroredRead) {
    const TempDir dir;
    const struct {
        zembrix::kex::BarcodeFormat format;
        const char* text;
    } symbols[] = {{zembrix::kex::BF_DATAMATRIX, "Stored as shown"}, {zembrix::kex::BF_QR_CODE, "Zembrix orientation"}};
    for (const auto& symbol : symbols) {
        const Picture picture = Symbol(symbol.format, symbol.text);
        std::vector<std::pair<std::string, Bytes>> files = {{"top-down.bmp", Bmp(picture, BmpBits::Rgb24, true)}};
        for (int orientation = 1; orientation <= 8; ++orientation) {
            files.push_back({"orientation " + std::to_string(orientation) + ".tiff",
                             Tiff(dir, picture, orientation, true, false, TiffLayout::OneStrip)});
        }
        for (const auto& [name, bytes] : files) {
            for (Road road : {Road::CaptureFile, Road::CaptureMultiPages}) {
                SCOPED_TRACE(std::string(symbol.text) + ", " + name + (road == Road::CaptureFile ? ", captured" : ", every page"));
                const Reading reading = Read(road, dir, name, bytes);
                EXPECT_EQ(reading.code, 0) << reading.message;
                EXPECT_EQ(reading.texts, std::vector<std::string>{symbol.text});
            }
        }
    }
}

// What ImageIO reads is saved as it is shown, in every format that keeps each pixel.
TEST(PicturesAsShown, ReadThenSavedIsNoMirrorImage) {
    const TempDir dir;
    const Picture picture = Noise(29, 11, false, 7);
    std::vector<std::pair<std::string, Bytes>> files = {{"top-down.bmp", Bmp(picture, BmpBits::Rgb24, true)}};
    for (int orientation = 2; orientation <= 8; ++orientation) {
        files.push_back({"orientation " + std::to_string(orientation) + ".tiff",
                         Tiff(dir, picture, orientation, false, false, TiffLayout::OneStrip)});
    }
    const CImageIO io;
    for (const auto& [name, bytes] : files) {
        int code = -1;
        std::unique_ptr<CImageData> read(io.ReadFromMemory(bytes.data(), static_cast<int>(bytes.size()), &code));
        ASSERT_EQ(code, 0) << name;
        for (auto format : {zembrix::utility::IFF_PNG, zembrix::utility::IFF_TIFF, zembrix::utility::IFF_BMP}) {
            SCOPED_TRACE(name + ", saved in format " + std::to_string(format));
            unsigned char* encoded = nullptr;
            int length = 0;
            ASSERT_EQ(io.SaveToMemory(read.get(), format, &encoded, &length), 0);
            std::unique_ptr<CImageData> back(io.ReadFromMemory(encoded, length, &code));
            zembrix::basic_structures::CCoreModule::FreeBytes(encoded);
            EXPECT_EQ(code, 0);
            EXPECT_TRUE(IsPicture(back.get(), picture));
        }
    }
}

} // namespace
