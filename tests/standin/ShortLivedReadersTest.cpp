// Threads that come and go while one long-lived result or unit is read and edited: what a getter
// answered a thread goes back when that thread ends, so the owner keeps nothing for threads that
// are gone, while what it answered a thread that still lives stays readable, whatever the others
// remove meanwhile. Under AddressSanitizer a read of anything given back too early fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "StandInControl.h"
#include "ZembrixBarcodeReader.h"
#include "ZembrixBarcodeReaderStandIn.h"
#include "ZembrixCoreIntermediateResult.h"
#include "ZembrixCoreStandIn.h"
#include "ZembrixOrvantaRouter.h"
#include "ZembrixOrvantaRouterResult.h"

namespace {

namespace bs = zembrix::basic_structures;
namespace ir = zembrix::intermediate_results;
using Point = bs::ZBPoint_<int>;

// Threads alive at once in a wave: each has an id of its own, which later waves take again.
constexpr int kWidth = 16;
constexpr int kWaves = 12;
// The mark of the entry that a long-lived thread keeps reading.
constexpr int kKept = 1000;

// Waits until `count` threads have arrived.
class Latch {
public:
    explicit Latch(int count) : count(count) {}
    void ArriveAndWait() {
        std::unique_lock<std::mutex> lock(mutex);
        if (--count == 0) {
            reached.notify_all();
            return;
        }
        reached.wait(lock, [this] { return count == 0; });
    }

private:
    std::mutex mutex;
    std::condition_variable reached;
    int count;
};

// Runs `round` once for each mark from `first`, each on a thread of its own and one at a time, in
// waves of threads that all live until the wave's last round is done.
void InShortLivedThreads(int first, const std::function<void(int)>& round) {
    std::mutex oneAtATime;
    for (int wave = 0; wave < kWaves; ++wave) {
        Latch done(kWidth);
        std::vector<std::thread> threads;
        for (int index = 0; index < kWidth; ++index) {
            threads.emplace_back([&, mark = first + wave * kWidth + index] {
                {
                    std::lock_guard<std::mutex> lock(oneAtATime);
                    round(mark);
                }
                done.ArriveAndWait();
            });
        }
        for (auto& thread : threads) thread.join();
    }
}

// One long-lived owner: entries marked with a number are added at the back, read at the front
// through the getter, and the front one is taken away again.
class Owner {
public:
    virtual ~Owner() = default;
    virtual void Add(int mark) = 0;
    // What the getter answers for the front entry; null when there is none.
    virtual const void* Front() const = 0;
    // The mark read through an answer of Front, all of its content checked.
    virtual int MarkOf(const void* answer) const = 0;
    virtual void RemoveFront() = 0;

    // What one short-lived thread does.
    void Round(int mark) {
        Add(mark);
        const void* answer = Front();
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(MarkOf(answer), mark);
        RemoveFront();
    }
};

// A captured result whose items each hold an image of 512 by 512 pixels: the mark in its first four
// bytes, its low byte in all the others.
class CapturedResultOwner final : public Owner {
public:
    static constexpr int kSide = 512;

    CapturedResultOwner() {
        std::unique_ptr<bs::CImageData> blank(
            zembrix_test_control::MakeImage(std::vector<unsigned char>(16 * 16, 255), 16, 16, 16, bs::IPF_GRAYSCALED));
        result = router.Capture(blank.get());
        EXPECT_EQ(result->GetItemsCount(), 0);
    }
    ~CapturedResultOwner() override { result->Release(); }

    void Add(int mark) override {
        std::vector<unsigned char> bytes(kSide * kSide, static_cast<unsigned char>(mark));
        std::memcpy(bytes.data(), &mark, sizeof mark);
        bs::CCapturedResultItem* item = zembrix_test_control::MakeOriginalImageItem(
            zembrix_test_control::MakeImage(bytes, kSide, kSide, kSide, bs::IPF_GRAYSCALED));
        EXPECT_EQ(result->AddItem(item), EC_OK);
        item->Release();
    }
    const void* Front() const override { return result->GetItem(0); }
    int MarkOf(const void* answer) const override {
        const auto* item = static_cast<const bs::COriginalImageResultItem*>(answer);
        const bs::CImageData* image = item->GetImageData();
        const unsigned char* bytes = image->GetBytes();
        int mark = 0;
        std::memcpy(&mark, bytes, sizeof mark);
        const auto low = static_cast<unsigned char>(mark);
        const std::size_t size = static_cast<std::size_t>(kSide) * kSide;
        EXPECT_EQ(std::count(bytes + sizeof mark, bytes + size, low), static_cast<long>(size - sizeof mark));
        return mark;
    }
    void RemoveFront() override { EXPECT_EQ(result->RemoveItem(result->GetItem(0)), EC_OK); }

private:
    zembrix::pul::COrvantaRouter router;
    zembrix::pul::CCapturedResult* result = nullptr;
};

class DecodedBarcodesOwner final : public Owner {
public:
    DecodedBarcodesOwner() : result(zembrix::standin::MakeDecodedBarcodesResult("short-lived readers")) {}
    ~DecodedBarcodesOwner() override { result->Release(); }

    void Add(int mark) override {
        zembrix::standin::BarcodeItemValues values;
        values.format = zembrix::kex::BF_QR_CODE;
        values.formatString = "QR_CODE";
        values.text = "mark " + std::to_string(mark);
        values.bytes = values.text;
        zembrix::kex::CBarcodeResultItem* item = zembrix::standin::MakeBarcodeResultItem(values, nullptr);
        EXPECT_EQ(result->AddItem(item), EC_OK);
        item->Release();
    }
    const void* Front() const override { return result->GetItem(0); }
    int MarkOf(const void* answer) const override {
        const std::string text = static_cast<const zembrix::kex::CBarcodeResultItem*>(answer)->GetText();
        EXPECT_EQ(text.rfind("mark ", 0), 0u) << text;
        return std::stoi(text.substr(5));
    }
    void RemoveFront() override { EXPECT_EQ(result->RemoveItem(result->GetItem(0)), EC_OK); }

private:
    zembrix::kex::CDecodedBarcodesResult* result;
};

// Owns a unit made by the stand-in, one reference.
template <typename Unit>
class UnitOwner : public Owner {
public:
    explicit UnitOwner(ir::IntermediateResultUnitType type)
        : unit(dynamic_cast<Unit*>(zembrix::standin::MakeUnit(type))) {}
    ~UnitOwner() override { unit->Release(); }

protected:
    Unit* unit;
};

class RegionsOwner final : public UnitOwner<ir::CPredetectedRegionsUnit> {
public:
    RegionsOwner() : UnitOwner(ir::IRUT_PREDETECTED_REGIONS) {}

    void Add(int mark) override {
        bs::CQuadrilateral location;
        location.points[0].Set(mark, 0);
        location.points[1].Set(mark + 4, 0);
        location.points[2].Set(mark + 4, 4);
        location.points[3].Set(mark, 4);
        ir::CPredetectedRegionElement* element = zembrix::standin::MakePredetectedRegionElement(location);
        EXPECT_EQ(unit->AddPredetectedRegion(element), EC_OK);
        element->Release();
    }
    const void* Front() const override { return unit->GetPredetectedRegion(0); }
    int MarkOf(const void* answer) const override {
        return static_cast<const ir::CPredetectedRegionElement*>(answer)->GetLocation().points[0][0];
    }
    void RemoveFront() override { EXPECT_EQ(unit->RemovePredetectedRegion(0), EC_OK); }
};

class LinesOwner final : public UnitOwner<ir::CLineSegmentsUnit> {
public:
    LinesOwner() : UnitOwner(ir::IRUT_LINE_SEGMENTS) {}

    void Add(int mark) override { EXPECT_EQ(unit->AddLineSegment(bs::CLineSegment(Point(mark, 1), Point(mark, 9))), EC_OK); }
    const void* Front() const override { return unit->GetLineSegment(0); }
    int MarkOf(const void* answer) const override {
        return static_cast<const bs::CLineSegment*>(answer)->GetStartPoint()[0];
    }
    void RemoveFront() override { EXPECT_EQ(unit->RemoveLineSegment(0), EC_OK); }
};

// Holds one set of contours at most: adding sets it, removing sets none.
class ContoursOwner final : public UnitOwner<ir::CContoursUnit> {
public:
    ContoursOwner() : UnitOwner(ir::IRUT_CONTOURS) {}

    void Add(int mark) override {
        Point points[3] = {Point(mark, 0), Point(mark, 5), Point(mark + 5, 5)};
        bs::CContour contour;
        contour.SetPoints(3, points, nullptr);
        const bs::CVector4 hierarchy(-1, -1, -1, -1);
        EXPECT_EQ(unit->SetContours(1, &contour, &hierarchy), EC_OK);
    }
    const void* Front() const override {
        int count = 0;
        const bs::CContour* contours = nullptr;
        const bs::CVector4* hierarchies = nullptr;
        EXPECT_EQ(unit->GetContours(&count, &contours, &hierarchies), EC_OK);
        return count == 1 ? contours : nullptr;
    }
    int MarkOf(const void* answer) const override {
        const auto* contour = static_cast<const bs::CContour*>(answer);
        EXPECT_EQ(contour->GetPointsCount(), 3);
        return contour->GetPoints()[0][0];
    }
    void RemoveFront() override { EXPECT_EQ(unit->SetContours(0, nullptr, nullptr), EC_OK); }
};

struct OwnerKind {
    const char* name;
    std::function<std::unique_ptr<Owner>()> make;
    // Live objects of the kind the owner's entries are.
    std::function<long()> live;
};

std::ostream& operator<<(std::ostream& out, const OwnerKind& kind) { return out << kind.name; }

template <typename Made>
std::function<std::unique_ptr<Owner>()> Maker() {
    return [] { return std::unique_ptr<Owner>(new Made); };
}

const OwnerKind kOwners[] = {
    {"captured result", Maker<CapturedResultOwner>(), &zembrix_test_control::LiveBuffers},
    {"decoded barcodes result", Maker<DecodedBarcodesOwner>(), &zembrix::standin::LiveBarcodeResultItemCount},
    {"pre-detected regions unit", Maker<RegionsOwner>(), &zembrix::standin::LiveRegionElementCount},
    {"line segments unit", Maker<LinesOwner>(), &zembrix::standin::LiveUnitValueCount},
    {"contours unit", Maker<ContoursOwner>(), &zembrix::standin::LiveUnitValueCount},
};

class ShortLivedReaders : public testing::TestWithParam<OwnerKind> {};

TEST_P(ShortLivedReaders, KeepNothingOnceTheyEnd) {
    const long before = GetParam().live();
    std::unique_ptr<Owner> owner = GetParam().make();
    InShortLivedThreads(0, [&](int mark) { owner->Round(mark); });
    // The owner is empty and every thread that read it has ended.
    EXPECT_EQ(GetParam().live() - before, 0) << "entries kept for " << kWidth * kWaves << " ended threads";
}

TEST_P(ShortLivedReaders, LeaveWhatALiveThreadWasLentReadable) {
    const long before = GetParam().live();
    std::unique_ptr<Owner> owner = GetParam().make();
    owner->Add(kKept);
    Latch lent(2);
    Latch othersGone(2);
    std::thread keeper([&] {
        const void* answer = owner->Front();
        EXPECT_NE(answer, nullptr);
        lent.ArriveAndWait();
        othersGone.ArriveAndWait();
        if (answer != nullptr) {
            EXPECT_EQ(owner->MarkOf(answer), kKept);
        }
    });
    lent.ArriveAndWait();
    // Only the keeper's answer holds the kept entry now. Removed on a thread that ends, as every
    // other reader here is: this one keeps no answer.
    std::thread([&] { owner->RemoveFront(); }).join();
    InShortLivedThreads(0, [&](int mark) { owner->Round(mark); });
    othersGone.ArriveAndWait();
    keeper.join();
    EXPECT_EQ(GetParam().live() - before, 0) << "the keeper's answer outlived it";
}

// Owners released while the threads that read them end: each side gives the answers back once.
TEST_P(ShortLivedReaders, GoWhileTheirReadersEnd) {
    const long before = GetParam().live();
    for (int round = 0; round < 20; ++round) {
        std::vector<std::unique_ptr<Owner>> owners;
        for (int index = 0; index < 4; ++index) {
            owners.push_back(GetParam().make());
            owners.back()->Add(index);
        }
        Latch read(kWidth + 1);
        std::vector<std::thread> readers;
        for (int index = 0; index < kWidth; ++index) {
            readers.emplace_back([&] {
                for (const auto& owner : owners) EXPECT_NE(owner->Front(), nullptr);
                read.ArriveAndWait();
            });
        }
        read.ArriveAndWait();
        owners.clear();
        for (auto& reader : readers) reader.join();
    }
    EXPECT_EQ(GetParam().live() - before, 0);
}

INSTANTIATE_TEST_SUITE_P(Owners, ShortLivedReaders, testing::ValuesIn(kOwners));

} // namespace
