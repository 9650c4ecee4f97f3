#include "JNIPeer.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "JNIExit.h"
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

// The innermost peer call of the thread.
thread_local const PeerCall* innermostCall = nullptr;

// --- the reaper ---

struct Reaper {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::function<void()>> tasks;
    // Tasks to post once their time has come, earliest first.
    std::deque<std::pair<std::chrono::steady_clock::time_point, std::function<void()>>> later;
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
            for (;;) {
                while (!later.empty() && later.front().first <= std::chrono::steady_clock::now()) {
                    tasks.push_back(std::move(later.front().second));
                    later.pop_front();
                }
                if (!tasks.empty() || ending) break;
                if (later.empty()) {
                    changed.wait(lock);
                } else {
                    changed.wait_until(lock, later.front().first);
                }
            }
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

    // True once nothing is queued or running; what waits for its time does not count.
    bool Idle() const { return tasks.empty() && !busy; }

    // Starts the thread at the first post.
    void Start();
};

// Never destroyed: at exit the thread may still wait on it.
NeverDestroyed<Reaper> g_reaper;

// Exit-time destruction waits for the reaper within the exit's bound, or one of its own when no exit
// began: a deletion that waits for a thread stuck in a Java call of an exiting VM would never finish.
void WaitForReaperAtExit() {
    const auto began = ExitDeadline();
    AwaitDeferredDeletions(began.time_since_epoch().count() != 0 ? began
                                                                 : std::chrono::steady_clock::now() + kExitWait);
}

void Reaper::Start() {
    if (thread.joinable()) return;
    ending = false;
    thread = std::thread([this] { Run(); });
    if (!exitHookSet) exitHookSet = std::atexit(&WaitForReaperAtExit) == 0;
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

// Its destructor runs at the end of its thread, not at the process's.
#ifdef __clang__
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wexit-time-destructors"
#endif
thread_local DeferredHolds deferredHolds;
#ifdef __clang__
#pragma clang diagnostic pop
#endif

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
    zembrix_jni::HoldsOfGoneHolder held(data);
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

PeerCall::PeerCall(ClassForJNIData::Data& data) noexcept : data(data), held(false), outer(innermostCall) {
    if (callbackDepth == 0) EnterOutermostCallback();
    held = TryRetainPeer(data);
    ++callbackDepth;
    innermostCall = this;
}

bool PeerCall::RunsDefault() const noexcept { return !held || CallbacksRunDefaults(); }

// The outermost callback of the thread gives back the holds given back inside it. The depth still
// counts this call while the references go: a peer whose last one goes here is deleted by the reaper,
// off the frames of the SDK that may still use it.
PeerCall::~PeerCall() {
    innermostCall = outer;
    if (callbackDepth == 1) GiveBackDeferred();
    if (held) ReleasePeerReference(data);
    if (--callbackDepth == 0) LeaveOutermostCallback();
}

std::vector<const void*> PeersOfThisThread() { return PeersOfCalls(&innermostCall); }

const PeerCall* const* CallsOfThisThread() noexcept { return &innermostCall; }

std::vector<const void*> PeersOfCalls(const PeerCall* const* calls) {
    std::vector<const void*> peers;
    for (const PeerCall* call = *calls; call != nullptr; call = call->outer) peers.push_back(&call->data);
    return peers;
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
        reaper.Start();
        reaper.tasks.push_back(std::move(task));
        reaper.changed.notify_all();
    } catch (...) {
        // No thread or no memory for the task: its object is never deleted, which is safer than
        // deleting it here.
    }
}

void DeferDeletionAfter(std::chrono::milliseconds delay, std::function<void()> task) noexcept {
    Reaper& reaper = *g_reaper;
    try {
        std::lock_guard<std::mutex> lock(reaper.mutex);
        reaper.Start();
        const auto due = std::chrono::steady_clock::now() + delay;
        const auto place = std::find_if(reaper.later.begin(), reaper.later.end(),
                                        [&](const auto& waiting) { return waiting.first > due; });
        reaper.later.emplace(place, due, std::move(task));
        reaper.changed.notify_all();
    } catch (...) {
        // As above.
    }
}

bool AwaitDeferredDeletions(std::chrono::steady_clock::time_point until) noexcept {
    Reaper& reaper = *g_reaper;
    std::unique_lock<std::mutex> lock(reaper.mutex);
    return reaper.changed.wait_until(lock, until, [&] { return reaper.Idle(); });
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

RegistrationHold RegistrationHold::Add(const void* holder, const void* key, ClassForJNIData::Data& data) {
    RegistrationHold made;
    made.holder = holder;
    made.id = g_nextHold.fetch_add(1, std::memory_order_relaxed);
    auto [holds, lock] = g_holds->GetValueWithLockUnique();
    holds[holder].push_back({made.id, key, &data, false, false});
    RetainPeer(data);
    return made;
}

RegistrationHold RegistrationHold::Replace(const void* holder, const void* key, ClassForJNIData::Data* data) {
    RegistrationHold made;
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
        if (!hold.slot || !hold.kept) continue;
        made.replaced.push_back(hold.id);
        made.waitsForExit = made.waitsForExit || ExitingThreadInside(hold.data);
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

RegistrationHold::RegistrationHold(RegistrationHold&& other) noexcept
    : holder(other.holder),
      id(other.id),
      replaced(std::move(other.replaced)),
      replacing(other.replacing),
      waitsForExit(other.waitsForExit) {
    other.holder = nullptr;
    other.replacing = false;
}

std::uint64_t RegistrationHold::SlotVersion(const void* holder) noexcept {
    auto [slots, lock] = g_slots->GetValueWithLockUnique();
    auto found = slots.find(holder);
    if (found == slots.end()) return 0;
    return found->second.replacing > 0 ? kChanging : found->second.version;
}

void RegistrationHold::EndReplacement() noexcept {
    if (!replacing) return;
    replacing = false;
    auto [slots, lock] = g_slots->GetValueWithLockUnique();
    auto found = slots.find(holder);
    if (found == slots.end()) return;
    ++found->second.version;
    --found->second.replacing;
}

void RegistrationHold::Keep() noexcept {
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

RegistrationHold::~RegistrationHold() {
    if (holder == nullptr) return;
    EndReplacement();
    if (id == 0) return;
    try {
        ReleaseAll(TakeHolds(holder, [this](const Hold& hold) { return hold.id == id; }));
    } catch (...) {
        // No memory: the hold stays until the holder goes.
    }
}

RemovalHold::RemovalHold(const void* holder, const void* key) : holder(holder) {
    auto [all, lock] = g_holds->GetValueWithLockUnique();
    auto found = all.find(holder);
    if (found == all.end()) return;
    for (const Hold& hold : found->second) {
        if (hold.key != key || hold.slot || !hold.kept) continue;
        holds.push_back(hold.id);
        data = hold.data;
    }
    // The SDK's removal would wait for the call that the exiting thread never ends: the holder keeps
    // the peer.
    if (data != nullptr && ExitingThreadInside(data)) {
        data = nullptr;
        holds.clear();
    }
    // The peer lives while this removal runs, whatever other threads give back meanwhile.
    if (data != nullptr) RetainPeer(*data);
}

void RemovalHold::Done() noexcept {
    try {
        GiveBack(TakeHolds(holder, [this](const Hold& hold) {
            return std::find(holds.begin(), holds.end(), hold.id) != holds.end();
        }));
    } catch (...) {
        // No memory: the holds stay until the holder goes.
    }
    holds.clear();
}

RemovalHold::~RemovalHold() {
    if (data != nullptr) ReleasePeerReference(*data);
}

ReadingHold::ReadingHold(const void* holder, const void* key) {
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

ReadingHold::~ReadingHold() {
    if (data != nullptr) ReleasePeerReference(*data);
}

HoldsOfGoneHolder::HoldsOfGoneHolder(const void* holder) noexcept {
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

HoldsOfGoneHolder::~HoldsOfGoneHolder() { ReleaseAll(peers); }

bool HoldsAnyOf(const void* holder, const std::vector<const void*>& peers) {
    const auto among = [&](const void* data) { return std::find(peers.begin(), peers.end(), data) != peers.end(); };
    auto [all, lock] = g_holds->GetValueWithLockUnique();
    const Holds& holds = all;
    const auto holdsOf = [&holds](const void* of) -> const std::vector<Hold>* {
        auto found = holds.find(of);
        return found == holds.end() ? nullptr : &found->second;
    };
    const std::vector<Hold>* direct = holdsOf(holder);
    if (direct == nullptr) return false;
    for (const Hold& hold : *direct) {
        if (among(hold.data)) return true;
        if (const std::vector<Hold>* deeper = holdsOf(hold.data)) {
            for (const Hold& inner : *deeper) {
                if (among(inner.data)) return true;
            }
        }
    }
    return false;
}

} // namespace zembrix_jni
