// Decodes that whoever reads asks to stop: the page being read ends cut short, from the moment the
// hook answers true, whatever the format, and no page follows it.
#include <gtest/gtest.h>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "HostileInputs.h"
#include "ImageDecoder.h"
#include "PdfText.h"
#include "TempDir.h"

namespace {

using zembrix::codec::Budget;
using zembrix::codec::Document;
using zembrix::codec::Page;

// --- files ---

// A gray PNG of noise: its compressed data takes many reads.
Bytes NoisyPng(std::uint32_t side) {
    Bytes bytes;
    png_structp png = PngWriterInto(bytes);
    png_infop info = png_create_info_struct(png);
    png_set_IHDR(png, info, side, side, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::mt19937 noise(7);
    Bytes row(side);
    for (std::uint32_t y = 0; y < side; ++y) {
        for (unsigned char& value : row) value = static_cast<unsigned char>(noise());
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

Bytes GrayJpeg(int side, bool progressive) {
    return JpegOf(
        side, side, 1, JCS_GRAYSCALE,
        [progressive](jpeg_compress_struct& info) {
            if (progressive) jpeg_simple_progression(&info);
        },
        [](int y, Bytes& row) {
            for (std::size_t x = 0; x < row.size(); ++x) row[x] = static_cast<unsigned char>((x ^ y) & 0xFF);
        });
}

// A PDF page of a hundred small squares, each a drawing operation of its own.
Bytes PdfOfSquares() {
    std::string content;
    for (int square = 0; square < 100; ++square) {
        content += std::to_string(square % 10 * 7) + " " + std::to_string(square / 10 * 7) + " 5 5 re f\n";
    }
    const std::string text = OnePagePdf(72, 72, content, "");
    return Bytes(text.begin(), text.end());
}

struct Input {
    const char* name;
    Bytes bytes;
    // Whether the format's own decoder asks the hook while it decodes a page, beyond the ask
    // before each page.
    bool asksWhileDecoding;
};

std::vector<Input> Inputs(const TempDir& dir) {
    return {
        {"PNG", NoisyPng(512), true},
        {"baseline JPEG", GrayJpeg(256, false), true},
        {"progressive JPEG", GrayJpeg(256, true), true},
        // 4096 rows in strips of 64: four bands.
        {"TIFF read in bands", FaxPages(dir, 1, 4096, 64), true},
        {"BMP", Bmp(2, 2, 16, 0xFF), false},
        {"PDF", PdfOfSquares(), true},
    };
}

// A hook that counts its asks and answers true from ask `from` on (0: never).
struct Hook {
    int asks = 0;
    int from = 0;
    std::function<bool()> Function() {
        return [this] { return ++asks >= from && from > 0; };
    }
};

Page ReadFirst(const Bytes& bytes, Hook& hook) {
    Document document;
    EXPECT_EQ(document.Open(bytes.data(), bytes.size()).code, 0);
    Budget budget;
    budget.stopRequested = hook.Function();
    return document.Read(0, 72, budget);
}

void ExpectCutShort(const Page& page) {
    EXPECT_TRUE(page.cutShort);
    EXPECT_EQ(page.code, EC_IMAGE_READ_FAILED);
    EXPECT_EQ(page.image, nullptr);
    EXPECT_NE(page.message.find("reading was stopped"), std::string::npos) << page.message;
}

TEST(StoppedDecodes, AHookAnsweringTrueCutsThePageShort) {
    const TempDir dir;
    for (const Input& input : Inputs(dir)) {
        SCOPED_TRACE(input.name);
        Hook never;
        const Page whole = ReadFirst(input.bytes, never);
        ASSERT_NE(whole.image, nullptr) << whole.message;
        EXPECT_FALSE(whole.cutShort);

        Hook always;
        always.from = 1;
        ExpectCutShort(ReadFirst(input.bytes, always));
        EXPECT_EQ(always.asks, 1) << "read on after the hook answered true";

        zembrix::codec::DecodeOptions options;
        options.stopRequested = always.Function();
        int pages = 0;
        const zembrix::codec::Outcome outcome = zembrix::codec::Decode(
            input.bytes.data(), input.bytes.size(), options, [&](Page, int, int) { ++pages; });
        EXPECT_TRUE(outcome.cutShort);
        EXPECT_TRUE(outcome.code == 0 || outcome.code == EC_IMAGE_READ_FAILED) << outcome.code;
        EXPECT_LE(pages, 1);

        if (!input.asksWhileDecoding) continue;
        // Asked through the decode, the hook ends it where it answers true, halfway.
        ASSERT_GE(never.asks, 3) << "asked too seldom while decoding";
        Hook halfway;
        halfway.from = never.asks / 2 + 1;
        ExpectCutShort(ReadFirst(input.bytes, halfway));
        EXPECT_EQ(halfway.asks, halfway.from) << "read on after the hook answered true";
    }
}

TEST(StoppedDecodes, NoPageFollowsOneCutShort) {
    const TempDir dir;
    const Bytes tiff = FaxPages(dir, 3, 4096, 64);
    Hook hook;
    zembrix::codec::DecodeOptions options;
    options.allPages = true;
    options.stopRequested = hook.Function();
    std::vector<Page> pages;
    // Stops on the second page's second band.
    hook.from = -1;
    zembrix::codec::Outcome outcome =
        zembrix::codec::Decode(tiff.data(), tiff.size(), options, [&](Page page, int, int) {
            pages.push_back(std::move(page));
            if (pages.size() == 1) hook.from = hook.asks + 2;
        });
    EXPECT_TRUE(outcome.cutShort);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_NE(pages[0].image, nullptr) << pages[0].message;
    ExpectCutShort(pages[1]);
    EXPECT_NE(pages[1].message.find("page 2"), std::string::npos) << pages[1].message;
}

} // namespace
