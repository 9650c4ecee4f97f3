// Page trees of real pages that lie about their counts, name one page a billion times over or run in
// loops: the pages are those the tree holds, at most 10000 a document and then one result saying so,
// read within caps of time whatever the tree says. Each case runs in a child of its own, killed past
// its cap.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "IsolatedRuns.h"
#include "PdfRoads.h"
#include "PdfText.h"
#include "TempDir.h"

namespace {

// --- trees ---

// Five pages showing "page 1" to "page 5" under one node whose count says `count`.
std::string FivePagesCounted(long long count) {
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>",
                                        "<< /Type /Pages /Kids [3 0 R 6 0 R 9 0 R 12 0 R 15 0 R] /Count " +
                                            std::to_string(count) + " >>"};
    for (int page = 1; page <= 5; ++page) {
        for (std::string& object : CodePageObjects(3 * page, 2, "page " + std::to_string(page))) {
            objects.push_back(std::move(object));
        }
    }
    return PdfText(objects);
}

// Five pages, the first two under a node that says it holds a million.
std::string FivePagesUnderALyingNode() {
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>",
                                        "<< /Type /Pages /Kids [3 0 R 10 0 R 13 0 R 16 0 R] /Count 5 >>",
                                        "<< /Type /Pages /Parent 2 0 R /Kids [4 0 R 7 0 R] /Count 1000000 >>"};
    for (int page = 1; page <= 5; ++page) {
        for (std::string& object : CodePageObjects(1 + 3 * page, page <= 2 ? 3 : 2, "page " + std::to_string(page))) {
            objects.push_back(std::move(object));
        }
    }
    return PdfText(objects);
}

// A small page that fills a square, and its content: objects `at` and `at` + 1.
std::vector<std::string> SquarePage(int at, int parent) {
    return {"<< /Type /Page /Parent " + std::to_string(parent) + " 0 R /MediaBox [0 0 72 72] /Contents " +
                std::to_string(at + 1) + " 0 R >>",
            PdfStream("", "0 0 1 rg 10 10 20 20 re f")};
}

// Nodes `levels` deep, each naming the one below twice; the last names the page twice.
std::string TwiceDown(int levels) {
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>"};
    for (int level = 0; level < levels; ++level) {
        const int at = 2 + level;
        const std::string below = std::to_string(at + 1) + " 0 R";
        objects.push_back("<< /Type /Pages" + (level > 0 ? " /Parent " + std::to_string(at - 1) + " 0 R" : std::string()) +
                          " /Kids [" + below + " " + below + "] /Count " + std::to_string(1LL << (levels - level)) + " >>");
    }
    for (std::string& object : SquarePage(2 + levels, 1 + levels)) objects.push_back(std::move(object));
    return PdfText(objects);
}

// One node naming one page `kids` times, and counting them.
std::string OnePageNamed(int kids) {
    std::string named;
    named.reserve(static_cast<std::size_t>(kids) * 5);
    for (int kid = 0; kid < kids; ++kid) named += "3 0 R ";
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>",
                                        "<< /Type /Pages /Kids [" + named + "] /Count " + std::to_string(kids) + " >>"};
    for (std::string& object : SquarePage(3, 2)) objects.push_back(std::move(object));
    return PdfText(objects);
}

// Two pages, then the tree itself as a kid.
std::string TreeNamingItself() {
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>",
                                        "<< /Type /Pages /Kids [3 0 R 6 0 R 2 0 R] /Count 3 >>"};
    for (int page = 1; page <= 2; ++page) {
        for (std::string& object : CodePageObjects(3 * page, 2, "page " + std::to_string(page))) {
            objects.push_back(std::move(object));
        }
    }
    return PdfText(objects);
}

// Root, node A holding page 1 and node B, node B holding page 2 and node A again.
std::string NodesNamingEachOther() {
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>",
                                        "<< /Type /Pages /Kids [3 0 R] /Count 2 >>",
                                        "<< /Type /Pages /Parent 2 0 R /Kids [5 0 R 4 0 R] /Count 2 >>",
                                        "<< /Type /Pages /Parent 3 0 R /Kids [8 0 R 3 0 R] /Count 1 >>"};
    for (std::string& object : CodePageObjects(5, 3, "page 1")) objects.push_back(std::move(object));
    for (std::string& object : CodePageObjects(8, 4, "page 2")) objects.push_back(std::move(object));
    return PdfText(objects);
}

// --- the table ---

struct TreeCase {
    std::string name;
    std::function<std::string()> make;
    std::function<void(const TempDir&, const std::string& pdf, Ran&)> road;
    // Whether the road reads the pages' barcodes.
    bool readsBarcodes;
    // Pages read.
    int pages;
    // The texts of the pages read, in order, when the road reads them.
    std::vector<std::string> barcodes;
    // One result more, past the pages a document may hold.
    bool more;
    // Results that may fail besides, naming their pages (a kid closing a loop).
    int mayFail;
    double capSeconds;
    // Whether results come in page order: a router's continuous capturing hands them on as its
    // threads finish them.
    bool ordered = true;
};

using TreeRoad = std::function<void(const TempDir&, const std::string& pdf, Ran&)>;

const TreeRoad kDocument = [](const TempDir&, const std::string& pdf, Ran& ran) { DocumentRoad(AsBytes(pdf), ran); };
const TreeRoad kEveryPageOfFile = [](const TempDir& dir, const std::string& pdf, Ran& ran) {
    CaptureMultiPagesRoad(dir.Write("tree.pdf", AsBytes(pdf)), ran);
};
const TreeRoad kEveryPageOfBytes = [](const TempDir&, const std::string& pdf, Ran& ran) {
    CaptureMultiPagesBytesRoad(AsBytes(pdf), ran);
};
const TreeRoad kFileFetcher = [](const TempDir& dir, const std::string& pdf, Ran& ran) {
    FileFetcherRoad(dir.Write("tree.pdf", AsBytes(pdf)), ran);
};
const TreeRoad kFileFetcherReading = [](const TempDir& dir, const std::string& pdf, Ran& ran) {
    FileFetcherRoad(dir.Write("tree.pdf", AsBytes(pdf)), ran, true);
};
const TreeRoad kRouterOverFile = [](const TempDir& dir, const std::string& pdf, Ran& ran) {
    RouterOverFileRoad(dir.Write("tree.pdf", AsBytes(pdf)), ran);
};
const TreeRoad kRouterOverDirectory = [](const TempDir& dir, const std::string& pdf, Ran& ran) {
    dir.Write("tree.pdf", AsBytes(pdf));
    RouterOverDirectoryRoad(dir.path, "tree.pdf", ran);
};

std::vector<TreeCase> TreeCases() {
    const std::vector<std::string> five = {"page 1", "page 2", "page 3", "page 4", "page 5"};
    const std::vector<std::string> two = {"page 1", "page 2"};
    // Thousands of small pages, each a capture: minutes at worst on a loaded machine.
    const double many = 240 * kIsolatedTimeScale;
    const double few = 60 * kIsolatedTimeScale;
    std::vector<TreeCase> cases;
    const struct {
        long long count;
        TreeRoad road;
        const char* along;
        bool reads;
    } lies[] = {
        {2147483647, kDocument, "the codec's document", false},
        {2147483647, kEveryPageOfBytes, "every page captured from memory", true},
        {1000000, kDocument, "the codec's document", false},
        {1000000, kFileFetcherReading, "the file fetcher", true},
        {1, kEveryPageOfFile, "every page captured", true},
        {1, kDocument, "the codec's document", false},
        {0, kRouterOverFile, "a router over the file fetcher", true},
        {-3, kDocument, "the codec's document", false},
    };
    for (const auto& lie : lies) {
        const long long count = lie.count;
        cases.push_back({"five pages counted as " + std::to_string(count) + ", " + lie.along,
                         [count] { return FivePagesCounted(count); }, lie.road, lie.reads, 5, five, false, 0, few,
                         std::string(lie.along).find("router") == std::string::npos});
    }
    cases.push_back({"five pages, two under a node counting a million, every page captured", &FivePagesUnderALyingNode,
                     kEveryPageOfFile, true, 5, five, false, 0, few});
    cases.push_back({"five pages, two under a node counting a million, the codec's document", &FivePagesUnderALyingNode,
                     kDocument, false, 5, five, false, 0, few});
    // A page named 2^30 times over: the document holds more than it may.
    for (const auto& [road, along, reads] : {std::tuple<TreeRoad, const char*, bool>{kDocument, "the codec's document", false},
                                             {kEveryPageOfFile, "every page captured", true},
                                             {kFileFetcher, "the file fetcher", false}}) {
        cases.push_back({std::string("30 levels of nodes naming the one below twice, ") + along, [] { return TwiceDown(30); },
                         road, reads, kPagesADocumentMay, {}, true, 0, many});
    }
    cases.push_back({"16 levels of nodes naming the one below twice, the codec's document", [] { return TwiceDown(16); },
                     kDocument, false, kPagesADocumentMay, {}, true, 0, many});
    cases.push_back({"13 levels of nodes naming the one below twice, the codec's document", [] { return TwiceDown(13); },
                     kDocument, false, 8192, {}, false, 0, many});
    // Kids in one array are walked once, not once a page.
    for (const auto& [road, along, reads] : {std::tuple<TreeRoad, const char*, bool>{kDocument, "the codec's document", false},
                                             {kEveryPageOfBytes, "every page captured from memory", true},
                                             {kRouterOverDirectory, "a router over the directory fetcher", true}}) {
        cases.push_back({std::string("one page named by 100000 kids, ") + along, [] { return OnePageNamed(100000); }, road,
                         reads, kPagesADocumentMay, {}, true, 0, many});
    }
    cases.push_back({"one page named by 9999 kids, the file fetcher", [] { return OnePageNamed(9999); }, kFileFetcher,
                     false, 9999, {}, false, 0, many});
    // A loop closes on a node already walked: the pages before it are the tree's.
    for (const auto& [road, along, reads] : {std::tuple<TreeRoad, const char*, bool>{kDocument, "the codec's document", false},
                                             {kEveryPageOfFile, "every page captured", true}}) {
        cases.push_back({std::string("a tree naming itself after two pages, ") + along, &TreeNamingItself, road, reads, 2,
                         two, false, 1, few});
        cases.push_back({std::string("two nodes naming each other, a page each, ") + along, &NodesNamingEachOther, road,
                         reads, 2, two, false, 1, few});
    }
    return cases;
}

std::vector<IsolatedRun> TreeRuns() {
    std::vector<IsolatedRun> runs;
    for (const TreeCase& c : TreeCases()) {
        const auto make = c.make;
        const auto road = c.road;
        runs.push_back({c.name, [make, road](const TempDir& dir, Ran& ran) { road(dir, make(), ran); }, c.capSeconds});
    }
    return runs;
}

const IsolatedTableRegistration kTreeRuns("PdfPageTrees", &TreeRuns);

TEST(PdfPageTrees, GivePagesTheTreeHoldsWithinCaps) {
    const std::vector<TreeCase> cases = TreeCases();
    const std::vector<Ran> answers = RunIsolated("PdfPageTrees", 4);
    const std::string more = "the document holds more than the " + std::to_string(kPagesADocumentMay) +
                             " pages that one document may; the pages past them are not read.";
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const TreeCase& c = cases[index];
        const Ran& ran = answers[index];
        SCOPED_TRACE(c.name);
        int read = 0;
        std::vector<std::string> texts;
        std::vector<std::string> failures;
        for (const RunResult& result : ran.results) {
            if (result.code == 0) {
                ++read;
                if (texts.size() < 8) texts.push_back(result.barcodes);
                continue;
            }
            failures.push_back(result.message);
        }
        std::printf("%-90s %6.1f s %5zu results, %5d read, page count %d%s%s\n", c.name.c_str(), ran.seconds,
                    ran.results.size(), read, ran.pageCount, ran.death.empty() ? "" : ": ", ran.death.c_str());
        if (ran.ended) {
            ADD_FAILURE() << ran.death;
            continue;
        }
        if (ran.pageCount >= 0) {
            EXPECT_EQ(static_cast<std::size_t>(ran.pageCount), ran.results.size());
        }
        EXPECT_EQ(read, c.pages);
        if (!c.ordered) std::sort(texts.begin(), texts.end());
        if (c.readsBarcodes && !c.barcodes.empty()) {
            EXPECT_EQ(texts, c.barcodes);
        }
        std::size_t moreAt = failures.size();
        for (std::size_t at = 0; at < failures.size(); ++at) {
            if (failures[at].find("holds more than") != std::string::npos) moreAt = at;
        }
        if (c.more) {
            if (moreAt == failures.size()) {
                ADD_FAILURE() << "no result past the pages a document may hold";
                continue;
            }
            // After the file's path in a directory fetcher's reports.
            const std::string expected =
                "Failed to read page " + std::to_string(kPagesADocumentMay + 1) + " of the PDF document: " + more;
            const std::string& told = failures[moreAt];
            EXPECT_TRUE(told == expected || (told.size() > expected.size() &&
                                             told.compare(told.size() - expected.size() - 2, std::string::npos,
                                                          ": " + expected) == 0))
                << told;
            // Nothing follows it.
            if (ran.pageCount >= 0) {
                EXPECT_EQ(ran.results.back().message, failures[moreAt]);
            }
        } else {
            EXPECT_EQ(moreAt, failures.size());
        }
        EXPECT_LE(failures.size(), static_cast<std::size_t>(c.mayFail + (c.more ? 1 : 0)))
            << (failures.empty() ? "" : failures.front());
        for (const std::string& failure : failures) {
            EXPECT_NE(failure.find("Failed to read page "), std::string::npos) << failure;
        }
    }
}

} // namespace

namespace {

// A Letter page filling itself `fills` times, which passes the pixels a page may paint: objects
// `at` and `at` + 1, its resources naming image object `image`, which a page with a barcode shows too.
std::vector<std::string> OverpaintedPage(int at, int fills, int image) {
    std::string content;
    for (int fill = 0; fill < fills; ++fill) content += "0 0 612 792 re f\n";
    return {"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /XObject << /I " +
                std::to_string(image) + " 0 R >> >> /Contents " + std::to_string(at + 1) + " 0 R >>",
            PdfStream("", content)};
}

// What each page of the document is: which barcode page (1 to 3) it is, or 0 for one made of the
// overpainted page, as its page object or as its content stream.
struct FanOut {
    const char* name;
    // Kids naming the overpainted page itself, and pages of their own sharing its content stream.
    int named;
    int sharing;
};

} // namespace

// A page made of what passed a bound on another page (its page object, or its content stream) is
// refused at once with that bound, so that naming it thousands of times costs one page; pages of
// their own around it, one sharing an image with it, are read with their barcodes.
TEST(PdfPageTrees, PagesMadeOfWhatPassedABoundPassItAtOnce) {
    const FanOut shapes[] = {{"one page named 3000 times", 3000, 0},
                             {"2000 pages sharing one content stream", 0, 2000},
                             {"both", 1500, 1500}};
    for (const FanOut& shape : shapes) {
        SCOPED_TRACE(shape.name);
        // 1 catalogue, 2 the node, 3-4 the overpainted page, 5-13 three barcode pages, then the
        // pages sharing the overpainted content.
        std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", ""};
        for (std::string& object : OverpaintedPage(3, 4000, 7)) objects.push_back(std::move(object));
        for (int page = 1; page <= 3; ++page) {
            for (std::string& object : CodePageObjects(2 + 3 * page, 2, "page " + std::to_string(page))) {
                objects.push_back(std::move(object));
            }
        }
        std::vector<int> expected = {0, 1};
        std::string kids = "3 0 R 5 0 R ";
        for (int kid = 0; kid < shape.named; ++kid) {
            kids += "3 0 R ";
            expected.push_back(0);
        }
        kids += "8 0 R ";
        expected.push_back(2);
        for (int page = 0; page < shape.sharing; ++page) {
            kids += std::to_string(objects.size() + 1) + " 0 R ";
            objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>");
            expected.push_back(0);
        }
        kids += "11 0 R";
        expected.push_back(3);
        objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(expected.size()) + " >>";
        const std::string pdf = PdfText(objects);

        Ran ran;
        const auto start = std::chrono::steady_clock::now();
        CaptureMultiPagesBytesRoad(AsBytes(pdf), ran);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ASSERT_EQ(ran.results.size(), expected.size());
        const std::string bound = "drawing it would pass the " + std::to_string(1ull << 32) + " pixels that a page may paint.";
        for (std::size_t index = 0; index < expected.size(); ++index) {
            const RunResult& result = ran.results[index];
            SCOPED_TRACE("page " + std::to_string(index + 1));
            if (expected[index] == 0) {
                EXPECT_NE(result.code, 0);
                EXPECT_NE(result.message.find(bound), std::string::npos) << result.message;
            } else {
                EXPECT_EQ(result.code, 0) << result.message;
                EXPECT_EQ(result.barcodes, "page " + std::to_string(expected[index]));
            }
        }
        // Each overpainted page drawn takes about a second; thousands are refused at once.
        EXPECT_LT(seconds, 120.0);
        std::printf("%-40s %zu pages %6.1f s\n", shape.name, expected.size(), seconds);
    }
}
