// Pictures with alpha read as a viewer shows them, laid over white paper: a QR code on a
// transparent background whose hidden colour is black reads through every way in, whatever PNG
// layout holds the alpha.
#include <gtest/gtest.h>

#include <png.h>

#include <memory>
#include <string>
#include <vector>

#include "BarcodeControl.h"
#include "HostileInputs.h"
#include "TempDir.h"
#include "ZembrixCoreStandIn.h"
#include "ZembrixOrvantaRouter.h"
#include "ZembrixOrvantaRouterResult.h"
#include "ZembrixUtility.h"

namespace {

using zembrix::basic_structures::CImageData;
using zembrix::pul::CCapturedResult;
using zembrix::pul::CCapturedResultArray;
using zembrix::pul::COrvantaRouter;
using zembrix_test_control::EncodedImage;

// The text every symbol encodes, and the only text each capture below must return.
constexpr const char* kText = "transparent paper";

struct Rgba {
    int r, g, b, a;  // 0 to 255
};

// One way of storing the symbol: a PNG layout and the colours of its dark modules and its paper.
struct Layout {
    const char* name;
    int colourType;
    int bitDepth;
    Rgba dark;
    Rgba paper;
    // Gray or RGB with a tRNS chunk naming the paper's colour transparent.
    bool transparentColour = false;
};

// The value of an 8-bit channel at `depth` bits.
int Widen(int value, int depth) { return depth == 16 ? value * 257 : value; }

// Draws each symbol pixel below 128 as a dark module and every other pixel as paper. Alpha is
// carried in one of three ways: per palette entry through tRNS, as one transparent colour through
// tRNS, or as an alpha channel, depending on the layout.
Bytes Png(const EncodedImage& symbol, const Layout& layout) {
    Bytes bytes;
    png_structp png = PngWriterInto(bytes);
    png_infop info = png_create_info_struct(png);
    png_set_IHDR(png, info, static_cast<png_uint_32>(symbol.width), static_cast<png_uint_32>(symbol.height),
                 layout.bitDepth, layout.colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (layout.colourType == PNG_COLOR_TYPE_PALETTE) {
        png_color colours[2] = {{static_cast<png_byte>(layout.paper.r), static_cast<png_byte>(layout.paper.g),
                                 static_cast<png_byte>(layout.paper.b)},
                                {static_cast<png_byte>(layout.dark.r), static_cast<png_byte>(layout.dark.g),
                                 static_cast<png_byte>(layout.dark.b)}};
        png_set_PLTE(png, info, colours, 2);
        // Palette alpha goes in tRNS in index order, so the paper's alpha comes first, matching
        // the colour order above.
        png_byte alphas[2] = {static_cast<png_byte>(layout.paper.a), static_cast<png_byte>(layout.dark.a)};
        png_set_tRNS(png, info, alphas, 2, nullptr);
    }
    // A single-colour tRNS makes every pixel of exactly that colour transparent. Gray images read
    // the gray field, which is filled from the red channel.
    if (layout.transparentColour) {
        png_color_16 colour{};
        colour.gray = static_cast<png_uint_16>(layout.paper.r);
        colour.red = static_cast<png_uint_16>(layout.paper.r);
        colour.green = static_cast<png_uint_16>(layout.paper.g);
        colour.blue = static_cast<png_uint_16>(layout.paper.b);
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    png_write_info(png, info);
    // Read back from libpng after the header is set. Examples: RGBA gives 4, gray and alpha gives
    // 2, palette gives 1.
    const int channels = png_get_channels(png, info);
    const int bytesPerSample = layout.bitDepth == 16 ? 2 : 1;
    // Worked example: a 100-pixel-wide RGBA row at 16 bits is 100 * 4 * 2 = 800 bytes.
    Bytes row(static_cast<std::size_t>(symbol.width) * channels * bytesPerSample);
    for (int y = 0; y < symbol.height; ++y) {
        for (int x = 0; x < symbol.width; ++x) {
            const bool dark = symbol.pixels[static_cast<std::size_t>(y) * symbol.width + x] < 128;
            const Rgba& colour = dark ? layout.dark : layout.paper;
            std::vector<int> samples;
            // Palette pixels store an index rather than a colour, so they skip the widening below.
            if (layout.colourType == PNG_COLOR_TYPE_PALETTE) samples = {dark ? 1 : 0};
            if (layout.colourType == PNG_COLOR_TYPE_GRAY) samples = {colour.r};
            if (layout.colourType == PNG_COLOR_TYPE_GRAY_ALPHA) samples = {colour.r, colour.a};
            if (layout.colourType == PNG_COLOR_TYPE_RGB) samples = {colour.r, colour.g, colour.b};
            if (layout.colourType == PNG_COLOR_TYPE_RGBA) samples = {colour.r, colour.g, colour.b, colour.a};
            for (std::size_t sample = 0; sample < samples.size(); ++sample) {
                // Widening maps 0 to 255 onto the full range. At 16 bits, 255 becomes 65535 and 40
                // becomes 10280.
                const int value = layout.colourType == PNG_COLOR_TYPE_PALETTE ? samples[sample]
                                                                               : Widen(samples[sample], layout.bitDepth);
                unsigned char* at = &row[(static_cast<std::size_t>(x) * channels + sample) * bytesPerSample];
                // PNG stores 16-bit samples high byte first. For example, 10280 is written as 0x28
                // then 0x28.
                if (bytesPerSample == 2) {
                    at[0] = static_cast<unsigned char>(value >> 8);
                    at[1] = static_cast<unsigned char>(value & 0xff);
                } else {
                    at[0] = static_cast<unsigned char>(value);
                }
            }
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// Returns an empty list when there is no result or no decoded barcodes. Otherwise the barcodes
// result is released once its texts are copied.
std::vector<std::string> Texts(const CCapturedResult* result) {
    std::vector<std::string> texts;
    if (result == nullptr) return texts;
    zembrix::kex::CDecodedBarcodesResult* barcodes = result->GetDecodedBarcodesResult();
    if (barcodes == nullptr) return texts;
    for (int index = 0; index < barcodes->GetItemsCount(); ++index) texts.push_back(barcodes->GetItem(index)->GetText());
    barcodes->Release();
    return texts;
}

TEST(TransparentPixels, ReadAsWhitePaperThroughEveryWayIn) {
    const Rgba black{0, 0, 0, 255};
    const Rgba hidden{0, 0, 0, 0};  // transparent, its colour black
    // In most layouts the hidden paper is black at alpha 0, so ignoring alpha would leave the
    // paper as black as the ink. Over white, the partly transparent ink at alpha 200 lays to 55
    // and its paper at alpha 40 to 215, which still reads.
    const Layout layouts[] = {
        {"RGBA", PNG_COLOR_TYPE_RGBA, 8, black, hidden},
        {"RGBA, 16 bits", PNG_COLOR_TYPE_RGBA, 16, black, hidden},
        {"gray and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, black, hidden},
        {"gray and alpha, 16 bits", PNG_COLOR_TYPE_GRAY_ALPHA, 16, black, hidden},
        {"palette with alpha", PNG_COLOR_TYPE_PALETTE, 8, black, hidden},
        {"gray, black transparent", PNG_COLOR_TYPE_GRAY, 8, {40, 40, 40, 255}, hidden, true},
        {"RGB, black transparent", PNG_COLOR_TYPE_RGB, 8, {0, 0, 90, 255}, hidden, true},
        {"partly transparent ink and paper", PNG_COLOR_TYPE_RGBA, 8, {0, 0, 0, 200}, {0, 0, 0, 40}},
        {"coloured ink, paper of hidden red", PNG_COLOR_TYPE_RGBA, 8, {20, 0, 120, 255}, {255, 0, 0, 0}},
    };
    const EncodedImage symbol = zembrix_test_control::EncodeBarcode(zembrix::kex::BF_QR_CODE, kText);
    const TempDir dir;
    COrvantaRouter router;
    const std::vector<std::string> wanted{kText};
    for (const Layout& layout : layouts) {
        const Bytes png = Png(symbol, layout);
        // The same file name is rewritten for each layout.
        const std::string file = dir.Write("symbol.png", png);

        // The custom deleter releases the result even when a later ASSERT leaves the loop body
        // early.
        std::unique_ptr<CCapturedResult, void (*)(CCapturedResult*)> fromFile(
            router.Capture(file.c_str()), [](CCapturedResult* held) { held->Release(); });
        EXPECT_EQ(Texts(fromFile.get()), wanted) << layout.name << ", from a file";

        std::unique_ptr<CCapturedResult, void (*)(CCapturedResult*)> fromMemory(
            router.Capture(png.data(), static_cast<int>(png.size())), [](CCapturedResult* held) { held->Release(); });
        EXPECT_EQ(Texts(fromMemory.get()), wanted) << layout.name << ", from memory";

        // A single-page PNG must come back as exactly one result.
        CCapturedResultArray* pages = router.CaptureMultiPages(file.c_str());
        ASSERT_NE(pages, nullptr) << layout.name;
        ASSERT_EQ(pages->GetResultsCount(), 1) << layout.name;
        EXPECT_EQ(Texts(pages->GetResult(0)), wanted) << layout.name << ", every page of a file";
        pages->Release();

        // The image with its alpha, as a fetcher hands it out.
        zembrix::utility::CFileFetcher fetcher;
        ASSERT_EQ(fetcher.SetFile(file.c_str()), EC_OK) << layout.name;
        const std::unique_ptr<CImageData> image(fetcher.GetImage());
        ASSERT_NE(image, nullptr) << layout.name;
        // The fetcher hands out ARGB with alpha kept, so this capture tests compositing of an
        // in-memory image rather than the file decoder.
        EXPECT_EQ(image->GetImagePixelFormat(), zembrix::basic_structures::IPF_ARGB_8888) << layout.name;
        std::unique_ptr<CCapturedResult, void (*)(CCapturedResult*)> fromImage(
            router.Capture(image.get()), [](CCapturedResult* held) { held->Release(); });
        EXPECT_EQ(Texts(fromImage.get()), wanted) << layout.name << ", an image with alpha";

        // The grayscale image a capture's receivers get: the symbol's corner, its quiet zone, is paper.
        zembrix::intermediate_results::CIntermediateResult* units =
            zembrix::standin::ProduceCoreUnits(image.get(), "alpha", nullptr);
        ASSERT_NE(units, nullptr) << layout.name;
        // Unit 2 is expected to be the grayscale unit. If it has another type, the dynamic_cast
        // gives null and the assertion stops this layout.
        const auto* grayUnit =
            dynamic_cast<const zembrix::intermediate_results::CGrayscaleImageUnit*>(units->GetIntermediateResultUnit(2));
        ASSERT_NE(grayUnit, nullptr) << layout.name;
        // This is the expected paper gray: each channel laid over white as channel * opacity + 255
        // * (1 - opacity), then weighted 0.299, 0.587 and 0.114. Paper at alpha 0 gives 255,
        // whatever its hidden colour. Paper at alpha 40 gives about 215.
        const double opacity = layout.paper.a / 255.0;
        const auto laid = [opacity](int channel) { return channel * opacity + 255 * (1 - opacity); };
        const double paper = 0.299 * laid(layout.paper.r) + 0.587 * laid(layout.paper.g) + 0.114 * laid(layout.paper.b);
        // Byte 0 is the top-left pixel, which lies in the quiet zone. The 1.5 tolerance absorbs
        // rounding to a byte.
        EXPECT_NEAR(grayUnit->GetImageData()->GetBytes()[0], paper, 1.5) << layout.name << ", the grayscale unit";
        zembrix::standin::FreeIntermediateResult(units);
    }
}

} // namespace
