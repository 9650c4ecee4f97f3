/*
 * Keeps a bounded, oldest-first queue of owned images that producer threads fill and consumer
 * threads drain, together with the settings and hooks around it. One hidden Buffer per adapter
 * holds every piece of state behind a single mutex. Adders in BLOCK mode wait on a condition
 * variable that every taker, clear, resize and mode change notifies; other modes append and drop
 * the oldest. Each added image rings the registered doorbells, and error reports reach the
 * listener through a call gate so that replacing it can wait out calls still running. A global
 * counter tracks how many adapters are alive.
 */
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "ZembrixCoreStandIn.h"
#include "ZembrixStandInCallGate.h"

namespace zembrix {

namespace standin {
// Raised by each adapter constructor and lowered by its destructor, so LiveImageSourceAdapterCount
// reads how many adapters exist at that moment.
std::atomic<long> liveImageSourceAdapters{0};
long LiveImageSourceAdapterCount() { return liveImageSourceAdapters.load(); }
} // namespace standin

namespace basic_structures {

namespace {

// Capacity every adapter starts with until SetMaxImageCount changes it.
constexpr int kDefaultMaxImageCount = 100;

// An image without a tag never matches, whatever id is asked for.
bool HasId(const CImageData& image, int imageId) {
    const CImageTag* tag = image.GetImageTag();
    return tag != nullptr && tag->GetImageId() == imageId;
}

} // namespace

// Owns every buffered image through unique_ptr. Every field is read and written only under
// `mutex`, except the gate, which keeps its own state.
class CImageSourceAdapter::Buffer {
public:
    mutable std::mutex mutex;
    // Signalled whenever room may have been made.
    std::condition_variable roomMade;
    // Oldest at the front: adds push to the back, GetImage takes the front by default, and
    // overflow drops from the front.
    std::deque<std::unique_ptr<CImageData>> images;
    int maxCount = kDefaultMaxImageCount;
    BufferOverflowProtectionMode mode = BOPM_BLOCK;
    ColourChannelUsageType colourChannels = CCUT_AUTO;
    // Only stored and reported; nothing in this file acts on it.
    bool fetching = false;
    // Chosen by SetNextImageToReturn: the image to hand out next, and whether it stays.
    const CImageData* next = nullptr;
    bool keepNext = true;

    // Not owned: the adapter never deletes a listener.
    CImageSourceErrorListener* errorListener = nullptr;
    standin::CallGate listenerGate;
    // Rung for every image added; held weakly, so that a router that went leaves nothing behind.
    std::vector<std::weak_ptr<standin::Doorbell>> doorbells;

    // Under the lock, which the doorbells never call out of; allocates nothing, so that an image
    // taken over is never reported as refused.
    void RingDoorbells() {
        // Bells whose owners have gone are erased as they are met, so the list only holds live
        // ones after the next addition.
        for (auto next = doorbells.begin(); next != doorbells.end();) {
            if (const auto doorbell = next->lock()) {
                doorbell->Ring();
                ++next;
            } else {
                next = doorbells.erase(next);
            }
        }
    }

    // Also clears `next` when the chosen image is dropped, so GetImage never searches for a freed
    // pointer. Example: maxCount 3 with four images drops only the front one.
    void DropOldestOverMaximum() {
        while (static_cast<int>(images.size()) > maxCount) {
            if (images.front().get() == next) next = nullptr;
            images.pop_front();
        }
    }
};

// The Buffer is made once here and deleted only by the destructor.
CImageSourceAdapter::CImageSourceAdapter() : buffer(new Buffer) { ++standin::liveImageSourceAdapters; }

CImageSourceAdapter::~CImageSourceAdapter() {
    delete buffer;
    --standin::liveImageSourceAdapters;
}

void CImageSourceAdapter::StartFetching() {
    std::lock_guard<std::mutex> lock(buffer->mutex);
    buffer->fetching = true;
}

void CImageSourceAdapter::StopFetching() {
    std::lock_guard<std::mutex> lock(buffer->mutex);
    buffer->fetching = false;
}

bool CImageSourceAdapter::IsFetching() const {
    std::lock_guard<std::mutex> lock(buffer->mutex);
    return buffer->fetching;
}

// Takes the selected image if SetNextImageToReturn chose one, else the oldest. A taken image
// leaves the buffer and belongs to the caller; a kept one is answered with a copy that the caller
// owns.
CImageData* CImageSourceAdapter::GetImage() {
    std::unique_lock<std::mutex> lock(buffer->mutex);
    auto& images = buffer->images;
    // An empty buffer answers null at once; this never waits for an image.
    if (images.empty()) return nullptr;
    auto chosen = images.begin();
    bool keep = false;
    if (buffer->next != nullptr) {
        chosen = std::find_if(images.begin(), images.end(),
                              [this](const std::unique_ptr<CImageData>& image) { return image.get() == buffer->next; });
        keep = buffer->keepNext;
        buffer->next = nullptr;
        // The selected image is no longer buffered, so the oldest one is taken and removed
        // instead, even if keeping was asked.
        if (chosen == images.end()) chosen = images.begin(), keep = false;
    }
    // A kept image leaves the buffer unchanged, so no room was made and no adder is woken.
    if (keep) return standin::CopyImage(**chosen).release();
    CImageData* taken = chosen->release();
    images.erase(chosen);
    // Unlocked before notifying, so woken adders do not block straight away on a mutex still held;
    // SettleImage runs outside the lock too.
    lock.unlock();
    buffer->roomMade.notify_all();
    // Handed out, it is the caller's: it no longer counts in the budget of the source that read it.
    standin::SettleImage(taken);
    return taken;
}

// Copies, if asked, before locking so no other thread waits on the lock meanwhile. Without
// copying, the adapter takes over the pointer and will delete it.
void CImageSourceAdapter::AddImageToBuffer(const CImageData* image, bool copyImage) {
    if (image == nullptr) return;
    std::unique_ptr<CImageData> held;
    if (copyImage) {
        held = standin::CopyImage(*image);
    } else {
        held.reset(const_cast<CImageData*>(image));
    }
    std::unique_lock<std::mutex> lock(buffer->mutex);
    // BLOCK waits until there is room or the mode changes. Other modes append and then drop the
    // oldest: with a maximum of 2 and [A, B], adding C leaves [B, C].
    if (buffer->mode == BOPM_BLOCK) {
        buffer->roomMade.wait(lock, [this] {
            return buffer->mode != BOPM_BLOCK || static_cast<int>(buffer->images.size()) < buffer->maxCount;
        });
    }
    buffer->images.push_back(std::move(held));
    buffer->DropOldestOverMaximum();
    buffer->RingDoorbells();
}

void CImageSourceAdapter::SetMaxImageCount(int count) {
    {
        std::lock_guard<std::mutex> lock(buffer->mutex);
        // Zero or a negative count becomes 1. Shrinking drops the oldest images at once, in every
        // mode.
        buffer->maxCount = std::max(count, 1);
        buffer->DropOldestOverMaximum();
    }
    // Raising the maximum lets adders blocked in BLOCK mode proceed.
    buffer->roomMade.notify_all();
}

int CImageSourceAdapter::GetMaxImageCount() const {
    std::lock_guard<std::mutex> lock(buffer->mutex);
    return buffer->maxCount;
}

void CImageSourceAdapter::SetBufferOverflowProtectionMode(BufferOverflowProtectionMode mode) {
    {
        std::lock_guard<std::mutex> lock(buffer->mutex);
        buffer->mode = mode;
    }
    // Leaving BLOCK releases every waiting adder, which then appends and drops the oldest.
    buffer->roomMade.notify_all();
}

BufferOverflowProtectionMode CImageSourceAdapter::GetBufferOverflowProtectionMode() const {
    std::lock_guard<std::mutex> lock(buffer->mutex);
    return buffer->mode;
}

bool CImageSourceAdapter::HasImage(int imageId) const {
    std::lock_guard<std::mutex> lock(buffer->mutex);
    return std::any_of(buffer->images.begin(), buffer->images.end(),
                       [imageId](const std::unique_ptr<CImageData>& image) { return HasId(*image, imageId); });
}

// With duplicate ids the oldest match wins. A miss returns false and leaves any earlier selection
// in place; a selection serves only the next GetImage.
bool CImageSourceAdapter::SetNextImageToReturn(int imageId, bool keepInBuffer) {
    std::lock_guard<std::mutex> lock(buffer->mutex);
    for (const auto& image : buffer->images) {
        if (HasId(*image, imageId)) {
            buffer->next = image.get();
            buffer->keepNext = keepInBuffer;
            return true;
        }
    }
    return false;
}

int CImageSourceAdapter::GetImageCount() const {
    std::lock_guard<std::mutex> lock(buffer->mutex);
    return static_cast<int>(buffer->images.size());
}

bool CImageSourceAdapter::IsBufferEmpty() const {
    std::lock_guard<std::mutex> lock(buffer->mutex);
    return buffer->images.empty();
}

void CImageSourceAdapter::ClearBuffer() {
    std::deque<std::unique_ptr<CImageData>> dropped;
    {
        std::lock_guard<std::mutex> lock(buffer->mutex);
        // Swapped out under the lock; the images are destroyed when `dropped` goes at the end of
        // the method, after the lock is left.
        dropped.swap(buffer->images);
        buffer->next = nullptr;
    }
    buffer->roomMade.notify_all();
}

// Only stored and reported back here.
void CImageSourceAdapter::SetColourChannelUsageType(ColourChannelUsageType type) {
    std::lock_guard<std::mutex> lock(buffer->mutex);
    buffer->colourChannels = type;
}

ColourChannelUsageType CImageSourceAdapter::GetColourChannelUsageType() const {
    std::lock_guard<std::mutex> lock(buffer->mutex);
    return buffer->colourChannels;
}

void CImageSourceAdapter::SetErrorListener(CImageSourceErrorListener* listener) {
    CImageSourceErrorListener* replaced = nullptr;
    {
        std::lock_guard<std::mutex> lock(buffer->mutex);
        replaced = buffer->errorListener;
        buffer->errorListener = listener;
    }
    // Waits in the gate for the replaced listener, which ReportImageSourceError holds a
    // CallGate::Call on across OnErrorReceived.
    if (replaced != nullptr && replaced != listener) buffer->listenerGate.WaitUntilIdle(replaced);
}

} // namespace basic_structures

namespace standin {

void ReportImageSourceError(basic_structures::CImageSourceAdapter* adapter, int errorCode, const char* errorMessage) {
    // A null adapter, or one with no listener, takes the report without effect.
    if (adapter == nullptr) return;
    auto* buffer = adapter->buffer;
    basic_structures::CImageSourceErrorListener* listener = nullptr;
    std::unique_ptr<CallGate::Call> call;
    {
        // Entered under the buffer's lock, so that SetErrorListener either sees this call or
        // replaced the listener before it was read.
        std::lock_guard<std::mutex> lock(buffer->mutex);
        listener = buffer->errorListener;
        if (listener == nullptr) return;
        // The Call lives until return, so it spans the OnErrorReceived call that is made after the
        // lock is left.
        call = std::make_unique<CallGate::Call>(buffer->listenerGate, listener);
    }
    // A null message reaches the listener as an empty text.
    listener->OnErrorReceived(errorCode, errorMessage != nullptr ? errorMessage : "");
}

// Non-blocking counterpart of AddImageToBuffer: takes the image over only when it answers true.
bool TryAddImageToBuffer(basic_structures::CImageSourceAdapter* adapter, basic_structures::CImageData* image) {
    if (adapter == nullptr || image == nullptr) return false;
    auto* buffer = adapter->buffer;
    {
        std::lock_guard<std::mutex> lock(buffer->mutex);
        // A full buffer in BLOCK mode refuses instead of waiting, and the image stays with the
        // caller; other modes accept it and drop the oldest.
        if (buffer->mode == basic_structures::BOPM_BLOCK && static_cast<int>(buffer->images.size()) >= buffer->maxCount) {
            return false;
        }
        // Room is kept for the image before it is taken over, so that a failure leaves it with the caller.
        buffer->images.emplace_back();
        buffer->images.back().reset(image);
        buffer->DropOldestOverMaximum();
        buffer->RingDoorbells();
    }
    return true;
}

// The count is raised under the lock, and waiters are notified after leaving it.
void Doorbell::Ring() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++rings;
    }
    rung.notify_all();
}

unsigned long long Doorbell::Rings() const {
    std::lock_guard<std::mutex> lock(mutex);
    return rings;
}

// Ends as soon as the count differs from `seen`, or after `longest`. Reading Rings() before
// looking for an image and passing that value here means a ring that came in between ends the wait
// at once.
void Doorbell::WaitPast(unsigned long long seen, std::chrono::milliseconds longest) const {
    std::unique_lock<std::mutex> lock(mutex);
    rung.wait_for(lock, longest, [&] { return rings != seen; });
}

// A doorbell already held, judged by its owning object through owner_before, is not added twice.
void RingOnImageAdded(basic_structures::CImageSourceAdapter* adapter, const std::shared_ptr<Doorbell>& doorbell) {
    if (adapter == nullptr || doorbell == nullptr) return;
    auto* buffer = adapter->buffer;
    std::lock_guard<std::mutex> lock(buffer->mutex);
    for (const auto& held : buffer->doorbells) {
        if (!held.owner_before(doorbell) && !doorbell.owner_before(held)) return;
    }
    try {
        buffer->doorbells.push_back(doorbell);
    } catch (const std::bad_alloc&) {
        // Not rung: the waiter's own limit on its wait stands.
    }
}

} // namespace standin
} // namespace zembrix
