// The stand-in utility library on its own: every readable pixel format written and read back,
// files that are no regular files, saving without overwriting, and binary crops that do not start
// on a byte.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TempDir.h"
#include "ZembrixStandInProbe.h"
#include "ZembrixUtility.h"

namespace {

using zembrix::basic_structures::CImageData;
using zembrix::basic_structures::CRect;
using zembrix::basic_structures::ImagePixelFormat;
using namespace zembrix::utility;
using namespace zembrix::basic_structures;

// Pixel bytes together with their width, height, stride and format; Image() builds a CImageData
// over data.data() with a null tag, so a test keeps the Bytes in scope while it uses that image.
struct Bytes {
    std::vector<unsigned char> data;
    int width;
    int height;
    int stride;
    ImagePixelFormat format;

    CImageData Image() const {
        return CImageData(static_cast<unsigned long>(data.size()), data.data(), nullptr, width, height, stride, format);
    }
};

// Takes ownership of an image returned by the library so it is deleted at scope end; a null result
// stays a null pointer, which the tests assert on.
std::unique_ptr<CImageData> Own(CImageData* image) { return std::unique_ptr<CImageData>(image); }

// Collects only the bytes each row really uses, dropping stride padding, so two images with
// different strides compare equal when their pixels match.
std::vector<unsigned char> Pixels(const CImageData& image) {
    std::vector<unsigned char> rows;
    // Bytes a row: gray 1 per pixel, RGB 3, ARGB 4, and any other format counted as packed bits
    // rounded up to whole bytes, e.g. 10 binary pixels give (10 + 7) / 8 = 2.
    const int rowBytes = image.GetImagePixelFormat() == IPF_GRAYSCALED ? image.GetWidth()
                         : image.GetImagePixelFormat() == IPF_RGB_888  ? image.GetWidth() * 3
                         : image.GetImagePixelFormat() == IPF_ARGB_8888 ? image.GetWidth() * 4
                                                                         : (image.GetWidth() + 7) / 8;
    for (int y = 0; y < image.GetHeight(); ++y) {
        const unsigned char* row = image.GetBytes() + static_cast<std::size_t>(y) * image.GetStride();
        rows.insert(rows.end(), row, row + rowBytes);
    }
    return rows;
}

// Noise with a stride wider than the row, so that padding must be skipped.
Bytes Noise(int width, int height, int channels, ImagePixelFormat format, unsigned seed) {
    // Three spare bytes on every row, e.g. 13 RGB pixels use 39 bytes of a 42-byte stride, so a
    // codec that ignored the stride would read the wrong bytes.
    const int stride = width * channels + 3;
    Bytes bytes{std::vector<unsigned char>(static_cast<std::size_t>(stride) * height), width, height, stride, format};
    // A linear congruential step on the seed, each byte taken from the new state shifted down 16
    // bits; the same seed always gives the same noise.
    for (unsigned char& byte : bytes.data) byte = static_cast<unsigned char>((seed = seed * 1103515245u + 12345u) >> 16);
    return bytes;
}

// Encodes to memory and decodes the result, expecting code 0 from both; the encoded buffer goes
// back through CCoreModule::FreeBytes, and a failed decode comes back as a null pointer for the
// caller to assert on.
std::unique_ptr<CImageData> RoundTrip(const CImageData& image, ImageFileFormat format) {
    CImageIO io;
    unsigned char* encoded = nullptr;
    int length = 0;
    EXPECT_EQ(io.SaveToMemory(&image, format, &encoded, &length), 0);
    int code = -1;
    auto decoded = Own(io.ReadFromMemory(encoded, length, &code));
    EXPECT_EQ(code, 0);
    CCoreModule::FreeBytes(encoded);
    return decoded;
}

} // namespace

TEST(UtilityImages, LosslessFormatsKeepEveryPixelOfGrayColourAndAlpha) {
    // Counted before the round trips and compared at the end, so any encoded buffer left unfreed
    // shows up as a changed count.
    const long buffers = zembrix::standin::LiveCallerBufferCount();
    struct Case {
        ImageFileFormat file;
        ImagePixelFormat pixels;
        int channels;
        ImagePixelFormat readBack;
    };
    // Each case reads back in the pixel format it was written in; BMP is run only for colour and
    // alpha.
    const Case cases[] = {
        {IFF_PNG, IPF_GRAYSCALED, 1, IPF_GRAYSCALED}, {IFF_PNG, IPF_RGB_888, 3, IPF_RGB_888},
        {IFF_PNG, IPF_ARGB_8888, 4, IPF_ARGB_8888},   {IFF_TIFF, IPF_GRAYSCALED, 1, IPF_GRAYSCALED},
        {IFF_TIFF, IPF_RGB_888, 3, IPF_RGB_888},      {IFF_TIFF, IPF_ARGB_8888, 4, IPF_ARGB_8888},
        {IFF_BMP, IPF_RGB_888, 3, IPF_RGB_888},       {IFF_BMP, IPF_ARGB_8888, 4, IPF_ARGB_8888},
    };
    for (const Case& c : cases) {
        // The seed depends on the file format so each case gets different noise, and the odd width
        // of 13 leaves rows that fill no word evenly.
        const Bytes source = Noise(13, 7, c.channels, c.pixels, 7u + c.file);
        const CImageData image = source.Image();
        auto decoded = RoundTrip(image, c.file);
        ASSERT_NE(decoded, nullptr) << c.file << "/" << c.pixels;
        EXPECT_EQ(decoded->GetImagePixelFormat(), c.readBack);
        EXPECT_EQ(Pixels(*decoded), Pixels(image)) << c.file << "/" << c.pixels;
    }
    EXPECT_EQ(zembrix::standin::LiveCallerBufferCount(), buffers);
}

TEST(UtilityImages, OtherPixelFormatsAreWrittenAsTheirGrayOrColour) {
    // Binary rows of 10 pixels: 1011 0000 11, then the same inverted.
    const Bytes binary{{0xB0, 0xC0, 0xB0, 0xC0}, 10, 2, 2, IPF_BINARY};
    // Gray values for the first row in IPF_BINARY: 0xB0 then the top two bits of 0xC0 give
    // 1,0,1,1,0,0,0,0,1,1, a set bit reading as 255; the inverted format expects 255 minus each.
    const std::vector<unsigned char> white = {255, 0, 255, 255, 0, 0, 0, 0, 255, 255};
    for (ImagePixelFormat format : {IPF_BINARY, IPF_BINARYINVERTED}) {
        Bytes source = binary;
        source.format = format;
        auto decoded = RoundTrip(source.Image(), IFF_PNG);
        ASSERT_NE(decoded, nullptr);
        // Both binary formats come back as gray, one byte a pixel, which is why the expected rows
        // hold 0 and 255 and not bits.
        ASSERT_EQ(decoded->GetImagePixelFormat(), IPF_GRAYSCALED);
        std::vector<unsigned char> expected;
        for (int row = 0; row < 2; ++row) {
            for (unsigned char value : white) expected.push_back(format == IPF_BINARY ? value : 255 - value);
        }
        EXPECT_EQ(Pixels(*decoded), expected);
    }
    // 565: red, green, blue, white; 555: the same.
    const Bytes rgb565{{0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF}, 4, 1, 8, IPF_RGB_565};
    const Bytes rgb555{{0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0xFF, 0x7F}, 4, 1, 8, IPF_RGB_555};
    for (const Bytes* source : {&rgb565, &rgb555}) {
        auto decoded = RoundTrip(source->Image(), IFF_PNG);
        ASSERT_NE(decoded, nullptr);
        ASSERT_EQ(decoded->GetImagePixelFormat(), IPF_RGB_888);
        const std::vector<unsigned char> pixels = Pixels(*decoded);
        const int expected[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
        for (int i = 0; i < 12; ++i) {
            // Each channel is checked only as high (0xF0 or more) or not, so the exact scaling up
            // from 5 or 6 bits does not matter.
            EXPECT_EQ(pixels[i] >= 0xF0, expected[i / 3][i % 3] == 1) << source->format << " byte " << i;
        }
    }
    // NV21 of mid gray: Y 128, V and U 128.
    const Bytes nv21{std::vector<unsigned char>(4 * 2 + 4, 128), 4, 2, 4, IPF_NV21};
    // Twelve bytes: a 4 by 2 luma plane followed by 4 bytes of interleaved chroma, all 128.
    auto gray = RoundTrip(nv21.Image(), IFF_PNG);
    ASSERT_NE(gray, nullptr);
    // A margin of 2 allows for rounding in the conversion from luma and chroma to gray.
    for (unsigned char value : Pixels(*gray)) EXPECT_NEAR(value, 128, 2);
}

TEST(UtilityImages, ImagesWhoseBytesDoNotHoldTheirRowsAreRefused) {
    CImageIO io;
    unsigned char* encoded = nullptr;
    // Starts nonzero so the checks below show a refused save resets it to 0.
    int length = 7;
    // Stride 12 over 2 rows needs 24 bytes but only 20 are given; the other bad images have a
    // stride of 11 below the 12 bytes of 4 RGB pixels, an unknown format 99, and an NV21 image of
    // odd width 3.
    const Bytes shortRows{std::vector<unsigned char>(20), 4, 2, 12, IPF_RGB_888};
    EXPECT_EQ(io.SaveToMemory(nullptr, IFF_PNG, &encoded, &length), EC_NULL_POINTER);
    for (const Bytes& bad : {shortRows, Bytes{std::vector<unsigned char>(24), 4, 2, 11, IPF_RGB_888},
                             Bytes{std::vector<unsigned char>(24), 3, 2, 12, static_cast<ImagePixelFormat>(99)},
                             Bytes{std::vector<unsigned char>(30), 3, 2, 3, IPF_NV21}}) {
        const CImageData image = bad.Image();
        EXPECT_EQ(io.SaveToMemory(&image, IFF_PNG, &encoded, &length), EC_PARAMETER_VALUE_INVALID);
        // A refused save leaves no buffer to free.
        EXPECT_EQ(encoded, nullptr);
        EXPECT_EQ(length, 0);
    }
    const Bytes fine = Noise(2, 2, 1, IPF_GRAYSCALED, 1);
    const CImageData image = fine.Image();
    // Valid pixels but an unknown file format number give a different error from bad pixels.
    EXPECT_EQ(io.SaveToMemory(&image, static_cast<ImageFileFormat>(9), &encoded, &length), EC_FILE_TYPE_NOT_SUPPORTED);
}

TEST(UtilityImages, OnlyRegularFilesAreReadAndNothingBlocks) {
    TempDir dir;
    const std::string fifo = dir.File("pipe.png");
    // Opening a FIFO for reading in blocking mode waits for a writer, so the reads below return
    // only if the path is turned away without such an open.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    CImageIO io;
    const std::pair<std::string, int> cases[] = {
        {fifo, EC_FILE_TYPE_NOT_SUPPORTED},
        {dir.File(""), EC_FILE_TYPE_NOT_SUPPORTED},
        {dir.File("missing.png"), EC_FILE_NOT_FOUND},
    };
    for (const auto& [path, expected] : cases) {
        int code = 0;
        EXPECT_EQ(io.ReadFromFile(path.c_str(), &code), nullptr) << path;
        EXPECT_EQ(code, expected) << path;
    }
    const Bytes source = Noise(3, 3, 1, IPF_GRAYSCALED, 5);
    const CImageData image = source.Image();
    // Even with overwrite allowed, a FIFO is not a file that can be saved to.
    EXPECT_EQ(io.SaveToFile(&image, fifo.c_str(), true), EC_FILE_SAVE_FAILED);
}

TEST(UtilityImages, SavingWithoutOverwriteLeavesAnExistingFileAlone) {
    TempDir dir;
    // An upper-case extension, which the later successful save shows is still taken as PNG.
    const std::string path = dir.File("kept.PNG");
    { std::ofstream(path) << "kept"; }
    CImageIO io;
    const Bytes source = Noise(3, 3, 3, IPF_RGB_888, 9);
    const CImageData image = source.Image();
    // With overwrite off, an existing file makes the save fail and its contents stay as they were.
    EXPECT_EQ(io.SaveToFile(&image, path.c_str(), false), EC_FILE_SAVE_FAILED);
    std::ifstream kept(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");

    EXPECT_EQ(io.SaveToFile(&image, path.c_str(), true), 0);
    int code = -1;
    auto read = Own(io.ReadFromFile(path.c_str(), &code));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Pixels(*read), Pixels(image));
    // An image read from a file carries a CFileImageTag holding the path it came from.
    const auto* tag = dynamic_cast<const CFileImageTag*>(read->GetImageTag());
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(std::string(tag->GetFilePath()), path);
    // An extension with no supported writer is refused even with overwrite on.
    EXPECT_EQ(io.SaveToFile(&image, dir.File("picture.gif").c_str(), true), EC_FILE_TYPE_NOT_SUPPORTED);
}

TEST(UtilityImages, BinaryCropsStartAnywhereInAByteAndKeepTheirFormat) {
    // 12 pixels a row; row y has pixel x set when (x + y) % 3 == 0.
    Bytes source{std::vector<unsigned char>(2 * 3), 12, 3, 2, IPF_BINARYINVERTED};
    // Pixels are packed most significant bit first, two bytes a row, the last four bits of each
    // row unused.
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 12; ++x) {
            if ((x + y) % 3 == 0) source.data[y * 2 + x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
        }
    }
    const CImageData image = source.Image();
    // The expected size treats both edges as inclusive: right cut to the last column 11 gives 11 -
    // 5 + 1 = 7 columns, and rows 1 to 2 give 2.
    CRect rect;
    rect.left = 5;
    rect.top = 1;
    rect.right = 14;  // beyond the image: cut to it
    rect.bottom = 2;
    int code = -1;
    auto crop = Own(CImageProcessor().CropImage(&image, rect, &code));
    ASSERT_EQ(code, 0);
    ASSERT_NE(crop, nullptr);
    EXPECT_EQ(crop->GetImagePixelFormat(), IPF_BINARYINVERTED);
    EXPECT_EQ(crop->GetWidth(), 7);
    EXPECT_EQ(crop->GetHeight(), 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 7; ++x) {
            // The crop starts its rows at bit 7 of a fresh byte, though its first column, 5, sat
            // at bit 2 of the source.
            const bool set = ((crop->GetBytes()[y * crop->GetStride() + x / 8] >> (7 - x % 8)) & 1) != 0;
            // Crop pixel (x, y) is source pixel (x + 5, y + 1), so the same (x + y) % 3 pattern
            // applies with those offsets.
            EXPECT_EQ(set, (x + 5 + y + 1) % 3 == 0) << x << "," << y;
        }
    }
    // Column 12 is past the last column, 11, so nothing is left to crop.
    rect.left = 12;
    EXPECT_EQ(CImageProcessor().CropImage(&image, rect, &code), nullptr);
    EXPECT_EQ(code, EC_PARAMETER_VALUE_INVALID);
}

TEST(UtilityImages, LinesReachingFarBeyondTheImageAreDrawnWhereTheyCrossIt) {
    const Bytes white{std::vector<unsigned char>(20 * 20, 255), 20, 20, 20, IPF_GRAYSCALED};
    const CImageData image = white.Image();
    // Endpoints at the limits of int, so any clipping that subtracted or added them carelessly
    // would overflow.
    const CLineSegment lines[] = {
        CLineSegment(ZBPoint_<int>(INT_MIN, 10), ZBPoint_<int>(INT_MAX, 10)),
        CLineSegment(ZBPoint_<int>(5, INT_MIN), ZBPoint_<int>(5, INT_MAX)),
    };
    CImageDrawer drawer;
    // Thickness 3 on a gray source; the result is read as 3 bytes a pixel, with one red row or
    // column on each side of the line.
    auto drawn = Own(drawer.DrawOnImage(&image, lines, 2, CImageDrawer::kDefaultColour, 3));
    ASSERT_NE(drawn, nullptr);
    const auto red = [&](int x, int y) {
        const unsigned char* pixel = drawn->GetBytes() + y * drawn->GetStride() + x * 3;
        return pixel[0] == 255 && pixel[1] == 0 && pixel[2] == 0;
    };
    for (int x : {0, 12, 19}) EXPECT_TRUE(red(x, 9) && red(x, 10) && red(x, 11) && !red(x, 8) && !red(x, 12)) << x;
    for (int y : {0, 15, 19}) EXPECT_TRUE(red(4, y) && red(5, y) && red(6, y) && !red(3, y) && !red(7, y)) << y;
    // A thickness of 65536 is refused outright.
    EXPECT_EQ(drawer.DrawOnImage(&image, lines, 2, CImageDrawer::kDefaultColour, 65536), nullptr);
    // A null line array is refused; colour and thickness here come from the method's defaults.
    EXPECT_EQ(drawer.DrawOnImage(&image, static_cast<const CLineSegment*>(nullptr), 1), nullptr);
}
