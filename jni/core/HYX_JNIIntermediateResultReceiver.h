// The core's peer template for intermediate-result receivers: a module builds its receiver peer D
// for the SDK receiver class S on it. Java keeps the address of the peer's record.
#pragma once

#include <jni.h>

#include <type_traits>
#include <utility>

#include "HYX_JNIShares.h"
#include "JNIPeer.h"
#include "JNIPeerOwners.h"
#include "ZembrixCore.h"

namespace zembrix_hyx_jni {

using zembrix::intermediate_results::CAbstractIntermediateResultReceiver;

// Base-call levels: each calls S's own implementation (qualified, not virtual) on the target.
template <typename S>
class AbstractIntermediateResultReceiverForJNIBaseTmpl;

template <>
class AbstractIntermediateResultReceiverForJNIBaseTmpl<void> {
public:
    explicit AbstractIntermediateResultReceiverForJNIBaseTmpl(void* target) noexcept : target(target) {}

    // The object whose own implementations are the defaults: the peer's origin, as its SDK class.
    void* target;
};

template <>
class AbstractIntermediateResultReceiverForJNIBaseTmpl<CAbstractIntermediateResultReceiver>
    : public AbstractIntermediateResultReceiverForJNIBaseTmpl<void> {
public:
    using Level = AbstractIntermediateResultReceiverForJNIBaseTmpl;
    using ResultCall = void (*)(void* target, CIntermediateResult* result, const IntermediateResultExtraInfo* info,
                                const Level* level);
    using UnitCall = void (*)(void* target, CIntermediateResultUnit* unit, const IntermediateResultExtraInfo* info,
                              const Level* level);

    // T is the SDK class whose implementations run; the receiver base implements none of them.
    template <typename T>
    explicit AbstractIntermediateResultReceiverForJNIBaseTmpl(T* target) noexcept
        : AbstractIntermediateResultReceiverForJNIBaseTmpl<void>(static_cast<void*>(target)) {
        static_assert(std::is_base_of_v<CAbstractIntermediateResultReceiver, T>, "T is a receiver class");
        if constexpr (std::is_same_v<T, CAbstractIntermediateResultReceiver>) {
            onTaskResultsReceived = [](void*, CIntermediateResult*, const IntermediateResultExtraInfo*, const Level*) {};
            onUnitResultReceived = [](void*, CIntermediateResultUnit*, const IntermediateResultExtraInfo*, const Level*) {};
            onTaskResultsReceivedInner = [](void*, CIntermediateResult*, const IntermediateResultExtraInfo*,
                                            const Level*) {};
        } else {
            onTaskResultsReceived = [](void* self, CIntermediateResult* result, const IntermediateResultExtraInfo* info,
                                       const Level*) { static_cast<T*>(self)->T::OnTaskResultsReceived(result, info); };
            onUnitResultReceived = [](void* self, CIntermediateResultUnit* unit, const IntermediateResultExtraInfo* info,
                                      const Level*) { static_cast<T*>(self)->T::OnUnitResultReceived(unit, info); };
            onTaskResultsReceivedInner = [](void* self, CIntermediateResult* result,
                                            const IntermediateResultExtraInfo* info, const Level*) {
                static_cast<T*>(self)->T::OnTaskResultsReceivedInner(result, info);
            };
        }
        getAIRR = [](void* self) -> CAbstractIntermediateResultReceiver* { return static_cast<T*>(self); };
    }

    void BaseOnTaskResultsReceived(CIntermediateResult* result, const IntermediateResultExtraInfo* info) const {
        onTaskResultsReceived(target, result, info, this);
    }
    void BaseOnUnitResultReceived(CIntermediateResultUnit* unit, const IntermediateResultExtraInfo* info) const {
        onUnitResultReceived(target, unit, info, this);
    }
    void BaseOnTaskResultsReceivedInner(CIntermediateResult* result, const IntermediateResultExtraInfo* info) const {
        onTaskResultsReceivedInner(target, result, info, this);
    }
    CAbstractIntermediateResultReceiver* GetAIRR() const { return getAIRR(target); }
    // The receiver's own parameters, which it keeps owning.
    zembrix::intermediate_results::CObservationParameters* BaseGetObservationParameters() const {
        return GetAIRR()->GetObservationParameters();
    }

    ResultCall onTaskResultsReceived = nullptr;
    UnitCall onUnitResultReceived = nullptr;
    ResultCall onTaskResultsReceivedInner = nullptr;
    CAbstractIntermediateResultReceiver* (*getAIRR)(void* target) = nullptr;
};

// The callback table of a peer for S: the head, then one entry per callback of S, user data first.
template <typename S>
struct AbstractIntermediateResultReceiverForJNIHeadTmpl;

template <>
struct AbstractIntermediateResultReceiverForJNIHeadTmpl<CAbstractIntermediateResultReceiver> {
    struct CallbackParams : zembrix_jni::ClassForJNIHead::CallbackParams {
        void (*onTaskResultsReceived)(void* userData, CIntermediateResult* result,
                                      const IntermediateResultExtraInfo* info);
        void (*onUnitResultReceived)(void* userData, CIntermediateResultUnit* unit,
                                     const IntermediateResultExtraInfo* info);
        void (*onTaskResultsReceivedInner)(void* userData, CIntermediateResult* result,
                                           const IntermediateResultExtraInfo* info);
    };
};

struct AbstractIntermediateResultReceiver_CallbackParams
    : AbstractIntermediateResultReceiverForJNIHeadTmpl<CAbstractIntermediateResultReceiver>::CallbackParams {};

// A receiver class that adds no callbacks of its own has the base's table and level; one that adds
// callbacks specialises both.
template <typename S>
struct AbstractIntermediateResultReceiverForJNIHeadTmpl
    : AbstractIntermediateResultReceiverForJNIHeadTmpl<CAbstractIntermediateResultReceiver> {};

template <typename S>
class AbstractIntermediateResultReceiverForJNIBaseTmpl
    : public AbstractIntermediateResultReceiverForJNIBaseTmpl<CAbstractIntermediateResultReceiver> {
public:
    using AbstractIntermediateResultReceiverForJNIBaseTmpl<CAbstractIntermediateResultReceiver>::
        AbstractIntermediateResultReceiverForJNIBaseTmpl;
};

// What Java's handle points at: a base of the peer, whose virtual destructor frees the whole peer.
using AbstractIntermediateResultReceiverForJNITable =
    zembrix_jni::PeerRecordTmpl<CAbstractIntermediateResultReceiver, AbstractIntermediateResultReceiverForJNIBaseTmpl>;

// The peer template. D declares its callback table `callbackParams` (a table of S), passes its
// address to this constructor, copies the table it was given into it and then calls Initialize();
// its destructor calls Release() first.
template <typename D, typename S>
class AbstractIntermediateResultReceiverForJNITmpl : public zembrix_jni::ClassForJNI<D, S>,
                                                     public AbstractIntermediateResultReceiverForJNIBaseTmpl<S>,
                                                     public AbstractIntermediateResultReceiverForJNITable {
    using Peer = zembrix_jni::ClassForJNI<D, S>;
    using BaseLevel = AbstractIntermediateResultReceiverForJNIBaseTmpl<S>;

public:
    using CallbackParams = typename AbstractIntermediateResultReceiverForJNIHeadTmpl<S>::CallbackParams;

    AbstractIntermediateResultReceiverForJNITmpl(S* origin, zembrix_jni::RetainedPtr<typename Peer::Data> data,
                                                 CallbackParams* params)
        : Peer(origin, std::move(data)),
          BaseLevel(static_cast<S*>(this->Peer::origin)),
          AbstractIntermediateResultReceiverForJNITable(this, this->Peer::origin, this->GetData(), params,
                                                        static_cast<AbstractIntermediateResultReceiverForJNIBaseTmpl<void>*>(
                                                            static_cast<BaseLevel*>(this))),
          callbacks(params) {}

    void OnTaskResultsReceived(CIntermediateResult* result, const IntermediateResultExtraInfo* info) override {
        this->InvokeCallableWithDefault(
            [this](CIntermediateResult* r, const IntermediateResultExtraInfo* i) { this->BaseOnTaskResultsReceived(r, i); },
            callbacks->onTaskResultsReceived, result, info);
    }

    void OnUnitResultReceived(CIntermediateResultUnit* unit, const IntermediateResultExtraInfo* info) override {
        this->InvokeCallableWithDefault(
            [this](CIntermediateResultUnit* u, const IntermediateResultExtraInfo* i) { this->BaseOnUnitResultReceived(u, i); },
            callbacks->onUnitResultReceived, unit, info);
    }

    void OnTaskResultsReceivedInner(CIntermediateResult* result, const IntermediateResultExtraInfo* info) override {
        this->InvokeCallableWithDefault(
            [this](CIntermediateResult* r, const IntermediateResultExtraInfo* i) {
                this->BaseOnTaskResultsReceivedInner(r, i);
            },
            callbacks->onTaskResultsReceivedInner, result, info);
    }

private:
    CallbackParams* callbacks;
};

} // namespace zembrix_hyx_jni
