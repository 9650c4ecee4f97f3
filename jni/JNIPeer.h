// Native peers: implementations of the SDK's callback interfaces that forward each call to a
// Java object. The SDK calls them on its own threads and lets nothing escape them, so a peer's
// virtual function never throws: a callback that cannot complete runs the default instead.
//
// A peer is counted; who holds a reference on it, and for whom:
//  - its Java owner, until it closes (ReleasePeer);
//  - PeerCall: an SDK call running in the peer, for the length of the call;
//  - RegistrationHold: an SDK object that the peer is registered with (its holder: a router, an
//    intermediate-result manager, an adapter), for as long as the SDK may call the peer;
//  - RemovalHold: a removal from a holder, for the length of the removal; it then gives back the
//    holder's RegistrationHolds on the peer;
//  - ReadingHold: a native that reads a pointer the SDK answered, while it reads it;
//  - HoldsOfGoneHolder: every RegistrationHold of a holder being destroyed, given back once it is.
// On the Java side, PeerRegistrations lists the registries (a router's registrations) that an
// owner's peer is registered with, to ask each to let go when the owner closes.
#pragma once

#include <jni.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "JNICommon.h"
#include "JNIException.h"
#include "JNIExit.h"
#include "JNIHandle.h"

namespace zembrix_jni {

class UserDataInJNI {
public:
    UserDataInJNI() noexcept = default;
    virtual ~UserDataInJNI() = default;

    // First argument of every callback of the peer.
    void* userData = nullptr;
};

// A global (strong) or weak global reference to the peer's Java object.
class JObjectDataInJNI {
public:
    JObjectDataInJNI(JNIEnv* env, jobject javaObject, bool strong)
        : object(env, javaObject, strong ? GlobalRef<>::Kind::kStrong : GlobalRef<>::Kind::kWeak) {}
    JObjectDataInJNI(const JObjectDataInJNI&) = delete;
    JObjectDataInJNI& operator=(const JObjectDataInJNI&) = delete;
    // The reference goes with its holder, which attaches the thread for it if it must.
    virtual ~JObjectDataInJNI() = default;

    void ResetWithEnv(JNIEnv* env) noexcept { object.ResetWithEnv(env); }
    // Attaches the calling thread for the deletion if it must; without an environment the
    // reference is left as it is.
    void Reset() noexcept { object.Reset(); }

    GlobalRef<> object;
};

class ClassForJNIHead {
public:
    // The head of every callback table; the slots of the SDK interface's functions follow.
    struct CallbackParams {
        void (*onInitialize)(void* userData);
        void (*onRelease)(void* userData);
    };
};

// Tags naming a peer's data type.
class ClassForJNIData {
public:
    class Data : public UserDataInJNI, public JObjectDataInJNI {
    public:
        Data(JNIEnv* env, jobject javaObject, bool strong) : JObjectDataInJNI(env, javaObject, strong) {}

        // The peer that owns this data, once it is initialised.
        void* nativeObject = nullptr;

        // The counted references to the peer: one of its owner until the owner lets go, one per
        // SDK object that holds the peer (RegistrationHold), one per SDK call running in it (PeerCall).
        std::atomic<unsigned> refs{1};
        // The owner let go: calls that the SDK still makes run the default, not the Java object.
        std::atomic<bool> ownerGone{false};
        // Deletes the peer, once the last reference is given back; set when the owner lets go.
        void (*dispose)(void*) = nullptr;
        void* disposed = nullptr;
    };
};

// One more counted reference to a peer of which the caller holds one already (its owner's, while
// the owner is open, or a hold found under the holds' lock): a count never rises from zero.
void RetainPeer(ClassForJNIData::Data& data) noexcept;

// One more counted reference, unless none is left: the peer is being deleted, and the answer is
// false.
bool TryRetainPeer(ClassForJNIData::Data& data) noexcept;

// Gives one counted reference back. The last one deletes the peer, after the peers that it holds
// itself (an adapter its error listener) are taken from it and before they are given back. On a
// thread inside an SDK callback the deletion goes to the reaper instead (DeferDeletion): a peer
// deleted on a thread that it owns would join that thread, or free what the thread still uses.
void ReleasePeerReference(ClassForJNIData::Data& data) noexcept;

// The owner lets go of the peer, giving back its reference; `dispose(peer)` runs once the last
// reference is given back.
void ReleasePeer(ClassForJNIData::Data& data, void (*dispose)(void*), void* peer) noexcept;

// Whether the calling thread is inside a callback of a peer: the SDK's call on its own thread, or
// a Java thread's SDK call that calls back. Waiting there for the SDK's threads may wait for this
// thread itself.
bool InsideCallback() noexcept;

// The peers whose calls the calling thread is inside, innermost first.
std::vector<const void*> PeersOfThisThread();

class PeerCall;
// Where the calling thread keeps its innermost call. Another thread reads the peers of those calls
// (PeersOfCalls) only while the thread cannot leave them: blocked for good in the JVM's exit.
const PeerCall* const* CallsOfThisThread() noexcept;
std::vector<const void*> PeersOfCalls(const PeerCall* const* calls);

// An SDK call running in a peer: the call holds its own reference, so that a Java callback may
// close the object whose call it runs in, or release the last hold on it, and the peer still lives
// until the call's frame is done with it. The call also counts as a callback of the thread; the
// holds given back inside it go back when the thread's outermost callback returns. A call
// that finds no reference left (the SDK calls an object it no longer holds) takes none: Held() is
// false and the call runs the default, as after the owner let go.
class PeerCall {
public:
    explicit PeerCall(ClassForJNIData::Data& data) noexcept;
    PeerCall(const PeerCall&) = delete;
    PeerCall& operator=(const PeerCall&) = delete;
    ~PeerCall();

    bool Held() const noexcept { return held; }
    // The call runs the default: it found no reference left, or it is an SDK thread's call made
    // once the JVM's exit no longer lets Java serve it (CallbacksRunDefaults).
    bool RunsDefault() const noexcept;

private:
    friend std::vector<const void*> PeersOfCalls(const PeerCall* const* calls);

    ClassForJNIData::Data& data;
    bool held;
    // The call of the thread that this one runs inside, if any.
    const PeerCall* outer;
};

// Runs `task` on the bridge's one reaper thread, in the order posted: the deletions that must not
// run where they were asked for (a peer or a router given back on a thread inside one of their own
// callbacks). The thread starts at the first post and ends at ShutDownDeferredDeletions.
void DeferDeletion(std::function<void()> task) noexcept;

// Runs `task` on the reaper once `delay` has passed, after the tasks posted before it are done: a
// task that found no JNI environment asks again later.
void DeferDeletionAfter(std::chrono::milliseconds delay, std::function<void()> task) noexcept;

// Runs what was posted and ends the reaper thread; from the library's unload. At process exit the
// reaper gets until the exit's bound (JNIExit.h) to finish what it runs before exit-time
// destruction begins, or a few seconds when no exit began.
void ShutDownDeferredDeletions() noexcept;

// Waits until the reaper has nothing to run, or `until`; answers whether it is idle.
bool AwaitDeferredDeletions(std::chrono::steady_clock::time_point until) noexcept;

// What the SDK objects that the bridge serves hold of peers: a router its input, receivers, filters
// and listeners, an intermediate-result manager its receivers, an adapter (by its peer's data) its
// error listener. Each registration holds one counted reference, taken before the SDK is told and
// given back only once the SDK can no longer call the peer: after the SDK's removal or replacement
// returned (which waits for the calls running on other threads), or after the holder itself is
// destroyed. A removal gives back only the holds that were complete when it began, so whatever the
// order in which threads register and remove, a peer that the SDK holds has a hold here.
class RegistrationHold {
public:
    // A set registration (receivers, filters, listeners): `key` is the pointer the holder knows
    // the peer by.
    static RegistrationHold Add(const void* holder, const void* key, ClassForJNIData::Data& data);
    // The holder's one slot (a router's input, an adapter's error listener) gets `key`, or is
    // emptied for a null key: the peers in the slot before are given back once Keep() ran.
    static RegistrationHold Replace(const void* holder, const void* key, ClassForJNIData::Data* data);

    RegistrationHold(RegistrationHold&& other) noexcept;
    RegistrationHold(const RegistrationHold&) = delete;
    RegistrationHold& operator=(const RegistrationHold&) = delete;
    RegistrationHold& operator=(RegistrationHold&&) = delete;
    // Without Keep(), the SDK refused: the new hold goes back and the slot's holds stay.
    ~RegistrationHold();

    // The SDK took the peer.
    void Keep() noexcept;

    // The replacement would wait for a call into the peer it replaces that the thread exiting from
    // inside a callback never ends: the caller leaves the SDK's slot as it is, and keeps nothing.
    bool WaitsForExit() const noexcept { return waitsForExit; }

    // Counts the replacements of the holder's slot that began or ended; kChanging while one runs.
    // The same answer before and after a read of the SDK's slot means the bridge changed nothing
    // meanwhile.
    static constexpr std::uint64_t kChanging = ~std::uint64_t{0};
    static std::uint64_t SlotVersion(const void* holder) noexcept;

private:
    RegistrationHold() = default;
    void EndReplacement() noexcept;

    const void* holder = nullptr;
    std::uint64_t id = 0;
    std::vector<std::uint64_t> replaced;
    // A replacement of the slot, which ends with Keep() or the refusal.
    bool replacing = false;
    bool waitsForExit = false;
};

// A removal of `key` from the holder. While it lives the peer is held (when the holder held it),
// so the caller may read through `key`; Done() once the SDK's removal returned gives back the holds
// complete when it began.
class RemovalHold {
public:
    RemovalHold(const void* holder, const void* key);
    RemovalHold(const RemovalHold&) = delete;
    RemovalHold& operator=(const RemovalHold&) = delete;
    ~RemovalHold();

    // Whether the holder holds the peer; when not, the SDK does not hold it either. False as well
    // when the SDK's removal would wait for the thread exiting from inside a call into the peer:
    // the peer then stays registered, and held.
    bool Held() const noexcept { return data != nullptr; }
    // The peer's data, while held.
    const void* Peer() const noexcept { return data; }
    void Done() noexcept;

private:
    const void* holder;
    ClassForJNIData::Data* data = nullptr;
    std::vector<std::uint64_t> holds;
};

// A counted reference, for the scope, on the peer that `holder` holds under `key` (in its slot or
// one of its sets, kept or about to be), taken under the holds' lock: a pointer that the SDK answered
// is read while this lives, once Get() found it held. Null when no such hold is left.
class ReadingHold {
public:
    ReadingHold(const void* holder, const void* key);
    ReadingHold(const ReadingHold&) = delete;
    ReadingHold& operator=(const ReadingHold&) = delete;
    ~ReadingHold();

    ClassForJNIData::Data* Get() const noexcept { return data; }

private:
    ClassForJNIData::Data* data = nullptr;
};

// Every hold of a holder that goes, taken before it is destroyed (its address may serve a new
// holder afterwards) and given back when this goes: after the SDK object was destroyed and its
// threads joined.
class HoldsOfGoneHolder {
public:
    explicit HoldsOfGoneHolder(const void* holder) noexcept;
    HoldsOfGoneHolder(const HoldsOfGoneHolder&) = delete;
    HoldsOfGoneHolder& operator=(const HoldsOfGoneHolder&) = delete;
    ~HoldsOfGoneHolder();

private:
    std::vector<ClassForJNIData::Data*> peers;
};

// Whether `holder` holds one of `peers` (ClassForJNIData::Data pointers), or holds a peer that holds
// one itself (a router its input, which holds its error listener).
bool HoldsAnyOf(const void* holder, const std::vector<const void*>& peers);

// A family of interfaces may give its peers a data type of its own by specialising this for its
// interface with a nested Data; interfaces derived from it share that by deriving from it.
template <typename B>
class ClassForJNIDataTmpl;

template <>
class ClassForJNIDataTmpl<void> : public ClassForJNIData {};

template <typename B>
class ClassForJNIDataTmpl : public ClassForJNIDataTmpl<void> {};

template <typename D, typename B>
class ClassForJNIDataAdapter : public ClassForJNIDataTmpl<B> {
public:
    class Data : public ClassForJNIDataTmpl<B>::Data {
    public:
        using Base = typename ClassForJNIDataTmpl<B>::Data;
        using Base::Base;
    };
};

// The base of the peer D of the SDK interface B. D derives from it, keeps its copy of the
// callback table in an accessible member `callbackParams` (a struct deriving from
// ClassForJNIHead::CallbackParams whose slots follow B's virtual functions), calls Initialize()
// at the end of its constructor and Release() at the start of its destructor.
template <typename D, typename B>
class ClassForJNI : public B, public ClassForJNIHead, public ClassForJNIDataAdapter<D, B> {
public:
    using SDKInterface = B;
    using Data = typename ClassForJNIDataAdapter<D, B>::Data;

    // A null origin makes the peer its own origin; further arguments go to B.
    template <typename... Args>
    ClassForJNI(B* origin, RetainedPtr<Data> data, Args&&... args)
        : B(std::forward<Args>(args)...), origin(origin != nullptr ? origin : this), data(std::move(data)) {}

    ClassForJNI(const ClassForJNI&) = delete;
    ClassForJNI& operator=(const ClassForJNI&) = delete;
    // Not `override`: some SDK interfaces have no virtual destructor and are never deleted through.
    ~ClassForJNI() = default;

    void Initialize() noexcept {
        data->nativeObject = static_cast<D*>(this);
        InvokeCallable(Head().onInitialize);
    }
    void Release() noexcept { InvokeCallable(Head().onRelease); }

    Data* GetData() const noexcept { return data.get(); }

    // Runs the callback with the peer's user data. When the slot is empty or the callback fails
    // (any exception: nothing is raised in Java for it), runs `fallback` with the same arguments
    // and returns its result; so does a call that comes once the owner let go of the peer.
    // The call counts as running in the peer (PeerCall) until it returns.
    template <typename Default, typename R, typename... Params, typename... Args>
    R InvokeCallableWithDefault(Default&& fallback, R (*callback)(void*, Params...), Args&&... args) const noexcept {
        PeerCall running(*data);
        if (running.RunsDefault() || data->ownerGone.load(std::memory_order_acquire)) callback = nullptr;
        return Run(std::forward<Default>(fallback), callback, std::forward<Args>(args)...);
    }

    // As above with no default: a missing or failed callback gives the zero value. For the life-cycle
    // hooks, which run while the peer is made and deleted.
    template <typename R, typename... Params, typename... Args>
    R InvokeCallable(R (*callback)(void*, Params...), Args&&... args) const noexcept {
        return Run(
            [](auto&&...) -> R {
                if constexpr (!std::is_void_v<R>) return R{};
            },
            callback, std::forward<Args>(args)...);
    }

protected:
    // Where the default behaviour goes when it is another object than the peer.
    B* origin;

private:
    template <typename Default, typename R, typename... Params, typename... Args>
    R Run(Default&& fallback, R (*callback)(void*, Params...), Args&&... args) const noexcept {
        if (callback != nullptr) {
            try {
                return callback(data->userData, args...);
            } catch (...) {
                // The default runs in its place.
            }
        }
        try {
            return fallback(args...);
        } catch (...) {
            if constexpr (!std::is_void_v<R>) return R{};
        }
    }

    const ClassForJNIHead::CallbackParams& Head() const noexcept {
        return static_cast<const D*>(this)->callbackParams;
    }

    RetainedPtr<Data> data;
};

// The first step of a callback: the environment (null when none can be had; the callback then
// returns at once), the user data read as T, and the thread context, which keeps the thread
// attached while the caller holds the triple and detaches it at the end if it attached it. The
// thread is noted as one in a callback (NoteCallbackThread), should its Java call exit.
template <typename T>
std::tuple<JNIEnv*, T&, JNIThreadContext> GetCallbackContext(void* userData) noexcept {
    JNIThreadContext context = MakeJNIThreadContext();
    JNIEnv* env = context.IsAttached() ? context.GetEnv() : nullptr;
    if (env != nullptr) NoteCallbackThread(env);
    return {env, *static_cast<T*>(userData), std::move(context)};
}

// A callback that cannot complete. Nothing is raised in Java; the peer runs its default.
class CallbackFailedException : public JNIException {
public:
    void throw_env_exception(JNIEnv*) const override {}
};

// The Java object of a callback as a local reference, taken from the data's reference. A
// collected object, or a Java exception already pending on the thread, fails the callback.
LocalRef<> GetCallbackObject(JNIEnv* env, const JObjectDataInJNI& data);

// Call after each Java call of a callback: a pending Java exception is reported and cleared and
// the callback fails, so that the call's result is not used and the default runs.
void CheckCallbackException(JNIEnv* env);

// The data of a new peer: a weak global reference to the Java object, with the user data
// pointing at the data itself.
template <typename Data>
RetainedPtr<Data> MakePeerData(JNIEnv* env, jobject javaObject) {
    RetainedPtr<Data> data = MakeRetained<Data>(env, javaObject, false);
    CheckPendingException(env);
    data->userData = data.get();
    return data;
}

// Builds a peer after its creator's null test and creation check: the data, a callback table
// with every slot null that `fill(env, &table)` fills, then D from (origin, table, data, further
// arguments). The caller hands the peer's handle to Java, which owns it from then on.
template <typename D, typename Fill, typename... Args>
std::unique_ptr<D> MakePeer(JNIEnv* env, jobject javaObject, typename D::SDKInterface* origin, Fill&& fill,
                            Args&&... args) {
    auto data = MakePeerData<typename D::Data>(env, javaObject);
    typename D::CallbackParams params{};
    fill(env, &params);
    return std::make_unique<D>(origin, params, std::move(data), std::forward<Args>(args)...);
}

// The destroy native of a peer: deletes the object behind the handle through its virtual
// destructor; 0 does nothing. T is what the handle points at (the peer, or the record inside a
// template peer).
template <typename T>
void DestroyPeerHandle(jlong handle) noexcept {
    if (handle == 0) return;
    T* object = HandleToPointer<T>(handle);
    ClassForJNIData::Data* data = nullptr;
    if constexpr (std::is_base_of_v<ClassForJNIHead, T>) {
        data = object->GetData();
    } else {
        data = object->data;
    }
    ReleasePeer(*data, [](void* peer) { delete static_cast<T*>(peer); }, object);
}

} // namespace zembrix_jni
