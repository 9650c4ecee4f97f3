// Documents as users feed them to the stand-in: a PDF page at the pixel limit and TIFF files of many
// pages within caps of time and memory, every page of long documents each within its own time, PDF
// pages admitted by what rendering them takes, TIFF pages read in any order, the JPEGs of print
// workflows in their colours, and messages that count pages from 1. The caps catch a runaway, not a
// loss of speed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <tiffio.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "BarcodeImages.h"
#include "HostileInputs.h"
#include "ImageDecoder.h"
#include "PdfText.h"
#include "TempDir.h"
#include "ZembrixOrvantaRouter.h"
#include "ZembrixOrvantaRouterResult.h"
#include "ZembrixOrvantaRouterStandIn.h"
#include "ZembrixUtility.h"

namespace {

using zembrix::basic_structures::CFileImageTag;
using zembrix::basic_structures::CImageData;
using zembrix::basic_structures::CImageSourceAdapter;
using zembrix::basic_structures::CImageSourceErrorListener;
using zembrix::pul::CCapturedResult;
using zembrix::pul::CCapturedResultArray;
using zembrix::pul::COrvantaRouter;
using zembrix::utility::CDirectoryFetcher;
using zembrix::utility::CFileFetcher;
using zembrix::utility::CImageIO;

using Colour = std::vector<int>;

// --- documents ---

std::string Deflated(const Bytes& raw) {
    uLongf length = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(length, '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(&packed[0]), &length, raw.data(), static_cast<uLong>(raw.size()), 6),
              Z_OK);
    packed.resize(length);
    return packed;
}

// A PDF of one page of `width` by `height` pixels at 300 dpi, drawn by `content` with `resources`,
// whose objects are `extra`, numbered from 5.
std::string PdfOfPage(int width, int height, const std::string& content, const std::string& resources,
                      const std::vector<std::string>& extra) {
    // 300 dpi is 25 pixels to 6 points.
    return OnePagePdf(width * 6 / 25.0, height * 6 / 25.0, content, resources, extra);
}

// The drawing of image /I over the whole page.
std::string DrawingImage(int width, int height) {
    return "q " + std::to_string(width * 6 / 25.0) + " 0 0 " + std::to_string(height * 6 / 25.0) + " 0 0 cm /I Do Q";
}

// A page covered by one JPEG image of as many pixels as the page: its upper left quarter red, the
// rest blue.
std::string PageOfOneImage(int width, int height) {
    const auto best = [](jpeg_compress_struct& info) { jpeg_set_quality(&info, 100, TRUE); };
    const Bytes jpeg = JpegOf(width, height, 3, JCS_RGB, best, [width, height](int y, Bytes& row) {
        for (int x = 0; x < width; ++x) {
            const bool red = x < width / 2 && y < height / 2;
            row[x * 3] = red ? 255 : 0;
            row[x * 3 + 1] = 0;
            row[x * 3 + 2] = red ? 0 : 255;
        }
    });
    const std::string image = PdfStream("/Type /XObject /Subtype /Image /Width " + std::to_string(width) + " /Height " +
                                         std::to_string(height) +
                                         " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode",
                                     std::string(jpeg.begin(), jpeg.end()));
    return PdfOfPage(width, height, DrawingImage(width, height), "/XObject << /I 5 0 R >>", {image});
}

// The fields of a page of `side` by `side` pixels of 8-bit gray in one strip.
void GrayPage(TIFF* tiff, std::uint32_t side) {
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, side);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, side);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, side);
}

// `pages` pages of 4 by 4 gray pixels, page p of value p % 251; but for the pages `unreadable`,
// whose directories hold no sizes and no pixels.
std::string TinyTiffPages(const TempDir& dir, const std::string& name, int pages,
                          const std::function<bool(int)>& unreadable = nullptr) {
    const std::string file = dir.File(name);
    TIFF* tiff = TIFFOpen(file.c_str(), "w");
    for (int page = 0; page < pages; ++page) {
        if (unreadable && unreadable(page)) {
            TIFFSetField(tiff, TIFFTAG_SOFTWARE, "no sizes");
            TIFFWriteDirectory(tiff);
            continue;
        }
        GrayPage(tiff, 4);
        Bytes row(4, static_cast<unsigned char>(page % 251));
        for (std::uint32_t y = 0; y < 4; ++y) TIFFWriteScanline(tiff, row.data(), y, 0);
        TIFFWriteDirectory(tiff);
    }
    TIFFClose(tiff);
    return file;
}

// --- the roads a document takes ---

// What a road answered: the pages read, and the first failure's code and message.
struct Read {
    int pages = 0;
    int code = 0;
    std::string message;
    void Failed(int failure, const std::string& text) {
        if (code != 0) return;
        code = failure;
        message = text;
    }
};

// Called with each page a road reads.
using PageCheck = std::function<void(const CImageData&)>;

class ErrorsHeard : public CImageSourceErrorListener {
public:
    void OnErrorReceived(int code, const char* message) override {
        std::lock_guard<std::mutex> lock(mutex);
        heard.push_back({code, message});
    }
    std::vector<std::pair<int, std::string>> Heard() {
        std::lock_guard<std::mutex> lock(mutex);
        return heard;
    }

private:
    std::mutex mutex;
    std::vector<std::pair<int, std::string>> heard;
};

// Every image of a source, each checked and deleted, then what its error listener heard.
Read Drain(CImageSourceAdapter& source, ErrorsHeard& errors, const PageCheck& check) {
    Read read;
    for (;;) {
        std::unique_ptr<CImageData> image(source.GetImage());
        if (image != nullptr) {
            ++read.pages;
            if (check) check(*image);
            continue;
        }
        if (!source.HasNextImageToFetch()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (const auto& error : errors.Heard()) read.Failed(error.first, error.second);
    return read;
}

// The first page (a capture) or every page (a multi-page capture) of a file.
Read ThroughCapture(const std::string& path, bool allPages) {
    COrvantaRouter router;
    Patient(router);
    Read read;
    const auto take = [&read](const CCapturedResult* result) {
        if (result->GetErrorCode() == 0) ++read.pages;
        read.Failed(result->GetErrorCode(), result->GetErrorString());
    };
    if (!allPages) {
        CCapturedResult* result = router.Capture(path.c_str());
        take(result);
        result->Release();
        return read;
    }
    CCapturedResultArray* results = router.CaptureMultiPages(path.c_str());
    for (int index = 0; index < results->GetResultsCount(); ++index) take(results->GetResult(index));
    results->Release();
    return read;
}

Read ThroughFileFetcher(const std::string& path, const std::vector<int>& selection, const PageCheck& check) {
    CFileFetcher fetcher;
    ErrorsHeard errors;
    fetcher.SetErrorListener(&errors);
    Read read;
    if (const int code = fetcher.SetFile(path.c_str())) {
        read.Failed(code, "SetFile");
        return read;
    }
    if (!selection.empty()) {
        EXPECT_EQ(fetcher.SetPages(selection.data(), static_cast<int>(selection.size())), 0);
    }
    return Drain(fetcher, errors, check);
}

Read ThroughDirectoryFetcher(const std::string& path, const PageCheck& check) {
    const std::size_t slash = path.rfind('/');
    CDirectoryFetcher fetcher;
    ErrorsHeard errors;
    fetcher.SetErrorListener(&errors);
    Read read;
    if (const int code = fetcher.SetDirectory(path.substr(0, slash).c_str(), path.substr(slash + 1).c_str())) {
        read.Failed(code, "SetDirectory");
        return read;
    }
    fetcher.StartFetching();
    read = Drain(fetcher, errors, check);
    fetcher.StopFetching();
    return read;
}

// --- large and long documents ---

// The times below are the plain builds' beside other tests; AddressSanitizer's build runs three
// or four times slower alone and slower still on a loaded machine, where it only shows a hang.
constexpr double kTimeScale = kSanitizedTimeScale;

struct DocumentCase {
    std::string name;
    // Writes the document, unmeasured, into the directory and answers its path.
    std::function<std::string(const TempDir&)> make;
    std::function<Read(const std::string&)> road;
    int pages;
    double maxGrowthMiB;
    double maxSeconds;
    // The code of the first page that fails, if one does.
    int code = 0;
};

// The colour of a page's pixel, R, G, B.
Colour PixelOf(const CImageData& image, int x, int y) {
    const unsigned char* at = image.GetBytes() + static_cast<std::size_t>(y) * image.GetStride() + x * 3;
    return {at[0], at[1], at[2]};
}

std::vector<DocumentCase> DocumentCases() {
    // The widest page of the most pixels that the stand-in reads, 2 by 1.
    const int width = 16384;
    const int height = static_cast<int>(zembrix::standin::kMaxImagePixels / width);
    const std::string limitPdf = PageOfOneImage(width, height);
    const auto limitPage = [limitPdf](const TempDir& dir) {
        return dir.Write("limit.pdf", Bytes(limitPdf.begin(), limitPdf.end()));
    };
    const PageCheck painted = [width, height](const CImageData& page) {
        ASSERT_EQ(page.GetWidth(), width);
        ASSERT_EQ(page.GetHeight(), height);
        ASSERT_EQ(page.GetImagePixelFormat(), zembrix::basic_structures::IPF_RGB_888);
        const Colour red{255, 0, 0};
        const Colour blue{0, 0, 255};
        const struct {
            int x, y;
            const Colour& colour;
        } probes[] = {{0, 0, red},
                      {width / 2 - 16, height / 2 - 16, red},
                      {width / 2 + 16, height / 2 - 16, blue},
                      {width / 2 - 16, height / 2 + 16, blue},
                      {width - 1, height - 1, blue}};
        for (const auto& probe : probes) {
            const Colour read = PixelOf(page, probe.x, probe.y);
            for (int channel = 0; channel < 3; ++channel) {
                EXPECT_NEAR(read[channel], probe.colour[channel], 4) << probe.x << ", " << probe.y;
            }
        }
    };
    const auto longTiff = [](const TempDir& dir) { return TinyTiffPages(dir, "long.tiff", 40000); };
    const auto everySecondUnreadable = [](const TempDir& dir) {
        return TinyTiffPages(dir, "damaged.tiff", 40000, [](int page) { return page % 2 == 1; });
    };
    std::vector<int> everySecond;
    for (int page = 1; page < 40000; page += 2) everySecond.push_back(page);
    const PageCheck oddPages = [](const CImageData& page) {
        const auto* tag = dynamic_cast<const CFileImageTag*>(page.GetImageTag());
        ASSERT_NE(tag, nullptr);
        ASSERT_EQ(tag->GetPageNumber() % 2, 1);
        EXPECT_EQ(page.GetBytes()[0], tag->GetPageNumber() % 251);
    };
    // A page at the limit takes seven or eight bytes a pixel while poppler renders it, once.
    return {
        {"a PDF page at the pixel limit, one image, captured", limitPage,
         [](const std::string& path) { return ThroughCapture(path, false); }, 1, 1152, 90},
        {"a PDF page at the pixel limit, one image, through a file fetcher", limitPage,
         [painted](const std::string& path) { return ThroughFileFetcher(path, {}, painted); }, 1, 1152, 90},
        {"40000 TIFF pages of 4x4 pixels, captured as multiple pages", longTiff,
         [](const std::string& path) { return ThroughCapture(path, true); }, 40000, 256, 30},
        {"40000 TIFF pages of 4x4 pixels through a file fetcher", longTiff,
         [](const std::string& path) { return ThroughFileFetcher(path, {}, nullptr); }, 40000, 64, 15},
        {"every second of 40000 TIFF pages through a file fetcher's pages", longTiff,
         [everySecond, oddPages](const std::string& path) { return ThroughFileFetcher(path, everySecond, oddPages); },
         20000, 64, 15},
        {"40000 TIFF pages of 4x4 pixels through a directory fetcher", longTiff,
         [](const std::string& path) { return ThroughDirectoryFetcher(path, nullptr); }, 40000, 64, 15},
        {"40000 TIFF pages, every second unreadable, captured as multiple pages", everySecondUnreadable,
         [](const std::string& path) { return ThroughCapture(path, true); }, 20000, 256, 30, EC_IMAGE_READ_FAILED},
        {"40000 TIFF pages, every second unreadable, through a file fetcher", everySecondUnreadable,
         [](const std::string& path) { return ThroughFileFetcher(path, {}, nullptr); }, 20000, 64, 15,
         EC_IMAGE_READ_FAILED},
    };
}

TEST(Documents, AreReadWithinTheirMemoryAndTime) {
    for (const DocumentCase& c : DocumentCases()) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        ASSERT_FALSE(dir.path.empty());
        const std::string path = c.make(dir);
        Read read;
        const auto start = std::chrono::steady_clock::now();
        const double growth = PeakGrowthMiB([&] { read = c.road(path); });
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(read.code, c.code) << read.message;
        EXPECT_EQ(read.pages, c.pages);
        EXPECT_LE(growth, c.maxGrowthMiB);
        EXPECT_LE(seconds, c.maxSeconds * kTimeScale);
        std::printf("%-70s %7.1f MiB %6.2f s\n", c.name.c_str(), growth, seconds);
    }
}

// --- every page of a long document ---

// Documents of more pages than one page's time allows for all of them together, or of more pixels
// together than a gigabyte: each page has its own time, and pages decoded one at a time take no
// budget from the pages after them.
struct LongDocument {
    std::string name;
    // Writes the document into the directory, each page holding a QR code of "page N" when
    // `symbols`; answers its path.
    std::function<std::string(const TempDir&)> make;
    int pages;
    int timeoutMillis;
    bool symbols;
};

zembrix_images::GrayImage PageSymbol(int index) {
    return zembrix_images::Encode(ZXing::BarcodeFormat::QRCode, "page " + std::to_string(index + 1), 240, 240);
}

std::vector<LongDocument> LongDocuments() {
    const auto pdf = [](int pages, int width, int height) {
        return [=](const TempDir& dir) {
            const std::string path = dir.File("long.pdf");
            zembrix_images::WritePdf(path, width, height, pages, &PageSymbol);
            return path;
        };
    };
    const auto tiff = [](int pages, int width, int height) {
        return [=](const TempDir& dir) {
            const std::string path = dir.File("long.tiff");
            zembrix_images::WriteTiff(path, width, height, pages, &PageSymbol);
            return path;
        };
    };
    // The largest square page: nine of them hold more than 2^30 pixels.
    const auto side = static_cast<std::uint32_t>(std::sqrt(static_cast<double>(zembrix::standin::kMaxImagePixels)));
    // A page takes some 60 ms in the plain builds, a few times that with AddressSanitizer on a loaded
    // machine: its own time is ample, and the whole document takes longer than one page's time.
    return {
        {"40 PDF pages of 4.25 x 5.5 inches", pdf(40, 1275, 1650), 40, 1000, true},
        {"40 TIFF pages of 4.1 x 5.8 inches", tiff(40, 1240, 1754), 40, 1000, true},
        {"300 PDF pages of 2 x 2 inches", pdf(300, 600, 600), 300, 1000, true},
        {"300 TIFF pages of 2 x 2 inches", tiff(300, 600, 600), 300, 1000, true},
        {"nine TIFF pages of the most pixels",
         [side](const TempDir& dir) { return dir.Write("largest.tiff", FaxPages(dir, 9, side)); }, 9, 600000, false},
    };
}

TEST(LongDocuments, AreReadEveryPageEachWithinItsOwnTime) {
    for (const LongDocument& document : LongDocuments()) {
        SCOPED_TRACE(document.name);
        const TempDir dir;
        ASSERT_FALSE(dir.path.empty());
        const std::string path = document.make(dir);
        COrvantaRouter router;
        const std::string settings = "{\"Templates\": [{\"Name\": \"Default\", \"Timeout\": " +
                                     std::to_string(document.timeoutMillis) + "}]}";
        ASSERT_EQ(router.InitSettings(settings.c_str()), 0);
        const auto start = std::chrono::steady_clock::now();
        CCapturedResultArray* results = router.CaptureMultiPages(path.c_str());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ASSERT_EQ(results->GetResultsCount(), document.pages);
        int read = 0;
        for (int index = 0; index < document.pages; ++index) {
            const CCapturedResult* result = results->GetResult(index);
            EXPECT_EQ(result->GetErrorCode(), 0) << "page " << index + 1 << ": " << result->GetErrorString();
            if (result->GetErrorCode() != 0) continue;
            ++read;
            if (!document.symbols) continue;
            zembrix::kex::CDecodedBarcodesResult* barcodes = result->GetDecodedBarcodesResult();
            ASSERT_NE(barcodes, nullptr) << "page " << index + 1;
            ASSERT_EQ(barcodes->GetItemsCount(), 1) << "page " << index + 1;
            EXPECT_STREQ(barcodes->GetItem(0)->GetText(), ("page " + std::to_string(index + 1)).c_str());
            barcodes->Release();
        }
        results->Release();
        std::printf("%-45s %d of %d pages read in %6.2f s\n", document.name.c_str(), read, document.pages, seconds);
    }
}

// --- pages kept as original images ---

// The original image a result keeps, or null.
const CImageData* KeptImage(const CCapturedResult& result) {
    for (int index = 0; index < result.GetItemsCount(); ++index) {
        const auto* item = result.GetItem(index);
        if (item->GetType() == zembrix::basic_structures::CRIT_ORIGINAL_IMAGE) {
            return static_cast<const zembrix::basic_structures::COriginalImageResultItem*>(item)->GetImageData();
        }
    }
    return nullptr;
}

// Every page of a multi-page capture is read, whether its template keeps the pages or not and
// however far they pass the bytes that a capture's results may keep: the results keep their pages
// while they fit, and a page past them is read all the same, its result telling why it keeps no
// image. Pages of 5000 by 5000 pixels, 75 MB each, a QR code of "page N" on each; as many as fit
// well within the budget, and a few more than fit.
TEST(Documents, EveryPageIsReadWhateverItsResultsKeep) {
    using zembrix::standin::kMaxCaptureBytes;
    const int side = 5000;
    const std::uint64_t pageBytes = std::uint64_t{side} * side * 3;
    const int fitting = static_cast<int>(kMaxCaptureBytes / pageBytes);
    const TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    std::vector<std::pair<int, std::string>> files;
    for (int pages : {fitting - 1, fitting + 2}) {
        const std::string path = dir.File(std::to_string(pages) + ".pdf");
        zembrix_images::WritePdf(path, side, side, pages, &PageSymbol);
        files.push_back({pages, path});
    }
    struct Template {
        const char* name;
        bool keeps;
    };
    for (const Template& kind : {Template{"NormalizeDocument", true}, Template{"Default", false}}) {
        for (const auto& file : files) {
            const int pages = file.first;
            const std::string& path = file.second;
            for (bool fromBytes : {false, true}) {
                // A template that keeps nothing has nothing to pass: the longer document tells.
                if (!kind.keeps && pages < fitting) continue;
                SCOPED_TRACE(std::string(kind.name) + ", " + std::to_string(pages) + " pages, " +
                             (fromBytes ? "bytes" : "file"));
                COrvantaRouter router;
                // As the built-in template keeps or not, with time for a sanitized build on a busy machine.
                const std::string settings = std::string("{\"Templates\": [{\"Name\": \"") + kind.name +
                                             "\", \"Timeout\": 600000" + (kind.keeps ? ", \"OutputOriginalImage\": 1" : "") +
                                             "}]}";
                ASSERT_EQ(router.InitSettings(settings.c_str()), 0);
                const Bytes bytes = ReadAll(path);
                CCapturedResultArray* results = nullptr;
                const double growth = PeakGrowthMiB([&] {
                    results = fromBytes ? router.CaptureMultiPages(bytes.data(), static_cast<int>(bytes.size()))
                                        : router.CaptureMultiPages(path.c_str());
                });
                ASSERT_EQ(results->GetResultsCount(), pages);
                std::uint64_t keptBytes = 0;
                int kept = 0;
                bool notKeptYet = true;
                for (int index = 0; index < pages; ++index) {
                    SCOPED_TRACE("page " + std::to_string(index + 1));
                    const CCapturedResult* result = results->GetResult(index);
                    ASSERT_EQ(result->GetErrorCode(), 0) << result->GetErrorString();
                    zembrix::kex::CDecodedBarcodesResult* barcodes = result->GetDecodedBarcodesResult();
                    ASSERT_NE(barcodes, nullptr);
                    ASSERT_EQ(barcodes->GetItemsCount(), 1);
                    EXPECT_STREQ(barcodes->GetItem(0)->GetText(), ("page " + std::to_string(index + 1)).c_str());
                    barcodes->Release();
                    const CImageData* image = KeptImage(*result);
                    const std::string message = result->GetErrorString();
                    if (image != nullptr) {
                        EXPECT_TRUE(kind.keeps);
                        EXPECT_EQ(image->GetWidth(), side);
                        EXPECT_EQ(image->GetHeight(), side);
                        EXPECT_EQ(message, "");
                        keptBytes += image->GetBytesLength();
                        ++kept;
                        continue;
                    }
                    if (!kind.keeps) {
                        EXPECT_EQ(message, "");
                        continue;
                    }
                    EXPECT_NE(message.find("original image is not kept"), std::string::npos) << message;
                    EXPECT_NE(message.find(std::to_string(kMaxCaptureBytes) + " bytes"), std::string::npos) << message;
                    notKeptYet = false;
                }
                results->Release();
                if (kind.keeps) {
                    EXPECT_LE(keptBytes, kMaxCaptureBytes);
                    // Pages that fit well are all kept; past that, the budget is used to a page or two.
                    if (pages < fitting) EXPECT_EQ(kept, pages);
                    else EXPECT_GT(keptBytes, kMaxCaptureBytes - 2 * pageBytes);
                    EXPECT_EQ(notKeptYet, pages < fitting);
                } else {
                    EXPECT_EQ(kept, 0);
                }
                // What is kept, and a page or two being read beside it.
                EXPECT_LE(growth, static_cast<double>(keptBytes + 3 * pageBytes) / 1048576 + 192);
                std::printf("%-18s %2d pages from %-5s %2d kept, %7.1f MiB\n", kind.name, pages,
                            fromBytes ? "bytes" : "file", kept, growth);
            }
        }
    }
}

// --- what a PDF page is admitted by ---

// Pages of 6144 by 6144 pixels: each buffer of their rendering is past the 32 MiB above which malloc
// always maps a buffer apart and gives it back whole, so that the memory measured is theirs, not
// what the allocator kept. A page covered by an image, and by an image with a soft mask, which
// poppler draws with its alpha; poppler scales each image to the page before it draws it, whatever
// its own size.
struct PdfPageKind {
    const char* name;
    std::string pdf;
};

std::vector<PdfPageKind> PdfPageKinds() {
    const int side = 6144;
    const int pixels = 96;
    Bytes gray(static_cast<std::size_t>(pixels) * pixels);
    for (std::size_t i = 0; i < gray.size(); ++i) gray[i] = (i / pixels / 8 + i % pixels / 8) % 2 != 0 ? 255 : 0;
    Bytes rgb(gray.size() * 3);
    for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = gray[i / 3];
    const std::string sizes = "/Type /XObject /Subtype /Image /Width " + std::to_string(pixels) + " /Height " +
                              std::to_string(pixels) + " /BitsPerComponent 8 /Filter /FlateDecode";
    const std::string drawn = DrawingImage(side, side);
    const std::string image = "/XObject << /I 5 0 R >>";
    return {
        {"an image", PdfOfPage(side, side, drawn, image, {PdfStream(sizes + " /ColorSpace /DeviceRGB", Deflated(rgb))})},
        {"an image with a soft mask",
         PdfOfPage(side, side, drawn, image,
                    {PdfStream(sizes + " /ColorSpace /DeviceRGB /SMask 6 0 R", Deflated(rgb)),
                     PdfStream(sizes + " /ColorSpace /DeviceGray", Deflated(gray))})},
    };
}

zembrix::codec::Page ReadFirstPage(const std::string& pdf, std::uint64_t bytes) {
    zembrix::codec::Document document;
    EXPECT_EQ(document.Open(reinterpret_cast<const unsigned char*>(pdf.data()), pdf.size()).code, 0);
    zembrix::codec::Budget budget;
    budget.bytes = bytes;
    return document.Read(0, 300, budget);
}

// The peak resident memory of the renderer that reads the first page of `pdf` with all the budget,
// in MiB, told from outside: the high-water mark of this process's renderer child while its
// document is still open. -1 when the page was not read or no renderer was found.
double RendererPeakMiB(const std::string& pdf) {
    zembrix::codec::Document document;
    if (document.Open(reinterpret_cast<const unsigned char*>(pdf.data()), pdf.size()).code != 0) return -1;
    zembrix::codec::Budget budget;
    if (document.Read(0, 300, budget).image == nullptr) return -1;
    long peak = -1;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream status(entry.path() / "status");
        std::string line;
        bool renderer = false;
        bool ours = false;
        long kib = -1;
        while (std::getline(status, line)) {
            if (line.rfind("Name:", 0) == 0) renderer = line.find("zembrix-pdf-ren") != std::string::npos;
            if (line.rfind("PPid:", 0) == 0) ours = std::stol(line.substr(5)) == static_cast<long>(getpid());
            if (line.rfind("VmHWM:", 0) == 0) kib = std::stol(line.substr(6));
        }
        if (renderer && ours) peak = std::max(peak, kib);
    }
    return peak < 0 ? -1 : static_cast<double>(peak) / 1024.0;
}

// The bytes a budget has left decide whether a page is rendered: a page is refused where rendering
// it would take much more than is left, and read where it takes much less. What rendering takes is
// the renderer's peak past its peak for a page of a point.
TEST(Documents, PdfPagesAreAdmittedByWhatRenderingThemTakes) {
    const std::vector<PdfPageKind> kinds = PdfPageKinds();
    const double program = RendererPeakMiB(OnePagePdf(1, 1, "", ""));
    ASSERT_GT(program, 0) << "a page of a point was not read";
    std::printf("a page of a point %7.1f MiB\n", program);
    double least = 0;
    for (const PdfPageKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        zembrix::codec::Page page;
        const double read = RendererPeakMiB(kind.pdf);
        ASSERT_GT(read, 0) << "the page was not read";
        const double peak = read - program;
        page = ReadFirstPage(kind.pdf, static_cast<std::uint64_t>(peak * 0.8 * 1048576));
        EXPECT_TRUE(page.pastByteBudget) << "admitted by 0.8 of the " << peak << " MiB that it takes";
        EXPECT_EQ(page.image, nullptr);
        least = least == 0 ? peak : std::min(least, peak);
        std::printf("a page of %-30s %7.1f MiB\n", kind.name, peak);
    }
    // The pages have as many pixels, and so as much admits them.
    const zembrix::codec::Page page = ReadFirstPage(kinds[0].pdf, static_cast<std::uint64_t>(least * 1.25 * 1048576));
    EXPECT_NE(page.image, nullptr) << "refused by 1.25 of the " << least << " MiB that a page takes: " << page.message;
}

// --- TIFF pages in any order ---

TEST(TiffPages, AreTheirOwnWhateverTheOrderTheyAreReadIn) {
    const TempDir dir;
    const struct {
        const char* name;
        int unreadable;
    } files[] = {{"twelve pages", -1}, {"twelve pages, the fourth without sizes", 3}};
    const std::vector<std::vector<int>> orders = {
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, {3, 3, 4, 4, 0, 0},
        {0, 11, 1, 10, 5, 6},                    {2, 5, 9, 1, 7, 8},                      {11, 0, 11},
    };
    for (const auto& file : files) {
        const Bytes tiff =
            ReadAll(TinyTiffPages(dir, "pages.tiff", 12, [&file](int page) { return page == file.unreadable; }));
        for (const std::vector<int>& order : orders) {
            zembrix::codec::Document document;
            ASSERT_EQ(document.Open(tiff.data(), tiff.size()).pageCount, 12);
            for (std::size_t at = 0; at < order.size(); ++at) {
                SCOPED_TRACE(std::string(file.name) + ", read " + std::to_string(at) + " of an order, page " +
                             std::to_string(order[at]));
                zembrix::codec::Budget budget;
                const zembrix::codec::Page page = document.Read(order[at], 0, budget);
                if (order[at] == file.unreadable) {
                    EXPECT_EQ(page.image, nullptr);
                    EXPECT_EQ(page.code, EC_IMAGE_READ_FAILED);
                    continue;
                }
                ASSERT_NE(page.image, nullptr) << page.message;
                EXPECT_EQ(page.image->GetBytes()[0], order[at]);
            }
        }
    }
}

// --- JPEGs of every colour space ---

// Inks C, M, Y, K, and the R, G, B they print as: what each ink leaves of its light, times what the
// black leaves.
struct Ink {
    int c, m, y, k;
    Colour Printed() const {
        const auto light = [this](int ink) { return ((255 - ink) * (255 - k) + 127) / 255; };
        return {light(c), light(m), light(y)};
    }
};

const Ink kInks[] = {{0, 0, 0, 0},     {255, 0, 0, 0},   {0, 255, 0, 0},     {0, 0, 255, 0},
                     {0, 0, 0, 255},   {0, 255, 255, 0}, {128, 64, 32, 0},   {0, 0, 0, 128},
                     {200, 30, 90, 60}};

// A JPEG of one 16-pixel square a colour, written by libjpeg: in RGB, in CMYK with or without Adobe's
// marker (whose files hold the inks inverted), or in Adobe's YCCK.
enum class Written { Rgb, Cmyk, AdobeCmyk, AdobeYcck };

Bytes InkJpeg(Written written) {
    constexpr int kSquare = 16;
    const int count = static_cast<int>(sizeof kInks / sizeof kInks[0]);
    const bool rgb = written == Written::Rgb;
    const bool inverted = written == Written::AdobeCmyk || written == Written::AdobeYcck;
    Bytes line;
    for (const Ink& ink : kInks) {
        for (int x = 0; x < kSquare; ++x) {
            if (rgb) {
                for (int value : ink.Printed()) line.push_back(static_cast<unsigned char>(value));
                continue;
            }
            for (int value : {ink.c, ink.m, ink.y, ink.k}) {
                line.push_back(static_cast<unsigned char>(inverted ? 255 - value : value));
            }
        }
    }
    return JpegOf(
        kSquare * count, kSquare, rgb ? 3 : 4, rgb ? JCS_RGB : JCS_CMYK,
        [written](jpeg_compress_struct& info) {
            jpeg_set_quality(&info, 100, TRUE);
            if (written == Written::AdobeYcck) jpeg_set_colorspace(&info, JCS_YCCK);
            if (written == Written::Cmyk) info.write_Adobe_marker = FALSE;
        },
        [&line](int, Bytes& row) { row = line; });
}

TEST(Jpegs, OfEveryColourSpaceAreReadInTheirColours) {
    const struct {
        const char* name;
        Written written;
    } cases[] = {{"RGB", Written::Rgb},
                 {"CMYK", Written::Cmyk},
                 {"Adobe's inverted CMYK", Written::AdobeCmyk},
                 {"Adobe's YCCK", Written::AdobeYcck}};
    COrvantaRouter router;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes jpeg = InkJpeg(c.written);
        int code = -1;
        std::unique_ptr<CImageData> image(CImageIO().ReadFromMemory(jpeg.data(), static_cast<int>(jpeg.size()), &code));
        ASSERT_EQ(code, 0);
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->GetImagePixelFormat(), zembrix::basic_structures::IPF_RGB_888);
        for (std::size_t at = 0; at < sizeof kInks / sizeof kInks[0]; ++at) {
            const Colour read = PixelOf(*image, static_cast<int>(at) * 16 + 8, 8);
            const Colour printed = kInks[at].Printed();
            for (int channel = 0; channel < 3; ++channel) {
                EXPECT_NEAR(read[channel], printed[channel], 3) << "ink " << at << ", channel " << channel;
            }
        }
        CCapturedResult* result = router.Capture(jpeg.data(), static_cast<int>(jpeg.size()));
        EXPECT_EQ(result->GetErrorCode(), 0) << result->GetErrorString();
        result->Release();
    }
}

// --- messages ---

// Documents whose page `failing` (counted from 1) cannot be read, of `pages` pages.
struct FailingPage {
    const char* name;
    const char* file;
    std::function<Bytes(const TempDir&)> make;
    int pages;
    int failing;
    const char* says;
};

// Six TIFF pages of 64 by 64 pixels, the fourth of which holds bytes that do not inflate.
Bytes PagesWithABrokenFourth(const TempDir& dir) {
    const std::string file = dir.File("pages.tiff");
    TIFF* tiff = TIFFOpen(file.c_str(), "w");
    const Bytes pixels(64 * 64, 0x80);
    for (int page = 0; page < 6; ++page) {
        GrayPage(tiff, 64);
        if (page == 3) TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
        TIFFWriteRawStrip(tiff, 0, const_cast<unsigned char*>(pixels.data()), static_cast<tmsize_t>(pixels.size()));
        TIFFWriteDirectory(tiff);
    }
    TIFFClose(tiff);
    return ReadAll(file);
}

// Six TIFF pages cut short in the fifth, whose chain of pages then breaks off after the fourth.
Bytes CutInTheFifthPage(const TempDir& dir) {
    const Bytes whole = ReadAll(TinyTiffPages(dir, "pages.tiff", 6));
    // After the header, libtiff writes each page's pixels, then its directory: the pages take as
    // many bytes each.
    const std::size_t page = (whole.size() - 8) / 6;
    return Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(8 + page * 4 + 8));
}

// Three pages, the second too large at 300 dpi.
Bytes PdfWithALargeSecondPage(const TempDir&) {
    const std::string text = PdfText({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 72 72] >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100000 100000] >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 72 72] >>",
    });
    return Bytes(text.begin(), text.end());
}

TEST(PageMessages, CountPagesFromOne) {
    const FailingPage documents[] = {
        {"six TIFF pages, the fourth broken", "broken.tiff", &PagesWithABrokenFourth, 6, 4, "page 4 of the TIFF image"},
        {"six TIFF pages cut in the fifth", "cut.tiff", &CutInTheFifthPage, 5, 5, "page 5 of the TIFF image: the file is damaged"},
        {"three PDF pages, the second too large", "large.pdf", &PdfWithALargeSecondPage, 3, 2,
         "page 2 of the PDF document: it is too large"},
    };
    for (const FailingPage& document : documents) {
        SCOPED_TRACE(document.name);
        const TempDir dir;
        const std::string path = dir.Write(document.file, document.make(dir));
        // A capture gives the failing page's result its message, the tag numbering pages from 0.
        COrvantaRouter router;
        CCapturedResultArray* results = router.CaptureMultiPages(path.c_str());
        ASSERT_EQ(results->GetResultsCount(), document.pages);
        for (int index = 0; index < document.pages; ++index) {
            const CCapturedResult* result = results->GetResult(index);
            const auto* tag = dynamic_cast<const CFileImageTag*>(result->GetOriginalImageTag());
            ASSERT_NE(tag, nullptr);
            EXPECT_EQ(tag->GetPageNumber(), index);
            if (index + 1 != document.failing) {
                EXPECT_EQ(result->GetErrorCode(), 0) << index << ": " << result->GetErrorString();
                continue;
            }
            EXPECT_EQ(result->GetErrorCode(), EC_IMAGE_READ_FAILED);
            EXPECT_NE(std::string(result->GetErrorString()).find(document.says), std::string::npos)
                << result->GetErrorString();
        }
        results->Release();
        // The fetchers tell their error listeners the same, after the pages before it.
        for (const Read& read : {ThroughFileFetcher(path, {}, nullptr), ThroughDirectoryFetcher(path, nullptr)}) {
            EXPECT_EQ(read.pages, document.pages - 1);
            EXPECT_EQ(read.code, EC_IMAGE_READ_FAILED);
            EXPECT_NE(read.message.find(document.says), std::string::npos) << read.message;
        }
    }
}

} // namespace
