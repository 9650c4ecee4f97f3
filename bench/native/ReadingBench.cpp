// Reading the generated corpus: the stand-in router's captures against zxing-cpp's ReadBarcodes
// called directly on the same pixels, for the symbols each reads and the time each takes.
//
// zxing-cpp 1.4's ReadBarcodes can end the process on a failed assertion. Each image is read
// directly once in a child process first: an image that ends it counts as read by it to no
// symbol, and is left out of the timed batches of both readers, so that they time the same images.
//
//   zembrix-bench-reading           the table rows of scripts/bench.sh
//   zembrix-bench-reading --list    what each reader reads in each image
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "DirectReading.h"
#include "ReadingCorpus.h"
#include "ZembrixBarcodeReader.h"
#include "ZembrixOrvantaRouter.h"
#include "ZembrixOrvantaRouterResult.h"

namespace {

using zembrix::basic_structures::CImageData;
using zembrix::pul::CCapturedResult;
using zembrix::pul::COrvantaRouter;
using zembrix_corpus::CorpusImage;
using zembrix_corpus::Expected;
using zembrix_corpus::DirectHints;
using zembrix_corpus::ReadDirectly;
using zembrix_corpus::ReadDirectlyApart;
using Clock = std::chrono::steady_clock;

constexpr const char* kTemplates = R"({"Templates": [{"Name": "Default"},
    {"Name": "AddOns", "BarcodeReaderSettings": {"EanUpcAddOn": "Read"}}]})";

CImageData View(const CorpusImage& image) {
    return CImageData(static_cast<unsigned long>(image.pixels.size()), image.pixels.data(), nullptr, image.width,
                      image.height, image.width, zembrix::basic_structures::IPF_GRAYSCALED);
}

const char* TemplateOf(const CorpusImage& image) { return image.readAddOns ? "AddOns" : "Default"; }

std::vector<Expected> ReadByRouter(COrvantaRouter& router, const CorpusImage& image) {
    const CImageData data = View(image);
    CCapturedResult* result = router.Capture(&data, TemplateOf(image));
    std::vector<Expected> found;
    if (result == nullptr) return found;
    zembrix::kex::CDecodedBarcodesResult* barcodes = result->GetDecodedBarcodesResult();
    for (int index = 0; barcodes != nullptr && index < barcodes->GetItemsCount(); ++index) {
        const zembrix::kex::CBarcodeResultItem* item = barcodes->GetItem(index);
        found.push_back({item->GetFormatString(), item->GetText()});
    }
    if (barcodes != nullptr) barcodes->Release();
    result->Release();
    return found;
}

// How a reading compares with what the image holds.
struct Score {
    int matched = 0;  // expected symbols read, each once at most
    int extra = 0;    // readings beyond those: repeats, wrong texts, symbols where there are none
    void Add(const std::vector<Expected>& expected, std::vector<Expected> found) {
        for (const Expected& symbol : expected) {
            const auto at = std::find(found.begin(), found.end(), symbol);
            if (at == found.end()) continue;
            ++matched;
            found.erase(at);
        }
        extra += static_cast<int>(found.size());
    }
};

std::string Listed(const std::vector<Expected>& symbols) {
    std::string text;
    for (const Expected& symbol : symbols) text += " " + symbol.format + " \"" + symbol.text + "\"";
    return symbols.empty() ? " nothing" : text;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    const bool list = argc > 1 && std::strcmp(argv[1], "--list") == 0;
    const std::vector<CorpusImage> images = zembrix_corpus::ReadingCorpus();
    COrvantaRouter router;
    if (router.InitSettings(kTemplates) != EC_OK) return 1;

    int symbols = 0;
    int ended = 0;
    Score byRouter;
    Score directly;
    std::vector<const CorpusImage*> timed;
    for (const CorpusImage& image : images) {
        symbols += static_cast<int>(image.expected.size());
        bool abort = false;
        const std::vector<Expected> direct = ReadDirectlyApart(image, DirectHints(image), abort);
        const std::vector<Expected> routed = ReadByRouter(router, image);
        byRouter.Add(image.expected, routed);
        directly.Add(image.expected, direct);
        if (abort) {
            ++ended;
        } else {
            timed.push_back(&image);
        }
        if (list) {
            std::printf("%s (%dx%d)\n  holds   %s\n  router  %s\n  direct  %s\n", image.name.c_str(), image.width,
                        image.height, Listed(image.expected).c_str(), Listed(routed).c_str(),
                        abort ? " (the process ended)" : Listed(direct).c_str());
        }
    }
    if (list) return 0;

    // Batches over the images both read, each image read by one reader and then by the other, so
    // that both meet the same load of a shared machine; one warming batch first.
    std::vector<double> routerTimes;
    std::vector<double> directTimes;
    std::size_t sink = 0;
    const double count = static_cast<double>(std::max<std::size_t>(1, timed.size()));
    for (int batch = 0; batch < 31; ++batch) {
        Clock::duration routed{};
        Clock::duration direct{};
        for (const CorpusImage* image : timed) {
            const Clock::time_point start = Clock::now();
            sink += ReadByRouter(router, *image).size();
            const Clock::time_point middle = Clock::now();
            sink += ReadDirectly(*image, DirectHints(*image)).size();
            routed += middle - start;
            direct += Clock::now() - middle;
        }
        if (batch == 0) continue;
        routerTimes.push_back(std::chrono::duration<double, std::milli>(routed).count() / count);
        directTimes.push_back(std::chrono::duration<double, std::milli>(direct).count() / count);
    }
    const double routerTime = Median(routerTimes);
    const double directTime = Median(directTimes);
    std::printf("| generated corpus (%zu images, %d symbols): symbols read once by `Capture` (extra reports) | "
                "%d (%d) | %d (%d), %d images ended the process | %.2f | at least the floor's | %s |\n",
                images.size(), symbols, byRouter.matched, byRouter.extra, directly.matched, directly.extra, ended,
                static_cast<double>(byRouter.matched) / std::max(1, directly.matched),
                byRouter.matched >= directly.matched ? "met" : "missed");
    std::printf("| generated corpus: time per image of `Capture`, floor `ReadBarcodes` on the same pixels (%zu images "
                "that both read) | %.2f ms | %.2f ms | %.2f | at most 1.1 | %s |\n",
                timed.size(), routerTime, directTime, routerTime / directTime,
                routerTime <= 1.1 * directTime ? "met" : "missed");
    return sink == static_cast<std::size_t>(-1) ? 1 : 0;
}
