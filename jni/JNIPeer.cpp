#include "JNIPeer.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "JNIRegistry.h"

namespace zembrix_jni {

LocalRef<> GetCallbackObject(JNIEnv* env, const JObjectDataInJNI& data) {
    // The exception belongs to whoever called the SDK on this thread: leave it to them.
    if (env->ExceptionCheck()) throw CallbackFailedException();
    LocalRef<> local(env, data.object.get() != nullptr ? env->NewLocalRef(data.object.get()) : nullptr);
    if (local.get() == nullptr) {
        CheckCallbackException(env);  // the reference could not be made
        throw CallbackFailedException();
    }
    return local;
}

void CheckCallbackException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return;
    env->ExceptionDescribe();
    env->ExceptionClear();
    throw CallbackFailedException();
}

namespace {

// How deep the calling thread is in peer calls.
thread_local int callbackDepth = 0;

// --- the SDK's threads at exit ---

// Set by SettleForExit: an SDK thread's callbacks run the defaults; once parking too, an SDK thread
// whose outermost callback returns stays there.
std::atomic<bool> g_exiting{false};
std::atomic<bool> g_parking{false};
// How long the SDK's threads get to wind down on the defaults before the first that leaves a
// callback stays there: long enough for a stopped router to stop its input.
constexpr std::chrono::milliseconds kWindDown{200};
// The SDK threads that called back once and now run outside callbacks, in SDK code.
std::atomic<int> g_sdkThreadsOutside{0};

// Whether the calling thread is an SDK thread that called back once; counted outside callbacks
// until it ends.
struct SdkThread {
    bool known = false;
    // Entered its callbacks once the exit had settled: they run the SDK's defaults, without Java,
    // and the thread stays counted until it stays where it is as they return.
    bool exiting = false;

    ~SdkThread() {
        if (known && callbackDepth == 0) g_sdkThreadsOutside.fetch_sub(1);
    }
};

thread_local SdkThread sdkThread;

// Where an SDK thread stays while the process exits.
[[noreturn]] void Park() noexcept {
    for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

// The outermost callback of the thread begins. An SDK thread (one the JVM does not know) that
// calls back once the exit settled can reach no Java: its callbacks run the defaults, which let the
// SDK wind down (a router stopping its input), and it is counted as running SDK code meanwhile.
void EnterCallbacks() noexcept {
    if (g_exiting.load()) {
        JNIEnv* env = JNI_GlobalRef::vm != nullptr ? JNI_GetEnvFromVM(JNI_GlobalRef::vm) : nullptr;
        if (env == nullptr) {
            if (!sdkThread.known) g_sdkThreadsOutside.fetch_add(1);
            sdkThread.known = true;
            sdkThread.exiting = true;
            return;
        }
    }
    if (sdkThread.known) g_sdkThreadsOutside.fetch_sub(1);
}

// The outermost callback of an SDK thread returns. Counted first and checked after, so that a
// settling exit either sees the thread outside or the thread sees the exit, and stays here.
void LeaveCallbacks() noexcept {
    if (!sdkThread.known) return;
    if (!sdkThread.exiting) g_sdkThreadsOutside.fetch_add(1);
    if (g_parking.load()) {
        g_sdkThreadsOutside.fetch_sub(1);
        Park();
    }
}

// Waits until no SDK thread runs outside a Java callback, or the time is up.
void AwaitSdkThreads(std::chrono::steady_clock::time_point until) noexcept {
    while (g_sdkThreadsOutside.load() > 0 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// --- the reaper ---

// How long exit-time destruction waits for the reaper to finish what it runs: a deletion that waits
// for a thread stuck in a Java call of an exiting VM would never finish.
constexpr std::chrono::seconds kExitWait{5};

struct Reaper {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::function<void()>> tasks;
    std::thread thread;
    bool busy = false;
    bool ending = false;
    bool exitHookSet = false;

    // The thread stays attached to the JVM while tasks follow one another, for the Java references
    // that the deletions delete, and detaches once nothing is queued.
    void Run() {
        JNIThreadContext attached;
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            if (tasks.empty()) {
                lock.unlock();
                attached = JNIThreadContext();
                lock.lock();
            }
            changed.wait(lock, [this] { return !tasks.empty() || ending; });
            if (tasks.empty()) return;
            std::function<void()> task = std::move(tasks.front());
            tasks.pop_front();
            busy = true;
            lock.unlock();
            if (!attached.IsAttached()) attached = MakeJNIThreadContext();
            try {
                task();
            } catch (...) {
                // A deletion that fails leaves its object; the next deletions still run.
            }
            task = nullptr;
            lock.lock();
            busy = false;
            changed.notify_all();
        }
    }

    // True once nothing is queued or running.
    bool Idle() const { return tasks.empty() && !busy; }
};

// Never destroyed: at exit the thread may still wait on it.
NeverDestroyed<Reaper> g_reaper;

// When the JVM's exit settled: the exit-time wait ends at the deadline it had, so that what is stuck
// delays the exit once. Nanoseconds of the steady clock; 0 while none.
std::atomic<std::chrono::steady_clock::rep> g_exitDeadline{0};

void WaitForReaperAtExit() {
    Reaper& reaper = *g_reaper;
    const auto settled = g_exitDeadline.load();
    const auto until = settled != 0
                           ? std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(settled))
                           : std::chrono::steady_clock::now() + kExitWait;
    std::unique_lock<std::mutex> lock(reaper.mutex);
    reaper.changed.wait_until(lock, until, [&] { return reaper.Idle(); });
}

// --- the holds ---

std::atomic<std::uint64_t> g_nextHold{1};

struct Hold {
    std::uint64_t id;
    const void* key;
    ClassForJNIData::Data* data;
    // In the holder's one slot, rather than in one of its sets.
    bool slot;
    // The SDK took the peer.
    bool kept;
};

// Per holder, its holds; each owns one counted reference, given back by whoever erases it.
using Holds = std::unordered_map<const void*, std::vector<Hold>>;
NeverDestroyed<LockableWrapper<Holds, std::mutex>> g_holds;

// Per holder, the replacements of its slot begun and ended, and those running.
struct SlotState {
    std::uint64_t version = 0;
    int replacing = 0;
};
NeverDestroyed<LockableWrapper<std::unordered_map<const void*, SlotState>, std::mutex>> g_slots;

// Erases the holds of `holder` that `pick` chooses, and answers their peers, to be released once
// the lock is gone.
template <typename Pick>
std::vector<ClassForJNIData::Data*> TakeHolds(const void* holder, Pick&& pick) {
    std::vector<ClassForJNIData::Data*> taken;
    auto [holds, lock] = g_holds->GetValueWithLockUnique();
    auto found = holds.find(holder);
    if (found == holds.end()) return taken;
    std::vector<Hold>& list = found->second;
    for (auto hold = list.begin(); hold != list.end();) {
        if (pick(*hold)) {
            taken.push_back(hold->data);
            hold = list.erase(hold);
        } else {
            ++hold;
        }
    }
    if (list.empty()) holds.erase(found);
    return taken;
}

void ReleaseAll(const std::vector<ClassForJNIData::Data*>& peers) noexcept {
    for (ClassForJNIData::Data* data : peers) ReleasePeerReference(*data);
}

// Holds given back on a thread inside a callback. A removal or a replacement there returns while
// the SDK still runs the thread's own call into the object (a removal exempts it): the holds wait
// until the thread's outermost callback returns (~PeerCall), when the SDK has begun no call into the
// object since the removal and will begin none. A native that ends with no callback below it gives
// back what is left (ReleaseDeferredHolds), and so does the thread's end.
struct DeferredHolds {
    std::vector<ClassForJNIData::Data*> peers;

    ~DeferredHolds() {
        if (peers.empty()) return;
        // At the thread's end: the reaper gives them back, off the thread that may own them.
        std::vector<ClassForJNIData::Data*> ending = std::move(peers);
        DeferDeletion([ending] { ReleaseAll(ending); });
    }
};

thread_local DeferredHolds deferredHolds;

void GiveBack(std::vector<ClassForJNIData::Data*> peers) noexcept {
    if (peers.empty()) return;
    if (!InsideCallback()) {
        ReleaseAll(peers);
        return;
    }
    try {
        deferredHolds.peers.insert(deferredHolds.peers.end(), peers.begin(), peers.end());
        t_holdsDeferred = true;
    } catch (...) {
        // No memory: the holds stay, as if the holder never let go.
    }
}

// Deletes the peer; what it held itself is given back after it.
void DisposeNow(ClassForJNIData::Data* data) noexcept {
    zembrix_jni::TakenHolds held(data);
    data->dispose(data->disposed);
}

void GiveBackDeferred() noexcept {
    if (!t_holdsDeferred) return;
    std::vector<ClassForJNIData::Data*> peers = std::move(deferredHolds.peers);
    deferredHolds.peers.clear();
    t_holdsDeferred = false;
    ReleaseAll(peers);
}

} // namespace

bool InsideCallback() noexcept { return callbackDepth > 0; }

void ReleaseDeferredHolds() noexcept {
    if (callbackDepth == 0) GiveBackDeferred();
}

void NoteSdkThread() noexcept { sdkThread.known = true; }

PeerCall::PeerCall(ClassForJNIData::Data& data) noexcept : data(data), held(false) {
    if (callbackDepth == 0) EnterCallbacks();
    held = TryRetainPeer(data);
    ++callbackDepth;
}

bool PeerCall::RunsDefault() const noexcept { return !held || sdkThread.exiting; }

// The outermost callback of the thread gives back the holds given back inside it. The depth still
// counts this call while the references go: a peer whose last one goes here is deleted by the reaper,
// off the frames of the SDK that may still use it.
PeerCall::~PeerCall() {
    if (callbackDepth == 1) GiveBackDeferred();
    if (held) ReleasePeerReference(data);
    if (--callbackDepth == 0) LeaveCallbacks();
}

void SettleForExit(std::chrono::steady_clock::time_point deadline, bool waitForSdkThreads) noexcept {
    g_exitDeadline.store(deadline.time_since_epoch().count());
    Reaper& reaper = *g_reaper;
    {
        std::unique_lock<std::mutex> lock(reaper.mutex);
        reaper.changed.wait_until(lock, deadline, [&] { return reaper.Idle(); });
    }
    StopAttachingThreads();
    g_exiting.store(true);
    if (waitForSdkThreads) AwaitSdkThreads(std::min(deadline, std::chrono::steady_clock::now() + kWindDown));
    g_parking.store(true);
    if (waitForSdkThreads) AwaitSdkThreads(deadline);
}

void RetainPeer(ClassForJNIData::Data& data) noexcept { data.refs.fetch_add(1, std::memory_order_relaxed); }

bool TryRetainPeer(ClassForJNIData::Data& data) noexcept {
    unsigned count = data.refs.load(std::memory_order_relaxed);
    while (count != 0) {
        if (data.refs.compare_exchange_weak(count, count + 1, std::memory_order_relaxed)) return true;
    }
    return false;
}

void ReleasePeerReference(ClassForJNIData::Data& data) noexcept {
    if (data.refs.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    ClassForJNIData::Data* last = &data;
    if (InsideCallback()) {
        DeferDeletion([last] { DisposeNow(last); });
    } else {
        DisposeNow(last);
    }
}

void ReleasePeer(ClassForJNIData::Data& data, void (*dispose)(void*), void* peer) noexcept {
    data.dispose = dispose;
    data.disposed = peer;
    data.ownerGone.store(true, std::memory_order_release);
    ReleasePeerReference(data);
}

void DeferDeletion(std::function<void()> task) noexcept {
    Reaper& reaper = *g_reaper;
    try {
        std::lock_guard<std::mutex> lock(reaper.mutex);
        if (!reaper.thread.joinable()) {
            reaper.ending = false;
            reaper.thread = std::thread([&reaper] { reaper.Run(); });
            if (!reaper.exitHookSet) reaper.exitHookSet = std::atexit(&WaitForReaperAtExit) == 0;
        }
        reaper.tasks.push_back(std::move(task));
        reaper.changed.notify_all();
    } catch (...) {
        // No thread or no memory for the task: its object is never deleted, which is safer than
        // deleting it here.
    }
}

void ShutDownDeferredDeletions() noexcept {
    Reaper& reaper = *g_reaper;
    std::thread ending;
    {
        std::lock_guard<std::mutex> lock(reaper.mutex);
        if (!reaper.thread.joinable() || reaper.thread.get_id() == std::this_thread::get_id()) return;
        reaper.ending = true;
        reaper.changed.notify_all();
        ending = std::move(reaper.thread);
    }
    ending.join();
}

PeerHold PeerHold::Add(const void* holder, const void* key, ClassForJNIData::Data& data) {
    PeerHold made;
    made.holder = holder;
    made.id = g_nextHold.fetch_add(1, std::memory_order_relaxed);
    auto [holds, lock] = g_holds->GetValueWithLockUnique();
    holds[holder].push_back({made.id, key, &data, false, false});
    RetainPeer(data);
    return made;
}

PeerHold PeerHold::Replace(const void* holder, const void* key, ClassForJNIData::Data* data) {
    PeerHold made;
    made.holder = holder;
    {
        auto [slots, lock] = g_slots->GetValueWithLockUnique();
        SlotState& slot = slots[holder];
        ++slot.version;
        ++slot.replacing;
        made.replacing = true;
    }
    auto [holds, lock] = g_holds->GetValueWithLockUnique();
    std::vector<Hold>& list = holds[holder];
    for (const Hold& hold : list) {
        if (hold.slot && hold.kept) made.replaced.push_back(hold.id);
    }
    if (key != nullptr && data != nullptr) {
        made.id = g_nextHold.fetch_add(1, std::memory_order_relaxed);
        list.push_back({made.id, key, data, true, false});
        RetainPeer(*data);
    } else if (list.empty()) {
        holds.erase(holder);
    }
    return made;
}

PeerHold::PeerHold(PeerHold&& other) noexcept
    : holder(other.holder), id(other.id), replaced(std::move(other.replaced)), replacing(other.replacing) {
    other.holder = nullptr;
    other.replacing = false;
}

std::uint64_t PeerHold::SlotVersion(const void* holder) noexcept {
    auto [slots, lock] = g_slots->GetValueWithLockUnique();
    auto found = slots.find(holder);
    if (found == slots.end()) return 0;
    return found->second.replacing > 0 ? kChanging : found->second.version;
}

void PeerHold::EndReplacement() noexcept {
    if (!replacing) return;
    replacing = false;
    auto [slots, lock] = g_slots->GetValueWithLockUnique();
    auto found = slots.find(holder);
    if (found == slots.end()) return;
    ++found->second.version;
    --found->second.replacing;
}

void PeerHold::Keep() noexcept {
    if (holder == nullptr) return;
    EndReplacement();
    std::vector<ClassForJNIData::Data*> released;
    try {
        auto [holds, lock] = g_holds->GetValueWithLockUnique();
        auto found = holds.find(holder);
        if (found != holds.end()) {
            std::vector<Hold>& list = found->second;
            for (auto hold = list.begin(); hold != list.end();) {
                if (hold->id == id) hold->kept = true;
                if (std::find(replaced.begin(), replaced.end(), hold->id) != replaced.end()) {
                    released.push_back(hold->data);
                    hold = list.erase(hold);
                } else {
                    ++hold;
                }
            }
            if (list.empty()) holds.erase(found);
        }
    } catch (...) {
        // No memory for the list: the replaced holds stay until the holder goes.
    }
    holder = nullptr;
    GiveBack(std::move(released));
}

PeerHold::~PeerHold() {
    if (holder == nullptr) return;
    EndReplacement();
    if (id == 0) return;
    try {
        ReleaseAll(TakeHolds(holder, [this](const Hold& hold) { return hold.id == id; }));
    } catch (...) {
        // No memory: the hold stays until the holder goes.
    }
}

PeerUnhold::PeerUnhold(const void* holder, const void* key) : holder(holder) {
    auto [all, lock] = g_holds->GetValueWithLockUnique();
    auto found = all.find(holder);
    if (found == all.end()) return;
    for (const Hold& hold : found->second) {
        if (hold.key != key || hold.slot || !hold.kept) continue;
        holds.push_back(hold.id);
        data = hold.data;
    }
    // The peer lives while this removal runs, whatever other threads give back meanwhile.
    if (data != nullptr) RetainPeer(*data);
}

void PeerUnhold::Done() noexcept {
    try {
        GiveBack(TakeHolds(holder, [this](const Hold& hold) {
            return std::find(holds.begin(), holds.end(), hold.id) != holds.end();
        }));
    } catch (...) {
        // No memory: the holds stay until the holder goes.
    }
    holds.clear();
}

PeerUnhold::~PeerUnhold() {
    if (data != nullptr) ReleasePeerReference(*data);
}

HeldPeer::HeldPeer(const void* holder, const void* key) {
    auto [all, lock] = g_holds->GetValueWithLockUnique();
    auto found = all.find(holder);
    if (found == all.end()) return;
    for (const Hold& hold : found->second) {
        if (hold.key != key) continue;
        data = hold.data;
        RetainPeer(*data);
        return;
    }
}

HeldPeer::~HeldPeer() {
    if (data != nullptr) ReleasePeerReference(*data);
}

TakenHolds::TakenHolds(const void* holder) noexcept {
    {
        auto [slots, lock] = g_slots->GetValueWithLockUnique();
        slots.erase(holder);
    }
    try {
        peers = TakeHolds(holder, [](const Hold&) { return true; });
    } catch (...) {
        // No memory: the holds stay.
    }
}

TakenHolds::~TakenHolds() { ReleaseAll(peers); }

} // namespace zembrix_jni
