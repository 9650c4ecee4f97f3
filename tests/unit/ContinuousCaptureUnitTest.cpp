// The stand-in router's continuous capturing and the core's image source buffer, without a JVM:
// native adapters, receivers, filters and listeners on the router's own threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "BarcodeControl.h"
#include "ZembrixBarcodeReader.h"
#include "ZembrixOrvantaRouter.h"
#include "ZembrixOrvantaRouterStandIn.h"
#include "ZembrixStandInProbe.h"

using namespace zembrix::basic_structures;
using namespace zembrix::pul;
using zembrix::kex::CDecodedBarcodesResult;

namespace {

using namespace std::chrono_literals;

// The pixels are copied into a new[] buffer freed by the deleter, so the image's bytes do not
// depend on the vector. The tag's id comes back through each result's original image tag.
std::unique_ptr<CImageData> GrayImage(const std::vector<unsigned char>& pixels, int width, int height, int id) {
    auto* bytes = new unsigned char[pixels.size()];
    std::memcpy(bytes, pixels.data(), pixels.size());
    CFileImageTag tag(nullptr, 0, 1);
    tag.SetImageId(id);
    return std::make_unique<CImageData>(pixels.size(), bytes, [](const unsigned char* held) { delete[] held; }, width,
                                        height, width, IPF_GRAYSCALED, 0, &tag);
}

std::unique_ptr<CImageData> QrImage(const std::string& text, int id) {
    auto symbol = zembrix_test_control::EncodeBarcode(zembrix::kex::BF_QR_CODE, text);
    return GrayImage(symbol.pixels, symbol.width, symbol.height, id);
}

// A blank image reads no barcode.
std::unique_ptr<CImageData> BlankImage(int id) { return GrayImage(std::vector<unsigned char>(16 * 16, 255), 16, 16, id); }

// An image whose sizes its bytes cannot hold: the capture cannot read it.
std::unique_ptr<CImageData> UnreadableImage() {
    // The image declares 100x100 pixels but gives only 4 bytes.
    auto* bytes = new unsigned char[4]();
    return std::make_unique<CImageData>(4, bytes, [](const unsigned char* held) { delete[] held; }, 100, 100, 100,
                                        IPF_GRAYSCALED);
}

// The buffer of the base class, with more images coming for as long as `more` says.
class TestAdapter : public CImageSourceAdapter {
public:
    // While `more` is false, a run ends once the buffered images are used up. EndlessCapture sets
    // it to true so that only stopping ends the run.
    bool HasNextImageToFetch() const override { return more.load(); }
    // The buffer takes ownership of the image. As the last test shows, this call blocks while the
    // buffer is full.
    void Add(std::unique_ptr<CImageData> image) { AddImageToBuffer(image.release(), false); }

    std::atomic<bool> more{false};
};

template <typename Predicate>
bool Eventually(Predicate&& done, std::chrono::milliseconds limit = 10s) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

class RecordingReceiver : public CCapturedResultReceiver {
public:
    // The counts are taken under the lock, but the hook runs outside it, so a slow or waiting hook
    // does not block Results() on other threads.
    void OnCapturedResultReceived(CCapturedResult* result) override {
        {
            std::lock_guard<std::mutex> lock(mutex);
            ++results;
            errors += result->GetErrorCode() != 0 ? 1 : 0;
            threads.insert(std::this_thread::get_id());
            for (int index = 0; index < result->GetItemsCount(); ++index) {
                if (result->GetItem(index)->GetType() == CRIT_BARCODE) ++barcodeItems;
            }
        }
        if (onResult) onResult(result);
    }
    // These texts are what is left after the filters have run, as the filter test shows.
    void OnDecodedBarcodesReceived(CDecodedBarcodesResult* result) override {
        std::lock_guard<std::mutex> lock(mutex);
        for (int index = 0; index < result->GetItemsCount(); ++index) texts.push_back(result->GetItem(index)->GetText());
    }

    // Locked because the test thread polls this while router threads are still delivering results.
    int Results() {
        std::lock_guard<std::mutex> lock(mutex);
        return results;
    }

    std::mutex mutex;
    int results = 0;
    int errors = 0;
    int barcodeItems = 0;
    std::vector<std::string> texts;
    std::set<std::thread::id> threads;
    std::function<void(CCapturedResult*)> onResult;
};

class RecordingStates : public CCaptureStateListener, public CImageSourceStateListener {
public:
    // The states appear as numbers. The pause test expects 1, 2, 3, 0 for start, pause, resume and
    // stop.
    void OnCaptureStateChanged(CaptureState state) override { Add("capture:" + std::to_string(state)); }
    void OnImageSourceStateReceived(ImageSourceState state) override { Add("source:" + std::to_string(state)); }

    std::vector<std::string> Seen() {
        std::lock_guard<std::mutex> lock(mutex);
        return seen;
    }

private:
    void Add(std::string event) {
        std::lock_guard<std::mutex> lock(mutex);
        seen.push_back(std::move(event));
    }
    std::mutex mutex;
    std::vector<std::string> seen;
};

class ContinuousCapture : public ::testing::Test {
protected:
    // The baselines are taken before the router exists. Each test gets a fresh router wired to the
    // fixture's adapter.
    void SetUp() override {
        images = zembrix::standin::LiveImageCount();
        results = zembrix::standin::LiveCapturedResultCount();
        router = std::make_unique<COrvantaRouter>();
        ASSERT_EQ(router->SetInput(&adapter), EC_OK);
    }
    // The router goes first, ending its threads and results. Images still buffered count as live,
    // so the buffer is cleared before the image count is compared.
    void TearDown() override {
        router.reset();
        EXPECT_EQ(zembrix::standin::LiveCapturedResultCount(), results);
        adapter.ClearBuffer();
        EXPECT_EQ(zembrix::standin::LiveImageCount(), images);
    }

    // For tasks = 8 this gives {"Templates":[{"Name":"T","MaxParallelTasks":8}]}.
    void Parallel(int tasks) {
        const std::string settings = R"({"Templates":[{"Name":"T","MaxParallelTasks":)" + std::to_string(tasks) + "}]}";
        ASSERT_EQ(router->InitSettings(settings.c_str()), EC_OK);
    }

    // The same through the simplified settings, which are a view of the template.
    void SimplifiedParallel(int tasks) {
        ASSERT_EQ(router->InitSettings(R"({"Templates":[{"Name":"T"}]})"), EC_OK);
        tagSimplifiedOrvantaSettings settings{};
        ASSERT_EQ(router->GetSimplifiedSettings("T", &settings), EC_OK);
        settings.maxParallelTasks = tasks;
        // The simplified settings are read, changed and written back.
        ASSERT_EQ(router->UpdateSettings("T", &settings), EC_OK);
    }

    // Every worker holds its result until eight are inside at once.
    void ExpectEightWorkersAtOnce() {
        RecordingReceiver receiver;
        std::mutex mutex;
        std::condition_variable arrived;
        int inside = 0;
        bool allMet = false;
        // Each call waits, for up to 5 s, until the eighth arrival sets allMet and wakes every
        // waiting worker.
        receiver.onResult = [&](CCapturedResult*) {
            std::unique_lock<std::mutex> lock(mutex);
            if (++inside == 8) allMet = true;
            arrived.notify_all();
            arrived.wait_for(lock, 5s, [&] { return allMet; });
        };
        router->AddResultReceiver(&receiver);
        for (int index = 0; index < 16; ++index) adapter.Add(BlankImage(index));
        // With waiting on, StartCapturing returns after the run, so the unlocked reads that follow
        // see final values.
        ASSERT_EQ(router->StartCapturing("T", true), EC_OK);
        EXPECT_TRUE(allMet);
        EXPECT_EQ(receiver.results, 16);
        router->RemoveResultReceiver(&receiver);
    }

    long images = 0;
    long results = 0;
    TestAdapter adapter;
    std::unique_ptr<COrvantaRouter> router;
};

TEST_F(ContinuousCapture, EachImageGivesOneResultWithItsBarcodeOnTheRouterThreads) {
    RecordingReceiver receiver;
    RecordingStates states;
    router->AddResultReceiver(&receiver);
    router->AddCaptureStateListener(&states);
    router->AddImageSourceStateListener(&states);
    std::multiset<std::string> expected;
    for (int index = 0; index < 6; ++index) {
        const std::string text = "image " + std::to_string(index);
        adapter.Add(QrImage(text, index));
        expected.insert(text);
    }
    char message[256] = "untouched";
    // An empty template name is accepted here, unlike an unknown one.
    ASSERT_EQ(router->StartCapturing("", true, message, sizeof message), EC_OK);

    EXPECT_EQ(receiver.results, 6);
    EXPECT_EQ(std::multiset<std::string>(receiver.texts.begin(), receiver.texts.end()), expected);
    // No result is delivered on the thread that started the capture.
    EXPECT_EQ(receiver.threads.count(std::this_thread::get_id()), 0u);
    const std::vector<std::string> seen = states.Seen();
    ASSERT_GE(seen.size(), 4u);
    // The run opens with capture state 1 and closes with exactly one state 0. Both source states
    // show up in between.
    EXPECT_EQ(seen.front(), "capture:1");
    EXPECT_EQ(seen.back(), "capture:0");
    EXPECT_NE(std::find(seen.begin(), seen.end(), "source:0"), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), "source:1"), seen.end());
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "capture:0"), 1);
}

TEST_F(ContinuousCapture, RunsAsManyWorkersAsTheTemplateAllows) {
    Parallel(8);
    ExpectEightWorkersAtOnce();
}

TEST_F(ContinuousCapture, RunsAsManyWorkersAsTheSimplifiedSettingsAllow) {
    SimplifiedParallel(8);
    ExpectEightWorkersAtOnce();
}

// More images than the router fetches ahead and a receiver slower than the fetching: the queue
// fills, drains and is topped up again, and every image still gives one result.
TEST_F(ContinuousCapture, EveryImageOnceThroughAFullQueue) {
    constexpr int kImages = 60;
    // Each pass reinitialises the same router with a different parallel count.
    for (int tasks : {1, 2, 8}) {
        SCOPED_TRACE(tasks);
        Parallel(tasks);
        RecordingReceiver receiver;
        std::mutex mutex;
        std::multiset<int> ids;
        receiver.onResult = [&](CCapturedResult* result) {
            // The short sleep makes the receiver slower than the fetching, so the queue fills.
            std::this_thread::sleep_for(100us);
            std::lock_guard<std::mutex> lock(mutex);
            // A multiset of tag ids exposes both lost and repeated images.
            ids.insert(result->GetOriginalImageTag()->GetImageId());
        };
        router->AddResultReceiver(&receiver);
        std::multiset<int> expected;
        for (int id = 0; id < kImages; ++id) {
            adapter.Add(BlankImage(id));
            expected.insert(id);
        }
        // Without waiting, the call returns at once, and the test polls for the results itself.
        ASSERT_EQ(router->StartCapturing("T", false), EC_OK);
        EXPECT_TRUE(Eventually([&] { return receiver.Results() >= kImages; }));
        router->StopCapturing(true, true);
        router->RemoveResultReceiver(&receiver);
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(ids, expected);
    }
}

class DroppingFilter : public CCapturedResultFilter {
public:
    void OnDecodedBarcodesReceived(CDecodedBarcodesResult* result) override {
        // Walking backwards keeps RemoveItem from shifting the items not yet visited.
        for (int index = result->GetItemsCount() - 1; index >= 0; --index) {
            if (std::string(result->GetItem(index)->GetText()).rfind("drop", 0) == 0) result->RemoveItem(result->GetItem(index));
        }
    }
    void Init(COrvantaRouter* router) override { initialisedWith = router; }
    void ClearStatus() override { ++cleared; }

    COrvantaRouter* initialisedWith = nullptr;
    std::atomic<int> cleared{0};
};

TEST_F(ContinuousCapture, FiltersTakeItemsOutOfWhatReceiversGet) {
    RecordingReceiver receiver;
    DroppingFilter filter;
    router->AddResultReceiver(&receiver);
    router->AddResultFilter(&filter);
    EXPECT_EQ(filter.initialisedWith, router.get());
    adapter.Add(QrImage("keep 1", 1));
    adapter.Add(QrImage("drop 2", 2));
    adapter.Add(QrImage("keep 3", 3));
    ASSERT_EQ(router->StartCapturing("", true), EC_OK);
    // One run clears the filter's status once.
    EXPECT_EQ(filter.cleared.load(), 1);
    EXPECT_EQ(receiver.results, 3);
    // The dropped barcode is also missing from the captured result's items.
    EXPECT_EQ(receiver.barcodeItems, 2);
    std::sort(receiver.texts.begin(), receiver.texts.end());
    EXPECT_EQ(receiver.texts, (std::vector<std::string>{"keep 1", "keep 3"}));
}

class RecordingErrors : public CImageSourceErrorListener {
public:
    // This runs on the router's threads, hence the lock.
    void OnErrorReceived(int code, const char* message) override {
        std::lock_guard<std::mutex> lock(mutex);
        codes.push_back(code);
        messages.push_back(message);
    }
    std::mutex mutex;
    std::vector<int> codes;
    std::vector<std::string> messages;
};

TEST_F(ContinuousCapture, AnUnreadableImageReachesTheErrorListenerAndTheReceivers) {
    RecordingReceiver receiver;
    RecordingErrors errors;
    adapter.SetErrorListener(&errors);
    router->AddResultReceiver(&receiver);
    adapter.Add(BlankImage(1));
    adapter.Add(UnreadableImage());
    ASSERT_EQ(router->StartCapturing("", true), EC_OK);
    // The listener is detached before `errors` goes out of scope.
    adapter.SetErrorListener(nullptr);
    // The unreadable image raises one error and still yields a result carrying a non-zero error
    // code.
    EXPECT_EQ(errors.codes, std::vector<int>{EC_PARAMETER_VALUE_INVALID});
    EXPECT_EQ(receiver.results, 2);
    EXPECT_EQ(receiver.errors, 1);
}

// The source never runs dry; only stopping ends the run.
class EndlessCapture : public ContinuousCapture {
protected:
    void SetUp() override {
        ContinuousCapture::SetUp();
        adapter.more = true;
        // The feeder keeps the buffer topped up to about four images until `done` is set.
        feeder = std::thread([this] {
            int id = 0;
            while (!done) {
                if (adapter.GetImageCount() < 4) adapter.Add(BlankImage(id++));
                std::this_thread::sleep_for(100us);
            }
        });
    }
    void TearDown() override {
        // The feeder must stop before the base TearDown clears the buffer, or it could add images
        // after the count is taken.
        done = true;
        feeder.join();
        ContinuousCapture::TearDown();
    }
    std::atomic<bool> done{false};
    std::thread feeder;
};

TEST_F(EndlessCapture, ARemovalThatReturnedSeesNoLaterCall) {
    RecordingReceiver kept;
    RecordingReceiver removed;
    // The slow receiver widens the window in which a call could be in flight at the moment of
    // removal.
    removed.onResult = [](CCapturedResult*) { std::this_thread::sleep_for(200us); };
    router->AddResultReceiver(&kept);
    router->AddResultReceiver(&removed);
    ASSERT_EQ(router->StartCapturing(), EC_OK);
    ASSERT_TRUE(Eventually([&] { return removed.Results() >= 20; }));
    router->RemoveResultReceiver(&removed);
    const int atRemoval = removed.Results();
    const int keptAtRemoval = kept.Results();
    ASSERT_TRUE(Eventually([&] { return kept.Results() >= keptAtRemoval + 20; }));
    // Once RemoveResultReceiver has returned, the removed receiver's count stays fixed while the
    // kept one gets 20 more.
    EXPECT_EQ(removed.Results(), atRemoval);
    router->StopCapturing();
}

TEST_F(EndlessCapture, PauseAndResumeReachTheListeners) {
    RecordingStates states;
    RecordingReceiver receiver;
    router->AddCaptureStateListener(&states);
    router->AddResultReceiver(&receiver);
    ASSERT_EQ(router->StartCapturing(), EC_OK);
    char message[128] = "";
    // A second start while a run is under way is refused, with a message.
    EXPECT_EQ(router->StartCapturing("", false, message, sizeof message), EC_CAPTURING_RUNNING);
    EXPECT_STREQ(message, "Capturing is running already.");
    router->PauseCapturing();
    router->ResumeCapturing();
    ASSERT_TRUE(Eventually([&] { return receiver.Results() >= 5; }));
    router->StopCapturing(false, true);
    EXPECT_EQ(states.Seen(), (std::vector<std::string>{"capture:1", "capture:2", "capture:3", "capture:0"}));
}

// Set when the thread that made it ends.
struct ThreadEnd {
    // The flag is set when the thread_local instance is destroyed at its thread's exit.
    ~ThreadEnd() {
        if (ended != nullptr) *ended = true;
    }
    std::atomic<bool>* ended = nullptr;
};

TEST_F(EndlessCapture, StopAndDestructionFromInsideACallback) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroy" : "stop");
        RecordingReceiver receiver;
        std::atomic<bool> once{false};
        std::atomic<bool> destroyerEnded{false};
        receiver.onResult = [&](CCapturedResult*) {
            // Only the first callback acts. Later ones return at once.
            if (once.exchange(true)) return;
            if (destroy) {
                // This is thread_local on the router's callback thread, so the flag shows that the
                // thread which destroyed the router has ended.
                thread_local ThreadEnd end;
                end.ended = &destroyerEnded;
                router.reset();
            } else {
                router->StopCapturing(true, true);
            }
        };
        // The router is rebuilt only if an earlier pass destroyed it.
        if (router == nullptr) {
            router = std::make_unique<COrvantaRouter>();
            router->SetInput(&adapter);
        }
        router->AddResultReceiver(&receiver);
        ASSERT_EQ(router->StartCapturing(), EC_OK);
        ASSERT_TRUE(Eventually([&] { return once.load(); }));
        if (!destroy) {
            // After stopping, the receiver is removed before it goes out of scope.
            router->StopCapturing(true, true);
            router->RemoveResultReceiver(&receiver);
        } else {
            // The callback may still be destroying the router: this thread leaves it alone. The
            // thread that destroyed it ends by itself, after its callback.
            ASSERT_TRUE(Eventually([&] { return destroyerEnded.load(); }));
        }
    }
}

TEST_F(ContinuousCapture, WithoutInputNothingStarts) {
    router->SetInput(nullptr);
    char message[128] = "";
    EXPECT_EQ(router->StartCapturing("", true, message, sizeof message), EC_NULL_POINTER);
    EXPECT_STREQ(message, "No image source adapter is set.");
    // An unknown name fails even without input, so the template name is checked before the input.
    EXPECT_EQ(router->StartCapturing("missing", true, message, sizeof message), EC_TEMPLATE_NAME_INVALID);
    EXPECT_EQ(router->AddResultReceiver(nullptr), EC_NULL_POINTER);
}

TEST(ImageSourceBuffer, HandsOutImagesAsItsSettingsSay) {
    TestAdapter adapter;
    // With room for two images in BOPM_UPDATE mode, adding a third drops the oldest, id 1.
    adapter.SetMaxImageCount(2);
    adapter.SetBufferOverflowProtectionMode(BOPM_UPDATE);
    for (int id = 1; id <= 3; ++id) adapter.Add(BlankImage(id));
    EXPECT_EQ(adapter.GetImageCount(), 2);
    EXPECT_FALSE(adapter.HasImage(1));
    EXPECT_TRUE(adapter.HasImage(3));
    EXPECT_FALSE(adapter.SetNextImageToReturn(1));

    // true returns a copy and leaves the image in the buffer, so the count stays 2.
    ASSERT_TRUE(adapter.SetNextImageToReturn(3, true));
    std::unique_ptr<CImageData> copy(adapter.GetImage());
    EXPECT_EQ(copy->GetImageTag()->GetImageId(), 3);
    EXPECT_EQ(adapter.GetImageCount(), 2);

    // false takes the image out of the buffer.
    ASSERT_TRUE(adapter.SetNextImageToReturn(3, false));
    std::unique_ptr<CImageData> taken(adapter.GetImage());
    EXPECT_EQ(taken->GetImageTag()->GetImageId(), 3);
    EXPECT_EQ(adapter.GetImageCount(), 1);

    // Without a chosen image, GetImage takes the oldest one remaining.
    std::unique_ptr<CImageData> oldest(adapter.GetImage());
    EXPECT_EQ(oldest->GetImageTag()->GetImageId(), 2);
    EXPECT_TRUE(adapter.IsBufferEmpty());
    // An empty buffer gives null.
    EXPECT_EQ(adapter.GetImage(), nullptr);
}

TEST(ImageSourceBuffer, BlockingAddWaitsForRoom) {
    TestAdapter adapter;
    // With room for one image, the second Add blocks until GetImage makes room. The 20 ms sleep
    // shows that it is still waiting.
    adapter.SetMaxImageCount(1);
    adapter.Add(BlankImage(1));
    std::atomic<bool> added{false};
    std::thread producer([&] {
        adapter.Add(BlankImage(2));
        added = true;
    });
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(added.load());
    std::unique_ptr<CImageData> first(adapter.GetImage());
    producer.join();
    EXPECT_TRUE(added.load());
    EXPECT_TRUE(adapter.HasImage(2));
}

} // namespace
