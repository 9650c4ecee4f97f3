// Damaged PDF pages are errors that name them: documents cut short, whose pages past the cut are
// missing or damaged, and pages whose image stream ends early. The pages still whole read as the
// same document whole does, barcodes and all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include "IsolatedRuns.h"
#include "PdfRoads.h"
#include "PdfText.h"
#include "TempDir.h"

namespace {

using DocumentRoadOf = std::function<void(const TempDir&, const Bytes&, Ran&)>;

struct NamedRoad {
    const char* name;
    DocumentRoadOf road;
    // Whether results come in page order: a router's continuous capturing hands them on as its
    // threads finish them.
    bool ordered;
};

const NamedRoad kRoads[] = {
    {"every page captured", [](const TempDir& dir, const Bytes& bytes, Ran& ran) {
         CaptureMultiPagesRoad(dir.Write("cut.pdf", bytes), ran);
     }, true},
    {"every page captured from memory",
     [](const TempDir&, const Bytes& bytes, Ran& ran) { CaptureMultiPagesBytesRoad(bytes, ran); }, true},
    {"the file fetcher",
     [](const TempDir& dir, const Bytes& bytes, Ran& ran) { FileFetcherRoad(dir.Write("cut.pdf", bytes), ran, true); },
     true},
    {"a router over the directory fetcher",
     [](const TempDir& dir, const Bytes& bytes, Ran& ran) {
         dir.Write("cut.pdf", bytes);
         RouterOverDirectoryRoad(dir.path, "cut.pdf", ran);
     },
     false},
};

// The page a message names ("Failed to read page N of the PDF document: ", after the file's path in
// a directory fetcher's reports), or 0.
int PageNamed(const std::string& message) {
    const std::string start = "Failed to read page ";
    const std::size_t at = message.find(start);
    if (at == std::string::npos) return 0;
    return std::atoi(message.c_str() + at + start.size());
}

bool SaysDamagedOrMissing(const std::string& message) {
    return message.find("of the PDF document: the page is missing from the document.") != std::string::npos ||
           message.find("of the PDF document: the page is damaged") != std::string::npos;
}

// Documents of 2 to 8 pages cut at a fifth to seven tenths: each page whose objects the cut leaves
// whole is read with its barcode, each other is an error naming it. The tree, at the start, names
// every page.
TEST(DamagedPdfPages, PagesPastACutAreErrorsNamingThemAndWholePagesRead) {
    int road = 0;
    for (int pages : {2, 3, 5, 8}) {
        const std::string whole = CodePagesPdf(pages);
        const std::vector<std::size_t> ends = ObjectEnds(whole, 2 + 3 * static_cast<std::size_t>(pages));
        // The whole document first, then cut.
        for (int percent : {100, 20, 30, 50, 70}) {
            const NamedRoad& along = kRoads[road++ % (sizeof kRoads / sizeof kRoads[0])];
            SCOPED_TRACE(std::to_string(pages) + " pages cut at " + std::to_string(percent) + " %, " + along.name);
            const std::size_t kept = whole.size() * static_cast<std::size_t>(percent) / 100;
            ASSERT_GT(kept, ends[1]) << "the cut takes the tree";
            std::vector<std::string> readTexts;
            std::vector<int> failing;
            for (int page = 1; page <= pages; ++page) {
                if (ends[4 + 3 * static_cast<std::size_t>(page - 1)] <= kept) {
                    readTexts.push_back("page " + std::to_string(page));
                } else {
                    failing.push_back(page);
                }
            }
            const TempDir dir;
            Ran ran;
            along.road(dir, AsBytes(whole.substr(0, kept)), ran);
            std::vector<std::string> texts;
            std::vector<int> named;
            for (const RunResult& result : ran.results) {
                if (result.code == 0) {
                    texts.push_back(result.barcodes);
                    continue;
                }
                EXPECT_EQ(result.code, EC_IMAGE_READ_FAILED) << result.message;
                EXPECT_TRUE(SaysDamagedOrMissing(result.message)) << result.message;
                named.push_back(PageNamed(result.message));
            }
            EXPECT_EQ(ran.results.size(), static_cast<std::size_t>(pages));
            if (!along.ordered) {
                std::sort(texts.begin(), texts.end());
                std::sort(named.begin(), named.end());
            }
            EXPECT_EQ(texts, readTexts);
            EXPECT_EQ(named, failing);
            std::printf("%d pages cut at %3d %%, %-38s %zu read, %zu failed%s%s\n", pages, percent, along.name,
                        texts.size(), named.size(), ran.results.empty() ? "" : ": ",
                        ran.results.back().message.substr(0, 90).c_str());
        }
    }
}

// One page of a Code 128 whose image's stream ends early, deflated or a JPEG, cut anywhere from a
// tenth to its last bytes: the page is damaged, along every road. The same page whole reads.
TEST(DamagedPdfPages, PagesWhoseImageEndsEarlyAreDamaged) {
    const TempDir dir;
    int road = 0;
    for (bool jpeg : {false, true}) {
        const std::vector<std::string> page = CodePageObjects(3, 2, "one page", jpeg);
        const std::string image = page[2];
        const std::size_t dataAt = image.find("stream\n") + 7;
        const std::size_t dataLength = image.rfind("\nendstream") - dataAt;
        const std::string dictionary = image.substr(3, image.find(" /Length") - 3);
        for (int permille : {1000, 100, 500, 900, 990}) {
            SCOPED_TRACE(std::string(jpeg ? "a JPEG" : "a deflated image") + " cut at " + std::to_string(permille) +
                         " per mille");
            const std::string data = image.substr(dataAt, dataLength * static_cast<std::size_t>(permille) / 1000);
            const std::string pdf = PdfText({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                             page[0], page[1], PdfStream(dictionary, data)});
            const Bytes bytes = AsBytes(pdf);
            const bool whole = permille == 1000;
            // Captures of the bytes and of the file, ImageIO, the codec's document: in turn.
            Ran ran;
            const int which = road++ % 4;
            switch (which) {
            case 0: CaptureBytesRoad(bytes, ran); break;
            case 1: CaptureFileRoad(dir.Write("page.pdf", bytes), ran); break;
            case 2: ImageIORoad(bytes, ran); break;
            default: DocumentRoad(bytes, ran); break;
            }
            ASSERT_EQ(ran.results.size(), 1u);
            const RunResult& result = ran.results.front();
            std::printf("%-18s cut at %4d per mille: %d %s\n", jpeg ? "a JPEG" : "a deflated image", permille, result.code,
                        result.message.substr(0, 100).c_str());
            if (whole) {
                EXPECT_EQ(result.code, EC_OK) << result.message;
                if (which <= 1) {
                    EXPECT_EQ(result.barcodes, "one page");
                }
                continue;
            }
            EXPECT_EQ(result.code, EC_IMAGE_READ_FAILED) << result.message;
            if (result.message == "an image" || result.message == "no image") continue;
            EXPECT_EQ(result.message.rfind("Failed to read page 1 of the PDF document: the page is damaged", 0), 0u)
                << result.message;
        }
    }
}

} // namespace

namespace {

// Whole documents read again and again on several threads at once: each page's result shows that
// page's barcode, never another's, whatever the other readings do with their pages meanwhile.
TEST(DamagedPdfPages, WholePagesReadAtOnceShowTheirOwnBarcodes) {
    const TempDir dir;
    const std::vector<int> pages = {5, 3, 8};
    const std::vector<std::string> documents = {CodePagesPdf(5), CodePagesPdf(3, true), CodePagesPdf(8)};
    std::vector<std::string> paths;
    for (std::size_t index = 0; index < documents.size(); ++index) {
        paths.push_back(dir.Write("whole-" + std::to_string(index) + ".pdf", AsBytes(documents[index])));
    }
    constexpr int kThreads = 6;
    constexpr int kRounds = 12;
    std::mutex mutex;
    std::vector<std::string> wrong;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([&, thread] {
            for (int round = 0; round < kRounds; ++round) {
                const std::size_t which = static_cast<std::size_t>(thread + round) % documents.size();
                Ran ran;
                if (round % 2 == 0) {
                    CaptureMultiPagesBytesRoad(AsBytes(documents[which]), ran);
                } else {
                    CaptureMultiPagesRoad(paths[which], ran);
                }
                if (ran.results.size() != static_cast<std::size_t>(pages[which])) {
                    std::lock_guard<std::mutex> lock(mutex);
                    wrong.push_back("document " + std::to_string(which) + ": " + std::to_string(ran.results.size()) +
                                    " results");
                }
                for (std::size_t page = 0; page < ran.results.size(); ++page) {
                    const std::string expected = "page " + std::to_string(page + 1);
                    const RunResult& result = ran.results[page];
                    if (result.code == 0 && result.barcodes == expected) continue;
                    std::lock_guard<std::mutex> lock(mutex);
                    wrong.push_back("document " + std::to_string(which) + ", " + expected + ": " +
                                    std::to_string(result.code) + " \"" + result.barcodes + "\" " + result.message);
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " pages wrong, the first: " << (wrong.empty() ? "" : wrong.front());
    std::printf("%d readings of whole documents on %d threads: %zu pages wrong\n", kThreads * kRounds, kThreads,
                wrong.size());
}

} // namespace
