// The JVM's exit as the bridge meets it. The SDK's threads may run while the JVM exits: inside a
// Java callback (where the exiting VM soon blocks them), in the SDK's code, or idling there. The
// exit has three steps:
//  1. It begins (the JVM's shutdown hooks start): the bridge notes which thread exits and, when that
//     thread is inside callbacks, the peers it is inside. That thread never returns from them, so no
//     stop or close waits for a thread of an SDK object that may be calling it (ExitingThreadMayServe).
//     A callback that calls System.exit once the exit has begun, or at the same moment, is blocked
//     by the JVM for good: the bridge's Java hook finds such threads and the bridge notes their
//     peers alike (ExitsBlocked).
//  2. The bridge's own hook (beside the user's hooks, which may still stop, close and join anything):
//     what modules run is stopped, and waited for within the exit's bound; then the SDK's threads no
//     longer reach Java, and their callbacks run the SDK's defaults.
//  3. Once every hook has ended (at the JVM's death, or else from the C runtime's exit; before
//     exit-time destruction either way): an SDK thread at a callback's edge stays where it is, and
//     the exit waits, within the same bound, for the SDK threads that run the SDK's code between
//     callbacks; not for those that idle there.
// A halt runs no hook: its exit begins at the JVM's death, where the three steps run in turn on the
// halting thread.
// From the beginning on, no wait of the bridge for the SDK's threads outlasts the exit's bound
// (RunWithinExitBound).
#pragma once

#include <jni.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

namespace zembrix_jni {

// --- the calling thread's callbacks (PeerCall) ---

// The thread's outermost callback begins: once the exit's last step has begun, an SDK thread (a
// thread the JVM does not know) stays here for good.
void EnterOutermostCallback() noexcept;
// The thread's outermost callback returns; an SDK thread stays here once the exit's last step began.
void LeaveOutermostCallback() noexcept;
// Whether the calling thread's current callbacks run the SDK's defaults, not Java: an SDK thread's,
// entered once the exit's second step has ended.
bool CallbacksRunDefaults() noexcept;
// Once the thread's outermost callback returns, the SDK thread idles until its next callback (a
// fetching thread between two fetches), instead of running SDK code: the exit does not wait for it.
void IdlesAfterThisCallback() noexcept;
// The thread, inside a callback that is about to call Java, is known by its Java thread's id until
// its outermost callback returns, so that a System.exit it calls there can be told (ExitsBlocked).
void NoteCallbackThread(JNIEnv* env) noexcept;
// The class that NoteCallbackThread asks; from JNI_OnLoad.
void InstallCallbackThreadClass() noexcept;

// --- the exit's steps ---

// How long the exit waits, in all, for what runs to stop: a callback stuck in Java delays it once.
constexpr std::chrono::seconds kExitWait{5};
// How often a wait of the exit looks again whether an exiting thread may serve what it waits for.
constexpr std::chrono::milliseconds kExitLookAgain{10};
// How long the SDK's threads get to wind down before the first at a callback's edge stays there:
// long enough for a stopped router to stop its input, and for the threads of a stopped run to end
// the images they capture.
constexpr std::chrono::milliseconds kExitWindDown{200};

// Step 1, on the thread that exits, as the JVM starts its shutdown hooks.
void ExitBegins() noexcept;

// The JVM's death, which a halt meets too, runs step 3 (and for a halt the steps before): from
// JNI_OnLoad until JNI_OnUnload, whose library would be gone by then.
void WatchForVMDeath(JavaVM* vm) noexcept;
void StopWatchingForVMDeath() noexcept;

// Threads, by their Java ids, that the JVM blocks for good in a System.exit called once the exit
// had begun: those inside callbacks exit from there, like the thread that exits.
void ExitsBlocked(const jlong* ids, std::size_t count) noexcept;

// Whether an exit began inside a callback that may run on a thread of one of `objects`: an SDK
// object that holds a peer which an exiting thread is inside (a router its receivers, filters,
// listeners and input; an intermediate-result manager its receivers; an adapter its error listener,
// and what its input holds), or a peer it is inside itself. A stop or close of such an object must
// not wait for its threads: the exiting thread would be one of them. So is an object that a call
// left running past the exit's bound runs in (RunWithinExitBound): it must be neither waited for
// nor deleted.
bool ExitingThreadMayServe(std::initializer_list<const void*> objects) noexcept;
// Whether an exit began inside a callback of this peer: a removal or replacement of it, which waits
// for the calls into it, would wait for the exiting thread.
// `data` is the peer's ClassForJNIData::Data.
bool ExitingThreadInside(const void* data) noexcept;

// Runs `call`, an SDK call that may wait for the SDK's threads, that runs in `objects`: before the
// exit begins, here. Once it has begun, not at all when an exiting thread may serve one of
// `objects`; else inside a callback (where such calls wait for no thread) here, and elsewhere on a
// thread of its own, waited for until it returns, until the exit's bound or until an exiting thread
// may serve one of `objects`. A call left running keeps `objects` from being waited for or deleted
// until it returns. Answers whether `call` ran to its end; it captures what it uses by value, since
// it may outlive the caller.
bool RunWithinExitBound(std::initializer_list<const void*> objects, std::function<void()> call);

// As RunWithinExitBound, answering what `call` returned, or nothing.
template <typename Call>
auto CallWithinExitBound(std::initializer_list<const void*> objects, Call call) -> std::optional<decltype(call())> {
    auto answer = std::make_shared<std::optional<decltype(call())>>();
    if (!RunWithinExitBound(objects, [answer, call]() mutable { *answer = call(); })) return std::nullopt;
    return std::move(*answer);
}

// What a module stops at exit, on the hook's thread: asks what it runs to stop without waiting, then
// waits for it until `deadline` at the most. Set by the module's load hook.
using ExitStep = void (*)(std::chrono::steady_clock::time_point deadline);
void SetExitStep(ExitStep step) noexcept;

// Step 2, on the bridge's shutdown hook's thread.
void SettleForExit() noexcept;

// The exit's bound, from the moment it began; the epoch while no exit began.
std::chrono::steady_clock::time_point ExitDeadline() noexcept;

} // namespace zembrix_jni
