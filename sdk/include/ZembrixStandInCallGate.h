// How the stand-in's objects call the objects registered with them (receivers, filters, listeners,
// image sources) from their own threads, and take them away again: once a removal returns, the
// object removed is not called again. Not part of the SDK's interface.
#pragma once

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

// Marks the calling thread as waiting for other threads (a stop joining them) while it lives, so
// that no gate waits for the calls this thread has running meanwhile.
class ZEMBRIX_API WaitingThread {
public:
    WaitingThread();
    WaitingThread(const WaitingThread&) = delete;
    WaitingThread& operator=(const WaitingThread&) = delete;
    ~WaitingThread();
};

} // namespace standin
} // namespace zembrix
