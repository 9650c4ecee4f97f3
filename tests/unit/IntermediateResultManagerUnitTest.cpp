// The stand-in router's intermediate-result manager and buffered-items manager, without a JVM:
// receivers registered with the manager see the units of single-shot and continuous captures.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "BarcodeControl.h"
#include "ZembrixBarcodeReader.h"
#include "ZembrixOrvantaRouter.h"
#include "ZembrixOrvantaRouterStandIn.h"

using namespace zembrix::basic_structures;
using namespace zembrix::intermediate_results;
using namespace zembrix::pul;

namespace {

using namespace std::chrono_literals;
namespace kir = zembrix::kex::intermediate_results;

// The pixels are copied into a new[] buffer, and the image gets a delete[] deleter, so the
// returned image owns its bytes. Stride equals width because a grayscale pixel is one byte.
std::unique_ptr<CImageData> GrayImage(const std::vector<unsigned char>& pixels, int width, int height) {
    auto* bytes = new unsigned char[pixels.size()];
    std::memcpy(bytes, pixels.data(), pixels.size());
    return std::make_unique<CImageData>(pixels.size(), bytes, [](const unsigned char* held) { delete[] held; }, width,
                                        height, width, IPF_GRAYSCALED);
}

std::unique_ptr<CImageData> QrImage(const std::string& text) {
    // EncodeBarcode gives the pixels and size of a QR symbol for text, so a capture finds one
    // barcode in it.
    auto symbol = zembrix_test_control::EncodeBarcode(zembrix::kex::BF_QR_CODE, text);
    return GrayImage(symbol.pixels, symbol.width, symbol.height);
}

// A plain image of one grey value: each value gives pixels of their own hash id.
std::unique_ptr<CImageData> PlainImage(unsigned char value) {
    // The image is 32 by 32 pixels of the same value.
    return GrayImage(std::vector<unsigned char>(32 * 32, value), 32, 32);
}

// One record per callback. section comes from sectionType, and thread lets the tests check which
// thread delivered the callback.
struct Seen {
    std::string what;
    std::string roi;
    std::string task;
    bool sectionLevel;
    int section;
    std::thread::id thread;
};

// Records what it is handed, as "unit <type>", "task" and "roi".
class Recorder : public CIntermediateResultReceiver {
public:
    // Returns a copy taken under the lock, because callbacks can still arrive on worker threads
    // while the test reads.
    std::vector<Seen> Taken() {
        std::lock_guard<std::mutex> lock(mutex);
        return seen;
    }

    // Task and ROI results are expected to contain at least one item whenever they are delivered.
    void OnTaskResultsReceived(CIntermediateResult* result, const IntermediateResultExtraInfo* info) override {
        EXPECT_GT(result->GetCount(), 0);
        Record("task", info);
    }
    void OnTargetROIResultsReceived(CIntermediateResult* result, const IntermediateResultExtraInfo* info) override {
        EXPECT_GT(result->GetCount(), 0);
        Record("roi", info);
    }
    void OnGrayscaleImageUnitReceived(CGrayscaleImageUnit* unit, const IntermediateResultExtraInfo* info) override {
        Unit(unit, info);
    }
    void OnBinaryImageUnitReceived(CBinaryImageUnit* unit, const IntermediateResultExtraInfo* info) override {
        Unit(unit, info);
    }
    void OnContoursUnitReceived(CContoursUnit* unit, const IntermediateResultExtraInfo* info) override {
        Unit(unit, info);
    }
    void OnLocalizedBarcodesReceived(kir::CLocalizedBarcodesUnit* unit, const IntermediateResultExtraInfo* info) override {
        Unit(unit, info);
    }
    void OnDecodedBarcodesReceived(kir::CDecodedBarcodesUnit* unit, const IntermediateResultExtraInfo* info) override {
        Unit(unit, info);
    }
    void OnColourImageUnitReceived(CColourImageUnit* unit, const IntermediateResultExtraInfo* info) override {
        Unit(unit, info);
        // manager stays null unless a test sets it, and only then is the original-image lookup
        // made.
        if (manager != nullptr) {
            // The original image is there while its units are handed over.
            original = manager->GetOriginalImage(unit->GetOriginalImageHashId()) != nullptr;
        }
    }

    CIntermediateResultManager* manager = nullptr;
    // This is atomic because it is written on a capture worker thread and read on the test thread.
    std::atomic<bool> original{false};

private:
    void Unit(CIntermediateResultUnit* unit, const IntermediateResultExtraInfo* info) {
        // The type number in the text matches the "unit <type>" strings in kExpected.
        Record("unit " + std::to_string(unit->GetType()), info);
    }
    void Record(std::string what, const IntermediateResultExtraInfo* info) {
        std::lock_guard<std::mutex> lock(mutex);
        // The names are copied into std::string, so a record stays valid after info is gone.
        seen.push_back({std::move(what), info->targetROIDefName, info->taskName, info->isSectionLevelResult,
                        info->sectionType, std::this_thread::get_id()});
    }

    std::mutex mutex;
    std::vector<Seen> seen;
};

// What a receiver observing grayscale images, localized and decoded barcodes is handed for one
// image of a barcode, captured with "Default".
const std::vector<std::pair<std::string, int>> kExpected = {
    {"unit " + std::to_string(IRUT_GRAYSCALE_IMAGE), 1},
    {"task", 1},
    {"roi", 1},
    {"unit " + std::to_string(IRUT_LOCALIZED_BARCODES), 2},
    {"task", 2},
    {"roi", 2},
    {"unit " + std::to_string(IRUT_DECODED_BARCODES), 3},
    {"task", 3},
    {"roi", 3},
};

// Selects three unit types and only the task "task-Default". A receiver with no observed task is
// handed nothing.
void Observe(Recorder& recorder) {
    recorder.GetObservationParameters()->SetObservedResultUnitTypes(IRUT_GRAYSCALE_IMAGE | IRUT_LOCALIZED_BARCODES |
                                                                     IRUT_DECODED_BARCODES);
    recorder.GetObservationParameters()->AddObservedTask("task-Default");
}

// The records must match kExpected entry by entry: unit, task, roi for each of sections 1 to 3.
// Only task and roi entries are section-level, and every entry names roi-Default and task-Default.
void ExpectOneImage(const std::vector<Seen>& seen) {
    ASSERT_EQ(seen.size(), kExpected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].what, kExpected[i].first);
        EXPECT_EQ(seen[i].section, kExpected[i].second);
        EXPECT_EQ(seen[i].sectionLevel, seen[i].what == "task" || seen[i].what == "roi");
        EXPECT_EQ(seen[i].roi, "roi-Default");
        EXPECT_EQ(seen[i].task, "task-Default");
    }
}

class TestAdapter : public CImageSourceAdapter {
public:
    bool HasNextImageToFetch() const override { return false; }
    // Ownership is released from the unique_ptr and the raw pointer passed with false, leaving the
    // buffer responsible for the image.
    void Add(std::unique_ptr<CImageData> image) { AddImageToBuffer(image.release(), false); }
};

// Adding the same receiver twice returns EC_OK, yet ExpectOneImage later finds each callback only
// once. A null receiver gives EC_NULL_POINTER. With Capture, callbacks run on the calling thread
// before the call returns.
TEST(IntermediateResultManager, AReceiverGetsTheUnitsAndResultsItObservesOfASingleShotCapture) {
    COrvantaRouter router;
    CIntermediateResultManager* manager = router.GetIntermediateResultManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager, router.GetIntermediateResultManager());
    Recorder observing;
    Observe(observing);
    // Every unit type, but no task observed: nothing.
    Recorder taskless;
    ASSERT_EQ(manager->AddResultReceiver(&observing), EC_OK);
    ASSERT_EQ(manager->AddResultReceiver(&observing), EC_OK);
    ASSERT_EQ(manager->AddResultReceiver(&taskless), EC_OK);
    EXPECT_EQ(manager->AddResultReceiver(nullptr), EC_NULL_POINTER);

    auto image = QrImage("manager");
    CCapturedResult* result = router.Capture(image.get(), "Default");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetItemsCount(), 1);
    const std::vector<Seen> seen = observing.Taken();
    ExpectOneImage(seen);
    for (const Seen& each : seen) EXPECT_EQ(each.thread, std::this_thread::get_id());
    EXPECT_TRUE(taskless.Taken().empty());

    // The original image by the hash id of the capture; nothing for another id.
    const CImageData* original = manager->GetOriginalImage(result->GetOriginalImageHashId());
    ASSERT_NE(original, nullptr);
    ASSERT_EQ(original->GetBytesLength(), image->GetBytesLength());
    EXPECT_EQ(std::memcmp(original->GetBytes(), image->GetBytes(), image->GetBytesLength()), 0);
    EXPECT_EQ(manager->GetOriginalImage("no such id"), nullptr);
    EXPECT_EQ(manager->GetOriginalImage(nullptr), nullptr);
    result->Release();

    // Removed, a receiver gets nothing more.
    ASSERT_EQ(manager->RemoveResultReceiver(&observing), EC_OK);
    // Removing a receiver that is already gone still returns EC_OK. The next capture must add
    // nothing to its records.
    ASSERT_EQ(manager->RemoveResultReceiver(&observing), EC_OK);
    EXPECT_EQ(manager->RemoveResultReceiver(nullptr), EC_NULL_POINTER);
    router.Capture(image.get(), "Default")->Release();
    EXPECT_EQ(observing.Taken().size(), kExpected.size());
    ASSERT_EQ(manager->RemoveResultReceiver(&taskless), EC_OK);
}

TEST(IntermediateResultManager, ContinuousCapturingHandsTheUnitsOverOnTheWorkerThreads) {
    COrvantaRouter router;
    // MaxParallelTasks 1 runs the template's tasks one at a time on the workers.
    ASSERT_EQ(router.InitSettings(R"({"Templates": [{"Name": "Default", "MaxParallelTasks": 1}]})"), EC_OK);
    Recorder recorder;
    Observe(recorder);
    // The colour image type is added to the mask Observe set, so a colour-image unit comes first,
    // before the nine expected entries.
    recorder.GetObservationParameters()->SetObservedResultUnitTypes(
        recorder.GetObservationParameters()->GetObservedResultUnitTypes() | IRUT_COLOUR_IMAGE);
    recorder.manager = router.GetIntermediateResultManager();
    ASSERT_EQ(router.GetIntermediateResultManager()->AddResultReceiver(&recorder), EC_OK);
    TestAdapter adapter;
    adapter.Add(QrImage("continuous"));
    ASSERT_EQ(router.SetInput(&adapter), EC_OK);
    // The records are read as soon as this returns, so passing true means StartCapturing must not
    // return before the one buffered image has been handled.
    ASSERT_EQ(router.StartCapturing("Default", true), EC_OK);

    std::vector<Seen> seen = recorder.Taken();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front().what, "unit " + std::to_string(IRUT_COLOUR_IMAGE));
    for (const Seen& each : seen) EXPECT_NE(each.thread, std::this_thread::get_id());
    seen.erase(seen.begin());
    ExpectOneImage(seen);
    EXPECT_TRUE(recorder.original.load());
    router.GetIntermediateResultManager()->RemoveResultReceiver(&recorder);
}

// No receiver means no image is kept. Once a receiver is added, even one with no observed task,
// nine captures of distinct plain images keep only the eight latest. ids[0] (value 1) is dropped,
// and ids[i] is an image of value i + 1, so ids[8] holds pixels of 9.
TEST(IntermediateResultManager, KeepsTheOriginalImagesOfTheEightLatestObservedCaptures) {
    COrvantaRouter router;
    CIntermediateResultManager* manager = router.GetIntermediateResultManager();
    // Nobody observes: nothing is kept.
    auto unobserved = PlainImage(0);
    CCapturedResult* result = router.Capture(unobserved.get(), "Default");
    EXPECT_EQ(manager->GetOriginalImage(result->GetOriginalImageHashId()), nullptr);
    result->Release();

    Recorder recorder;
    ASSERT_EQ(manager->AddResultReceiver(&recorder), EC_OK);
    std::vector<std::string> ids;
    for (unsigned char value = 1; value <= 9; ++value) {
        auto image = PlainImage(value);
        result = router.Capture(image.get(), "Default");
        ids.push_back(result->GetOriginalImageHashId());
        result->Release();
    }
    EXPECT_EQ(manager->GetOriginalImage(ids.front().c_str()), nullptr);
    for (std::size_t i = 1; i < ids.size(); ++i) {
        const CImageData* kept = manager->GetOriginalImage(ids[i].c_str());
        ASSERT_NE(kept, nullptr) << i;
        EXPECT_EQ(kept->GetBytes()[0], static_cast<unsigned char>(i + 1));
    }
    ASSERT_EQ(manager->RemoveResultReceiver(&recorder), EC_OK);
}

// A receiver that takes itself away from inside its own callback, as a Java receiver's close may.
class SelfRemoving : public CIntermediateResultReceiver {
public:
    // Removes itself on the first task result. There are task results for three sections, yet
    // calls must end at 1, so no callback may follow the removal.
    void OnTaskResultsReceived(CIntermediateResult*, const IntermediateResultExtraInfo*) override {
        ++calls;
        manager->RemoveResultReceiver(this);
    }
    CIntermediateResultManager* manager = nullptr;
    int calls = 0;
};

TEST(IntermediateResultManager, AReceiverMayRemoveItselfFromItsCallback) {
    COrvantaRouter router;
    SelfRemoving receiver;
    receiver.manager = router.GetIntermediateResultManager();
    receiver.GetObservationParameters()->AddObservedTask("task-Default");
    ASSERT_EQ(receiver.manager->AddResultReceiver(&receiver), EC_OK);
    auto image = QrImage("once");
    router.Capture(image.get(), "Default")->Release();
    EXPECT_EQ(receiver.calls, 1);
}

// The maximum starts at 30. A negative value is ignored, keeping 5, while 0 is accepted. The
// character item set is the same object on every call.
TEST(BufferedItemsManager, KeepsItsMaximumAndItsCharacterItemSet) {
    COrvantaRouter router;
    CBufferedItemsManager* manager = router.GetBufferedItemsManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager, router.GetBufferedItemsManager());
    EXPECT_EQ(manager->GetMaxBufferedItems(), 30);
    manager->SetMaxBufferedItems(5);
    EXPECT_EQ(manager->GetMaxBufferedItems(), 5);
    manager->SetMaxBufferedItems(-1);
    EXPECT_EQ(manager->GetMaxBufferedItems(), 5);
    manager->SetMaxBufferedItems(0);
    EXPECT_EQ(manager->GetMaxBufferedItems(), 0);
    EXPECT_NE(manager->GetBufferedCharacterItemSet(), nullptr);
    EXPECT_EQ(manager->GetBufferedCharacterItemSet(), manager->GetBufferedCharacterItemSet());
}

} // namespace
