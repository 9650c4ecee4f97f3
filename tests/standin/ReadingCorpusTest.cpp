// Reading generated photos and scans through the stand-in router: every symbol once, with its text,
// nothing where there is none; and no damaged GS1 DataBar ends the process on any capture path.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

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

std::vector<Expected> Barcodes(const CCapturedResult& result) {
    std::vector<Expected> found;
    std::unique_ptr<zembrix::kex::CDecodedBarcodesResult, void (*)(zembrix::kex::CDecodedBarcodesResult*)> barcodes(
        result.GetDecodedBarcodesResult(), [](zembrix::kex::CDecodedBarcodesResult* held) {
            if (held != nullptr) held->Release();
        });
    if (barcodes == nullptr) return found;
    for (int index = 0; index < barcodes->GetItemsCount(); ++index) {
        const zembrix::kex::CBarcodeResultItem* item = barcodes->GetItem(index);
        found.push_back({item->GetFormatString(), item->GetText()});
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::string Listed(const std::vector<Expected>& barcodes) {
    std::ostringstream text;
    for (const Expected& barcode : barcodes) text << "\n    " << barcode.format << " \"" << barcode.text << "\"";
    return barcodes.empty() ? " nothing" : text.str();
}

TEST(ReadingCorpus, EverySymbolIsReadOnceWithItsTextAndNothingElse) {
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
        const std::vector<Expected> found = Barcodes(*result);
        result->Release();
        EXPECT_EQ(found, wanted) << image.name << ": read" << Listed(found) << "\n  instead of" << Listed(wanted);
        expected += static_cast<int>(wanted.size());
        for (const Expected& barcode : wanted) {
            read += static_cast<int>(std::count(found.begin(), found.end(), barcode) > 0);
        }
    }
    RecordProperty("symbols", expected);
    RecordProperty("read", read);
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
