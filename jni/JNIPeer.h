// Native peers: implementations of the SDK's callback interfaces that forward each call to a
// Java object. The SDK calls them on its own threads and lets nothing escape them, so a peer's
// virtual function never throws: a callback that cannot complete runs the default instead.
#pragma once

#include <jni.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include "JNICommon.h"
#include "JNIException.h"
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
    JObjectDataInJNI(JNIEnv* env, jobject javaObject, bool strong);
    JObjectDataInJNI(const JObjectDataInJNI&) = delete;
    JObjectDataInJNI& operator=(const JObjectDataInJNI&) = delete;
    virtual ~JObjectDataInJNI() { Reset(); }

    void ResetWithEnv(JNIEnv* env) noexcept;
    // Attaches the calling thread for the deletion if it must; without an environment the
    // reference is left as it is.
    void Reset() noexcept;

    jobject object = nullptr;
    bool strong = false;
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

        // Bit 0: the owner let go of the peer; the bits above count the SDK calls running in it.
        std::atomic<unsigned> calls{0};
        // Deletes the peer, once the owner let go and the last call left.
        void (*dispose)(void*) = nullptr;
        void* disposed = nullptr;
    };
};

// An SDK call running in a peer. A Java callback may close the object whose call it runs in, or
// another SDK thread may still be inside the peer when Java destroys it: the last call out then
// deletes the peer, after the call's own frame is done with it.
class PeerCall {
public:
    explicit PeerCall(ClassForJNIData::Data& data) noexcept : data(data) {
        data.calls.fetch_add(2, std::memory_order_acq_rel);
    }
    PeerCall(const PeerCall&) = delete;
    PeerCall& operator=(const PeerCall&) = delete;
    ~PeerCall() {
        if (data.calls.fetch_sub(2, std::memory_order_acq_rel) == 3) data.dispose(data.disposed);
    }

private:
    ClassForJNIData::Data& data;
};

// The owner lets go of the peer: `dispose(peer)` runs now, or when the last call running in the
// peer leaves it.
void ReleasePeer(ClassForJNIData::Data& data, void (*dispose)(void*), void* peer) noexcept;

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
    // and returns its result.
    // The call counts as running in the peer (PeerCall) until it returns.
    template <typename Default, typename R, typename... Params, typename... Args>
    R InvokeCallableWithDefault(Default&& fallback, R (*callback)(void*, Params...), Args&&... args) const noexcept {
        PeerCall running(*data);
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
// attached while the caller holds the triple and detaches it at the end if it attached it.
template <typename T>
std::tuple<JNIEnv*, T&, JNIThreadContext> GetCallbackContext(void* userData) noexcept {
    JNIThreadContext context = MakeJNIThreadContext();
    JNIEnv* env = context.IsAttached() ? context.GetEnv() : nullptr;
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
