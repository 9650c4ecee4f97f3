/*
 * Keeps the intermediate-result receivers registered with a manager and fans capture events out to
 * them. It also keeps a bounded set of recent original images that callers look up by hash id. The
 * capture side reaches State through IntermediateResultManagerAccess::ObserverOf, which gives no
 * observer while no receiver is registered. ObservesTask reports which unit types are wanted,
 * OnOriginalImage stores images, and OnUnit, OnTaskResults and OnTargetROIResults deliver results.
 * Images are shared by shared_ptr under one mutex, and a looked-up image is lent to its thread so
 * it outlives eviction.
 */
#include "IntermediateResultManager.h"

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "CapturedResult.h"
#include "ZembrixBarcodeReader.h"
#include "ZembrixOrvantaRouterStandIn.h"
#include "ZembrixStandInCallGate.h"

namespace zembrix {
namespace nio {

// The stand-in recognises no characters, so a set holds nothing.
class CBufferedCharacterItemSet {};

} // namespace nio

namespace pul {

using basic_structures::CImageData;
using intermediate_results::CIntermediateResult;
using intermediate_results::CIntermediateResultUnit;

namespace {

namespace ir = intermediate_results;
namespace kir = kex::intermediate_results;

// How many original images the manager keeps.
constexpr std::size_t kKeptImages = 8;

// The original image last handed to the thread: it stays valid for the caller, whatever newer
// captures replace meanwhile, until the thread asks again or ends (its destructor runs at the end of
// its thread, not at the process's).
#ifdef __clang__
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wexit-time-destructors"
#endif
// Each thread holds at most one lent image, so repeated lookups do not pile up shares.
thread_local std::shared_ptr<const CImageData> lentOriginal;
#ifdef __clang__
#pragma clang diagnostic pop
#endif

// Hands a unit to the receiver's callback of its type; the stand-in makes no unit of another type.
void Deliver(CIntermediateResultReceiver& receiver, CIntermediateResultUnit* unit,
             const IntermediateResultExtraInfo* info) {
    // Casts by the reported type, so a unit's real type must match what GetType says; any other
    // type is dropped.
    switch (unit->GetType()) {
    case ir::IRUT_COLOUR_IMAGE: receiver.OnColourImageUnitReceived(static_cast<ir::CColourImageUnit*>(unit), info); break;
    case ir::IRUT_SCALED_COLOUR_IMAGE:
        receiver.OnScaledColourImageUnitReceived(static_cast<ir::CScaledColourImageUnit*>(unit), info);
        break;
    case ir::IRUT_GRAYSCALE_IMAGE:
        receiver.OnGrayscaleImageUnitReceived(static_cast<ir::CGrayscaleImageUnit*>(unit), info);
        break;
    case ir::IRUT_TRANSFORMED_GRAYSCALE_IMAGE:
        receiver.OnTransformedGrayscaleImageUnitReceived(static_cast<ir::CTransformedGrayscaleImageUnit*>(unit), info);
        break;
    case ir::IRUT_ENHANCED_GRAYSCALE_IMAGE:
        receiver.OnEnhancedGrayscaleImageUnitReceived(static_cast<ir::CEnhancedGrayscaleImageUnit*>(unit), info);
        break;
    case ir::IRUT_PREDETECTED_REGIONS:
        receiver.OnPredetectedRegionsReceived(static_cast<ir::CPredetectedRegionsUnit*>(unit), info);
        break;
    case ir::IRUT_BINARY_IMAGE: receiver.OnBinaryImageUnitReceived(static_cast<ir::CBinaryImageUnit*>(unit), info); break;
    case ir::IRUT_TEXTURE_DETECTION_RESULT:
        receiver.OnTextureDetectionResultUnitReceived(static_cast<ir::CTextureDetectionResultUnit*>(unit), info);
        break;
    case ir::IRUT_TEXTURE_REMOVED_GRAYSCALE_IMAGE:
        receiver.OnTextureRemovedGrayscaleImageUnitReceived(static_cast<ir::CTextureRemovedGrayscaleImageUnit*>(unit),
                                                            info);
        break;
    case ir::IRUT_TEXTURE_REMOVED_BINARY_IMAGE:
        receiver.OnTextureRemovedBinaryImageUnitReceived(static_cast<ir::CTextureRemovedBinaryImageUnit*>(unit), info);
        break;
    case ir::IRUT_CONTOURS: receiver.OnContoursUnitReceived(static_cast<ir::CContoursUnit*>(unit), info); break;
    case ir::IRUT_LINE_SEGMENTS:
        receiver.OnLineSegmentsUnitReceived(static_cast<ir::CLineSegmentsUnit*>(unit), info);
        break;
    case ir::IRUT_TEXT_ZONES: receiver.OnTextZonesUnitReceived(static_cast<ir::CTextZonesUnit*>(unit), info); break;
    case ir::IRUT_TEXT_REMOVED_BINARY_IMAGE:
        receiver.OnTextRemovedBinaryImageUnitReceived(static_cast<ir::CTextRemovedBinaryImageUnit*>(unit), info);
        break;
    case ir::IRUT_SHORT_LINES: receiver.OnShortLinesUnitReceived(static_cast<ir::CShortLinesUnit*>(unit), info); break;
    case ir::IRUT_CANDIDATE_BARCODE_ZONES:
        receiver.OnCandidateBarcodeZonesUnitReceived(static_cast<kir::CCandidateBarcodeZonesUnit*>(unit), info);
        break;
    case ir::IRUT_LOCALIZED_BARCODES:
        receiver.OnLocalizedBarcodesReceived(static_cast<kir::CLocalizedBarcodesUnit*>(unit), info);
        break;
    case ir::IRUT_SCALED_BARCODE_IMAGE:
        receiver.OnScaledBarcodeImageUnitReceived(static_cast<kir::CScaledBarcodeImageUnit*>(unit), info);
        break;
    case ir::IRUT_DEFORMATION_RESISTED_BARCODE_IMAGE:
        receiver.OnDeformationResistedBarcodeImageUnitReceived(
            static_cast<kir::CDeformationResistedBarcodeImageUnit*>(unit), info);
        break;
    case ir::IRUT_COMPLEMENTED_BARCODE_IMAGE:
        receiver.OnComplementedBarcodeImageUnitReceived(static_cast<kir::CComplementedBarcodeImageUnit*>(unit), info);
        break;
    case ir::IRUT_DECODED_BARCODES:
        receiver.OnDecodedBarcodesReceived(static_cast<kir::CDecodedBarcodesUnit*>(unit), info);
        break;
    default: break;
    }
}

} // namespace

// Acts as the capture's observer. receivers keeps its own registry, while images and keptBytes are
// guarded by mutex.
class CIntermediateResultManager::State final : public capture::IntermediateResultObserver {
public:
    standin::Registered<CIntermediateResultReceiver> receivers;

    // Lends the image to the calling thread under the lock, before a capture can drop it.
    CImageData* Find(const char* hashId) {
        std::shared_ptr<const CImageData> found;
        // A null or unknown id lends nothing: the thread's previous loan is still released and
        // null is returned. Ids are unique because OnOriginalImage refuses repeats, so at most one
        // entry matches.
        if (hashId != nullptr) {
            std::lock_guard<std::mutex> lock(mutex);
            for (auto& kept : images) {
                if (kept.first == hashId) found = kept.second;
            }
        }
        // The image lent before goes outside the lock: it may be the last share of a large one.
        lentOriginal.swap(found);
        // found now holds the previous loan and is released here, after the lock has already gone.
        found.reset();
        // Shared with the capture's results, which never change it either.
        return const_cast<CImageData*>(lentOriginal.get());
    }

    void OnOriginalImage(const std::shared_ptr<const CImageData>& image, const char* hashId) override {
        // A null id is stored under the empty string.
        const std::string id = hashId != nullptr ? hashId : "";
        // Evicted entries move here. Because this is declared before the lock_guard, it is
        // destroyed after the lock is released, so large images are freed outside the lock.
        std::deque<std::pair<std::string, std::shared_ptr<const CImageData>>> dropped;
        std::lock_guard<std::mutex> lock(mutex);
        for (auto& kept : images) {
            // The same pixels again: the image kept already stays valid for whoever holds it.
            if (kept.first == id) return;
        }
        // An image above the whole byte budget is never kept, so the loop below never has to evict
        // everything for it.
        if (image->GetBytesLength() > standin::kMaxKeptOriginalBytes) return;
        images.emplace_back(id, image);
        keptBytes += image->GetBytesLength();
        // Evicts the oldest entries until both limits hold. Example: with 8 images kept, a ninth
        // evicts the first. The new image itself is never evicted, since its size alone fits the
        // budget.
        while (images.size() > kKeptImages || keptBytes > standin::kMaxKeptOriginalBytes) {
            keptBytes -= images.front().second->GetBytesLength();
            dropped.push_back(std::move(images.front()));
            images.pop_front();
        }
    }

    // Reports whether any receiver observes the task, and the union of the unit-type bits those
    // receivers want. Example: receivers wanting bits 0x1 and 0x4 on the same task give 0x5.
    bool ObservesTask(const char* taskName, unsigned long long& unitTypes) override {
        bool observed = false;
        unitTypes = 0;
        receivers.ForEach([&](CIntermediateResultReceiver* receiver) {
            intermediate_results::CObservationParameters* parameters = receiver->GetObservationParameters();
            if (!parameters->IsTaskObserved(taskName)) return;
            observed = true;
            unitTypes |= parameters->GetObservedResultUnitTypes();
        });
        return observed;
    }

    // Filters twice: first by task, then by each receiver's observed unit types.
    void OnUnit(CIntermediateResultUnit* unit, const IntermediateResultExtraInfo& info) override {
        const auto type = unit->GetType();
        ForEachObserving(info, [&](CIntermediateResultReceiver& receiver) {
            if (receiver.GetObservationParameters()->IsResultUnitTypeObserved(type)) Deliver(receiver, unit, &info);
        });
    }

    void OnTaskResults(CIntermediateResult* result, const IntermediateResultExtraInfo& info) override {
        // Task results go to every receiver that observes the task, whatever unit types it asked
        // for.
        ForEachObserving(info, [&](CIntermediateResultReceiver& receiver) { receiver.OnTaskResultsReceived(result, &info); });
    }

    void OnTargetROIResults(CIntermediateResult* result, const IntermediateResultExtraInfo& info) override {
        ForEachObserving(info,
                         [&](CIntermediateResultReceiver& receiver) { receiver.OnTargetROIResultsReceived(result, &info); });
    }

private:
    // Calls each receiver that observes the info's task.
    template <typename F>
    void ForEachObserving(const IntermediateResultExtraInfo& info, F&& call) {
        receivers.ForEach([&](CIntermediateResultReceiver* receiver) {
            if (receiver->GetObservationParameters()->IsTaskObserved(info.taskName)) call(*receiver);
        });
    }

    // Guards the images.
    std::mutex mutex;
    // The most recent original images, oldest first, by hash id, and the bytes they hold.
    std::deque<std::pair<std::string, std::shared_ptr<const CImageData>>> images;
    unsigned long long keptBytes = 0;
};

// The manager owns its State for its whole lifetime.
CIntermediateResultManager::CIntermediateResultManager() : state(new State) {}
CIntermediateResultManager::~CIntermediateResultManager() { delete state; }

int CIntermediateResultManager::AddResultReceiver(CIntermediateResultReceiver* receiver) {
    return state->receivers.Add(receiver);
}

int CIntermediateResultManager::RemoveResultReceiver(CIntermediateResultReceiver* receiver) {
    return state->receivers.Remove(receiver);
}

// The returned image stays valid on this thread until the thread calls here again or ends.
CImageData* CIntermediateResultManager::GetOriginalImage(const char* imageHashId) { return state->Find(imageHashId); }

capture::IntermediateResultObserver* IntermediateResultManagerAccess::ObserverOf(CIntermediateResultManager* manager) {
    // No observer is given while no receiver is registered.
    if (manager == nullptr || manager->state->receivers.Empty()) return nullptr;
    return manager->state;
}

class CBufferedItemsManager::State {
public:
    std::mutex mutex;
    // This limit is only stored and read back here.
    int maxBufferedItems = 30;
    nio::CBufferedCharacterItemSet characterItems;
};

CBufferedItemsManager::CBufferedItemsManager() : state(new State) {}
CBufferedItemsManager::~CBufferedItemsManager() { delete state; }

void CBufferedItemsManager::SetMaxBufferedItems(int count) {
    // A negative count is ignored and the previous limit stays.
    if (count < 0) return;
    std::lock_guard<std::mutex> lock(state->mutex);
    state->maxBufferedItems = count;
}

int CBufferedItemsManager::GetMaxBufferedItems() const {
    std::lock_guard<std::mutex> lock(state->mutex);
    return state->maxBufferedItems;
}

nio::CBufferedCharacterItemSet* CBufferedItemsManager::GetBufferedCharacterItemSet() const {
    // The set is empty and lives as long as the manager. It is returned without the lock because
    // nothing here changes it.
    return &state->characterItems;
}

} // namespace pul
} // namespace zembrix
