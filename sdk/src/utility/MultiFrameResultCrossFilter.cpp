/*
 * Filters the barcodes of each decoded frame in place using per-type settings, of which only the
 * barcode slot's copy is read here. Cross verification drops a barcode the previous frame did not
 * read. Latest overlapping adds back barcodes that passed in recent frames but are missing now.
 * Deduplication drops a barcode that passed within the forget time. The setters, getters and frame
 * history share one mutex. OnDecodedBarcodesReceived decides under the lock and edits the result
 * after releasing it, holding a counted reference to each item it touches; ClearStatus forgets the
 * history but keeps the settings.
 */
#include <algorithm>
#include <array>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ZembrixBarcodeReader.h"
#include "ZembrixUtility.h"

namespace zembrix {
namespace utility {

using basic_structures::CapturedResultItemType;
using basic_structures::CCapturedResultItem;
using kex::CBarcodeResultItem;
using kex::CDecodedBarcodesResult;

namespace {

using Clock = std::chrono::steady_clock;

// The result item types, one bit each.
constexpr int kTypeCount = 7;

// What tells two barcodes apart: the format and the bytes.
using Key = std::pair<unsigned long long, std::string>;

// Items with the same format and the same bytes are treated as one barcode; a null or empty byte
// array gives an empty string, so all such items of one format share a key.
Key KeyOf(const CBarcodeResultItem& item) {
    const unsigned char* bytes = item.GetBytes();
    const int length = item.GetBytesLength();
    std::string content;
    if (bytes != nullptr && length > 0) content.assign(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
    return {static_cast<unsigned long long>(item.GetFormat()), std::move(content)};
}

// The slot of the lowest type bit, or -1.
int SlotOf(int type) {
    // Only the first kTypeCount bits count; for example a type of 0b0110 gives slot 1, and a value
    // with none of those bits gives -1.
    for (int slot = 0; slot < kTypeCount; ++slot) {
        if ((type & (1 << slot)) != 0) return slot;
    }
    return -1;
}

// Calls apply once for each of the kTypeCount low bits set in types, lowest first; higher bits are
// ignored.
template <typename F>
void ForEachSlot(int types, F&& apply) {
    for (int slot = 0; slot < kTypeCount; ++slot) {
        if ((types & (1 << slot)) != 0) apply(slot);
    }
}

// A counted reference to an item, given back when the holder goes.
class HeldItem {
public:
    // Retains the item on construction, so item must not be null; each holder gives back exactly
    // one reference.
    explicit HeldItem(const CBarcodeResultItem* item) : item(item) { const_cast<CBarcodeResultItem*>(item)->Retain(); }
    HeldItem(HeldItem&& other) noexcept : item(std::exchange(other.item, nullptr)) {}
    // Swapping hands this holder's old item to other, which releases it when it is destroyed.
    HeldItem& operator=(HeldItem&& other) noexcept {
        std::swap(item, other.item);
        return *this;
    }
    HeldItem(const HeldItem&) = delete;
    HeldItem& operator=(const HeldItem&) = delete;
    ~HeldItem() {
        if (item != nullptr) const_cast<CBarcodeResultItem*>(item)->Release();
    }
    const CBarcodeResultItem* get() const { return item; }

private:
    const CBarcodeResultItem* item;
};

struct Settings {
    bool crossVerification = false;
    bool deduplication = false;
    // Milliseconds; at 0 no barcode counts as a duplicate, since the elapsed time is never below
    // zero.
    int forgetTime = 3000;
    // How many earlier frames latest overlapping searches; the setter clamps negatives to 0.
    int maxOverlappingFrames = 5;
    bool latestOverlapping = false;
};

} // namespace

class CMultiFrameResultCrossFilter::State {
public:
    // Guards every other member, including the settings read by the const getters.
    mutable std::mutex mutex;
    std::array<Settings, kTypeCount> settings{};
    pul::COrvantaRouter* router = nullptr;

    // Barcodes: what the frame before read, what passed verification in the last frames (latest
    // first), and when each barcode last passed.
    std::set<Key> previousFrame;
    std::deque<std::vector<std::pair<Key, HeldItem>>> passedFrames;
    std::map<Key, Clock::time_point> lastPassed;

    void Forget() {
        previousFrame.clear();
        passedFrames.clear();
        lastPassed.clear();
    }

    // Settings of the lowest type bit in type, or null when no slot bit is set.
    const Settings* Of(int type) const {
        const int slot = SlotOf(type);
        return slot >= 0 ? &settings[static_cast<std::size_t>(slot)] : nullptr;
    }
};

CMultiFrameResultCrossFilter::CMultiFrameResultCrossFilter() : state(new State) {}

CMultiFrameResultCrossFilter::CMultiFrameResultCrossFilter(pul::COrvantaRouter* router) : state(new State) {
    state->router = router;
}

// Held items still in the history are released here through their holders.
CMultiFrameResultCrossFilter::~CMultiFrameResultCrossFilter() { delete state; }

void CMultiFrameResultCrossFilter::EnableResultCrossVerification(int resultItemTypes, bool enabled) {
    std::lock_guard<std::mutex> lock(state->mutex);
    ForEachSlot(resultItemTypes, [&](int slot) { state->settings[static_cast<std::size_t>(slot)].crossVerification = enabled; });
}

bool CMultiFrameResultCrossFilter::IsResultCrossVerificationEnabled(CapturedResultItemType type) const {
    std::lock_guard<std::mutex> lock(state->mutex);
    const Settings* settings = state->Of(type);
    return settings != nullptr && settings->crossVerification;
}

void CMultiFrameResultCrossFilter::EnableResultDeduplication(int resultItemTypes, bool enabled) {
    std::lock_guard<std::mutex> lock(state->mutex);
    ForEachSlot(resultItemTypes, [&](int slot) { state->settings[static_cast<std::size_t>(slot)].deduplication = enabled; });
}

bool CMultiFrameResultCrossFilter::IsResultDeduplicationEnabled(CapturedResultItemType type) const {
    std::lock_guard<std::mutex> lock(state->mutex);
    const Settings* settings = state->Of(type);
    return settings != nullptr && settings->deduplication;
}

void CMultiFrameResultCrossFilter::SetDuplicateForgetTime(int resultItemTypes, int time) {
    std::lock_guard<std::mutex> lock(state->mutex);
    // Negative times are stored as 0, which turns deduplication off for those types.
    ForEachSlot(resultItemTypes,
                [&](int slot) { state->settings[static_cast<std::size_t>(slot)].forgetTime = std::max(time, 0); });
}

int CMultiFrameResultCrossFilter::GetDuplicateForgetTime(CapturedResultItemType type) const {
    std::lock_guard<std::mutex> lock(state->mutex);
    const Settings* settings = state->Of(type);
    return settings != nullptr ? settings->forgetTime : 0;
}

void CMultiFrameResultCrossFilter::SetMaxOverlappingFrames(int resultItemTypes, int maxOverlappingFrames) {
    std::lock_guard<std::mutex> lock(state->mutex);
    ForEachSlot(resultItemTypes, [&](int slot) {
        state->settings[static_cast<std::size_t>(slot)].maxOverlappingFrames = std::max(maxOverlappingFrames, 0);
    });
}

int CMultiFrameResultCrossFilter::GetMaxOverlappingFrames(CapturedResultItemType type) const {
    std::lock_guard<std::mutex> lock(state->mutex);
    const Settings* settings = state->Of(type);
    return settings != nullptr ? settings->maxOverlappingFrames : 0;
}

void CMultiFrameResultCrossFilter::EnableLatestOverlapping(int resultItemTypes, bool enabled) {
    std::lock_guard<std::mutex> lock(state->mutex);
    ForEachSlot(resultItemTypes, [&](int slot) { state->settings[static_cast<std::size_t>(slot)].latestOverlapping = enabled; });
}

void CMultiFrameResultCrossFilter::OnDecodedBarcodesReceived(CDecodedBarcodesResult* result) {
    if (result == nullptr) return;
    // The frame's own barcodes, held while the part changes under them.
    std::vector<HeldItem> read;
    // Null items are skipped; every other item is retained so the pointers in removed stay valid
    // until RemoveItem runs.
    for (int index = 0; index < result->GetItemsCount(); ++index) {
        if (const CBarcodeResultItem* item = result->GetItem(index)) read.emplace_back(item);
    }
    std::vector<const CCapturedResultItem*> removed;
    std::vector<HeldItem> added;
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        // A copy, so a setter running on another thread cannot change the rules partway through
        // this frame.
        const Settings settings = *state->Of(basic_structures::CRIT_BARCODE);
        std::set<Key> frame;
        std::vector<std::pair<Key, const CBarcodeResultItem*>> kept;
        for (const HeldItem& held : read) {
            Key key = KeyOf(*held.get());
            frame.insert(key);
            // A barcode that appears in the frame but not in the previous one is removed; without
            // verification every barcode is kept.
            if (settings.crossVerification && state->previousFrame.count(key) == 0) {
                removed.push_back(held.get());
            } else {
                kept.emplace_back(std::move(key), held.get());
            }
        }
        // The next frame is checked against every barcode read in this one, including those just
        // removed.
        state->previousFrame.swap(frame);

        // Kept only while overlapping asks for them: the frames hold their barcodes.
        if (settings.latestOverlapping) {
            std::vector<std::pair<Key, HeldItem>> passed;
            std::set<Key> present;
            // Only this frame's own passed barcodes are stored; barcodes it gets back from earlier
            // frames are not stored again, so each stays in the history only as long as the frame
            // that passed it.
            for (const auto& [key, item] : kept) {
                passed.emplace_back(key, HeldItem(item));
                present.insert(key);
            }
            // Earlier frames are searched latest first, so a key present in several of them takes
            // the item from the latest.
            for (const auto& earlier : state->passedFrames) {
                for (const auto& [key, item] : earlier) {
                    if (!present.insert(key).second) continue;
                    kept.emplace_back(key, item.get());
                    added.emplace_back(item.get());
                }
            }
            state->passedFrames.push_front(std::move(passed));
        }
        // The history is trimmed after the new frame is pushed. With a maximum of 5, six frames
        // shrink to five, so the next frame searches five earlier ones. When overlapping is off,
        // or the maximum is 0, the history is emptied.
        while (state->passedFrames.size() >
               static_cast<std::size_t>(settings.latestOverlapping ? settings.maxOverlappingFrames : 0)) {
            state->passedFrames.pop_back();
        }

        if (settings.deduplication) {
            const Clock::time_point now = Clock::now();
            const auto forget = std::chrono::milliseconds(settings.forgetTime);
            std::set<Key> passedNow;
            for (const auto& entry : kept) {
                const Key& key = entry.first;
                const CBarcodeResultItem* item = entry.second;
                auto last = state->lastPassed.find(key);
                // A second copy of a key that passed earlier in this same frame is not a
                // duplicate. With a forget time of 3000, a barcode passed at 0 ms and seen again
                // at 2000 ms is dropped; its time is not refreshed, so it passes again at 3000 ms.
                const bool duplicate = passedNow.count(key) == 0 && last != state->lastPassed.end() && now - last->second < forget;
                if (duplicate) {
                    // An overlapped barcode is dropped by not adding it.
                    auto overlapped = std::find_if(added.begin(), added.end(),
                                                   [&](const HeldItem& held) { return held.get() == item; });
                    if (overlapped != added.end()) {
                        // The overlapped item was never in the result, so it is removed from added
                        // rather than passed to RemoveItem.
                        added.erase(overlapped);
                    } else {
                        removed.push_back(item);
                    }
                    continue;
                }
                // Only barcodes that pass update the time.
                state->lastPassed[key] = now;
                passedNow.insert(key);
            }
        }
    }
    // The part changes outside the lock: it takes its own.
    for (const CCapturedResultItem* item : removed) result->RemoveItem(item);
    // added keeps each item retained until it has been added, and releases it when the call
    // returns.
    for (const HeldItem& item : added) result->AddItem(item.get());
}

void CMultiFrameResultCrossFilter::ClearStatus() {
    // Declared before the lock so the history is destroyed after the lock is released, and the
    // items are released outside it.
    std::deque<std::vector<std::pair<Key, HeldItem>>> dropped;
    std::lock_guard<std::mutex> lock(state->mutex);
    dropped.swap(state->passedFrames);
    state->Forget();
}

void CMultiFrameResultCrossFilter::Init(pul::COrvantaRouter* router) {
    std::lock_guard<std::mutex> lock(state->mutex);
    state->router = router;
}

} // namespace utility
} // namespace zembrix
