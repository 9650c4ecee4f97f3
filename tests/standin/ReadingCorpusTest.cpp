// Reading generated photos and scans through the stand-in router: every symbol once, with its text,
// located as it lies, nothing where there is none; and no damaged GS1 DataBar ends the process on
// any capture path.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ZXing/ReadBarcode.h>
#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "DecoderNames.h"
#include "HostileInputs.h"
#include "PdfText.h"
#include "ReadingCorpus.h"
#include "TempDir.h"
#include "ZembrixBarcodeReader.h"
#include "ZembrixOrvantaRouter.h"
#include "ZembrixOrvantaRouterResult.h"
#include "ZembrixUtility.h"

namespace zembrix_corpus {

// How a failing comparison shows a symbol.
void PrintTo(const Expected& symbol, std::ostream* out) { *out << symbol.format << " \"" << symbol.text << "\""; }

} // namespace zembrix_corpus

namespace {

using zembrix::basic_structures::CImageData;
using zembrix::pul::CCapturedResult;
using zembrix::pul::CCapturedResultArray;
using zembrix::pul::COrvantaRouter;
using zembrix_corpus::CorpusImage;
using zembrix_corpus::Expected;

constexpr const char* kTemplates = R"({"Templates": [{"Name": "Default"},
    {"Name": "AddOns", "BarcodeReaderSettings": {"EanUpcAddOn": "Read"}}]})";

CImageData View(const CorpusImage& image) {
    return CImageData(static_cast<unsigned long>(image.pixels.size()), image.pixels.data(), nullptr, image.width,
                      image.height, image.width, zembrix::basic_structures::IPF_GRAYSCALED);
}

// Whether an item is located as it lies: its corners clockwise from the start of its top edge, so
// that corner 0 to 1 runs along its angle, give or take the slant of lines read across a turned
// symbol. zxing-cpp 1.4 gives a MaxiCode no corners at all.
bool LocatedAsItLies(const zembrix::kex::CBarcodeResultItem& item) {
    const auto& p = item.GetLocation().points;
    long long twiceArea = 0;  // positive for clockwise corners, y growing downwards
    for (int corner = 0; corner < 4; ++corner) {
        const int next = (corner + 1) % 4;
        twiceArea += static_cast<long long>(p[corner][0]) * p[next][1] - static_cast<long long>(p[next][0]) * p[corner][1];
    }
    if (twiceArea == 0) return std::string(item.GetFormatString()) == "MAXICODE";
    const double along = std::atan2(p[1][1] - p[0][1], p[1][0] - p[0][0]) * 180 / M_PI;
    const double difference = std::fmod(std::fabs(along - item.GetAngle()), 360.0);
    return twiceArea > 0 && std::min(difference, 360.0 - difference) <= 45;
}

// The barcodes of a result, in order; `misplaced` counts those not located as they lie.
std::vector<Expected> Barcodes(const CCapturedResult& result, int& misplaced) {
    std::vector<Expected> found;
    std::unique_ptr<zembrix::kex::CDecodedBarcodesResult, void (*)(zembrix::kex::CDecodedBarcodesResult*)> barcodes(
        result.GetDecodedBarcodesResult(), [](zembrix::kex::CDecodedBarcodesResult* held) {
            if (held != nullptr) held->Release();
        });
    if (barcodes == nullptr) return found;
    for (int index = 0; index < barcodes->GetItemsCount(); ++index) {
        const zembrix::kex::CBarcodeResultItem* item = barcodes->GetItem(index);
        found.push_back({item->GetFormatString(), item->GetText()});
        misplaced += LocatedAsItLies(*item) ? 0 : 1;
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::string Listed(const std::vector<Expected>& barcodes) {
    std::ostringstream text;
    for (const Expected& barcode : barcodes) text << "\n    " << barcode.format << " \"" << barcode.text << "\"";
    return barcodes.empty() ? " nothing" : text.str();
}

TEST(ReadingCorpus, EverySymbolIsReadOnceWithItsTextAndNothingElseAndLocatedAsItLies) {
    COrvantaRouter router;
    ASSERT_EQ(router.InitSettings(kTemplates), EC_OK);
    int read = 0;
    int expected = 0;
    for (const CorpusImage& image : zembrix_corpus::ReadingCorpus()) {
        const CImageData data = View(image);
        CCapturedResult* result = router.Capture(&data, image.readAddOns ? "AddOns" : "Default");
        ASSERT_NE(result, nullptr) << image.name;
        EXPECT_EQ(result->GetErrorCode(), EC_OK) << image.name;
        std::vector<Expected> wanted = image.expected;
        std::sort(wanted.begin(), wanted.end());
        int misplaced = 0;
        const std::vector<Expected> found = Barcodes(*result, misplaced);
        result->Release();
        EXPECT_EQ(found, wanted) << image.name << ": read" << Listed(found) << "\n  instead of" << Listed(wanted);
        EXPECT_EQ(misplaced, 0) << image.name << ": barcodes not located as they lie";
        expected += static_cast<int>(wanted.size());
        for (const Expected& barcode : wanted) {
            read += static_cast<int>(std::count(found.begin(), found.end(), barcode) > 0);
        }
    }
    RecordProperty("symbols", expected);
    RecordProperty("read", read);
}

// Print workflows write JPEGs in ink: the corpus inked in black alone, as CMYK, as Adobe's inverted
// CMYK and as Adobe's YCCK, reads as the corpus does.
TEST(ReadingCorpus, InkedInCmykEverySymbolIsReadOnceWithItsText) {
    enum class Ink { Cmyk, AdobeCmyk, AdobeYcck };
    const struct {
        const char* name;
        Ink ink;
    } inks[] = {{"CMYK", Ink::Cmyk}, {"Adobe's inverted CMYK", Ink::AdobeCmyk}, {"Adobe's YCCK", Ink::AdobeYcck}};
    COrvantaRouter router;
    ASSERT_EQ(router.InitSettings(kTemplates), EC_OK);
    for (const CorpusImage& image : zembrix_corpus::ReadingCorpus()) {
        std::vector<Expected> wanted = image.expected;
        std::sort(wanted.begin(), wanted.end());
        for (const auto& ink : inks) {
            const bool inverted = ink.ink != Ink::Cmyk;
            const Bytes jpeg = JpegOf(
                image.width, image.height, 4, JCS_CMYK,
                [&ink](jpeg_compress_struct& info) {
                    jpeg_set_quality(&info, 100, TRUE);
                    if (ink.ink == Ink::AdobeYcck) jpeg_set_colorspace(&info, JCS_YCCK);
                    if (ink.ink == Ink::Cmyk) info.write_Adobe_marker = FALSE;
                },
                [&](int y, Bytes& row) {
                    for (int x = 0; x < image.width; ++x) {
                        const unsigned char black = static_cast<unsigned char>(
                            255 - image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                                               static_cast<std::size_t>(x)]);
                        unsigned char* pixel = &row[static_cast<std::size_t>(x) * 4];
                        pixel[0] = pixel[1] = pixel[2] = inverted ? 255 : 0;
                        pixel[3] = inverted ? static_cast<unsigned char>(255 - black) : black;
                    }
                });
            CCapturedResult* result =
                router.Capture(jpeg.data(), static_cast<int>(jpeg.size()), image.readAddOns ? "AddOns" : "Default");
            ASSERT_NE(result, nullptr) << image.name;
            EXPECT_EQ(result->GetErrorCode(), EC_OK) << image.name << " in " << ink.name << ": "
                                                     << result->GetErrorString();
            int misplaced = 0;
            const std::vector<Expected> found = Barcodes(*result, misplaced);
            result->Release();
            EXPECT_EQ(found, wanted) << image.name << " in " << ink.name << ": read" << Listed(found)
                                     << "\n  instead of" << Listed(wanted);
        }
    }
}

// Scanned documents come as PDF pages that each hold their scan at the page's resolution: drawn
// pixel for pixel, the corpus reads as it does.
TEST(ReadingCorpus, InPdfPagesEverySymbolIsReadOnceWithItsText) {
    COrvantaRouter router;
    ASSERT_EQ(router.InitSettings(kTemplates), EC_OK);
    for (const CorpusImage& image : zembrix_corpus::ReadingCorpus()) {
        std::vector<Expected> wanted = image.expected;
        std::sort(wanted.begin(), wanted.end());
        // 300 dpi is 6 points to 25 pixels.
        const std::string width = std::to_string(image.width * 6 / 25.0);
        const std::string height = std::to_string(image.height * 6 / 25.0);
        const std::string pdf = OnePagePdf(
            image.width * 6 / 25.0, image.height * 6 / 25.0, "q " + width + " 0 0 " + height + " 0 0 cm /I Do Q",
            "/XObject << /I 5 0 R >>",
            {PdfStream("/Type /XObject /Subtype /Image /Width " + std::to_string(image.width) + " /Height " +
                           std::to_string(image.height) + " /ColorSpace /DeviceGray /BitsPerComponent 8",
                       std::string(image.pixels.begin(), image.pixels.end()))});
        CCapturedResult* result = router.Capture(reinterpret_cast<const unsigned char*>(pdf.data()),
                                                 static_cast<int>(pdf.size()), image.readAddOns ? "AddOns" : "Default");
        ASSERT_NE(result, nullptr) << image.name;
        EXPECT_EQ(result->GetErrorCode(), EC_OK) << image.name << ": " << result->GetErrorString();
        int misplaced = 0;
        const std::vector<Expected> found = Barcodes(*result, misplaced);
        result->Release();
        EXPECT_EQ(found, wanted) << image.name << ": read" << Listed(found) << "\n  instead of" << Listed(wanted);
    }
}

// What zxing-cpp's ReadBarcodes reads of the pixels, in a child process: zxing-cpp 1.4 can end the
// process on a failed assertion (a GS1 DataBar seen on many rows), and then reads nothing.
std::vector<Expected> ZxingReads(const std::vector<unsigned char>& pixels, int width, int height) {
    int pipe[2];
    if (::pipe(pipe) != 0) return {};
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        ::close(pipe[0]);
        std::freopen("/dev/null", "w", stderr);
        std::string listed;
        const ZXing::ImageView view(pixels.data(), width, height, ZXing::ImageFormat::Lum);
        for (const ZXing::Result& result : ZXing::ReadBarcodes(view)) {
            listed += zembrix_corpus::NameOf(result.format()) + '\t' + result.text() + '\n';
        }
        const bool written = ::write(pipe[1], listed.data(), listed.size()) == static_cast<ssize_t>(listed.size());
        _exit(written ? 0 : 1);
    }
    ::close(pipe[1]);
    std::string listed;
    char buffer[4096];
    for (ssize_t count; (count = ::read(pipe[0], buffer, sizeof buffer)) > 0;) {
        listed.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(pipe[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    std::vector<Expected> read;
    std::istringstream lines(listed);
    for (std::string format, text; std::getline(lines, format, '\t') && std::getline(lines, text);) {
        read.push_back({format, text});
    }
    std::sort(read.begin(), read.end());
    read.erase(std::unique(read.begin(), read.end()), read.end());
    return read;
}

// Dim scans stored in 16-bit PNGs read as their 8-bit twins do, from a file and from bytes, and
// every symbol that zxing-cpp reads on the twin's pixels is read.
TEST(ReadingCorpus, In16BitPngsOfNarrowRangeEverySymbolIsReadAsAt8Bits) {
    const TempDir dir;
    COrvantaRouter router;
    ASSERT_EQ(router.InitSettings(kTemplates), EC_OK);
    for (const CorpusImage& image : zembrix_corpus::ReadingCorpus()) {
        // Add-ons ignored, as zxing-cpp ignores them by default.
        const char* name = "Default";
        const auto twinOf = [](unsigned char value) { return EightBitSample(DimSixteenBitSample(value)); };
        std::vector<unsigned char> twin = image.pixels;
        for (unsigned char& value : twin) value = static_cast<unsigned char>(twinOf(value));
        const Bytes eight = GrayPngOf(image.width, image.pixels, 8, twinOf);
        const Bytes sixteen = GrayPngOf(image.width, image.pixels, 16, DimSixteenBitSample);
        const auto read = [&](CCapturedResult* result) {
            int misplaced = 0;
            std::vector<Expected> found;
            if (result == nullptr) return found;
            EXPECT_EQ(result->GetErrorCode(), EC_OK) << image.name << ": " << result->GetErrorString();
            found = Barcodes(*result, misplaced);
            result->Release();
            return found;
        };
        const std::vector<Expected> atEight = read(router.Capture(eight.data(), static_cast<int>(eight.size()), name));
        const std::vector<Expected> fromBytes =
            read(router.Capture(sixteen.data(), static_cast<int>(sixteen.size()), name));
        const std::vector<Expected> fromFile = read(router.Capture(dir.Write("dim.png", sixteen).c_str(), name));
        EXPECT_EQ(fromBytes, atEight) << image.name << ", from bytes: read" << Listed(fromBytes) << "\n  at 8 bits"
                                      << Listed(atEight);
        EXPECT_EQ(fromFile, atEight) << image.name << ", from a file: read" << Listed(fromFile) << "\n  at 8 bits"
                                     << Listed(atEight);
        for (const Expected& symbol : ZxingReads(twin, image.width, image.height)) {
            EXPECT_TRUE(std::binary_search(fromBytes.begin(), fromBytes.end(), symbol))
                << image.name << ": zxing-cpp reads " << symbol.format << " \"" << symbol.text << "\" at 8 bits";
        }
    }
}

// A stacked GS1 DataBar lies where its image was pasted, however far down or along a large page:
// past the first band of lines read at once, and past the size at which only every other line is.
TEST(ReadingCorpus, StackedDataBarsFarIntoALargePageAreLocatedWhereTheyLie) {
    const struct {
        const char* name;
        int offset;     // pixels of paper before the image
        bool turned;    // a quarter clockwise, so that the page's columns cross it
    } placements[] = {{"down a page of two bands", 400, false}, {"down a page read every other line", 1000, false},
                      {"turned, along a page of two bands", 400, true},
                      {"turned, along a page read every other line", 1000, true}};
    COrvantaRouter router;
    int stacked = 0;
    for (const CorpusImage& image : zembrix_corpus::ReadingCorpus()) {
        if (image.name.find("DataBar") == std::string::npos || image.name.find("stacked") == std::string::npos ||
            image.name.find("across") != std::string::npos || image.name.find("edges") != std::string::npos) {
            continue;
        }
        ++stacked;
        for (const auto& placement : placements) {
            const int width = placement.turned ? placement.offset + image.height : image.width;
            const int height = placement.turned ? image.width : placement.offset + image.height;
            std::vector<unsigned char> page(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 255);
            for (int y = 0; y < image.height; ++y) {
                for (int x = 0; x < image.width; ++x) {
                    const int column = placement.turned ? placement.offset + image.height - 1 - y : x;
                    const int row = placement.turned ? x : placement.offset + y;
                    page[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                         static_cast<std::size_t>(column)] =
                        image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                                     static_cast<std::size_t>(x)];
                }
            }
            const CImageData data(static_cast<unsigned long>(page.size()), page.data(), nullptr, width, height, width,
                                  zembrix::basic_structures::IPF_GRAYSCALED);
            CCapturedResult* result = router.Capture(&data, "");
            ASSERT_NE(result, nullptr);
            zembrix::kex::CDecodedBarcodesResult* barcodes = result->GetDecodedBarcodesResult();
            const std::string name = image.name + ", " + placement.name;
            EXPECT_EQ(barcodes != nullptr ? barcodes->GetItemsCount() : 0, 1) << name;
            for (int index = 0; barcodes != nullptr && index < barcodes->GetItemsCount(); ++index) {
                const auto location = barcodes->GetItem(index)->GetLocation();
                for (const auto& corner : location.points) {
                    const int along = placement.turned ? corner[0] : corner[1];
                    EXPECT_GE(along, placement.offset) << name << ": a corner at (" << corner[0] << ", " << corner[1]
                                                       << "), before the image";
                    EXPECT_LT(along, placement.offset + image.height) << name;
                }
            }
            if (barcodes != nullptr) barcodes->Release();
            result->Release();
        }
    }
    EXPECT_EQ(stacked, 3);
}

// --- every capture path on damaged DataBars, in a child process ---

void WriteTiff(const std::string& path, const std::vector<CorpusImage>& pages) {
    std::unique_ptr<TIFF, void (*)(TIFF*)> tiff(TIFFOpen(path.c_str(), "w"), TIFFClose);
    ASSERT_NE(tiff, nullptr);
    for (const CorpusImage& page : pages) {
        TIFFSetField(tiff.get(), TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(page.width));
        TIFFSetField(tiff.get(), TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(page.height));
        TIFFSetField(tiff.get(), TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tiff.get(), TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        TIFFSetField(tiff.get(), TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tiff.get(), TIFFTAG_ROWSPERSTRIP, static_cast<std::uint32_t>(page.height));
        for (int y = 0; y < page.height; ++y) {
            std::vector<unsigned char> row(page.pixels.begin() + static_cast<std::ptrdiff_t>(y) * page.width,
                                           page.pixels.begin() + static_cast<std::ptrdiff_t>(y + 1) * page.width);
            ASSERT_EQ(TIFFWriteScanline(tiff.get(), row.data(), static_cast<std::uint32_t>(y), 0), 1);
        }
        ASSERT_EQ(TIFFWriteDirectory(tiff.get()), 1);
    }
}

// Continuous capturing of everything `source` fetches, until it has no more.
bool CaptureAll(COrvantaRouter& router, zembrix::basic_structures::CImageSourceAdapter& source) {
    return router.SetInput(&source) == EC_OK && router.StartCapturing("", true) == EC_OK &&
           router.SetInput(nullptr) == EC_OK;
}

// Runs `paths` in a child process; the signal that ended it, or 0. A watchdog ends a child that
// hangs after two minutes (the paths take seconds), before the suite's own timeout ends every test
// at once, so that the failure names it.
int SignalOfChild(const std::function<int()>& paths) {
    const pid_t child = fork();
    if (child == 0) {
        alarm(120);
        _exit(paths());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return -1;
    if (WIFSIGNALED(status)) return WTERMSIG(status);
    return WEXITSTATUS(status) == 0 ? 0 : -WEXITSTATUS(status);
}

TEST(DamagedDataBars, NoCapturePathEndsTheProcess) {
    const std::vector<CorpusImage> images = zembrix_corpus::DamagedDataBars(60, 25);
    const TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    const zembrix::utility::CImageIO io;
    const std::string folder = dir.File("pngs");
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    for (std::size_t index = 0; index < 20; ++index) {
        const CImageData data = View(images[index]);
        ASSERT_EQ(io.SaveToFile(&data, (folder + "/" + std::to_string(index) + ".png").c_str()), EC_OK);
    }
    const std::string tiff = dir.File("pages.tiff");
    WriteTiff(tiff, std::vector<CorpusImage>(images.begin() + 20, images.begin() + 40));

    // The exit code tells which path failed; a signal, that one ended the process.
    const int signal = SignalOfChild([&] {
        COrvantaRouter router;
        for (const CorpusImage& image : images) {
            const CImageData data = View(image);
            CCapturedResult* result = router.Capture(&data);
            if (result == nullptr) return 1;
            result->Release();
        }
        CCapturedResultArray* pages = router.CaptureMultiPages(tiff.c_str());
        if (pages == nullptr || pages->GetResultsCount() != 20) return 2;
        pages->Release();
        zembrix::utility::CDirectoryFetcher directory;
        if (directory.SetDirectory(folder.c_str()) != EC_OK || !CaptureAll(router, directory)) return 3;
        zembrix::utility::CFileFetcher file;
        if (file.SetFile(tiff.c_str()) != EC_OK || !CaptureAll(router, file)) return 4;
        return 0;
    });
    EXPECT_EQ(signal, 0) << (signal > 0 ? strsignal(signal) : "a capture path failed");
}

} // namespace
