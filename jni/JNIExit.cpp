#include "JNIExit.h"

#include <jvmti.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "JNIClass.h"
#include "JNICommon.h"
#include "JNIPeer.h"
#include "JNIRegistry.h"

namespace zembrix_jni {

namespace {

// --- the SDK's threads ---
//
// An SDK thread (one the JVM did not know at its first callback), as its outermost callbacks begin
// and end, and as the exit's last step counts it in g_busy:
//
//   state                                 counted  enters it
//   running SDK code between callbacks    yes      from a callback that ends, unless it idles
//   idling between callbacks              no       from a callback that said so (a fetch)
//   in a callback that calls Java         no       from a callback that begins before step 2 ended
//   in a callback that runs a default     yes      from a callback that begins once step 2 ended
//   parked, for good                      no       from a callback's edge once step 3 began
//
// A callback that begins checks g_parking first and is counted after; one that ends is counted
// first and checks g_parking after. So once step 3 has set g_parking, every SDK thread it does not
// count is inside Java, idles, or parks at its next edge without running SDK code in between; one
// that it counts is waited for until it parks or the bound passes. A thread is known, and counted,
// from its first callback on.

// Step 2 has ended: an SDK thread's callbacks run the SDK's defaults.
std::atomic<bool> g_defaults{false};
// Step 3 has begun: an SDK thread at a callback's edge stays there.
std::atomic<bool> g_parking{false};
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

    // Listed in g_callbackThreads, under its lock, from NoteCallbackThread until the outermost
    // callback returns: its Java thread's id (which an SDK thread has anew at each attachment) and
    // where its calls are.
    bool listed = false;
    jlong javaId = 0;
    const PeerCall* const* calls = nullptr;
    SdkThread* previous = nullptr;
    SdkThread* next = nullptr;

    void Busy(bool now) noexcept {
        if (now == busy) return;
        busy = now;
        if (now) {
            g_busy.fetch_add(1);
        } else {
            g_busy.fetch_sub(1);
        }
    }

    void Unlist() noexcept;

    ~SdkThread() {
        Unlist();
        Busy(false);
    }
};

// The threads inside callbacks that call Java, by their Java ids.
struct CallbackThreads {
    std::mutex mutex;
    SdkThread* first = nullptr;
};

NeverDestroyed<CallbackThreads> g_callbackThreads;

void SdkThread::Unlist() noexcept {
    if (!listed) return;
    std::lock_guard<std::mutex> lock(g_callbackThreads->mutex);
    (previous != nullptr ? previous->next : g_callbackThreads->first) = next;
    if (next != nullptr) next->previous = previous;
    previous = next = nullptr;
    listed = false;
    if (sdk) javaId = 0;
}

// Its destructor runs at the end of its thread, not at the process's.
#ifdef __clang__
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wexit-time-destructors"
#endif
thread_local SdkThread t_thread;
#ifdef __clang__
#pragma clang diagnostic pop
#endif

struct JNIID_Thread {
    static inline JClass clazz{"java/lang/Thread"};
    static inline JClassSub<jmethodID> currentThread{clazz, MemberKind::StaticMethod, "currentThread",
                                                     "()Ljava/lang/Thread;"};
    static inline JClassSub<jmethodID> getId{clazz, MemberKind::Method, "getId", "()J"};
};

// The calling thread's Java id; 0 when it cannot be had.
jlong JavaThreadId(JNIEnv* env) noexcept {
    try {
        jclass thread = JNIID_Thread::clazz.Get();
        jmethodID current = JNIID_Thread::currentThread.Get();
        jmethodID getId = JNIID_Thread::getId.Get();
        jlong id = 0;
        if (thread != nullptr && current != nullptr && getId != nullptr) {
            LocalRef<> self(env, env->CallStaticObjectMethod(thread, current));
            if (self.get() != nullptr && !env->ExceptionCheck()) id = env->CallLongMethod(self.get(), getId);
        }
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
            return 0;
        }
        return id;
    } catch (...) {
        return 0;
    }
}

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

// A call of RunWithinExitBound on a thread of its own.
struct BoundedCall {
    std::mutex mutex;
    std::condition_variable returned;
    bool done = false;
    // What it runs in.
    std::vector<const void*> objects;
    // Its caller stopped waiting: listed in Exit::leftRunning, under the exit's lock, until it returns.
    bool leftRunning = false;
    BoundedCall* previous = nullptr;
    BoundedCall* next = nullptr;
};

struct Exit {
    std::mutex mutex;
    bool begun = false;
    // The peers whose callbacks the exiting threads are inside; kept alive by those calls, which
    // never return.
    std::vector<const void*> peers;
    // The calls whose callers stopped waiting for them.
    BoundedCall* leftRunning = nullptr;
    std::atomic<std::chrono::steady_clock::rep> deadline{0};
    std::atomic<ExitStep> step{nullptr};
};

NeverDestroyed<Exit> g_exit;

// What no wait may wait for: the peers of the exiting threads, and what calls left running run in.
std::vector<const void*> Served() {
    std::lock_guard<std::mutex> lock(g_exit->mutex);
    std::vector<const void*> served = g_exit->peers;
    for (const BoundedCall* call = g_exit->leftRunning; call != nullptr; call = call->next) {
        served.insert(served.end(), call->objects.begin(), call->objects.end());
    }
    return served;
}

// Under the call's lock, by its caller that stops waiting and by the call's end once it was left.
void LeaveRunning(BoundedCall& call, bool left) noexcept {
    std::lock_guard<std::mutex> lock(g_exit->mutex);
    call.leftRunning = left;
    if (left) {
        call.next = g_exit->leftRunning;
        if (call.next != nullptr) call.next->previous = &call;
        g_exit->leftRunning = &call;
        return;
    }
    (call.previous != nullptr ? call.previous->next : g_exit->leftRunning) = call.next;
    if (call.next != nullptr) call.next->previous = call.previous;
}

// Step 3, once: every hook has ended, so no Java thread can wait for an SDK thread any more. From
// the JVM's death, or else from the C runtime's exit; before exit-time destruction either way.
std::atomic<bool> g_settled{false};

void SettleAtExit() {
    if (g_settled.exchange(true)) return;
    const auto until = std::max(ExitDeadline(), std::chrono::steady_clock::now() + kExitWindDown);
    AwaitDeferredDeletions(until);
    AwaitIdle(std::min(until, std::chrono::steady_clock::now() + kExitWindDown));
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

void LeaveOutermostCallback() noexcept {
    SdkThread& self = t_thread;
    self.Unlist();
    if (!self.sdk) return;
    self.Busy(!self.idles);
    self.idles = false;
    self.defaults = false;
    if (g_parking.load()) Park();
}

bool CallbacksRunDefaults() noexcept { return t_thread.defaults; }

void IdlesAfterThisCallback() noexcept { t_thread.idles = true; }

void NoteCallbackThread(JNIEnv* env) noexcept {
    SdkThread& self = t_thread;
    // Outside PeerCall nothing would take it off the list.
    if (self.listed || !InsideCallback() || env->ExceptionCheck()) return;
    // A Java thread keeps its id; an SDK thread is a new Java thread at each attachment.
    if (self.javaId == 0) self.javaId = JavaThreadId(env);
    if (self.javaId == 0) return;
    self.calls = CallsOfThisThread();
    std::lock_guard<std::mutex> lock(g_callbackThreads->mutex);
    self.next = g_callbackThreads->first;
    if (self.next != nullptr) self.next->previous = &self;
    g_callbackThreads->first = &self;
    self.listed = true;
}

void InstallCallbackThreadClass() noexcept { JNIID_Thread::clazz.InstallDefaultInitializer(); }

namespace {

jvmtiEnv* g_deathWatch = nullptr;

// On the thread that ends the JVM, once every hook has ended, before the C runtime's exit. A halt
// runs no hook: its exit begins here, and the bridge's step 2 runs here too.
void JNICALL OnVMDeath(jvmtiEnv*, JNIEnv*) {
    const bool halted = g_exit->deadline.load() == 0;
    ExitBegins();
    if (halted) SettleForExit();
    SettleAtExit();
}

} // namespace

void WatchForVMDeath(JavaVM* vm) noexcept {
    void* env = nullptr;
    if (g_deathWatch != nullptr || vm->GetEnv(&env, JVMTI_VERSION_1_2) != JNI_OK) return;
    auto* jvmti = static_cast<jvmtiEnv*>(env);
    jvmtiEventCallbacks callbacks{};
    callbacks.VMDeath = &OnVMDeath;
    if (jvmti->SetEventCallbacks(&callbacks, sizeof(callbacks)) != JVMTI_ERROR_NONE ||
        jvmti->SetEventNotificationMode(JVMTI_ENABLE, JVMTI_EVENT_VM_DEATH, nullptr) != JVMTI_ERROR_NONE) {
        jvmti->DisposeEnvironment();
        return;
    }
    g_deathWatch = jvmti;
}

void StopWatchingForVMDeath() noexcept {
    if (g_deathWatch == nullptr) return;
    g_deathWatch->DisposeEnvironment();
    g_deathWatch = nullptr;
}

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

// The threads found are blocked for good, so the calls they are inside stay as they are.
void ExitsBlocked(const jlong* ids, std::size_t count) noexcept {
    try {
        std::vector<const void*> peers;
        {
            std::lock_guard<std::mutex> lock(g_callbackThreads->mutex);
            for (SdkThread* thread = g_callbackThreads->first; thread != nullptr; thread = thread->next) {
                if (std::find(ids, ids + count, thread->javaId) == ids + count) continue;
                const std::vector<const void*> inside = PeersOfCalls(thread->calls);
                peers.insert(peers.end(), inside.begin(), inside.end());
            }
        }
        std::lock_guard<std::mutex> lock(g_exit->mutex);
        g_exit->peers.insert(g_exit->peers.end(), peers.begin(), peers.end());
    } catch (...) {
        // No memory: what they serve is waited for within the exit's bound.
    }
}

bool ExitingThreadMayServe(std::initializer_list<const void*> objects) noexcept {
    try {
        const std::vector<const void*> served = Served();
        if (served.empty()) return false;
        for (const void* object : objects) {
            if (object == nullptr) continue;
            if (std::find(served.begin(), served.end(), object) != served.end()) return true;
            if (HoldsAnyOf(object, served)) return true;
        }
        return false;
    } catch (...) {
        // Without memory to tell, the object is taken to serve it: nothing waits.
        return true;
    }
}

bool ExitingThreadInside(const void* data) noexcept {
    try {
        const std::vector<const void*> served = Served();
        return std::find(served.begin(), served.end(), data) != served.end();
    } catch (...) {
        return true;
    }
}

bool RunWithinExitBound(std::initializer_list<const void*> objects, std::function<void()> call) {
    if (g_exit->deadline.load() == 0) {
        call();
        return true;
    }
    if (ExitingThreadMayServe(objects)) return false;
    if (InsideCallback()) {
        call();
        return true;
    }
    std::shared_ptr<BoundedCall> bounded;
    try {
        bounded = std::make_shared<BoundedCall>();
        bounded->objects.assign(objects.begin(), objects.end());
        std::thread([bounded, call]() mutable {
            try {
                call();
            } catch (...) {
                // An SDK call raises nothing; what its closure makes may.
            }
            std::lock_guard<std::mutex> lock(bounded->mutex);
            bounded->done = true;
            bounded->returned.notify_all();
            if (bounded->leftRunning) LeaveRunning(*bounded, false);
        }).detach();
    } catch (...) {
        // No thread for it: as before the exit.
        call();
        return true;
    }
    const auto deadline = ExitDeadline();
    std::unique_lock<std::mutex> lock(bounded->mutex);
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        if (bounded->done || now >= deadline) break;
        bounded->returned.wait_until(lock, std::min(deadline, now + kExitLookAgain));
        if (bounded->done) break;
        lock.unlock();
        const bool served = ExitingThreadMayServe(objects);
        lock.lock();
        if (served) break;
    }
    if (bounded->done) return true;
    LeaveRunning(*bounded, true);
    return false;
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
