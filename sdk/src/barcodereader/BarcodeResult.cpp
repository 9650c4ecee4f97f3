/*
 * Implements the barcode result item and the decoded-barcodes result behind the kex interfaces,
 * along with the functions that make them and the live-instance counters. An item keeps its own
 * copy of the decoded values and owns its details object: it deletes the details when destroyed,
 * and cloning the item deep-copies them. A result keeps the image's hash id and a clone of its
 * tag, and locks a mutex around every use of its item list. Each constructor increments a live
 * counter and each destructor decrements it, and the Live functions report those counters.
 * Reference counts are read by casting to the implementation types, giving -1 for any other
 * object.
 */
#include <algorithm>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "BarcodeCounters.h"
#include "ResultItems.h"
#include "ZembrixBarcodeReaderStandIn.h"
#include "ZembrixCoreRetainable.h"

namespace zembrix {

namespace standin {
// Each counter rises in every constructor of its implementation and falls in its destructor, so it
// is the number of those objects alive right now.
std::atomic<long> liveBarcodeItems{0};
std::atomic<long> liveDecodedBarcodesResults{0};
} // namespace standin

namespace kex {

CBarcodeResultItem::~CBarcodeResultItem() = default;
CDecodedBarcodesResult::~CDecodedBarcodesResult() = default;

namespace {

using basic_structures::CapturedResultItemType;
using basic_structures::CCapturedResultItem;
using basic_structures::CCloneableImpl;
using basic_structures::CImageTag;
using basic_structures::CQuadrilateral;
using basic_structures::CRetainableImpl;
using basic_structures::CRIT_BARCODE;
using standin::BarcodeItemValues;

// The details object belongs to exactly one item: the destructor deletes it, and a copy made by
// cloning gets its own clone through CloneDetails.
class BarcodeResultItemImpl final : public CCloneableImpl<CBarcodeResultItem, BarcodeResultItemImpl> {
public:
    // Takes ownership of `details`, which may be null; the values are copied.
    BarcodeResultItemImpl(const BarcodeItemValues& values, CBarcodeDetails* details)
        : values(values), details(details) {
        ++standin::liveBarcodeItems;
    }
    // If CloneDetails throws, the counter has not been raised and no destructor runs, so the live
    // count stays balanced.
    BarcodeResultItemImpl(const BarcodeResultItemImpl& other)
        : CCloneableImpl(other), values(other.values), details(CloneDetails(other.details)) {
        ++standin::liveBarcodeItems;
    }
    BarcodeResultItemImpl& operator=(const BarcodeResultItemImpl&) = delete;
    ~BarcodeResultItemImpl() override {
        delete details;
        --standin::liveBarcodeItems;
    }

    CapturedResultItemType GetType() const override { return CRIT_BARCODE; }
    // The reference item is null, and the ROI definition name and task name are empty strings
    // rather than null.
    const CCapturedResultItem* GetReferenceItem() const override { return nullptr; }
    const char* GetTargetROIDefName() const override { return ""; }
    const char* GetTaskName() const override { return ""; }

    BarcodeFormat GetFormat() const override { return values.format; }
    const char* GetFormatString() const override { return values.formatString.c_str(); }
    const char* GetText() const override { return values.text.c_str(); }
    // Points into the stored bytes, which nothing changes after construction, so the pointer stays
    // valid for the item's lifetime.
    const unsigned char* GetBytes() const override {
        return reinterpret_cast<const unsigned char*>(values.bytes.data());
    }
    int GetBytesLength() const override { return static_cast<int>(values.bytes.size()); }
    CQuadrilateral GetLocation() const override { return values.location; }
    int GetConfidence() const override { return values.confidence; }
    int GetAngle() const override { return values.angle; }
    int GetModuleSize() const override { return values.moduleSize; }
    const CBarcodeDetails* GetDetails() const override { return details; }
    bool IsDPM() const override { return values.isDPM; }
    bool IsMirrored() const override { return values.isMirrored; }
    // The location is the only value that can change after construction, and setting it always
    // succeeds.
    int SetLocation(const CQuadrilateral& location) override {
        values.location = location;
        return EC_OK;
    }

private:
    // A null source stays null, but a Clone that returns null becomes bad_alloc, so a copied item
    // never silently loses its details.
    static CBarcodeDetails* CloneDetails(const CBarcodeDetails* details) {
        if (details == nullptr) return nullptr;
        CBarcodeDetails* copy = details->Clone();
        if (copy == nullptr) throw std::bad_alloc();
        return copy;
    }

    BarcodeItemValues values;
    CBarcodeDetails* details;
};

// Every read or change of the item list takes the mutex, so adding or removing items from one
// thread while another counts or reads them is serialized.
class DecodedBarcodesResultImpl final : public CRetainableImpl<CDecodedBarcodesResult, DecodedBarcodesResultImpl> {
public:
    // A null hash id is stored as an empty string. The tag is cloned rather than kept, so the
    // caller's tag remains the caller's.
    DecodedBarcodesResultImpl(const char* hashId, const CImageTag* tag)
        : hashId(hashId != nullptr ? hashId : ""), tag(tag != nullptr ? tag->Clone() : nullptr) {
        ++standin::liveDecodedBarcodesResults;
    }
    DecodedBarcodesResultImpl(const DecodedBarcodesResultImpl&) = delete;
    DecodedBarcodesResultImpl& operator=(const DecodedBarcodesResultImpl&) = delete;
    ~DecodedBarcodesResultImpl() override {
        delete tag;
        --standin::liveDecodedBarcodesResults;
    }

    const char* GetOriginalImageHashId() const override { return hashId.c_str(); }
    const CImageTag* GetOriginalImageTag() const override { return tag; }
    // No rotation is applied, so this writes the row-major 3x3 identity. The caller must pass room
    // for 9 doubles.
    void GetRotationTransformMatrix(double matrix[9]) const override {
        static constexpr double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        std::copy(identity, identity + 9, matrix);
    }
    // This result never records an error.
    int GetErrorCode() const override { return EC_OK; }
    const char* GetErrorString() const override { return ""; }

    int GetItemsCount() const override {
        std::lock_guard<std::mutex> lock(mutex);
        return static_cast<int>(items.Size());
    }
    const CBarcodeResultItem* GetItem(int index) const override {
        std::lock_guard<std::mutex> lock(mutex);
        return items.At(index);
    }
    // Returns EC_NULL_POINTER for null. It rejects anything that is not a barcode result item, by
    // both its dynamic type and its GetType, and it rejects an item already present. The const is
    // cast away because Add takes a non-const pointer. A bad_alloc while adding becomes
    // EC_NO_MEMORY.
    int AddItem(const CCapturedResultItem* item) override {
        if (item == nullptr) return EC_NULL_POINTER;
        const auto* barcode = dynamic_cast<const CBarcodeResultItem*>(item);
        if (barcode == nullptr || item->GetType() != CRIT_BARCODE) return EC_PARAMETER_VALUE_INVALID;
        std::lock_guard<std::mutex> lock(mutex);
        if (items.Has(barcode)) return EC_PARAMETER_VALUE_INVALID;
        try {
            items.Add(const_cast<CBarcodeResultItem*>(barcode));
        } catch (const std::bad_alloc&) {
            return EC_NO_MEMORY;
        }
        return EC_OK;
    }
    int RemoveItem(const CCapturedResultItem* item) override {
        if (item == nullptr) return EC_NULL_POINTER;
        std::lock_guard<std::mutex> lock(mutex);
        try {
            // Returns EC_PARAMETER_VALUE_INVALID when the item is not in the list.
            return items.Remove(item) ? EC_OK : EC_PARAMETER_VALUE_INVALID;
        } catch (const std::bad_alloc&) {
            return EC_NO_MEMORY;
        }
    }
    bool HasItem(const CCapturedResultItem* item) const override {
        std::lock_guard<std::mutex> lock(mutex);
        return item != nullptr && items.Has(item);
    }

private:
    std::string hashId;
    CImageTag* tag;
    // It is mutable so that the const readers can lock it too.
    mutable std::mutex mutex;
    standin::ResultItems<CBarcodeResultItem> items;
};

} // namespace
} // namespace kex

namespace standin {

// The details are consumed either way. The new item owns them, or they are deleted when allocation
// fails and null is returned.
kex::CBarcodeResultItem* MakeBarcodeResultItem(const BarcodeItemValues& values, kex::CBarcodeDetails* details) {
    try {
        return new kex::BarcodeResultItemImpl(values, details);
    } catch (const std::bad_alloc&) {
        delete details;
        return nullptr;
    }
}

// Returns null when allocation fails. The caller's tag is only cloned, never taken.
kex::CDecodedBarcodesResult* MakeDecodedBarcodesResult(const char* hashId, const basic_structures::CImageTag* tag) {
    try {
        return new kex::DecodedBarcodesResultImpl(hashId, tag);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Gives -1 for null and for any item that is not a BarcodeResultItemImpl.
int BarcodeReferenceCount(const kex::CBarcodeResultItem* item) {
    const auto* own = dynamic_cast<const kex::BarcodeResultItemImpl*>(item);
    return own != nullptr ? own->GetReferenceCount() : -1;
}

int BarcodeReferenceCount(const kex::CDecodedBarcodesResult* result) {
    const auto* own = dynamic_cast<const kex::DecodedBarcodesResultImpl*>(result);
    return own != nullptr ? own->GetReferenceCount() : -1;
}

// These are snapshots and may change as soon as they are read if other threads are making or
// releasing objects.
long LiveBarcodeResultItemCount() { return liveBarcodeItems; }
long LiveDecodedBarcodesResultCount() { return liveDecodedBarcodesResults; }
long LiveBarcodeDetailsCount() { return liveBarcodeDetails; }

} // namespace standin
} // namespace zembrix
