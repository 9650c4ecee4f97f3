// How the stand-in's objects call the objects registered with them (receivers, filters, listeners,
// image sources) from their own threads, and take them away again: once a removal returns, the
// object removed is not called again. Not part of the SDK's interface.
#pragma once

#include <algorithm>
#include <functional>
#include <mutex>
#include <vector>

#include "ZembrixCommon.h"

namespace zembrix {
namespace standin {

// Tracks the calls that run into registered objects. Every gate shares one process-wide record, so
// that a thread that waits in one gate (a removal, or a stop joining threads) is not waited for by
// another: two threads removing what the other is calling would otherwise wait for each other.
class ZEMBRIX_API CallGate {
public:
    CallGate() = default;
    CallGate(const CallGate&) = delete;
    CallGate& operator=(const CallGate&) = delete;

    // Marks a call into `target` on the calling thread; pair with Leave.
    void Enter(const void* target);
    void Leave(const void* target);

    // Waits until no call into `target` runs on another thread, except on threads that wait
    // themselves. A call on the calling thread (a callback removing its own object) is not waited
    // for: it is already running.
    void WaitUntilIdle(const void* target);

    // Whether the calling thread runs a call into an object registered with any gate: it is inside
    // a callback. Such a thread must not wait for another thread to end, since that thread may be
    // waiting for this call (a removal, or a stop joining threads, on a thread of another object).
    static bool InsideCall();

    // A call into `target` for the life of the scope.
    class Call {
    public:
        enum Entered { kEntered };

        Call(CallGate& gate, const void* target) : gate(gate), target(target) { gate.Enter(target); }
        // Takes over a call that the caller entered already.
        Call(CallGate& gate, const void* target, Entered) : gate(gate), target(target) {}
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;
        ~Call() { gate.Leave(target); }

    private:
        CallGate& gate;
        const void* target;
    };
};

// The objects of one kind registered with a stand-in object, and the calls into them: an object
// is called only while it is registered, and once Remove returns no call into it begins on any
// thread. Remove waits for the calls running on other threads, except on threads that wait
// themselves (see CallGate): such a call, like one running on the calling thread, may still be
// under way when Remove returns. Registering an object twice registers it once; removing one that
// is not registered does nothing; null answers EC_NULL_POINTER.
template <typename T>
class Registered {
public:
    int Add(T* target) {
        if (target == nullptr) return EC_NULL_POINTER;
        std::lock_guard<std::mutex> lock(mutex);
        if (std::find(targets.begin(), targets.end(), target) == targets.end()) targets.push_back(target);
        return EC_OK;
    }

    int Remove(T* target) {
        if (target == nullptr) return EC_NULL_POINTER;
        {
            std::lock_guard<std::mutex> lock(mutex);
            auto where = std::find(targets.begin(), targets.end(), target);
            if (where == targets.end()) return EC_OK;
            targets.erase(where);
        }
        gate.WaitUntilIdle(target);
        return EC_OK;
    }

    bool Empty() const {
        std::lock_guard<std::mutex> lock(mutex);
        return targets.empty();
    }

    // Forgets every object without waiting for the calls into them.
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex);
        targets.clear();
    }

    // Calls `call` with `target` unless it is not registered (any more), as one call that a removal
    // waits for; answers whether it did. What the call throws is the callee's fault and goes no
    // further.
    template <typename F>
    bool CallIfRegistered(T* target, F&& call) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (std::find(targets.begin(), targets.end(), target) == targets.end()) return false;
            gate.Enter(target);
        }
        CallGate::Call held(gate, target, CallGate::Call::kEntered);
        try {
            call(target);
        } catch (...) {
        }
        return true;
    }

    // Calls `call` with each object registered now that is still registered when its turn comes.
    template <typename F>
    void ForEach(F&& call) {
        for (T* target : Snapshot()) CallIfRegistered(target, call);
    }

    // The objects registered now, for a caller that calls each several times: every call goes
    // through CallIfRegistered, so that none begins once a removal returned, even between two calls
    // that belong together (the callbacks of one result). A removal may return before a call of a
    // thread that waits itself has ended (see CallGate); it is the next one that does not begin.
    std::vector<T*> Snapshot() const {
        std::lock_guard<std::mutex> lock(mutex);
        return targets;
    }

private:
    mutable std::mutex mutex;
    CallGate gate;
    std::vector<T*> targets;
};

// Marks the calling thread as waiting for other threads (threads joined by a destructor called
// from inside a callback) while it lives, so that no gate waits for the calls this thread has
// running meanwhile.
class ZEMBRIX_API WaitingThread {
public:
    WaitingThread();
    WaitingThread(const WaitingThread&) = delete;
    WaitingThread& operator=(const WaitingThread&) = delete;
    ~WaitingThread();
};

// What a thread that may be told to stop lets the calls it makes ask: whether it was. A router's
// fetching thread holds one around its calls into its input, and a proactive adapter's thread around
// its FetchImage, so that a fetcher reading a page for them ends that page once they are to stop.
// Scopes nest; the innermost one of the calling thread answers.
class ZEMBRIX_API StopScope {
public:
    // `asked` answers whether to stop; it is called on this thread, under no lock of the caller's.
    explicit StopScope(std::function<bool()> asked);
    ~StopScope();
    StopScope(const StopScope&) = delete;
    StopScope& operator=(const StopScope&) = delete;

    // Whether the calling thread's innermost scope is to stop; false without a scope.
    static bool Asked();

private:
    std::function<bool()> asked;
    StopScope* outer;
};

} // namespace standin
} // namespace zembrix
