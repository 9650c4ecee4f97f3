// PDF documents written at test time, pages showing a Code 128 each, and the roads of the SDK that
// read them (router captures of a file and of bytes, every page captured, the codec's document, the
// file and directory fetchers alone or under a router), each answering its results as a Ran.
#pragma once

#include <zlib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "BarcodeImages.h"
#include "HostileInputs.h"
#include "ImageDecoder.h"
#include "IsolatedRuns.h"
#include "PdfText.h"
#include "ZembrixBarcodeReader.h"
#include "ZembrixOrvantaRouter.h"
#include "ZembrixOrvantaRouterResult.h"
#include "ZembrixUtility.h"

// The pages one document may hold: a tree of more gives these and one result more.
constexpr int kPagesADocumentMay = 10000;

// --- documents ---

inline std::string DeflatedText(const std::string& raw) {
    uLongf length = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(length, '\0');
    compress2(reinterpret_cast<Bytef*>(&packed[0]), &length, reinterpret_cast<const Bytef*>(raw.data()),
              static_cast<uLong>(raw.size()), 6);
    packed.resize(length);
    return packed;
}

inline std::string AsText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }
inline Bytes AsBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The pixels of a Code 128 of `text`, with its quiet zone, and their sizes.
inline zembrix_images::GrayImage Code128(const std::string& text) {
    return zembrix_images::Encode(ZXing::BarcodeFormat::Code128, text, 360, 120);
}

// The image XObject of a Code 128 of `text`: its pixels deflated, or as a JPEG of the best quality.
inline std::string Code128Image(const std::string& text, bool jpeg = false) {
    const zembrix_images::GrayImage symbol = Code128(text);
    const std::string sizes = "/Type /XObject /Subtype /Image /Width " + std::to_string(symbol.width) + " /Height " +
                              std::to_string(symbol.height) + " /ColorSpace /DeviceGray /BitsPerComponent 8 ";
    if (!jpeg) return PdfStream(sizes + "/Filter /FlateDecode", DeflatedText(std::string(symbol.pixels.begin(), symbol.pixels.end())));
    const Bytes written = JpegOf(
        symbol.width, symbol.height, 1, JCS_GRAYSCALE, [](jpeg_compress_struct& info) { jpeg_set_quality(&info, 100, TRUE); },
        [&symbol](int y, Bytes& row) {
            std::copy(symbol.pixels.begin() + static_cast<std::ptrdiff_t>(y) * symbol.width,
                      symbol.pixels.begin() + static_cast<std::ptrdiff_t>(y + 1) * symbol.width, row.begin());
        });
    return PdfStream(sizes + "/Filter /DCTDecode", AsText(written));
}

// A page of 2 by 1.5 inches whose content draws image /I (its pixels at 300 dpi) half an inch in.
constexpr double kCodePageWidth = 144;
constexpr double kCodePageHeight = 108;

inline std::string CodePageContent(const std::string& text) {
    const zembrix_images::GrayImage symbol = Code128(text);
    char content[128];
    std::snprintf(content, sizeof content, "q %.2f 0 0 %.2f 18 18 cm /I Do Q", symbol.width * 72.0 / 300,
                  symbol.height * 72.0 / 300);
    return content;
}

// The objects of a page (at `at`, its content at + 1, its image at + 2) whose parent is `parent`.
inline std::vector<std::string> CodePageObjects(int at, int parent, const std::string& text, bool jpeg = false) {
    char box[64];
    std::snprintf(box, sizeof box, "0 0 %.2f %.2f", kCodePageWidth, kCodePageHeight);
    return {"<< /Type /Page /Parent " + std::to_string(parent) + " 0 R /MediaBox [" + box +
                "] /Resources << /XObject << /I " + std::to_string(at + 2) + " 0 R >> >> /Contents " +
                std::to_string(at + 1) + " 0 R >>",
            PdfStream("", CodePageContent(text)), Code128Image(text, jpeg)};
}

// Where each object of a document written by PdfText ends (after its "endobj").
inline std::vector<std::size_t> ObjectEnds(const std::string& pdf, std::size_t objects) {
    std::vector<std::size_t> ends;
    std::size_t from = 0;
    for (std::size_t index = 0; index < objects; ++index) {
        from = pdf.find("\nendobj\n", from) + 8;
        ends.push_back(from);
    }
    return ends;
}

// `pages` pages, page k showing a Code 128 of "page k", the tree's kids in order: objects 1 and 2
// are the catalogue and the tree, page k's three objects follow from 3 + 3 (k - 1).
inline std::string CodePagesPdf(int pages, bool jpeg = false) {
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", ""};
    std::string kids;
    for (int page = 1; page <= pages; ++page) {
        const int at = 3 + 3 * (page - 1);
        kids += std::to_string(at) + " 0 R ";
        for (std::string& object : CodePageObjects(at, 2, "page " + std::to_string(page), jpeg)) {
            objects.push_back(std::move(object));
        }
    }
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>";
    return PdfText(objects);
}

// --- roads ---

using zembrix::basic_structures::CImageData;
using zembrix::basic_structures::CImageSourceAdapter;
using zembrix::pul::CCapturedResult;
using zembrix::pul::CCapturedResultArray;
using zembrix::pul::COrvantaRouter;

inline std::string BarcodesOf(const CCapturedResult& result) {
    std::string texts;
    zembrix::kex::CDecodedBarcodesResult* barcodes = result.GetDecodedBarcodesResult();
    if (barcodes == nullptr) return texts;
    for (int index = 0; index < barcodes->GetItemsCount(); ++index) {
        texts += std::string(index > 0 ? "," : "") + barcodes->GetItem(index)->GetText();
    }
    barcodes->Release();
    return texts;
}

inline RunResult ResultOf(const CCapturedResult& result) {
    return {result.GetErrorCode(), result.GetErrorString(), BarcodesOf(result)};
}

// A router whose captures have all the time they need, reading Code 128 only (or every format, should
// the settings be refused: the texts compared then tell).
inline void PatientCode128(COrvantaRouter& router) {
    const std::string settings = "{\"Templates\": [{\"Name\": \"Default\", \"Timeout\": 600000, "
                                 "\"BarcodeReaderSettings\": {\"BarcodeFormatIds\": [\"BF_CODE_128\"]}}]}";
    char message[1024] = {};
    if (router.InitSettings(settings.c_str(), message, sizeof message) != 0) Patient(router);
}

// A patient Code 128 router's results of `capture`, one result or an array of them.
inline void RoadOfOne(const std::function<CCapturedResult*(COrvantaRouter&)>& capture, Ran& ran) {
    COrvantaRouter router;
    PatientCode128(router);
    CCapturedResult* result = capture(router);
    ran.results.push_back(ResultOf(*result));
    result->Release();
}

inline void RoadOfMany(const std::function<CCapturedResultArray*(COrvantaRouter&)>& capture, Ran& ran) {
    COrvantaRouter router;
    PatientCode128(router);
    CCapturedResultArray* results = capture(router);
    for (int index = 0; index < results->GetResultsCount(); ++index) ran.results.push_back(ResultOf(*results->GetResult(index)));
    results->Release();
}

inline void CaptureBytesRoad(const Bytes& bytes, Ran& ran) {
    RoadOfOne([&](COrvantaRouter& router) { return router.Capture(bytes.data(), static_cast<int>(bytes.size())); },
              ran);
}

inline void CaptureFileRoad(const std::string& path, Ran& ran) {
    RoadOfOne([&](COrvantaRouter& router) { return router.Capture(path.c_str()); }, ran);
}

inline void CaptureMultiPagesRoad(const std::string& path, Ran& ran) {
    RoadOfMany([&](COrvantaRouter& router) { return router.CaptureMultiPages(path.c_str()); }, ran);
}

inline void CaptureMultiPagesBytesRoad(const Bytes& bytes, Ran& ran) {
    RoadOfMany(
        [&](COrvantaRouter& router) { return router.CaptureMultiPages(bytes.data(), static_cast<int>(bytes.size())); },
        ran);
}

inline void ImageIORoad(const Bytes& bytes, Ran& ran) {
    int code = 0;
    std::unique_ptr<CImageData> image(
        zembrix::utility::CImageIO().ReadFromMemory(bytes.data(), static_cast<int>(bytes.size()), &code));
    ran.results.push_back({code, image != nullptr ? "an image" : "no image", ""});
}

// The codec's document: every page the document says it holds, unless it says more than a
// document may hold and one more, which the page count tells alone. With `stopAfter` at or above
// 0, a stop is asked that many seconds after the first page starts, and the seconds from it to the
// end are the run's.
inline void DocumentRoad(const Bytes& bytes, Ran& ran, double stopAfter = -1) {
    zembrix::codec::Document document;
    const zembrix::codec::Outcome opened = document.Open(bytes.data(), bytes.size());
    ran.pageCount = opened.pageCount;
    if (opened.code != 0) {
        ran.results.push_back({opened.code, opened.message, ""});
        return;
    }
    if (opened.pageCount > kPagesADocumentMay + 1) return;
    const auto start = std::chrono::steady_clock::now();
    const auto since = [start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    zembrix::codec::Budget budget;
    if (stopAfter >= 0) budget.stopRequested = [since, stopAfter] { return since() >= stopAfter; };
    for (int index = 0; index < opened.pageCount; ++index) {
        const zembrix::codec::Page page = document.Read(index, zembrix::codec::kDefaultPdfDpi, budget);
        ran.results.push_back({page.code, page.cutShort ? "cut short: " + page.message : page.message, ""});
        if (page.cutShort) break;
    }
    if (stopAfter >= 0) ran.seconds = since() - stopAfter;
}

class HeardErrors : public zembrix::basic_structures::CImageSourceErrorListener {
public:
    void OnErrorReceived(int code, const char* message) override {
        std::lock_guard<std::mutex> lock(mutex);
        heard.push_back({code, message, ""});
    }
    std::vector<RunResult> Heard() {
        std::lock_guard<std::mutex> lock(mutex);
        return heard;
    }

private:
    std::mutex mutex;
    std::vector<RunResult> heard;
};

// A file fetcher drained: each image a result of code 0 (its barcodes read by a capture of it when
// `read`), then each error its listener heard.
inline void FileFetcherRoad(const std::string& path, Ran& ran, bool read = false) {
    zembrix::utility::CFileFetcher fetcher;
    HeardErrors errors;
    fetcher.SetErrorListener(&errors);
    if (const int code = fetcher.SetFile(path.c_str())) {
        ran.results.push_back({code, "SetFile", ""});
        return;
    }
    COrvantaRouter router;
    if (read) PatientCode128(router);
    for (;;) {
        std::unique_ptr<CImageData> image(fetcher.GetImage());
        if (image == nullptr) {
            if (!fetcher.HasNextImageToFetch()) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        RunResult result;
        if (read) {
            CCapturedResult* captured = router.Capture(image.get());
            result.barcodes = BarcodesOf(*captured);
            captured->Release();
        }
        ran.results.push_back(result);
    }
    for (RunResult& error : errors.Heard()) ran.results.push_back(std::move(error));
}

class CollectedResults : public zembrix::pul::CCapturedResultReceiver {
public:
    void OnCapturedResultReceived(CCapturedResult* result) override {
        std::lock_guard<std::mutex> lock(mutex);
        results.push_back(ResultOf(*result));
    }
    std::vector<RunResult> Results() {
        std::lock_guard<std::mutex> lock(mutex);
        return results;
    }

private:
    std::mutex mutex;
    std::vector<RunResult> results;
};

// A router capturing what `fetcher` fetches until it has no more: the router's results, then the
// errors the fetcher's listener heard.
inline void RouterOverFetcher(CImageSourceAdapter& fetcher, HeardErrors& errors, Ran& ran) {
    CollectedResults collected;
    COrvantaRouter router;
    PatientCode128(router);
    router.SetInput(&fetcher);
    router.AddResultReceiver(&collected);
    char message[1024] = {};
    if (const int code = router.StartCapturing("", true, message, sizeof message)) {
        ran.results.push_back({code, message, ""});
        return;
    }
    ran.results = collected.Results();
    for (RunResult& error : errors.Heard()) ran.results.push_back(std::move(error));
}

// A router over a directory fetcher of the file `name` in `directory`.
inline void RouterOverDirectoryRoad(const std::string& directory, const std::string& name, Ran& ran) {
    zembrix::utility::CDirectoryFetcher fetcher;
    HeardErrors errors;
    fetcher.SetErrorListener(&errors);
    if (const int code = fetcher.SetDirectory(directory.c_str(), name.c_str())) {
        ran.results.push_back({code, "SetDirectory", ""});
        return;
    }
    RouterOverFetcher(fetcher, errors, ran);
}

// A router over a file fetcher of `path`.
inline void RouterOverFileRoad(const std::string& path, Ran& ran) {
    zembrix::utility::CFileFetcher fetcher;
    HeardErrors errors;
    fetcher.SetErrorListener(&errors);
    if (const int code = fetcher.SetFile(path.c_str())) {
        ran.results.push_back({code, "SetFile", ""});
        return;
    }
    RouterOverFetcher(fetcher, errors, ran);
}
