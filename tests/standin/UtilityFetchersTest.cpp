// The stand-in utility library's image sources on their own: PDF pages as rendered, the pages a
// directory fetcher reads ahead, what continuous capturing takes from a source ahead of its
// workers, and the fetching thread of a proactive adapter, which every stop must end without
// waiting for itself; and what the readers of files say of one they may not read.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "HostileInputs.h"
#include "PdfText.h"
#include "ZembrixOrvantaRouter.h"
#include "ZembrixOrvantaRouterStandIn.h"
#include "ZembrixUtility.h"

namespace {

using zembrix::basic_structures::CImageData;
using zembrix::basic_structures::CPDFReadingParameter;
using zembrix::basic_structures::CFileImageTag;
using zembrix::basic_structures::CImageSourceAdapter;
using zembrix::pul::CCapturedResult;
using zembrix::pul::CCapturedResultReceiver;
using zembrix::pul::COrvantaRouter;
using zembrix::utility::CDirectoryFetcher;
using zembrix::utility::CFileFetcher;
using zembrix::utility::CProactiveImageSourceAdapter;

// The last failure an image source reported.
class ErrorsHeard : public zembrix::basic_structures::CImageSourceErrorListener {
public:
    void OnErrorReceived(int errorCode, const char* errorMessage) override {
        code = errorCode;
        message = errorMessage;
    }
    int code = 0;
    std::string message;
};

// A PDF of one page of `points` a side that draws `content`.
std::string Pdf(int points, const std::string& content) { return OnePagePdf(points, points, content, ""); }

std::vector<unsigned char> Pixel(const CImageData& image, int x, int y) {
    const unsigned char* at = image.GetBytes() + static_cast<std::size_t>(y) * image.GetStride() + x * 3;
    return {at[0], at[1], at[2]};
}

TEST(PdfPages, ArePaintedInTheirColoursAtTheFetchersResolution) {
    // A page of one inch, its lower left quarter red, its upper right quarter blue.
    const std::string pdf = Pdf(72, "1 0 0 rg 0 0 36 36 re f 0 0 1 rg 36 36 36 36 re f");
    for (int dpi : {72, 144}) {
        CPDFReadingParameter parameter;
        parameter.dpi = dpi;
        CFileFetcher fetcher(parameter);
        ASSERT_EQ(fetcher.SetFile(reinterpret_cast<const unsigned char*>(pdf.data()), static_cast<int>(pdf.size())),
                  EC_OK);
        std::unique_ptr<CImageData> page(fetcher.GetImage());
        ASSERT_NE(page, nullptr) << dpi;
        EXPECT_EQ(page->GetWidth(), dpi);
        EXPECT_EQ(page->GetHeight(), dpi);
        EXPECT_EQ(page->GetImagePixelFormat(), zembrix::basic_structures::IPF_RGB_888);
        const int far = dpi - 1;
        using Colour = std::vector<unsigned char>;
        EXPECT_EQ(Pixel(*page, 0, far), (Colour{255, 0, 0})) << "lower left, " << dpi << " dpi";
        EXPECT_EQ(Pixel(*page, far, 0), (Colour{0, 0, 255})) << "upper right, " << dpi << " dpi";
        EXPECT_EQ(Pixel(*page, 0, 0), (Colour{255, 255, 255})) << "upper left, " << dpi << " dpi";
        EXPECT_EQ(Pixel(*page, far, far), (Colour{255, 255, 255})) << "lower right, " << dpi << " dpi";
        EXPECT_EQ(fetcher.GetImage(), nullptr);
    }
}

// Fetches what `next` makes, counting the calls.
class Source : public CProactiveImageSourceAdapter {
public:
    ~Source() override { CProactiveImageSourceAdapter::StopFetching(); }
    CImageData* FetchImage() override {
        ++calls;
        return next ? next(*this) : nullptr;
    }

    std::atomic<int> calls{0};
    std::function<CImageData*(Source&)> next;
};

CImageData* Blank() {
    auto* bytes = new unsigned char[4]{255, 255, 255, 255};
    return new CImageData(4, bytes, [](const unsigned char* held) { delete[] held; }, 2, 2, 2,
                          zembrix::basic_structures::IPF_GRAYSCALED);
}

template <typename Done>
bool Eventually(Done&& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The buffer's count once it has held pages and not changed for a while: what the fetching thread
// stopped at. The first page may take longer than that while to decode on a busy machine.
int SettledCount(const CDirectoryFetcher& fetcher) {
    int count = fetcher.GetImageCount();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (auto since = std::chrono::steady_clock::now(); std::chrono::steady_clock::now() < until;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const int now = fetcher.GetImageCount();
        if (now != count) {
            count = now;
            since = std::chrono::steady_clock::now();
        } else if (count > 0 && std::chrono::steady_clock::now() - since > std::chrono::milliseconds(300)) {
            break;
        }
    }
    return count;
}

TEST(DirectoryFetcher, ReadsAheadWithinItsBudgetAndHandsOutEveryPageHoweverManyAreKept) {
    // Gray pages of 16 MiB: the budget holds eight, the file twice as many and more.
    constexpr int kPages = 20;
    constexpr std::uint32_t kSide = 4096;
    const std::uint64_t ahead = zembrix::standin::kMaxFetchedBytes / (std::uint64_t{kSide} * kSide);
    const TempDir dir;
    FaxPages(dir, kPages, kSide, 256);
    CDirectoryFetcher fetcher;
    ASSERT_EQ(fetcher.SetDirectory(dir.path.c_str(), "fax.tiff"), EC_OK);
    fetcher.StartFetching();

    // Nobody takes a page: the fetcher stops once its budget is full. A slow build takes a while
    // over the first page, which is not a stop.
    ASSERT_TRUE(Eventually([&] { return fetcher.GetImageCount() >= 1; }));
    const int settled = SettledCount(fetcher);
    EXPECT_GE(settled, 1);
    EXPECT_LE(static_cast<std::uint64_t>(settled), ahead);

    // Every page taken is kept, and the fetcher goes on to the last, reading ahead as little.
    std::vector<std::unique_ptr<CImageData>> kept;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < until) {
        EXPECT_LE(static_cast<std::uint64_t>(fetcher.GetImageCount()), ahead);
        std::unique_ptr<CImageData> page(fetcher.GetImage());
        if (page != nullptr) {
            kept.push_back(std::move(page));
        } else if (!fetcher.HasNextImageToFetch()) {
            break;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    fetcher.StopFetching();
    ASSERT_EQ(kept.size(), static_cast<std::size_t>(kPages)) << "the fetcher stopped and still has pages";
    for (int index = 0; index < kPages; ++index) {
        const auto* tag = dynamic_cast<const CFileImageTag*>(kept[index]->GetImageTag());
        ASSERT_NE(tag, nullptr);
        EXPECT_EQ(tag->GetPageNumber(), index);
    }
}

// Hands out blank gray images for ever, as fast as it is asked, counting them.
class Endless : public CImageSourceAdapter {
public:
    static constexpr int kWidth = 8192;
    static constexpr int kHeight = 4096;

    bool HasNextImageToFetch() const override { return true; }
    CImageData* GetImage() override {
        ++handed;
        const std::size_t length = std::size_t{kWidth} * kHeight;
        auto* bytes = new unsigned char[length];
        std::fill(bytes, bytes + length, 0xFF);
        return new CImageData(length, bytes, [](const unsigned char* held) { delete[] held; }, kWidth, kHeight,
                              kWidth, zembrix::basic_structures::IPF_GRAYSCALED);
    }

    std::atomic<int> handed{0};
};

// Holds every worker that delivers a result until it is let go.
class Holding : public CCapturedResultReceiver {
public:
    void OnCapturedResultReceived(CCapturedResult*) override {
        std::unique_lock<std::mutex> lock(mutex);
        ++arrived;
        changed.notify_all();
        changed.wait(lock, [this] { return free; });
    }
    bool WaitForArrivals(int count) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(60), [&] { return arrived >= count; });
    }
    void LetGo() {
        std::lock_guard<std::mutex> lock(mutex);
        free = true;
        changed.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    int arrived = 0;
    bool free = false;
};

TEST(ContinuousCapturing, TakesAheadOfItsWorkersOnlyWhatItsBudgetHolds) {
    Endless source;
    Holding holding;
    COrvantaRouter router;
    router.SetInput(&source);
    router.AddResultReceiver(&holding);
    ASSERT_EQ(router.StartCapturing(), EC_OK);
    // The four workers hold their images: whatever the source has, what the router takes besides
    // stays within its budget.
    const bool held = holding.WaitForArrivals(4);
    int handed = source.handed.load();
    for (int same = 0; held && same < 60; ++same) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (source.handed.load() != handed) handed = source.handed.load(), same = 0;
    }
    holding.LetGo();
    router.StopCapturing(false, true);
    ASSERT_TRUE(held);
    const std::uint64_t imageBytes = std::uint64_t{Endless::kWidth} * Endless::kHeight;
    EXPECT_LE(static_cast<std::uint64_t>(handed), zembrix::standin::kMaxQueuedBytes / imageBytes);
}

TEST(ProactiveAdapter, AStopEndsTheThreadWhileTheBufferIsFull) {
    Source source;
    source.next = [](Source&) { return Blank(); };
    source.SetMaxImageCount(2);
    source.StartFetching();
    ASSERT_TRUE(Eventually([&] { return source.GetImageCount() == 2 && source.calls.load() == 3; }));
    // The third image waits for room that nobody makes: the stop must not wait for it.
    source.StopFetching();
    EXPECT_FALSE(source.HasNextImageToFetch());
    EXPECT_EQ(source.GetImageCount(), 2);
}

TEST(ProactiveAdapter, FetchImageMayStopRestartAndDeleteItsOwnAdapter) {
    Source source;
    source.next = [](Source& self) -> CImageData* {
        if (self.calls.load() == 1) {
            self.StopFetching();
            self.StartFetching();
        }
        if (self.calls.load() == 2) self.StopFetching();
        return Blank();
    };
    source.StartFetching();
    ASSERT_TRUE(Eventually([&] { return !source.HasNextImageToFetch(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(source.calls.load(), 2);
    // Stopped from inside the second fetch: its image was dropped.
    EXPECT_EQ(source.GetImageCount(), 1);

    std::atomic<bool> deleted{false};
    auto* doomed = new Source;
    doomed->next = [flag = &deleted](Source& self) -> CImageData* {
        // The function goes with the adapter: what it needs after that is on the stack.
        std::atomic<bool>* done = flag;
        delete &self;
        *done = true;
        return Blank();
    };
    doomed->StartFetching();
    EXPECT_TRUE(Eventually([&] { return deleted.load(); }));
}

// Runs `check` on a thread of its own whose credentials are those of an ordinary user when the
// process runs as root (a thread's own: the raw calls change only the calling thread), so that a
// file of mode 000 may not be read there.
void AsOrdinaryUser(const std::function<void()>& check) {
    std::thread([&] {
        if (::geteuid() == 0 &&
            (::syscall(SYS_setresgid, 65534, 65534, -1) != 0 || ::syscall(SYS_setresuid, 65534, 65534, -1) != 0)) {
            ADD_FAILURE() << "cannot take the credentials of an ordinary user";
            return;
        }
        check();
    }).join();
}

// --- calls while a page decodes ---

// A page that takes seconds to decode, whatever the build: a progressive JPEG whose last scan
// repeats to nearly the most that its reader takes (libjpeg's own work).
Bytes SlowPage() { return JpegOfScans(8192, 8192, 1, 60); }

// What happens while a fetcher decodes the slow page: a call of the fetcher's own, or of a router
// reading from it, and what must hold once it returned.
struct WhileDecoding {
    const char* name;
    bool directory;
    // The page is read for a router, else for the test (the file fetcher's GetImage on a thread of
    // the test's, the directory fetcher's own thread).
    bool throughRouter;
    std::function<void(CImageSourceAdapter& fetcher, COrvantaRouter& router)> call;
    std::function<void(CImageSourceAdapter& fetcher)> after;
};

CFileFetcher& AsFile(CImageSourceAdapter& fetcher) { return static_cast<CFileFetcher&>(fetcher); }
CDirectoryFetcher& AsDirectory(CImageSourceAdapter& fetcher) { return static_cast<CDirectoryFetcher&>(fetcher); }

std::vector<WhileDecoding> CallsWhileDecoding() {
    const auto stillToRead = [](CImageSourceAdapter& fetcher) { EXPECT_TRUE(fetcher.HasNextImageToFetch()); };
    const auto stopCapturing = [](CImageSourceAdapter&, COrvantaRouter& router) { router.StopCapturing(true, true); };
    static const int firstPage = 0;
    std::vector<WhileDecoding> cases;
    for (bool directory : {false, true}) {
        cases.push_back({"HasNextImageToFetch", directory, false,
                         [](CImageSourceAdapter& fetcher, COrvantaRouter&) { fetcher.HasNextImageToFetch(); },
                         nullptr});
        cases.push_back({"SetPages", directory, false,
                         [directory](CImageSourceAdapter& fetcher, COrvantaRouter&) {
                             const int code = directory ? AsDirectory(fetcher).SetPages(&firstPage, 1)
                                                        : AsFile(fetcher).SetPages(&firstPage, 1);
                             EXPECT_EQ(code, EC_OK);
                         },
                         nullptr});
        cases.push_back({"SetPDFReadingParameter", directory, false,
                         [directory](CImageSourceAdapter& fetcher, COrvantaRouter&) {
                             const CPDFReadingParameter parameter;
                             const int code = directory ? AsDirectory(fetcher).SetPDFReadingParameter(parameter)
                                                        : AsFile(fetcher).SetPDFReadingParameter(parameter);
                             EXPECT_EQ(code, EC_OK);
                         },
                         nullptr});
        // The page cut short is still to be read.
        cases.push_back({"a router's StopCapturing", directory, true, stopCapturing, stillToRead});
    }
    // Taking the input away (as closing it from Java does) waits for no page: the page is the file
    // fetcher's, read on the router's thread.
    cases.push_back({"a router's SetInput(null)", false, true,
                     [](CImageSourceAdapter&, COrvantaRouter& router) { router.SetInput(nullptr); }, stillToRead});
    cases.push_back({"StopFetching", true, false, [](CImageSourceAdapter& fetcher, COrvantaRouter&) { fetcher.StopFetching(); },
                     stillToRead});
    return cases;
}

// Another call of the fetcher, a stop of the router reading from it, or a stop of its own fetching
// thread returns at once while it decodes a page: its state is not locked for the page's time, and
// a stop cuts the page short. The page takes seconds; each call is given one, for a loaded machine.
TEST(FetchersWhileDecoding, AnswerOtherCallsAndStopPromptly) {
    const TempDir dir;
    const std::string path = dir.Write("slow.jpg", SlowPage());
    unsigned char white = 255;
    const CImageData blank(1, &white, nullptr, 1, 1, 1, zembrix::basic_structures::IPF_GRAYSCALED);
    for (const WhileDecoding& c : CallsWhileDecoding()) {
        SCOPED_TRACE(std::string(c.directory ? "directory fetcher, " : "file fetcher, ") + c.name);
        std::unique_ptr<CImageSourceAdapter> fetcher;
        if (c.directory) {
            auto directory = std::make_unique<CDirectoryFetcher>();
            ASSERT_EQ(directory->SetDirectory(dir.path.c_str(), "*.jpg"), EC_OK);
            fetcher = std::move(directory);
        } else {
            auto file = std::make_unique<CFileFetcher>();
            ASSERT_EQ(file->SetFile(path.c_str()), EC_OK);
            fetcher = std::move(file);
        }
        COrvantaRouter router;
        std::thread reader;
        if (c.throughRouter) {
            Patient(router);
            router.SetInput(fetcher.get());
            ASSERT_EQ(router.StartCapturing("", false), EC_OK);
        } else if (c.directory) {
            fetcher->StartFetching();
        } else {
            reader = std::thread([&fetcher] { delete fetcher->GetImage(); });
        }
        // The page's decoding is under way.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const auto start = std::chrono::steady_clock::now();
        c.call(*fetcher, router);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, 1.0);
        if (c.after) c.after(*fetcher);
        std::printf("%-9s fetcher, %-25s %6.3f s\n", c.directory ? "directory" : "file", c.name, seconds);
        router.StopCapturing(false, true);
        router.SetInput(nullptr);
        fetcher->StopFetching();
        // A file set anew ends the reading of the file before: the reader takes the new one.
        if (!c.directory) AsFile(*fetcher).SetFile(&blank);
        if (reader.joinable()) reader.join();
    }
}

// --- error listeners that call their own fetcher ---

// Small gray pages; those that `undecodable` picks carry a compression scheme that TIFF does not
// define, so that no reader decodes them.
Bytes TiffWithUndecodablePages(const TempDir& dir, int pages, const std::function<bool(int)>& undecodable) {
    Bytes tiff = SmallGrayPages(dir, pages, 8);
    // libtiff writes in the host's order, little-endian here.
    EXPECT_EQ(tiff.at(0), 'I');
    const auto get = [&tiff](std::size_t at, int size) {
        std::uint32_t value = 0;
        for (int byte = size - 1; byte >= 0; --byte) value = value << 8 | tiff.at(at + byte);
        return value;
    };
    std::uint32_t directory = get(4, 4);
    for (int page = 0; directory != 0; ++page) {
        const std::uint32_t entries = get(directory, 2);
        for (std::uint32_t entry = 0; entry < entries; ++entry) {
            const std::size_t at = directory + 2 + 12 * entry;
            if (get(at, 2) == TIFFTAG_COMPRESSION && undecodable(page)) Put(tiff, at + 8, 0x7F01, 2);
        }
        directory = get(directory + 2 + 12 * entries, 4);
    }
    return tiff;
}

// Half of them fail, in runs of two.
bool Fails(int index) { return index % 4 == 1 || index % 4 == 2; }

// A fetcher read by several threads at once, with what its reports and pages name, and what they
// should be.
struct ReadByThreads {
    const char* name = "";
    // A proactive adapter, which also reads on a thread of its own.
    bool fetchesItself = false;
    std::function<std::unique_ptr<CImageSourceAdapter>(const TempDir&)> make;
    std::function<CImageData*(CImageSourceAdapter&)> read;
    // What a report or a page names: a page (from 0) or a file.
    std::function<std::string(const std::string& message)> reported;
    std::function<std::string(const CImageData& image)> handed;
    std::vector<std::string> failures;
    std::vector<std::string> pages;
};

std::vector<ReadByThreads> ReadingsByThreads() {
    constexpr int kCount = 40;
    ReadByThreads file;
    file.name = "the pages of a file";
    file.make = [](const TempDir& dir) -> std::unique_ptr<CImageSourceAdapter> {
        auto fetcher = std::make_unique<CFileFetcher>();
        const Bytes tiff = TiffWithUndecodablePages(dir, kCount, Fails);
        EXPECT_EQ(fetcher->SetFile(tiff.data(), static_cast<int>(tiff.size())), EC_OK);
        return fetcher;
    };
    file.read = [](CImageSourceAdapter& fetcher) { return fetcher.GetImage(); };
    // "Failed to read page 2 of ..." names page 1.
    file.reported = [](const std::string& message) {
        const std::size_t at = message.find("page ");
        return at == std::string::npos ? message : std::to_string(std::stoi(message.substr(at + 5)) - 1);
    };
    file.handed = [](const CImageData& image) {
        return std::to_string(dynamic_cast<const CFileImageTag&>(*image.GetImageTag()).GetPageNumber());
    };
    ReadByThreads folder;
    folder.name = "the files of a folder";
    folder.fetchesItself = true;
    folder.make = [](const TempDir& dir) -> std::unique_ptr<CImageSourceAdapter> {
        for (int index = 0; index < kCount; ++index) {
            const Bytes good = PlainPng(8, 8, 1);
            dir.Write(std::to_string(100 + index) + ".png", Fails(index) ? Bytes(good.begin(), good.begin() + 20) : good);
        }
        auto fetcher = std::make_unique<CDirectoryFetcher>();
        EXPECT_EQ(fetcher->SetDirectory(dir.path.c_str()), EC_OK);
        return fetcher;
    };
    folder.read = [](CImageSourceAdapter& fetcher) { return AsDirectory(fetcher).FetchImage(); };
    folder.reported = [](const std::string& message) {
        const std::size_t at = message.find(".png");
        return at == std::string::npos || at < 3 ? message : message.substr(at - 3, 3);
    };
    folder.handed = [](const CImageData& image) {
        const std::string path = dynamic_cast<const CFileImageTag&>(*image.GetImageTag()).GetFilePath();
        return path.substr(path.size() - 7, 3);
    };
    for (int index = 0; index < kCount; ++index) {
        (Fails(index) ? file.failures : file.pages).push_back(std::to_string(index));
        (Fails(index) ? folder.failures : folder.pages).push_back(std::to_string(100 + index));
    }
    return {file, folder};
}

// Records the reports, and reads the fetcher from inside every third of them. Two reports running at
// once, on one thread or two, have crossed.
class ReadingListener final : public zembrix::basic_structures::CImageSourceErrorListener {
public:
    ReadingListener(const ReadByThreads& reading, CImageSourceAdapter& fetcher) : reading(reading), fetcher(fetcher) {}

    void OnErrorReceived(int errorCode, const char* errorMessage) override {
        if (inside.fetch_add(1) != 0) crossed = true;
        std::size_t count = 0;
        {
            std::lock_guard<std::mutex> lock(mutex);
            reports.push_back(reading.reported(errorMessage));
            count = reports.size();
        }
        if (errorCode == EC_OK) crossed = true;
        if (count % 3 == 1) Keep(reading.read(fetcher));
        --inside;
    }

    void Keep(CImageData* image) {
        const std::unique_ptr<CImageData> held(image);
        if (held == nullptr) return;
        std::lock_guard<std::mutex> lock(mutex);
        pages.push_back(reading.handed(*held));
    }

    const ReadByThreads& reading;
    CImageSourceAdapter& fetcher;
    std::mutex mutex;
    std::vector<std::string> reports;
    std::vector<std::string> pages;
    std::atomic<int> inside{0};
    std::atomic<bool> crossed{false};
};

// Threads read one fetcher at once while its listener reads it too: each failure is told once, in
// the order of the pages or files, one report at a time, and every page is handed out once.
TEST(ErrorListeners, MayReadTheirFetcherWhileThreadsReadItAndHearEachFailureOnceInOrder) {
    constexpr int kThreads = 4;
    for (const ReadByThreads& reading : ReadingsByThreads()) {
        SCOPED_TRACE(reading.name);
        // Shared with the threads, and left to them should they never end.
        struct Shared {
            TempDir dir;
            std::unique_ptr<CImageSourceAdapter> fetcher;
            std::unique_ptr<ReadingListener> listener;
            std::mutex mutex;
            std::condition_variable ended;
            int running = kThreads;
        };
        auto shared = std::make_shared<Shared>();
        shared->fetcher = reading.make(shared->dir);
        shared->listener = std::make_unique<ReadingListener>(reading, *shared->fetcher);
        shared->fetcher->SetErrorListener(shared->listener.get());
        std::vector<std::thread> threads;
        for (int thread = 0; thread < kThreads; ++thread) {
            threads.emplace_back([shared, &reading] {
                for (;;) {
                    CImageData* image = reading.read(*shared->fetcher);
                    if (image != nullptr) {
                        shared->listener->Keep(image);
                    } else if (!shared->fetcher->HasNextImageToFetch()) {
                        break;
                    }
                }
                std::lock_guard<std::mutex> lock(shared->mutex);
                --shared->running;
                shared->ended.notify_all();
            });
        }
        bool ended = false;
        {
            std::unique_lock<std::mutex> lock(shared->mutex);
            ended = shared->ended.wait_for(lock, std::chrono::seconds(60), [&] { return shared->running == 0; });
        }
        for (std::thread& thread : threads) ended ? thread.join() : thread.detach();
        ASSERT_TRUE(ended) << "a thread waits for ever";
        EXPECT_FALSE(shared->listener->crossed.load());
        EXPECT_EQ(shared->listener->reports, reading.failures);
        std::vector<std::string> expected = reading.pages;
        std::sort(expected.begin(), expected.end());
        std::sort(shared->listener->pages.begin(), shared->listener->pages.end());
        EXPECT_EQ(shared->listener->pages, expected);
    }
}

// Deletes the fetcher at its first report, as a Java program closes it there.
class DeletingListener final : public zembrix::basic_structures::CImageSourceErrorListener {
public:
    void OnErrorReceived(int, const char*) override {
        ++heard;
        delete fetcher.exchange(nullptr);
    }
    std::atomic<CImageSourceAdapter*> fetcher{nullptr};
    std::atomic<int> heard{0};
};

// The call or thread that the report came from ends without touching the fetcher again: a direct
// read of either fetcher, or the directory fetcher's own thread.
TEST(ErrorListeners, MayDeleteTheirFetcher) {
    const std::vector<ReadByThreads> readings = ReadingsByThreads();
    for (const ReadByThreads& reading : readings) {
        for (bool ownThread : {false, true}) {
            if (ownThread && !reading.fetchesItself) continue;
            SCOPED_TRACE(std::string(reading.name) + (ownThread ? ", on the fetcher's own thread" : ", read directly"));
            const TempDir dir;
            DeletingListener listener;
            std::unique_ptr<CImageSourceAdapter> fetcher = reading.make(dir);
            fetcher->SetErrorListener(&listener);
            const long live = zembrix::standin::LiveImageSourceAdapterCount();
            CImageSourceAdapter* held = fetcher.release();
            listener.fetcher = held;
            if (ownThread) {
                held->StartFetching();
            } else {
                // The first page is read; the second fails.
                delete reading.read(*held);
                EXPECT_EQ(reading.read(*held), nullptr);
            }
            ASSERT_TRUE(Eventually([&] { return zembrix::standin::LiveImageSourceAdapterCount() == live - 1; }));
            EXPECT_EQ(listener.heard.load(), 1);
        }
    }
}

// What each reader of a file says of one that it may not read, and of one that is not there: one
// code for both, and a message that tells them apart.
TEST(FileReaders, TellAFileThatMayNotBeReadFromAMissingOne) {
    const TempDir dir;
    ASSERT_EQ(::chmod(dir.path.c_str(), 0755), 0);
    const std::string locked = dir.Write("locked.png", PlainPng(8, 8, 1));
    ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
    const std::string missing = dir.File("missing.png");
    struct Said {
        const char* reader;
        std::string path;
        int code = 0;
        std::string message;
    };
    std::vector<Said> said;
    bool readable = false;
    AsOrdinaryUser([&] {
        const int descriptor = ::open(locked.c_str(), O_RDONLY);
        readable = descriptor >= 0;
        if (readable) ::close(descriptor);
        for (const std::string& path : {locked, missing}) {
            COrvantaRouter router;
            std::unique_ptr<CCapturedResult, void (*)(CCapturedResult*)> result(
                router.Capture(path.c_str()), [](CCapturedResult* held) { held->Release(); });
            said.push_back({"capture", path, result->GetErrorCode(), result->GetErrorString()});
            char message[1024] = {};
            const int code = router.InitSettingsFromFile(path.c_str(), message, sizeof message);
            said.push_back({"settings", path, code, message});
        }
        // A folder lists the file it then may not read; its fetcher reports it and goes on.
        CDirectoryFetcher fetcher;
        ErrorsHeard errors;
        fetcher.SetErrorListener(&errors);
        EXPECT_EQ(fetcher.SetDirectory(dir.path.c_str()), EC_OK);
        EXPECT_EQ(fetcher.FetchImage(), nullptr);
        said.push_back({"folder", locked, errors.code, errors.message});
    });
    if (readable) GTEST_SKIP() << "a file of mode 000 is readable here: the process may read any file";
    const std::vector<std::string> expected = {
        "The file may not be read: " + locked, "The file may not be read: " + locked,
        "The file is not found: " + missing,  "The file is not found: " + missing,
        "Failed to read the file " + locked + ": it may not be read.",
    };
    ASSERT_EQ(said.size(), expected.size());
    for (std::size_t index = 0; index < said.size(); ++index) {
        EXPECT_EQ(said[index].code, EC_FILE_NOT_FOUND) << said[index].reader << " " << said[index].path;
        EXPECT_EQ(said[index].message, expected[index]) << said[index].reader;
    }
}

} // namespace
