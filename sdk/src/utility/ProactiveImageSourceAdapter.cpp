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
    };

    // One run of the thread, from a start to its stop.
    struct Run {
        bool stop = false;
    };

    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    // Serialises the starts and stops; never held while a thread is joined.
    std::mutex threadMutex;
    std::thread thread;
    std::shared_ptr<Run> run;

    // Asks the current run to end; answers the thread to join, unless it is the calling thread,
    // which stays to be joined later.
    std::thread EndRun(bool orphan) {
        std::thread ending;
        {
            std::lock_guard<std::mutex> lock(shared->mutex);
            if (run != nullptr) run->stop = true;
            if (orphan) shared->orphaned = true;
        }
        shared->changed.notify_all();
        if (thread.joinable() && thread.get_id() != std::this_thread::get_id()) ending = std::move(thread);
        return ending;
    }

    static void Join(std::thread& ending) {
        if (!ending.joinable()) return;
        standin::WaitingThread waiting;
        ending.join();
    }

    // Waits `pause`; false when the run is to end meanwhile.
    static bool Wait(Shared& shared, const Run& run, std::chrono::milliseconds pause) {
        std::unique_lock<std::mutex> lock(shared.mutex);
        return !shared.changed.wait_for(lock, pause, [&] { return run.stop || shared.orphaned; });
    }

    static void Loop(CProactiveImageSourceAdapter* adapter, std::shared_ptr<Shared> shared, std::shared_ptr<Run> run) {
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(shared->mutex);
                if (run->stop || shared->orphaned) return;
                ++shared->handingOver;
            }
            std::unique_ptr<CImageData> image;
            try {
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
                } else if (!Wait(*shared, *run, kRoomPause)) {
                    break;
                }
            }
            int interval = 0;
            {
                std::lock_guard<std::mutex> lock(shared->mutex);
                --shared->handingOver;
                if (!handed) return;
                interval = std::max(shared->interval, 0);
            }
            std::chrono::milliseconds pause(interval);
            if (!fetched) pause = std::max(pause, kIdlePause);
            if (pause.count() > 0 && !Wait(*shared, *run, pause)) return;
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

void CProactiveImageSourceAdapter::StartFetching() {
    CImageSourceAdapter::StartFetching();
    std::thread ended;
    {
        std::lock_guard<std::mutex> lock(fetching->threadMutex);
        if (fetching->run != nullptr) {
            std::lock_guard<std::mutex> shared(fetching->shared->mutex);
            if (!fetching->run->stop) return;
            // Started again from inside FetchImage after a stop there: the same thread goes on.
            if (fetching->thread.get_id() == std::this_thread::get_id()) {
                fetching->run->stop = false;
                return;
            }
        }
        ended = std::move(fetching->thread);
        auto run = std::make_shared<Fetching::Run>();
        fetching->thread = std::thread(&Fetching::Loop, this, fetching->shared, run);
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
