/*
 * Implements the captured result, the result array and the original-image item. Each class counts
 * its live instances in an atomic counter, which the Live…Count functions at the end read. A
 * result keeps its items in a mutex-guarded container and its own clone of the image tag. The
 * array owns one reference on each result it holds.
 */
#include "CapturedResult.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "CaptureTasks.h"
#include "ZembrixOrvantaRouterStandIn.h"

namespace zembrix {
namespace pul {

// Out of line, so that the library holds each class's type information.
CCapturedResult::~CCapturedResult() = default;
CCapturedResultArray::~CCapturedResultArray() = default;

namespace capture {

namespace {

// Each constructor increments its counter and each destructor decrements it, so a nonzero value
// after every reference is released shows objects still alive.
std::atomic<long> liveResults{0};
std::atomic<long> liveArrays{0};
std::atomic<long> liveOriginalImageItems{0};

} // namespace

// --- CapturedResult ---

CapturedResult::CapturedResult(std::string hashId, const CImageTag* tag, int errorCode, std::string errorString)
    : hashId(std::move(hashId)), tag(tag != nullptr ? tag->Clone() : nullptr), errorCode(errorCode),
      errorString(std::move(errorString)) {
    // This runs only after the tag has been cloned, so a throwing Clone leaves the count
    // unchanged.
    ++liveResults;
}

CapturedResult::~CapturedResult() { --liveResults; }

// Valid while the result lives and its hash id is not changed.
const char* CapturedResult::GetOriginalImageHashId() const { return hashId.c_str(); }

const CImageTag* CapturedResult::GetOriginalImageTag() const { return tag.get(); }

// Always the identity matrix, because no rotation is ever applied.
void CapturedResult::GetRotationTransformMatrix(double matrix[9]) const {
    static constexpr double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::memcpy(matrix, kIdentity, sizeof(kIdentity));
}

int CapturedResult::GetErrorCode() const { return errorCode; }

const char* CapturedResult::GetErrorString() const { return errorString.c_str(); }

// Overwrites any earlier code, such as the EC_OK a result starts with, when the tasks run out of
// time.
void CapturedResult::SetError(int code, std::string message) {
    errorCode = code;
    errorString = std::move(message);
}

int CapturedResult::GetItemsCount() const {
    std::lock_guard<std::mutex> lock(itemsMutex);
    return static_cast<int>(items.Size());
}

const CCapturedResultItem* CapturedResult::GetItem(int index) const {
    std::lock_guard<std::mutex> lock(itemsMutex);
    return items.At(index);
}

int CapturedResult::RemoveItem(const CCapturedResultItem* item) {
    if (item == nullptr) return EC_NULL_POINTER;
    std::lock_guard<std::mutex> lock(itemsMutex);
    // EC_PARAMETER_VALUE_INVALID means the item was not held.
    return items.Remove(item) ? EC_OK : EC_PARAMETER_VALUE_INVALID;
}

bool CapturedResult::HasItem(const CCapturedResultItem* item) const {
    if (item == nullptr) return false;
    std::lock_guard<std::mutex> lock(itemsMutex);
    return items.Has(item);
}

int CapturedResult::AddItem(const CCapturedResultItem* item) {
    if (item == nullptr) return EC_NULL_POINTER;
    std::lock_guard<std::mutex> lock(itemsMutex);
    // A duplicate is refused, so each item is held at most once.
    if (items.Has(item)) return EC_PARAMETER_VALUE_INVALID;
    items.Add(const_cast<CCapturedResultItem*>(item));
    return EC_OK;
}

kex::CDecodedBarcodesResult* CapturedResult::GetDecodedBarcodesResult() const {
    // Builds a new object on each call, and the caller owns its one reference.
    return MakeDecodedBarcodesResult(*this);
}

// The stand-in runs no label, document or parser task.
nio::CRecognizedTextLinesResult* CapturedResult::GetRecognizedTextLinesResult() const { return nullptr; }
suh::CProcessedDocumentResult* CapturedResult::GetProcessedDocumentResult() const { return nullptr; }
mav::CParsedResult* CapturedResult::GetParsedResult() const { return nullptr; }

// --- CapturedResultArray ---

CapturedResultArray::CapturedResultArray() { ++liveArrays; }

CapturedResultArray::~CapturedResultArray() {
    // Gives back the one reference the array took over in Append for each result.
    for (CCapturedResult* result : results) result->Release();
    --liveArrays;
}

int CapturedResultArray::GetResultsCount() const { return static_cast<int>(results.size()); }

const CCapturedResult* CapturedResultArray::GetResult(int index) const {
    // An index out of range gives null.
    if (index < 0 || static_cast<std::size_t>(index) >= results.size()) return nullptr;
    return results[static_cast<std::size_t>(index)];
}

void CapturedResultArray::Append(CCapturedResult* result) {
    try {
        // If push_back throws, the result is released, so Append takes the reference over even
        // when it fails; MakeResultArray relies on this.
        results.push_back(result);
    } catch (...) {
        result->Release();
        throw;
    }
}

// --- OriginalImageItem ---

OriginalImageItem::OriginalImageItem(std::shared_ptr<const CImageData> image) : image(std::move(image)) {
    ++liveOriginalImageItems;
}

// A copy shares the same image instead of copying pixels, and is counted like any other item.
OriginalImageItem::OriginalImageItem(const OriginalImageItem& other) : CCloneableImpl(other), image(other.image) {
    ++liveOriginalImageItems;
}

OriginalImageItem::~OriginalImageItem() { --liveOriginalImageItems; }

basic_structures::CapturedResultItemType OriginalImageItem::GetType() const {
    return basic_structures::CRIT_ORIGINAL_IMAGE;
}

// The item has no reference item and no region or task name.
const CCapturedResultItem* OriginalImageItem::GetReferenceItem() const { return nullptr; }

const char* OriginalImageItem::GetTargetROIDefName() const { return ""; }

const char* OriginalImageItem::GetTaskName() const { return ""; }

const CImageData* OriginalImageItem::GetImageData() const { return image.get(); }

} // namespace capture
} // namespace pul

namespace standin {

long LiveCapturedResultCount() { return pul::capture::liveResults.load(); }
long LiveCapturedResultArrayCount() { return pul::capture::liveArrays.load(); }
long LiveOriginalImageItemCount() { return pul::capture::liveOriginalImageItems.load(); }

// Gives -1 for results that are not this library's CapturedResult.
int RouterReferenceCount(const pul::CCapturedResult* result) {
    const auto* own = dynamic_cast<const pul::capture::CapturedResult*>(result);
    return own != nullptr ? own->GetReferenceCount() : -1;
}

int RouterReferenceCount(const pul::CCapturedResultArray* results) {
    const auto* own = dynamic_cast<const pul::capture::CapturedResultArray*>(results);
    return own != nullptr ? own->GetReferenceCount() : -1;
}

} // namespace standin
} // namespace zembrix
