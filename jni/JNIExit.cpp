#include "JNIExit.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "JNICommon.h"
#include "JNIPeer.h"
#include "JNIRegistry.h"

namespace zembrix_jni {

namespace {

// --- the SDK's threads ---

// Step 2 has ended: an SDK thread's callbacks run the SDK's defaults.
std::atomic<bool> g_defaults{false};
// Step 3 has begun: an SDK thread at a callback's edge stays there.
std::atomic<bool> g_parking{false};
// How long the SDK's threads get to wind down on the defaults before the first at a callback's edge
// stays there: long enough for a stopped router to stop its input.
constexpr std::chrono::milliseconds kWindDown{200};
// The SDK threads that run the SDK's code now: outside callbacks, or inside one that runs a
// default, unless they idle.
std::atomic<int> g_busy{0};

struct SdkThread {
    // Whether it is one of the SDK's threads is known from its first callback on: a thread the JVM
    // did not know then, whether or not it could be attached for it.
    bool known = false;
    bool sdk = false;
    // Counted in g_busy.
    bool busy = false;
    // Its current callbacks run the defaults.
    bool defaults = false;
    // It idles once its outermost callback returns.
    bool idles = false;

    void Busy(bool now) noexcept {
        if (now == busy) return;
        busy = now;
        if (now) {
            g_busy.fetch_add(1);
        } else {
            g_busy.fetch_sub(1);
        }
    }

    ~SdkThread() { Busy(false); }
};

thread_local SdkThread t_thread;

// Where an SDK thread stays while the process exits.
[[noreturn]] void Park() noexcept {
    t_thread.Busy(false);
    for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

void AwaitIdle(std::chrono::steady_clock::time_point until) noexcept {
    while (g_busy.load() > 0 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// --- the exit ---

struct Exit {
    std::mutex mutex;
    bool begun = false;
    // The peers whose callbacks the exiting thread is inside; kept alive by those calls, which never
    // return.
    std::vector<const void*> peers;
    std::atomic<std::chrono::steady_clock::rep> deadline{0};
    std::atomic<ExitStep> step{nullptr};
};

NeverDestroyed<Exit> g_exit;

// The peers of an exit that began inside callbacks; none otherwise.
std::vector<const void*> ExitingPeers() {
    std::lock_guard<std::mutex> lock(g_exit->mutex);
    return g_exit->peers;
}

// Step 3, from the C runtime's exit: every hook has ended, so no Java thread can wait for an SDK
// thread any more.
void SettleAtExit() {
    const auto until = std::max(ExitDeadline(), std::chrono::steady_clock::now() + kWindDown);
    AwaitDeferredDeletions(until);
    AwaitIdle(std::min(until, std::chrono::steady_clock::now() + kWindDown));
    g_parking.store(true);
    AwaitIdle(until);
}

} // namespace

void EnterOutermostCallback() noexcept {
    SdkThread& self = t_thread;
    if (!self.known) {
        self.known = true;
        self.sdk = JNI_GlobalRef::vm == nullptr || JNI_GetEnvFromVM(JNI_GlobalRef::vm) == nullptr;
    }
    if (!self.sdk) return;
    if (g_parking.load()) Park();
    // Inside a Java callback the thread runs none of the SDK's code; running a default, it does.
    self.defaults = g_defaults.load();
    self.Busy(self.defaults);
}

// Counted first and checked after, so that the exit's last step either sees the thread busy or the
// thread sees that step, and stays here.
void LeaveOutermostCallback() noexcept {
    SdkThread& self = t_thread;
    if (!self.sdk) return;
    self.Busy(!self.idles);
    self.idles = false;
    self.defaults = false;
    if (g_parking.load()) Park();
}

bool CallbacksRunDefaults() noexcept { return t_thread.defaults; }

void IdlesAfterThisCallback() noexcept { t_thread.idles = true; }

void ExitBegins() noexcept {
    Exit& exit = *g_exit;
    try {
        std::lock_guard<std::mutex> lock(exit.mutex);
        if (exit.begun) return;
        exit.begun = true;
        exit.deadline.store((std::chrono::steady_clock::now() + kExitWait).time_since_epoch().count());
        exit.peers = PeersOfThisThread();
    } catch (...) {
        // No memory for the peers: the exit goes on as one from outside callbacks.
    }
    std::atexit(&SettleAtExit);
}

bool ExitingThreadMayServe(std::initializer_list<const void*> objects) noexcept {
    try {
        const std::vector<const void*> peers = ExitingPeers();
        if (peers.empty()) return false;
        for (const void* object : objects) {
            if (object == nullptr) continue;
            if (std::find(peers.begin(), peers.end(), object) != peers.end()) return true;
            if (HoldsAnyOf(object, peers)) return true;
        }
        return false;
    } catch (...) {
        // Without memory to tell, the object is taken to serve it: nothing waits.
        return true;
    }
}

bool ExitingThreadInside(const void* data) noexcept {
    try {
        const std::vector<const void*> peers = ExitingPeers();
        return std::find(peers.begin(), peers.end(), data) != peers.end();
    } catch (...) {
        return true;
    }
}

void SetExitStep(ExitStep step) noexcept { g_exit->step.store(step); }

void SettleForExit() noexcept {
    const auto deadline = ExitDeadline();
    if (ExitStep step = g_exit->step.load()) step(deadline);
    AwaitDeferredDeletions(deadline);
    StopAttachingThreads();
    g_defaults.store(true);
}

std::chrono::steady_clock::time_point ExitDeadline() noexcept {
    return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(g_exit->deadline.load()));
}

} // namespace zembrix_jni
