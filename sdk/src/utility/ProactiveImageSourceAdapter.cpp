#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "ZembrixStandInCallGate.h"
#include "ZembrixUtility.h"

namespace zembrix {
namespace utility {

using basic_structures::CImageData;

namespace {

// How long the thread waits before it asks again when FetchImage had nothing, or the buffer no room.
constexpr std::chrono::milliseconds kIdlePause{5};
constexpr std::chrono::milliseconds kRoomPause{2};

} // namespace

// What the fetching thread shares with the adapter. The thread holds it too, so that it can tell,
// after a FetchImage that deleted the adapter, that it must not touch the adapter again.
class CProactiveImageSourceAdapter::Fetching {
public:
    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        int interval = 0;
        int handingOver = 0;
        // The adapter is gone.
        bool orphaned = false;
        // Calls into FetchImage, which count as callbacks of the fetching thread.
        standin::CallGate gate;
    };

    // One run of the thread, from a start to its stop. Both flags are read and written under the
    // shared mutex.
    struct Run {
        bool stop = false;
        // The thread has left its loop for good: joining it waits for nothing more.
        bool ended = false;
    };

    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    // Serialises the starts and stops; never held while a thread is joined.
    std::mutex threadMutex;
    std::thread thread;
    std::shared_ptr<Run> run;

    // Asks the current run to end; answers the thread to join, unless it is the calling thread or
    // the calling thread is inside a callback, which may be what the fetching thread waits for:
    // that thread stays to be joined later, once it has ended.
    std::thread EndRun(bool orphan) {
        std::thread ending;
        {
            std::lock_guard<std::mutex> lock(shared->mutex);
            if (run != nullptr) run->stop = true;
            if (orphan) shared->orphaned = true;
        }
        shared->changed.notify_all();
        if (thread.joinable() && thread.get_id() != std::this_thread::get_id() &&
            (orphan || !standin::CallGate::InsideCall())) {
            ending = std::move(thread);
        }
        return ending;
    }

    static void Join(std::thread& ending) {
        if (!ending.joinable()) return;
        standin::WaitingThread waiting;
        ending.join();
    }

    // Whether the run is to end, which the thread then does: it marks the run ended under the same
    // lock, so that a start either sees the thread go on or sees it gone.
    static bool Ending(Shared& shared, Run& run) {
        if (!run.stop && !shared.orphaned) return false;
        run.ended = true;
        return true;
    }

    // Waits `pause`, or until the run is to end.
    static void Wait(Shared& shared, const Run& run, std::chrono::milliseconds pause) {
        std::unique_lock<std::mutex> lock(shared.mutex);
        shared.changed.wait_for(lock, pause, [&] { return run.stop || shared.orphaned; });
    }

    // Wakes a run waiting for this one to end, once the thread has let go of the lock.
    struct EndNotice {
        Shared& shared;
        ~EndNotice() { shared.changed.notify_all(); }
    };

    static void Loop(CProactiveImageSourceAdapter* adapter, std::shared_ptr<Shared> shared, std::shared_ptr<Run> run,
                     std::shared_ptr<Run> previous) {
        const EndNotice notice{*shared};
        if (previous != nullptr) {
            // One thread fetches at a time: the run before ends first.
            std::unique_lock<std::mutex> lock(shared->mutex);
            shared->changed.wait(lock, [&] { return previous->ended || run->stop || shared->orphaned; });
            if (Ending(*shared, *run)) return;
        }
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(shared->mutex);
                if (Ending(*shared, *run)) return;
                ++shared->handingOver;
            }
            std::unique_ptr<CImageData> image;
            try {
                standin::CallGate::Call call(shared->gate, adapter);
                // A FetchImage that takes long (a page being decoded) may end early at a stop.
                const standin::StopScope stopping([&] {
                    std::lock_guard<std::mutex> lock(shared->mutex);
                    return run->stop || shared->orphaned;
                });
                image.reset(adapter->FetchImage());
            } catch (...) {
                // A FetchImage that throws has nothing for now.
            }
            const bool fetched = image != nullptr;
            // Until the image is in the buffer, the adapter must be alive and the run going on.
            bool handed = !fetched;
            while (!handed) {
                {
                    std::lock_guard<std::mutex> lock(shared->mutex);
                    if (run->stop || shared->orphaned) break;
                }
                if (standin::TryAddImageToBuffer(adapter, image.get())) {
                    image.release();
                    handed = true;
                } else {
                    Wait(*shared, *run, kRoomPause);
                }
            }
            int interval = 0;
            {
                std::lock_guard<std::mutex> lock(shared->mutex);
                --shared->handingOver;
                // Started again meanwhile, the run goes on without the image it dropped.
                if (!handed && Ending(*shared, *run)) return;
                interval = std::max(shared->interval, 0);
            }
            std::chrono::milliseconds pause(interval);
            if (!fetched) pause = std::max(pause, kIdlePause);
            if (pause.count() > 0) Wait(*shared, *run, pause);
        }
    }
};

CProactiveImageSourceAdapter::CProactiveImageSourceAdapter() : fetching(new Fetching) {}

CProactiveImageSourceAdapter::~CProactiveImageSourceAdapter() {
    std::thread ending;
    {
        std::lock_guard<std::mutex> lock(fetching->threadMutex);
        ending = fetching->EndRun(true);
        // Deleted from inside its own FetchImage: the thread ends by itself once that returns.
        if (fetching->thread.joinable()) fetching->thread.detach();
    }
    Fetching::Join(ending);
    delete fetching;
}

bool CProactiveImageSourceAdapter::HasNextImageToFetch() const { return IsFetching() || IsHandingOverImage(); }

// A run stopped from inside a callback (its own FetchImage included) whose thread has not left its
// loop yet goes on with that thread; one whose thread has left it is joined, which waits for
// nothing more, and a new thread starts. A run whose thread a stop is joining is not taken back,
// or that stop would wait for ever: the new run's thread waits for it to end first. So one thread
// fetches at a time, and no start waits.
void CProactiveImageSourceAdapter::StartFetching() {
    CImageSourceAdapter::StartFetching();
    std::thread ended;
    {
        std::lock_guard<std::mutex> lock(fetching->threadMutex);
        std::shared_ptr<Fetching::Run> previous;
        if (fetching->run != nullptr) {
            std::lock_guard<std::mutex> shared(fetching->shared->mutex);
            if (!fetching->run->stop) return;
            if (!fetching->run->ended && fetching->thread.joinable()) {
                fetching->run->stop = false;
                return;
            }
            if (!fetching->run->ended) previous = fetching->run;
        }
        ended = std::move(fetching->thread);
        auto run = std::make_shared<Fetching::Run>();
        fetching->thread = std::thread(&Fetching::Loop, this, fetching->shared, run, std::move(previous));
        fetching->run = std::move(run);
    }
    Fetching::Join(ended);
}

void CProactiveImageSourceAdapter::StopFetching() {
    std::thread ending;
    {
        std::lock_guard<std::mutex> lock(fetching->threadMutex);
        ending = fetching->EndRun(false);
    }
    CImageSourceAdapter::StopFetching();
    Fetching::Join(ending);
}

void CProactiveImageSourceAdapter::SetImageFetchInterval(int milliseconds) {
    {
        std::lock_guard<std::mutex> lock(fetching->shared->mutex);
        fetching->shared->interval = milliseconds;
    }
    fetching->shared->changed.notify_all();
}

int CProactiveImageSourceAdapter::GetImageFetchInterval() const {
    std::lock_guard<std::mutex> lock(fetching->shared->mutex);
    return fetching->shared->interval;
}

bool CProactiveImageSourceAdapter::IsHandingOverImage() const {
    std::lock_guard<std::mutex> lock(fetching->shared->mutex);
    return fetching->shared->handingOver > 0;
}

} // namespace utility
} // namespace zembrix
