// What the Java owners of peers share beyond the peers themselves: the record that the owner keeps
// the address of, for the SDK interfaces whose Java classes other modules subclass with peers of
// their own (image source adapters, result filters, intermediate-result receivers), and the
// wrapping of a Java listener in an owner of its peer.
#pragma once

#include <utility>

#include "JNICommon.h"
#include "JNIException.h"
#include "JNIHandle.h"
#include "JNIPeer.h"

namespace zembrix_jni {

// The record of a peer in the family of the SDK class I: every native of the owner's class starts at
// it, and it reaches the SDK object, the peer's data and callback table, and the part of the peer
// that runs the defaults. Deleting the record deletes the whole peer. Calls<void> is the family's
// part that runs the defaults, untyped; Calls<I> is that part at the level of I, which every peer of
// the family has.
template <typename I, template <typename> class Calls>
class PeerRecordTmpl {
public:
    PeerRecordTmpl(I* self, I* origin, ClassForJNIData::Data* data, ClassForJNIHead::CallbackParams* params,
                   Calls<void>* baseTmpl) noexcept
        : self(self), origin(origin), data(data), params(params), baseTmpl(baseTmpl) {}
    PeerRecordTmpl(const PeerRecordTmpl&) = delete;
    PeerRecordTmpl& operator=(const PeerRecordTmpl&) = delete;
    virtual ~PeerRecordTmpl() = default;

    const Calls<I>& BaseCalls() const noexcept { return *static_cast<const Calls<I>*>(baseTmpl); }

    I* self;
    I* origin;
    ClassForJNIData::Data* data;
    ClassForJNIHead::CallbackParams* params;
    Calls<void>* baseTmpl;
};

// A peer D on the SDK class S of the family I, with its default part, bound to S's own functions,
// and its record. D declares `callbackParams`, copies the table it is given into it, points the
// record's `params` at it (D is not built while this is) and then calls Initialize(). Further
// constructor arguments go to S.
template <typename D, typename S, typename I, template <typename> class Calls>
class RecordedPeerTmpl : public ClassForJNI<D, S>, public Calls<I>, public PeerRecordTmpl<I, Calls> {
public:
    using Base = ClassForJNI<D, S>;

    template <typename... Args>
    RecordedPeerTmpl(S* origin, RetainedPtr<typename Base::Data> data, Args&&... args)
        : Base(origin, std::move(data), std::forward<Args>(args)...),
          Calls<I>(static_cast<S*>(Base::origin), std::in_place_type<S>),
          PeerRecordTmpl<I, Calls>(static_cast<S*>(this), Base::origin, this->GetData(), nullptr,
                                   static_cast<Calls<void>*>(this)) {}
};

// The table entries behind `wrap` and `find` below: a static method of the Java layer (`clazz`,
// `method`) that wraps a listener in its owner, or answers the address of an owner's peer (0 for
// an object that is no owner). Null gives null or 0 without Java being asked; a Java exception
// raises. The class and method are read inside the frame, which raises their lookup errors.
template <typename Class, typename Method>
jobject CallListenerWrap(JNIEnv* env, const Class& clazz, const Method& method, jobject listener) {
    if (listener == nullptr) return nullptr;
    return JNINativeFrame(env, [&]() -> jobject {
        LocalRef<> wrapper(env, env->CallStaticObjectMethod(clazz, method, listener));
        CheckPendingException(env);
        return wrapper.take();
    });
}

template <typename Class, typename Method>
jlong CallListenerFind(JNIEnv* env, const Class& clazz, const Method& method, jobject wrapper) {
    if (wrapper == nullptr) return 0;
    return JNINativeFrame(env, [&]() -> jlong {
        const jlong instance = env->CallStaticLongMethod(clazz, method, wrapper);
        CheckPendingException(env);
        return instance;
    });
}

// Wraps a Java listener in its owner (`wrap`) and finds the owner's peer (`find`). A wrapping that
// leaves a Java exception pending, or no wrapper, raises here: Java is never asked for the peer of a
// null wrapper.
template <typename Peer, typename Wrap, typename Find>
std::pair<LocalRef<>, Peer*> WrapListener(JNIEnv* env, jobject listener, Wrap&& wrap, Find&& find, const char* name) {
    CheckNull(listener, "listener");
    LocalRef<> wrapper(env, wrap(env, listener));
    CheckPendingException(env);
    CheckNull(wrapper.get(), "listener wrapper");
    const jlong handle = find(env, wrapper.get());
    CheckPendingException(env);
    Peer* peer = CheckHandle<Peer>(handle, name);
    return {std::move(wrapper), peer};
}

} // namespace zembrix_jni
