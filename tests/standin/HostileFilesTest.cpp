// Hostile input files for the stand-in router, made at test time: each must give its error, and
// take no more memory than its bound while doing so. Peak memory is the growth of the resident
// high-water mark over the call, reset before it.
#include <gtest/gtest.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include "HostileInputs.h"
#include "PdfText.h"
#include "TempDir.h"
#include "ZembrixOrvantaRouter.h"
#include "ZembrixOrvantaRouterResult.h"
#include "ZembrixOrvantaRouterStandIn.h"

namespace {

using zembrix::pul::CCapturedResult;
using zembrix::pul::CCapturedResultArray;
using zembrix::pul::COrvantaRouter;

// --- files ---

// The start of a gray PNG of the sizes given: its header and its first `rows` rows, flushed.
Bytes PngStart(std::uint32_t width, std::uint32_t height, int rows) {
    Bytes bytes;
    png_structp png = PngWriterInto(bytes);
    png_infop info = png_create_info_struct(png);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    Bytes row(width, 0x7f);
    for (int y = 0; y < rows; ++y) png_write_row(png, row.data());
    png_write_flush(png);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

Bytes Jpeg(int width, int height, bool progressive) {
    return JpegOf(
        width, height, 3, JCS_RGB,
        [progressive](jpeg_compress_struct& info) {
            if (progressive) jpeg_simple_progression(&info);
        },
        [](int y, Bytes& row) {
            for (std::size_t x = 0; x < row.size(); ++x) row[x] = static_cast<unsigned char>((x * 7 + y * 3) & 0xff);
        });
}

// The frame header's height and width replaced.
Bytes ClaimingSize(Bytes jpeg, int width, int height) {
    for (std::size_t i = 2; i + 8 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            jpeg[i + 5] = static_cast<unsigned char>(height >> 8);
            jpeg[i + 6] = static_cast<unsigned char>(height);
            jpeg[i + 7] = static_cast<unsigned char>(width >> 8);
            jpeg[i + 8] = static_cast<unsigned char>(width);
            break;
        }
    }
    return jpeg;
}

Bytes Cut(Bytes bytes, double kept) {
    bytes.resize(static_cast<std::size_t>(static_cast<double>(bytes.size()) * kept));
    return bytes;
}

// A little-endian TIFF of uncompressed 8-bit gray pages, each one strip, written field by field so
// that a test can break it: directories first, then the strips.
struct RawPage {
    std::uint32_t width;
    std::uint32_t height;
    std::size_t dataKept;           // bytes of the strip actually present
    bool stripPastEnd = false;      // the strip offset points past the end of the file
    int nextDirectory = -1;         // -1: the following page's; -2: past the end of the file; else that page's
};

Bytes RawTiff(const std::vector<RawPage>& pages) {
    constexpr std::uint32_t kEntries = 9;
    constexpr std::uint32_t kDirectorySize = 2 + kEntries * 12 + 4;
    Bytes bytes{'I', 'I', 42, 0};
    Put(bytes, 4, 8, 4);
    std::uint32_t dataAt = 8 + kDirectorySize * static_cast<std::uint32_t>(pages.size());
    for (std::size_t index = 0; index < pages.size(); ++index) {
        const RawPage& page = pages[index];
        std::size_t at = 8 + kDirectorySize * index;
        Put(bytes, at, kEntries, 2);
        at += 2;
        const std::uint32_t stripBytes = page.width * page.height;
        const std::uint32_t stripAt = page.stripPastEnd ? 0x7FFFFFF0u : dataAt;
        const std::uint32_t entries[kEntries][3] = {
            {256, 4, page.width}, {257, 4, page.height}, {258, 3, 8},       {259, 3, 1},         {262, 3, 1},
            {273, 4, stripAt},    {277, 3, 1},           {278, 4, page.height}, {279, 4, stripBytes},
        };
        for (const auto& entry : entries) {
            Put(bytes, at, entry[0], 2);
            Put(bytes, at + 2, entry[1], 2);
            Put(bytes, at + 4, 1, 4);
            Put(bytes, at + 8, entry[2], entry[1] == 3 ? 2 : 4);
            at += 12;
        }
        std::uint32_t next = 0;
        if (page.nextDirectory == -1 && index + 1 < pages.size()) next = 8 + kDirectorySize * (index + 1);
        if (page.nextDirectory == -2) next = 0x7FFFFFF0u;
        if (page.nextDirectory >= 0) next = 8 + kDirectorySize * static_cast<std::uint32_t>(page.nextDirectory);
        Put(bytes, at, next, 4);
        if (!page.stripPastEnd) dataAt += static_cast<std::uint32_t>(page.dataKept);
    }
    for (const RawPage& page : pages) {
        if (page.stripPastEnd) continue;
        for (std::size_t i = 0; i < page.dataKept; ++i) bytes.push_back(static_cast<unsigned char>(i * 13));
    }
    return bytes;
}

RawPage Whole(std::uint32_t width, std::uint32_t height) { return {width, height, std::size_t{width} * height}; }

// --- the table ---

struct Expected {
    int code;
    const char* inMessage;
};

struct HostileFile {
    const char* name;
    std::function<std::string(const TempDir&)> make;  // the path to capture
    bool allPages;
    std::vector<Expected> results;
    double maxGrowthMiB;
};

std::function<std::string(const TempDir&)> Written(std::function<Bytes(const TempDir&)> bytes) {
    return [bytes](const TempDir& dir) { return dir.Write("input", bytes(dir)); };
}

// A GIF whose logical screen claims the sizes, then ends after `extra` bytes of a colour table.
Bytes GifClaiming(std::uint16_t width, std::uint16_t height, std::size_t extra) {
    Bytes bytes = {'G', 'I', 'F', '8', '9', 'a'};
    bytes.push_back(static_cast<unsigned char>(width & 0xFF));
    bytes.push_back(static_cast<unsigned char>(width >> 8));
    bytes.push_back(static_cast<unsigned char>(height & 0xFF));
    bytes.push_back(static_cast<unsigned char>(height >> 8));
    // A global colour table of two entries, background 0, no aspect.
    bytes.insert(bytes.end(), {0x80, 0, 0});
    bytes.insert(bytes.end(), extra, 0);
    return bytes;
}

// A PDF of one empty page of the given media box.
Bytes PdfPage(const std::string& mediaBox) {
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [" + mediaBox + "] >>",
    };
    const std::string text = PdfText(objects);
    return Bytes(text.begin(), text.end());
}

std::vector<HostileFile> HostileFiles() {
    using zembrix::standin::kMaxImagePixels;
    // The largest square page a capture takes, and more of them than a gigabyte of pixels: each is
    // read on its own, whatever the pages before it took.
    const auto side = static_cast<std::uint32_t>(std::sqrt(static_cast<double>(kMaxImagePixels)));
    constexpr int kLargestPages = 9;
    const std::vector<Expected> largestWithoutStrips(kLargestPages, {EC_IMAGE_READ_FAILED, "of the TIFF"});
    const std::vector<Expected> tooLarge(4, {EC_IMAGE_READ_FAILED, "it is too large"});
    const std::vector<Expected> notRegular{{EC_FILE_TYPE_NOT_SUPPORTED, "is not a regular file"}};

    return {
        {"BMP header claiming 16384x16384", Written([](const TempDir&) { return Bmp(16384, 16384, 0); }), false,
         {{EC_IMAGE_READ_FAILED, "BMP image: it is too large"}}, 16},
        {"BMP header claiming 8000x8000", Written([](const TempDir&) { return Bmp(8000, 8000, 0); }), false,
         {{EC_IMAGE_READ_FAILED, "BMP image: it is truncated"}}, 16},
        {"BMP of height -2147483648", Written([](const TempDir&) { return Bmp(1, INT32_MIN, 64); }), false,
         {{EC_IMAGE_READ_FAILED, "BMP image: its sizes are invalid"}}, 16},
        {"BMP cut halfway", Written([](const TempDir&) { return Cut(Bmp(1000, -1000, 3000000), 0.5); }), false,
         {{EC_IMAGE_READ_FAILED, "BMP image: it is truncated"}}, 16},
        {"BMP beyond the pixel limit", Written([](const TempDir&) { return Bmp(1 << 20, 1 << 10, 0); }), false,
         {{EC_IMAGE_READ_FAILED, "BMP image: it is too large"}}, 16},
        {"PNG of 16000x8000 cut after ten rows", Written([](const TempDir&) { return PngStart(16000, 8000, 10); }),
         false, {{EC_IMAGE_READ_FAILED, "PNG image"}}, 48},
        {"JPEG cut halfway", Written([](const TempDir&) { return Cut(Jpeg(1200, 1200, false), 0.5); }), false,
         {{EC_IMAGE_READ_FAILED, "JPEG image: it is truncated"}}, 48},
        {"progressive JPEG claiming 11000x11000",
         Written([](const TempDir&) { return ClaimingSize(Jpeg(64, 64, true), 11000, 11000); }), false,
         {{EC_IMAGE_READ_FAILED, "JPEG image: it is damaged"}}, 48},
        {"four fax pages of 16384x16384", Written([](const TempDir& dir) { return FaxPages(dir, 4, 16384); }), true,
         tooLarge, 16},
        {"pages of the most pixels without their strips",
         Written([side](const TempDir&) {
             std::vector<RawPage> pages(static_cast<std::size_t>(kLargestPages), RawPage{side, side, 0, true});
             return RawTiff(pages);
         }),
         // Each page's buffer is allocated before its strip is found missing: never touched, but
         // AddressSanitizer's shadow of it is.
         true, largestWithoutStrips, 96},
        {"TIFF strip cut short", Written([](const TempDir&) { return RawTiff({{512, 512, 512 * 200}}); }), true,
         {{EC_IMAGE_READ_FAILED, "page 1 of the TIFF image"}}, 16},
        {"TIFF chain broken after two pages",
         Written([](const TempDir&) {
             RawPage second = Whole(40, 30);
             second.nextDirectory = -2;
             return RawTiff({Whole(20, 10), second, Whole(5, 5)});
         }),
         true, {{0, ""}, {0, ""}, {EC_IMAGE_READ_FAILED, "page 3 of the TIFF image: the file is damaged"}}, 16},
        {"GIF screen claiming 4097x4096", Written([](const TempDir&) { return GifClaiming(4097, 4096, 6); }),
         false, {{EC_IMAGE_READ_FAILED, "GIF image: it is too large"}}, 16},
        // What the GIF limit bounds: nine bytes a pixel of the screen, whatever the file holds.
        {"GIF of 2048x2048 cut after its colour table",
         Written([](const TempDir&) { return GifClaiming(2048, 2048, 6); }), false,
         {{EC_IMAGE_READ_FAILED, "GIF image"}}, 64},
        {"PDF page of a million points a side", Written([](const TempDir&) { return PdfPage("0 0 1000000 1000000"); }),
         true, {{EC_IMAGE_READ_FAILED, "page 1 of the PDF document: it is too large at 300 dpi"}}, 16},
        {"PDF that is no document", Written([](const TempDir&) { return Bytes{'%', 'P', 'D', 'F', '-', '1', '.', '4'}; }),
         true, {{EC_IMAGE_READ_FAILED, "PDF document: it is damaged"}}, 16},
        {"/dev/zero", [](const TempDir&) { return std::string("/dev/zero"); }, false, notRegular, 16},
        {"/dev/zero, every page", [](const TempDir&) { return std::string("/dev/zero"); }, true, notRegular, 16},
        {"a pipe without a writer", [](const TempDir& dir) { return dir.Fifo("pipe"); }, true, notRegular, 16},
        {"a directory", [](const TempDir& dir) { return dir.path; }, false, notRegular, 16},
        {"a file over 1 GiB",
         [](const TempDir& dir) { return dir.Sparse("huge.tiff", (off_t{1} << 30) + 1); }, true,
         {{EC_IMAGE_READ_FAILED, "is larger than an image file may be"}}, 16},
    };
}

std::vector<std::pair<int, std::string>> Capture(COrvantaRouter& router, const std::string& path, bool allPages) {
    std::vector<std::pair<int, std::string>> outcomes;
    if (!allPages) {
        CCapturedResult* result = router.Capture(path.c_str());
        outcomes.emplace_back(result->GetErrorCode(), result->GetErrorString());
        result->Release();
        return outcomes;
    }
    CCapturedResultArray* results = router.CaptureMultiPages(path.c_str());
    for (int index = 0; index < results->GetResultsCount(); ++index) {
        const CCapturedResult* result = results->GetResult(index);
        outcomes.emplace_back(result->GetErrorCode(), result->GetErrorString());
    }
    results->Release();
    return outcomes;
}

TEST(HostileFiles, EachGivesItsErrorWithinItsMemory) {
    const TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    COrvantaRouter router;
    for (const HostileFile& file : HostileFiles()) {
        const std::string path = file.make(dir);
        std::vector<std::pair<int, std::string>> outcomes;
        const double growth = PeakGrowthMiB([&] { outcomes = Capture(router, path, file.allPages); });
        EXPECT_LE(growth, file.maxGrowthMiB) << file.name;
        ASSERT_EQ(outcomes.size(), file.results.size()) << file.name;
        for (std::size_t index = 0; index < outcomes.size(); ++index) {
            EXPECT_EQ(outcomes[index].first, file.results[index].code) << file.name << ", result " << index << ": "
                                                                        << outcomes[index].second;
            EXPECT_NE(outcomes[index].second.find(file.results[index].inMessage), std::string::npos)
                << file.name << ", result " << index << ": " << outcomes[index].second;
        }
        std::printf("%-40s peak growth %6.1f MiB: %s\n", file.name, growth,
                    outcomes.empty() ? "" : outcomes.back().second.c_str());
    }
}

// Pages of a multi-page file are handed on one at a time: a long document of pages that each
// fit takes about one page's memory, not the document's.
TEST(HostileFiles, PagesAreDecodedOneAtATime) {
    const TempDir dir;
    const std::string path = dir.Write("pages.tiff", FaxPages(dir, 16, 2000));
    COrvantaRouter router;
    ASSERT_NO_FATAL_FAILURE(Patient(router));
    std::vector<std::pair<int, std::string>> outcomes;
    const double growth = PeakGrowthMiB([&] { outcomes = Capture(router, path, true); });
    ASSERT_EQ(outcomes.size(), 16u);
    for (const auto& outcome : outcomes) EXPECT_EQ(outcome.first, 0) << outcome.second;
    // One page takes 4 MiB of pixels and 16 MiB while libtiff reads it; sixteen kept together
    // would take 64 MiB more.
    EXPECT_LE(growth, 48) << "pages are kept";
    std::printf("sixteen pages of 2000x2000: peak growth %.1f MiB\n", growth);
}

struct SettingsFile {
    const char* name;
    std::function<std::string(const TempDir&)> make;
    int code;
    const char* inMessage;
};

TEST(HostileFiles, SettingsFilesAreReadOnlyWhenRegularAndSmall) {
    const TempDir dir;
    const SettingsFile cases[] = {
        {"/dev/zero", [](const TempDir&) { return std::string("/dev/zero"); }, EC_FILE_TYPE_NOT_SUPPORTED,
         "is not a regular file"},
        {"a pipe without a writer", [](const TempDir& d) { return d.Fifo("settings-pipe"); },
         EC_FILE_TYPE_NOT_SUPPORTED, "is not a regular file"},
        {"a directory", [](const TempDir& d) { return d.path; }, EC_FILE_TYPE_NOT_SUPPORTED, "is not a regular file"},
        {"a file over 16 MiB", [](const TempDir& d) { return d.Sparse("huge.json", (off_t{1} << 24) + 1); },
         EC_PARAMETER_VALUE_INVALID, "is larger than settings may be"},
        {"a missing file", [](const TempDir& d) { return d.path + "/missing.json"; }, EC_FILE_NOT_FOUND,
         "The file is not found"},
    };
    COrvantaRouter router;
    for (const SettingsFile& c : cases) {
        char message[1024] = {};
        EXPECT_EQ(router.InitSettingsFromFile(c.make(dir).c_str(), message, sizeof message), c.code) << c.name;
        EXPECT_NE(std::string(message).find(c.inMessage), std::string::npos) << c.name << ": " << message;
        EXPECT_EQ(router.GetParameterTemplateCount(), 4) << c.name << ": the settings changed";
    }
}

// A template name must come back whole through the 1024-byte buffer that callers pass.
TEST(HostileFiles, TemplateNamesLongerThanANameBufferAreRefusedWhenSettingsLoad) {
    const auto settings = [](const std::string& name) {
        return "{\"Templates\": [{\"Name\": \"" + name + "\"}]}";
    };
    COrvantaRouter router;
    char message[1024] = {};
    const std::string tooLong(1024, 'n');
    EXPECT_EQ(router.InitSettings(settings(tooLong).c_str(), message, sizeof message), EC_TEMPLATE_NAME_INVALID);
    EXPECT_NE(std::string(message).find("longer than 1023 bytes"), std::string::npos) << message;
    EXPECT_EQ(router.GetParameterTemplateCount(), 4);
    // Multi-byte characters count by their bytes.
    std::string longest(1021, 'n');
    longest += "\xC3\xBC";
    ASSERT_EQ(router.InitSettings(settings(longest).c_str(), message, sizeof message), 0) << message;
    char name[1024] = {};
    ASSERT_EQ(router.GetParameterTemplateName(0, name, sizeof name), 0);
    EXPECT_EQ(std::string(name), longest);
    const std::string oneMore = longest + "n";
    EXPECT_EQ(router.InitSettings(settings(oneMore).c_str(), message, sizeof message), EC_TEMPLATE_NAME_INVALID);
}

} // namespace
