#include "PUL_JNIRuns.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "JNICommon.h"
#include "JNIException.h"
#include "JNIExit.h"
#include "JNIPeer.h"
#include "JNIRegistry.h"
#include "PUL_JNIUtils.h"

namespace zembrix_pul_jni {

using zembrix::pul::CaptureState;
using zembrix::pul::COrvantaRouter;
using zembrix_jni::GlobalRef;

namespace {

// How long a reference change that found no JNI environment (attaching failed: the Java heap is
// exhausted, say) waits before it tries again.
constexpr std::chrono::milliseconds kRetry{50};

struct Registry {
    std::mutex mutex;
    // Told when a run stops and when an exit's stop is done with a router.
    std::condition_variable changed;
    std::unordered_map<COrvantaRouter*, RouterRuns*> routers;
    // Every watch alive, watched still or its router being deleted: what the reaper is asked to do
    // for one is done only while it lives.
    std::unordered_set<RouterRuns*> alive;
    // The JVM's exit has asked the runs to stop.
    bool exiting = false;
};

zembrix_jni::NeverDestroyed<Registry> g_runs;

// The calling thread's own environment, when it has one with no exception pending; never attaches.
JNIEnv* OwnEnv() noexcept {
    JNIEnv* env = zembrix_jni::JNI_GlobalRef::vm != nullptr ? zembrix_jni::JNI_GetEnvFromVM(zembrix_jni::JNI_GlobalRef::vm)
                                                            : nullptr;
    return env != nullptr && !env->ExceptionCheck() ? env : nullptr;
}

} // namespace

class RouterRuns final : public zembrix::pul::CCaptureStateListener {
public:
    RouterRuns(JNIEnv* env, jobject javaRouter, COrvantaRouter* router)
        : router(router), java(env, javaRouter, GlobalRef<>::Kind::kWeak) {}

    void OnCaptureStateChanged(CaptureState state) override {
        if (state != zembrix::pul::CSS_STARTED && state != zembrix::pul::CSS_STOPPED) return;
        JNIEnv* env = OwnEnv();
        bool stop = false;
        bool later = false;
        {
            std::lock_guard<std::mutex> lock(g_runs->mutex);
            if (state == zembrix::pul::CSS_STARTED) {
                ++running;
                stop = g_runs->exiting;
            } else if (running > 0) {
                --running;
                g_runs->changed.notify_all();
            }
            later = !Pin(env);
        }
        if (stop) router->StopCapturing(false, false);
        if (later) PinLater(this, std::chrono::milliseconds(0));
    }

    // Under the registry's lock: the Java router is held strongly while a run goes on, and not once
    // none does or the router went. Answers false when that takes an environment the caller lacks.
    bool Pin(JNIEnv* env) {
        const bool wanted = running > 0 && !gone;
        if (wanted == (pin.get() != nullptr)) return true;
        if (env == nullptr) return false;
        if (wanted) {
            // Null once the Java router was collected: it is closing, and stops the run.
            pin = GlobalRef<>(env, java.get(), GlobalRef<>::Kind::kStrong);
            if (env->ExceptionCheck()) env->ExceptionClear();
        } else {
            pin.ResetWithEnv(env);
        }
        return true;
    }

    // On the reaper, which has an environment unless attaching failed; then again a little later.
    static void PinLater(RouterRuns* runs, std::chrono::milliseconds delay) {
        {
            std::lock_guard<std::mutex> lock(g_runs->mutex);
            if (g_runs->alive.count(runs) == 0 || runs->pinQueued) return;
            runs->pinQueued = true;
        }
        zembrix_jni::DeferDeletionAfter(delay, [runs] {
            bool again = false;
            {
                std::lock_guard<std::mutex> lock(g_runs->mutex);
                if (g_runs->alive.count(runs) == 0) return;
                runs->pinQueued = false;
                again = !runs->Pin(OwnEnv());
            }
            if (again) PinLater(runs, kRetry);
        });
    }

    COrvantaRouter* const router;
    // The rest under the registry's lock.
    GlobalRef<> java;
    GlobalRef<> pin;
    // Runs reported started and not yet stopped.
    int running = 0;
    // Stops of the exit under way, which the router's deletion waits for.
    int stopping = 0;
    // The router was deleted.
    bool gone = false;
    bool pinQueued = false;
};

void WatchRuns(JNIEnv* env, jobject javaRouter, COrvantaRouter* router) {
    auto runs = std::make_unique<RouterRuns>(env, javaRouter, router);
    zembrix_jni::CheckPendingException(env);
    {
        std::lock_guard<std::mutex> lock(g_runs->mutex);
        g_runs->alive.insert(runs.get());
        try {
            g_runs->routers[router] = runs.get();
        } catch (...) {
            g_runs->alive.erase(runs.get());
            throw;
        }
    }
    RouterRuns* watched = runs.release();
    const int code = router->AddCaptureStateListener(watched);
    if (code != EC_OK) {
        LetGoOfRuns(env, UnwatchRuns(router));
        CheckRouterCode(code);
    }
}

RouterRuns* UnwatchRuns(COrvantaRouter* router) noexcept {
    std::unique_lock<std::mutex> lock(g_runs->mutex);
    auto found = g_runs->routers.find(router);
    if (found == g_runs->routers.end()) return nullptr;
    RouterRuns* runs = found->second;
    g_runs->routers.erase(found);
    g_runs->changed.wait(lock, [&] { return runs->stopping == 0; });
    g_runs->changed.notify_all();
    return runs;
}

void LetGoOfRuns(JNIEnv* env, RouterRuns* watch) noexcept {
    std::unique_ptr<RouterRuns> runs(watch);
    if (runs == nullptr) return;
    if (env != nullptr && env->ExceptionCheck()) env = nullptr;
    GlobalRef<> pin;
    GlobalRef<> java;
    {
        std::lock_guard<std::mutex> lock(g_runs->mutex);
        g_runs->alive.erase(runs.get());
        runs->gone = true;
        pin = std::move(runs->pin);
        java = std::move(runs->java);
        pin.ResetWithEnv(env);
        java.ResetWithEnv(env);
    }
    // Without an environment here the references go as GlobalRef lets them, attaching this thread.
}

bool ExitMayRunOn(COrvantaRouter* router) noexcept {
    return zembrix_jni::ExitingThreadMayServe({router, router->GetIntermediateResultManager()});
}

void StopRunsAtExit(std::chrono::steady_clock::time_point deadline) noexcept {
    Registry& registry = *g_runs;
    std::vector<RouterRuns*> running;
    try {
        std::lock_guard<std::mutex> lock(registry.mutex);
        registry.exiting = true;
        for (const auto& [router, runs] : registry.routers) {
            if (runs->running == 0) continue;
            running.push_back(runs);
            ++runs->stopping;
        }
    } catch (...) {
        // No memory for the list: the runs of those left out end by themselves, or at the bound.
    }
    for (const auto& runs : running) runs->router->StopCapturing(false, false);
    const auto stopped = std::chrono::steady_clock::now();
    std::unique_lock<std::mutex> lock(registry.mutex);
    for (const auto& runs : running) --runs->stopping;
    registry.changed.notify_all();
    // A callback of a run that calls System.exit meanwhile serves it from then on: looked for again
    // and again.
    const auto settled = [&] {
        for (const auto& [router, runs] : registry.routers) {
            if (runs->running > 0 && !ExitMayRunOn(router)) return false;
        }
        return true;
    };
    for (auto now = std::chrono::steady_clock::now(); !settled() && now < deadline;
         now = std::chrono::steady_clock::now()) {
        registry.changed.wait_until(lock, std::min(deadline, now + zembrix_jni::kExitLookAgain));
    }
    // A run that an exiting thread serves never reports its stop: its other threads, which may have
    // told the bridge nothing yet, get the wind-down to end the images they capture.
    const bool served = std::any_of(registry.routers.begin(), registry.routers.end(), [](const auto& entry) {
        return entry.second->running > 0 && ExitMayRunOn(entry.first);
    });
    const auto woundDown = std::min(deadline, stopped + zembrix_jni::kExitWindDown);
    while (served && std::chrono::steady_clock::now() < woundDown) registry.changed.wait_until(lock, woundDown);
}

} // namespace zembrix_pul_jni
