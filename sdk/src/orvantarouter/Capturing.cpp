#include "Capturing.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <deque>
#include <limits>
#include <list>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "Capture.h"
#include "CaptureTasks.h"
#include "IntermediateResultManager.h"
#include "ZembrixCoreStandIn.h"
#include "ZembrixOrvantaRouterStandIn.h"
#include "ZembrixStandInCallGate.h"

namespace zembrix {
namespace pul {

using basic_structures::CImageData;
using basic_structures::CImageSourceAdapter;
using basic_structures::COriginalImageResultItem;
using standin::CallGate;

namespace {

constexpr int kDefaultParallelTasks = 4;
constexpr int kMostParallelTasks = 64;
// The fewest images fetched ahead of the workers, however few they are.
constexpr std::size_t kLeastQueued = 16;
constexpr char kRunningMessage[] = "Capturing is running already.";
constexpr char kNoInputMessage[] = "No image source adapter is set.";
// How long the fetching thread waits before it asks an empty source again: the first time, and at
// most, the wait doubling in between. An image added to the source's buffer ends the wait at once;
// the longest wait bounds how late an image that comes by another road is taken.
constexpr std::chrono::milliseconds kFirstEmptySourcePause{2};
constexpr std::chrono::milliseconds kLongestEmptySourcePause{100};

// Gives back the reference a getter answered, whatever the counted type.
template <typename T>
struct Counted {
    T* object = nullptr;
    Counted() = default;
    explicit Counted(T* object) : object(object) {}
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
    ~Counted() { reset(); }
    void reset() {
        if (object != nullptr) object->Release();
        object = nullptr;
    }
    T* get() const { return object; }
};

} // namespace

class COrvantaRouter::Capturing::Engine : public std::enable_shared_from_this<Engine> {
public:
    explicit Engine(COrvantaRouter* owner) : owner(owner) {}

    // --- registration ---

    int SetInput(CImageSourceAdapter* adapter) {
        CImageSourceAdapter* replaced = nullptr;
        {
            std::lock_guard<std::mutex> lock(mutex);
            replaced = input;
            input = adapter;
        }
        // A fetching thread waiting on the old input asks the new one at once.
        doorbell->Ring();
        if (replaced != nullptr && replaced != adapter) gate.WaitUntilIdle(replaced);
        return EC_OK;
    }

    CImageSourceAdapter* GetInput() {
        std::lock_guard<std::mutex> lock(mutex);
        return input;
    }

    // Calls `call` with the input, or answers `fallback` when there is none.
    template <typename R, typename F>
    R CallInput(R fallback, F&& call) {
        CImageSourceAdapter* adapter = nullptr;
        {
            std::lock_guard<std::mutex> lock(mutex);
            adapter = input;
            if (adapter == nullptr) return fallback;
            gate.Enter(adapter);
        }
        CallGate::Call held(gate, adapter, CallGate::Call::kEntered);
        try {
            return call(adapter);
        } catch (...) {
            return fallback;
        }
    }

    void ReportCapture(CaptureState state) {
        captureListeners.ForEach([state](CCaptureStateListener* listener) { listener->OnCaptureStateChanged(state); });
    }

    void ReportSource(ImageSourceState state) {
        sourceListeners.ForEach(
            [state](CImageSourceStateListener* listener) { listener->OnImageSourceStateReceived(state); });
    }

    // --- the run ---

    // Inside a callback, where waiting for threads may wait for this one (or one waiting for it),
    // a start that finds the run before still ending is kept, and the last thread of that run
    // starts it; outside callbacks the start waits for that run to end.
    int Start(const settings::Template& template_, bool waitForThreadExit, std::string& message) {
        const bool inside = CallGate::InsideCall();
        std::uint64_t ending = 0;
        {
            std::lock_guard<std::mutex> lock(mutex);
            switch (AskStart(template_, inside || OwnThread())) {
            case StartStep::kRunningAlready:
                message = kRunningMessage;
                return EC_CAPTURING_RUNNING;
            case StartStep::kNoInput:
                message = kNoInputMessage;
                return EC_NULL_POINTER;
            case StartStep::kKept:
                return EC_OK;
            case StartStep::kLaunch:
                break;
            }
            ending = run;
        }
        // Threads of runs before that are not done yet are left to later joins.
        if (!inside) JoinRuns(ending);
        std::uint64_t started = 0;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (!StartRun(template_)) {
                message = kRunningMessage;
                return EC_CAPTURING_RUNNING;
            }
            started = run;
        }
        Launch();
        if (waitForThreadExit && !inside) JoinRuns(started);
        return EC_OK;
    }

    // Waits only for the run it stopped: a run started meanwhile is another's.
    void Stop(bool waitForRemainingTasks, bool waitForThreadExit) {
        std::deque<std::unique_ptr<CImageData>> dropped;
        std::uint64_t stopped = 0;
        {
            std::lock_guard<std::mutex> lock(mutex);
            StopRun(waitForRemainingTasks, dropped);
            stopped = run;
        }
        dropped.clear();
        if (waitForThreadExit && !CallGate::InsideCall()) JoinRuns(stopped);
    }

    void Pause() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if ((life != Life::kStarting && life != Life::kRunning) || paused) return;
            paused = true;
        }
        ReportCapture(CSS_PAUSED);
    }

    void Resume() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (life == Life::kStopped || !paused) return;
            paused = false;
            fetcherChanged.notify_all();
        }
        ReportCapture(CSS_RESUMED);
    }

    // The router goes: nothing registered is called any more, and no thread of the router is left
    // but the calling one, when it is one of them (a callback destroying the router): that one ends
    // by itself once its callback returns. The others are joined, so that nothing they hold (a
    // result, an image, a call into a registered object) outlives the router.
    void Close() {
        Stop(false, false);
        const std::thread::id self = std::this_thread::get_id();
        {
            // Called from inside a callback (by a caller of the SDK that deletes a router there), the
            // threads joined may be waiting for this thread's call.
            standin::WaitingThread waiting;
            JoinRuns(std::numeric_limits<std::uint64_t>::max());
        }
        receivers.Clear();
        filters.Clear();
        captureListeners.Clear();
        sourceListeners.Clear();
        std::lock_guard<std::mutex> lock(mutex);
        input = nullptr;
        owner = nullptr;
        for (auto entry = threads.begin(); entry != threads.end();) {
            if (entry->claimed || entry->thread.get_id() != self) {
                ++entry;
                continue;
            }
            entry->thread.detach();
            entry = threads.erase(entry);
        }
    }

    void InitFilter(CCapturedResultFilter* filter) {
        COrvantaRouter* router = nullptr;
        {
            std::lock_guard<std::mutex> lock(mutex);
            router = owner;
        }
        filters.CallIfRegistered(filter, [router](CCapturedResultFilter* target) { target->Init(router); });
    }

    standin::Registered<CCapturedResultReceiver> receivers;
    standin::Registered<CCapturedResultFilter> filters;
    standin::Registered<CCaptureStateListener> captureListeners;
    standin::Registered<CImageSourceStateListener> sourceListeners;

private:
    // Whether the calling thread is one of the router's.
    bool OwnThread() const {
        const std::thread::id self = std::this_thread::get_id();
        return std::any_of(threads.begin(), threads.end(),
                           [self](const RouterThread& entry) { return entry.thread.get_id() == self; });
    }

    // --- the run's life: `life` changes only in the functions of this block, under the mutex ---
    //
    // kStopped: no run; the threads of runs before may still be returning. kStarting: a start has
    // set the run up and tells CSS_STARTED while it launches the threads. kRunning: the threads fetch
    // and capture. kStopping: asked to stop, or its input ran dry; the threads wind down and the last
    // one tells CSS_STOPPED. kStartKept: stopping, with a start kept for later (asked for inside a
    // callback), which the last thread carries out once it has told CSS_STOPPED, or tells as failed.
    enum class Life { kStopped, kStarting, kRunning, kStopping, kStartKept };
    enum class StartStep { kRunningAlready, kNoInput, kKept, kLaunch };

    // A start asked for: refused while a run goes on or a start is kept already, kept while the run
    // before stops when the caller may not wait for its threads, launched otherwise (StartRun, after
    // the caller waited for the run before).
    StartStep AskStart(const settings::Template& template_, bool mayNotWait) {
        if (life == Life::kStarting || life == Life::kRunning || life == Life::kStartKept) {
            return StartStep::kRunningAlready;
        }
        if (input == nullptr) return StartStep::kNoInput;
        if (life == Life::kStopping && mayNotWait) {
            kept = std::make_unique<settings::Template>(template_);
            life = Life::kStartKept;
            return StartStep::kKept;
        }
        return StartStep::kLaunch;
    }

    // Sets up the next run unless another start came first: kStopped to kStarting.
    bool StartRun(const settings::Template& template_) {
        if (life != Life::kStopped) return false;
        Prepare(template_);
        life = Life::kStarting;
        return true;
    }

    // The threads are launched: kStarting to kRunning, unless a stop came meanwhile (a listener of
    // CSS_STARTED stopping it). Answers false when no thread could be made: the run is over.
    bool Launched() {
        if (liveThreads == 0) return false;
        if (life == Life::kStarting) life = Life::kRunning;
        if (liveThreads == 1) {
            // Only the fetching thread: nobody would capture what it fetches.
            std::deque<std::unique_ptr<CImageData>> none;
            StopRun(false, none);
        }
        return true;
    }

    // A stop drops the start kept for later, and asks a run that goes on to wind down; the images
    // not captured yet go to `dropped` unless `waitForRemainingTasks`.
    void StopRun(bool waitForRemainingTasks, std::deque<std::unique_ptr<CImageData>>& dropped) {
        kept.reset();
        if (life == Life::kStopped) return;
        life = Life::kStopping;
        stopRequested = true;
        paused = false;
        if (!waitForRemainingTasks) {
            dropRemaining = true;
            dropped.swap(tasks);
            for (const auto& image : dropped) heldBytes -= BytesOf(*image);
        }
        changed.notify_all();
        fetcherChanged.notify_all();
        doorbell->Ring();
    }

    // The fetching thread is done: the input ran dry, or the run was asked to stop.
    void FetcherDone() {
        fetchDone = true;
        if (life == Life::kRunning) life = Life::kStopping;
        changed.notify_all();
    }

    // The last thread has told CSS_STOPPED: the run is over, and a start kept for later launches
    // now (kStarting) or, without an input to run on, is answered to be told as failed.
    enum class Ended { kStopped, kKeptStarts, kKeptFails };
    Ended RunEnded() {
        changed.notify_all();
        std::unique_ptr<settings::Template> next = std::move(kept);
        life = Life::kStopped;
        if (next == nullptr) return Ended::kStopped;
        if (input == nullptr) return Ended::kKeptFails;
        StartRun(*next);
        return Ended::kKeptStarts;
    }

    // Sets up the next run's parameters, while no thread of a run reads them.
    void Prepare(const settings::Template& template_) {
        chosen = template_;
        const tagSimplifiedOrvantaSettings simplified = settings::ValuesOf(chosen).simplified;
        const int tasks = simplified.maxParallelTasks;
        workers = std::min(tasks == 0 ? kDefaultParallelTasks : tasks, kMostParallelTasks);
        interval = std::chrono::milliseconds(simplified.minImageCaptureInterval);
        maxQueued = std::max(static_cast<std::size_t>(workers) * 2, kLeastQueued);
        refillAt = maxQueued / 2;
        stopRequested = false;
        dropRemaining = false;
        paused = false;
        fetchDone = false;
        liveThreads = 0;
        ++run;
    }

    // --- the threads ---

    // Tells the listeners of the prepared run on the calling thread, then starts its threads; the
    // threads of runs before that are done go their own way, so that no start waits for them.
    void Launch() {
        filters.ForEach([](CCapturedResultFilter* filter) { filter->ClearStatus(); });
        ReportCapture(CSS_STARTED);
        const std::shared_ptr<Engine> self = shared_from_this();
        {
            std::lock_guard<std::mutex> lock(mutex);
            for (auto entry = threads.begin(); entry != threads.end();) {
                if (!entry->done || entry->claimed) {
                    ++entry;
                    continue;
                }
                entry->thread.detach();
                entry = threads.erase(entry);
            }
            try {
                threads.push_back({std::thread([self] { self->Runs([&] { self->FetchLoop(); }); }), run});
                ++liveThreads;
                for (int index = 0; index < workers; ++index) {
                    threads.push_back({std::thread([self] { self->Runs([&] { self->WorkLoop(); }); }), run});
                    ++liveThreads;
                }
            } catch (const std::system_error&) {
                // Fewer threads than asked for: what runs finishes the run.
            }
            if (Launched()) return;
        }
        // No thread could be made: the run ends here.
        End();
    }

    // A thread's whole life: its loop, then a mark that it is done with the router.
    template <typename Loop>
    void Runs(Loop&& loop) {
        loop();
        const std::thread::id self = std::this_thread::get_id();
        std::lock_guard<std::mutex> lock(mutex);
        for (RouterThread& entry : threads) {
            if (entry.thread.get_id() == self) entry.done = true;
        }
    }

    // Joins every thread of the runs up to `upTo` but the calling one, and waits for those that
    // another caller joins.
    void JoinRuns(std::uint64_t upTo) {
        const std::thread::id spared = std::this_thread::get_id();
        std::unique_lock<std::mutex> lock(mutex);
        const auto mine = [&](const RouterThread& entry) {
            return entry.run <= upTo && entry.thread.get_id() != spared;
        };
        for (;;) {
            auto next = std::find_if(threads.begin(), threads.end(),
                                     [&](const RouterThread& entry) { return !entry.claimed && mine(entry); });
            if (next != threads.end()) {
                next->claimed = true;
                lock.unlock();
                next->thread.join();
                lock.lock();
                threads.erase(next);
                changed.notify_all();
                continue;
            }
            if (std::none_of(threads.begin(), threads.end(), mine)) return;
            changed.wait(lock);
        }
    }

    void FetchLoop() {
        CallInput(0, [](CImageSourceAdapter* adapter) {
            adapter->StartFetching();
            return 0;
        });
        bool available = false;
        bool exhausted = false;
        bool fetchedOnce = false;
        std::chrono::milliseconds emptyPause = kFirstEmptySourcePause;
        std::chrono::steady_clock::time_point lastFetch;
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(mutex);
                if (!(stopRequested || (!paused && tasks.size() < maxQueued && HeldFits()))) {
                    // A full queue is topped up once half of it has gone: waking this thread for
                    // every image taken would cost the worker that wakes it more than the image.
                    fetcherWaits = true;
                    fetcherChanged.wait(lock, [this] { return stopRequested || FetcherMayGo(); });
                    fetcherWaits = false;
                }
                if (stopRequested) break;
                if (fetchedOnce && interval.count() > 0 &&
                    fetcherChanged.wait_until(lock, lastFetch + interval, [this] { return stopRequested; })) {
                    break;
                }
            }
            const unsigned long long rings = doorbell->Rings();
            std::unique_ptr<CImageData> image(CallInput<CImageData*>(nullptr, [this](CImageSourceAdapter* adapter) {
                standin::RingOnImageAdded(adapter, doorbell);
                // A source that reads the image now (a page being decoded) may end early once capturing
                // stops or the source is taken away.
                const standin::StopScope stopping([this, adapter] {
                    std::lock_guard<std::mutex> lock(mutex);
                    return stopRequested || input != adapter;
                });
                return adapter->GetImage();
            }));
            if (image != nullptr) {
                fetchedOnce = true;
                emptyPause = kFirstEmptySourcePause;
                lastFetch = std::chrono::steady_clock::now();
                if (!available) {
                    available = true;
                    ReportSource(ISS_AVAILABLE);
                }
                std::lock_guard<std::mutex> lock(mutex);
                lastBytes = BytesOf(*image);
                if (!dropRemaining) {
                    heldBytes += lastBytes;
                    tasks.push_back(std::move(image));
                }
                changed.notify_all();
                continue;
            }
            const bool more = CallInput(false, [](CImageSourceAdapter* adapter) { return adapter->HasNextImageToFetch(); });
            if (!more) {
                exhausted = true;
                break;
            }
            available = false;
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (stopRequested) break;
            }
            // Rung by an image added since the rings were read, or by a stop.
            doorbell->WaitPast(rings, emptyPause);
            emptyPause = std::min(emptyPause * 2, kLongestEmptySourcePause);
        }
        if (exhausted) ReportSource(ISS_EXHAUSTED);
        CallInput(0, [](CImageSourceAdapter* adapter) {
            adapter->StopFetching();
            return 0;
        });
        {
            std::lock_guard<std::mutex> lock(mutex);
            FetcherDone();
        }
        Finish();
    }

    static std::uint64_t BytesOf(const CImageData& image) { return image.GetBytesLength(); }

    // The images taken from the input and not yet captured leave room for another, which is
    // expected to be as large as the last.
    bool HeldFits() const { return heldBytes == 0 || heldBytes + lastBytes <= standin::kMaxQueuedBytes; }

    // Whether a fetching thread that waits for room may go on.
    bool FetcherMayGo() const { return !paused && tasks.size() <= refillAt && HeldFits(); }

    static std::uint64_t PixelsOf(const CImageData& image) {
        return static_cast<std::uint64_t>(std::max(image.GetWidth(), 0)) *
               static_cast<std::uint64_t>(std::max(image.GetHeight(), 0));
    }

    // Whether the next image may be captured beside those being captured.
    bool NextFits() const {
        return capturingPixels == 0 || capturingPixels + PixelsOf(*tasks.front()) <= standin::kMaxCapturingPixels;
    }

    void WorkLoop() {
        for (;;) {
            std::unique_ptr<CImageData> image;
            std::uint64_t pixels = 0;
            std::uint64_t bytes = 0;
            {
                std::unique_lock<std::mutex> lock(mutex);
                changed.wait(lock, [this] {
                    return dropRemaining || (tasks.empty() ? fetchDone : NextFits());
                });
                if (dropRemaining || tasks.empty()) break;
                image = std::move(tasks.front());
                tasks.pop_front();
                pixels = PixelsOf(*image);
                bytes = BytesOf(*image);
                capturingPixels += pixels;
                if (fetcherWaits && FetcherMayGo()) fetcherChanged.notify_one();
            }
            try {
                Process(std::move(image));
            } catch (...) {
                // Out of memory for one image: the next may fare better.
            }
            std::lock_guard<std::mutex> lock(mutex);
            capturingPixels -= pixels;
            heldBytes -= bytes;
            changed.notify_all();
            if (fetcherWaits && FetcherMayGo()) fetcherChanged.notify_one();
        }
        Finish();
    }

    void Finish() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (--liveThreads != 0) return;
        }
        End();
    }

    // The run ends on its last thread (or on the starting one, when no thread could be made): it
    // tells CSS_STOPPED, then carries out the start kept for later, or tells the receivers that it
    // failed, with the code and message that the start would have answered.
    void End() {
        ReportCapture(CSS_STOPPED);
        Ended ended = Ended::kStopped;
        {
            std::lock_guard<std::mutex> lock(mutex);
            ended = RunEnded();
        }
        if (ended == Ended::kKeptStarts) {
            Launch();
        } else if (ended == Ended::kKeptFails) {
            TellFailedStart(EC_NULL_POINTER, kNoInputMessage);
        }
    }

    void TellFailedStart(int code, const char* message) {
        try {
            Counted<CCapturedResult> failed(capture::MakeErrorResult(code, message));
            receivers.ForEach([&](CCapturedResultReceiver* receiver) { receiver->OnCapturedResultReceived(failed.get()); });
        } catch (...) {
            // No memory for the result: nothing can be told.
        }
    }

    // One image through the same capture as a single-shot capture, then the filters and receivers.
    // What the capture keeps of the image shares it.
    void Process(std::shared_ptr<const CImageData> image) {
        Counted<CCapturedResult> result(capture::CaptureImage(
            image, chosen, IntermediateResultManagerAccess::ObserverOf(owner->GetIntermediateResultManager())));
        image.reset();
        if (result.get() == nullptr) return;
        if (result.get()->GetErrorCode() != EC_OK) {
            const int code = result.get()->GetErrorCode();
            const std::string text = result.get()->GetErrorString();
            CallInput(0, [code, &text](CImageSourceAdapter* adapter) {
                standin::ReportImageSourceError(adapter, code, text.c_str());
                return 0;
            });
        }
        COriginalImageResultItem* original = nullptr;
        for (int index = 0; index < result.get()->GetItemsCount(); ++index) {
            const auto* item = result.get()->GetItem(index);
            if (item != nullptr && item->GetType() == basic_structures::CRIT_ORIGINAL_IMAGE) {
                original = const_cast<COriginalImageResultItem*>(static_cast<const COriginalImageResultItem*>(item));
                break;
            }
        }
        Counted<kex::CDecodedBarcodesResult> decoded(capture::MakeDecodedBarcodesResult(*result.get()));
        Counted<nio::CRecognizedTextLinesResult> textLines(result.get()->GetRecognizedTextLinesResult());
        Counted<suh::CProcessedDocumentResult> document(result.get()->GetProcessedDocumentResult());
        Counted<mav::CParsedResult> parsed(result.get()->GetParsedResult());
        constexpr int documentTypes = basic_structures::CRIT_DETECTED_QUAD | basic_structures::CRIT_DESKEWED_IMAGE |
                                      basic_structures::CRIT_ENHANCED_IMAGE;

        // Filters and receivers name their typed callbacks alike. Each callback is a call of its own:
        // a target removed meanwhile gets none of the rest.
        const auto handParts = [&](auto& registered, auto* target, int types) {
            const auto part = [&](bool wanted, auto&& call) {
                if (wanted) registered.CallIfRegistered(target, call);
            };
            part(original != nullptr && (types & basic_structures::CRIT_ORIGINAL_IMAGE) != 0,
                 [&](auto* each) { each->OnOriginalImageResultReceived(original); });
            part(decoded.get() != nullptr && (types & basic_structures::CRIT_BARCODE) != 0,
                 [&](auto* each) { each->OnDecodedBarcodesReceived(decoded.get()); });
            part(textLines.get() != nullptr && (types & basic_structures::CRIT_TEXT_LINE) != 0,
                 [&](auto* each) { each->OnRecognizedTextLinesReceived(textLines.get()); });
            part(document.get() != nullptr && (types & documentTypes) != 0,
                 [&](auto* each) { each->OnProcessedDocumentResultReceived(document.get()); });
            part(parsed.get() != nullptr && (types & basic_structures::CRIT_PARSED_RESULT) != 0,
                 [&](auto* each) { each->OnParsedResultsReceived(parsed.get()); });
        };

        for (CCapturedResultFilter* filter : filters.Snapshot()) {
            int types = 0;
            if (!filters.CallIfRegistered(filter, [&](CCapturedResultFilter* each) {
                    types = each->GetFilteredResultItemTypes();
                })) {
                continue;
            }
            handParts(filters, filter, types);
        }
        if (decoded.get() != nullptr) {
            // The result's barcodes become what the filters left: what they took out goes from the
            // result, what they added (barcodes of earlier frames) comes into it.
            for (int index = result.get()->GetItemsCount() - 1; index >= 0; --index) {
                const auto* item = result.get()->GetItem(index);
                if (item != nullptr && item->GetType() == basic_structures::CRIT_BARCODE && !decoded.get()->HasItem(item)) {
                    result.get()->RemoveItem(item);
                }
            }
            for (int index = 0; index < decoded.get()->GetItemsCount(); ++index) {
                const auto* item = decoded.get()->GetItem(index);
                if (item != nullptr && !result.get()->HasItem(item)) result.get()->AddItem(item);
            }
            if (decoded.get()->GetItemsCount() == 0) decoded.reset();
        }

        for (CCapturedResultReceiver* receiver : receivers.Snapshot()) {
            int types = 0;
            if (!receivers.CallIfRegistered(receiver, [&](CCapturedResultReceiver* each) {
                    types = each->GetObservedResultItemTypes();
                    each->OnCapturedResultReceived(result.get());
                })) {
                continue;
            }
            handParts(receivers, receiver, types);
        }
    }

    std::mutex mutex;
    // Workers and joiners wait on `changed`; the fetching thread on `fetcherChanged`, so that a
    // worker ending an image, which wakes the workers waiting for room, does not wake it.
    std::condition_variable changed;
    std::condition_variable fetcherChanged;
    // Calls into the input.
    CallGate gate;
    // Rung by the input's buffer when an image is added, and by whatever the fetching thread must
    // not sleep through while its input has none.
    const std::shared_ptr<standin::Doorbell> doorbell = std::make_shared<standin::Doorbell>();
    COrvantaRouter* owner;
    CImageSourceAdapter* input = nullptr;

    Life life = Life::kStopped;
    // Numbers the runs, the latest last.
    std::uint64_t run = 0;
    int workers = 0;
    // The template of the start kept for later, in kStartKept.
    std::unique_ptr<settings::Template> kept;
    // What the threads of the run go by: asked to stop, dropping what is not captured yet, paused,
    // the fetching thread done.
    bool stopRequested = false;
    bool dropRemaining = false;
    bool paused = false;
    bool fetchDone = false;
    int liveThreads = 0;
    std::size_t maxQueued = 0;
    // Pixels of the images the workers capture.
    std::uint64_t capturingPixels = 0;
    // Bytes of the images taken from the input and not yet captured: queued or being captured.
    std::uint64_t heldBytes = 0;
    std::uint64_t lastBytes = 0;
    std::size_t refillAt = 0;
    bool fetcherWaits = false;
    std::chrono::milliseconds interval{0};
    // Written by Start only while no thread of a run is alive.
    settings::Template chosen;
    std::deque<std::unique_ptr<CImageData>> tasks;
    struct RouterThread {
        std::thread thread;
        // The run it serves.
        std::uint64_t run = 0;
        // Being joined by some caller of JoinRuns.
        bool claimed = false;
        // Past its last call into anything: it only returns.
        bool done = false;
    };
    std::list<RouterThread> threads;
};

COrvantaRouter::Capturing::Capturing(COrvantaRouter* owner) : engine(std::make_shared<Engine>(owner)) {}

COrvantaRouter::Capturing::~Capturing() { engine->Close(); }

int COrvantaRouter::Capturing::SetInput(CImageSourceAdapter* adapter) { return engine->SetInput(adapter); }
CImageSourceAdapter* COrvantaRouter::Capturing::GetInput() { return engine->GetInput(); }
int COrvantaRouter::Capturing::Add(CCapturedResultReceiver* receiver) { return engine->receivers.Add(receiver); }
int COrvantaRouter::Capturing::Remove(CCapturedResultReceiver* receiver) {
    return engine->receivers.Remove(receiver);
}
int COrvantaRouter::Capturing::Add(CCapturedResultFilter* filter) {
    const int code = engine->filters.Add(filter);
    if (code == EC_OK) engine->InitFilter(filter);
    return code;
}
int COrvantaRouter::Capturing::Remove(CCapturedResultFilter* filter) { return engine->filters.Remove(filter); }
int COrvantaRouter::Capturing::Add(CCaptureStateListener* listener) {
    return engine->captureListeners.Add(listener);
}
int COrvantaRouter::Capturing::Remove(CCaptureStateListener* listener) {
    return engine->captureListeners.Remove(listener);
}
int COrvantaRouter::Capturing::Add(CImageSourceStateListener* listener) {
    return engine->sourceListeners.Add(listener);
}
int COrvantaRouter::Capturing::Remove(CImageSourceStateListener* listener) {
    return engine->sourceListeners.Remove(listener);
}
int COrvantaRouter::Capturing::Start(const settings::Template& chosen, bool waitForThreadExit, std::string& message) {
    return engine->Start(chosen, waitForThreadExit, message);
}
void COrvantaRouter::Capturing::Stop(bool waitForRemainingTasks, bool waitForThreadExit) {
    engine->Stop(waitForRemainingTasks, waitForThreadExit);
}
void COrvantaRouter::Capturing::Pause() { engine->Pause(); }
void COrvantaRouter::Capturing::Resume() { engine->Resume(); }

} // namespace pul
} // namespace zembrix
