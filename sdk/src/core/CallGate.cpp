/*
 * Tracks, in one process-wide record under one mutex, which threads are running calls through
 * which gate into which target, so that a thread can wait until a target is idle. Enter and Leave
 * bracket each call. WaitUntilIdle sleeps on the condition variable until no other thread runs a
 * call on the same gate and target, ignoring threads that are themselves waiting, so that two
 * waiters inside each other's calls do not block each other forever. WaitingThread marks a thread
 * as waiting for a scope, and StopScope keeps a per-thread chain of stop predicates of which only
 * the innermost is asked.
 */
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "ZembrixStandInCallGate.h"

namespace zembrix {
namespace standin {

namespace {

struct RunningCall {
    const CallGate* gate;
    const void* target;
    std::thread::id thread;
};

// Few threads run calls at once, so plain vectors serve.
struct Record {
    std::mutex mutex;
    std::condition_variable changed;
    // One entry per running call; a thread nested in calls has several, and Leave matches them
    // newest first.
    std::vector<RunningCall> calls;
    std::vector<std::thread::id> waiting;
    // Threads blocked in WaitUntilIdle; while this is zero, nobody is notified.
    int sleepers = 0;
};

// Never destroyed: threads still running at exit may enter and leave calls after exit-time
// destruction.
Record& TheRecord() {
    static Record* record = new Record;
    return *record;
}

// The calls the calling thread runs, into objects of every gate.
thread_local int callsOfThread = 0;

// Top of this thread's chain of StopScope objects, linked through outer, so constructions and
// destructions must nest.
thread_local StopScope* innermostStop = nullptr;

bool IsWaiting(const Record& record, std::thread::id thread) {
    return std::find(record.waiting.begin(), record.waiting.end(), thread) != record.waiting.end();
}

void RemoveOne(std::vector<std::thread::id>& threads, std::thread::id thread) {
    auto where = std::find(threads.begin(), threads.end(), thread);
    if (where != threads.end()) threads.erase(where);
}

} // namespace

void CallGate::Enter(const void* target) {
    Record& record = TheRecord();
    std::lock_guard<std::mutex> lock(record.mutex);
    record.calls.push_back({this, target, std::this_thread::get_id()});
    ++callsOfThread;
}

void CallGate::Leave(const void* target) {
    Record& record = TheRecord();
    const std::thread::id self = std::this_thread::get_id();
    std::lock_guard<std::mutex> lock(record.mutex);
    // The latest call of this thread first: calls nest.
    for (auto call = record.calls.rbegin(); call != record.calls.rend(); ++call) {
        if (call->gate == this && call->target == target && call->thread == self) {
            record.calls.erase(std::next(call).base());
            --callsOfThread;
            break;
        }
    }
    // Waiters are woken even when no entry matched; each one rechecks its own predicate.
    if (record.sleepers > 0) record.changed.notify_all();
}

void CallGate::WaitUntilIdle(const void* target) {
    Record& record = TheRecord();
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock<std::mutex> lock(record.mutex);
    record.waiting.push_back(self);
    // This thread now counts as waiting, which can clear another waiter's busy check, so sleepers
    // are woken to recheck.
    if (record.sleepers > 0) record.changed.notify_all();
    const auto busy = [&] {
        return std::any_of(record.calls.begin(), record.calls.end(), [&](const RunningCall& call) {
            return call.gate == this && call.target == target && call.thread != self &&
                   !IsWaiting(record, call.thread);
        });
    };
    ++record.sleepers;
    record.changed.wait(lock, [&] { return !busy(); });
    --record.sleepers;
    RemoveOne(record.waiting, self);
}

bool CallGate::InsideCall() { return callsOfThread > 0; }

WaitingThread::WaitingThread() {
    Record& record = TheRecord();
    std::lock_guard<std::mutex> lock(record.mutex);
    record.waiting.push_back(std::this_thread::get_id());
    if (record.sleepers > 0) record.changed.notify_all();
}

WaitingThread::~WaitingThread() {
    Record& record = TheRecord();
    std::lock_guard<std::mutex> lock(record.mutex);
    RemoveOne(record.waiting, std::this_thread::get_id());
}

StopScope::StopScope(std::function<bool()> asked) : asked(std::move(asked)), outer(innermostStop) {
    innermostStop = this;
}

StopScope::~StopScope() { innermostStop = outer; }

bool StopScope::Asked() {
    const StopScope* scope = innermostStop;
    return scope != nullptr && scope->asked && scope->asked();
}

} // namespace standin
} // namespace zembrix
