// Peers of the router's callback interfaces: the result receiver, the result filter template that
// the utility module's cross filter reuses, and the capture-state and image-source-state listeners.
#pragma once

#include <jni.h>

#include <utility>

#include "JNICheckAbility.h"
#include "JNIPeer.h"
#include "JNIPeerOwners.h"
#include "PUL_JNIShares.h"
#include "ZembrixOrvantaRouter.h"

namespace zembrix_pul_jni {

using zembrix::basic_structures::COriginalImageResultItem;
using zembrix::kex::CDecodedBarcodesResult;
using zembrix::mav::CParsedResult;
using zembrix::nio::CRecognizedTextLinesResult;
using zembrix::pul::CaptureState;
using zembrix::pul::CCaptureStateListener;
using zembrix::pul::CImageSourceStateListener;
using zembrix::pul::ImageSourceState;
using zembrix::suh::CProcessedDocumentResult;
using zembrix_jni::ClassForJNI;
using zembrix_jni::ClassForJNIData;
using zembrix_jni::ClassForJNIHead;
using zembrix_jni::RetainedPtr;

// --- result receiver ---

class CapturedResultReceiverForJNI final : public ClassForJNI<CapturedResultReceiverForJNI, CCapturedResultReceiver> {
public:
    // Each pointer gets the peer's userData and the result. The entries of TypedUpCalls and
    // CapturedResultUpCall match these signatures.
    struct CallbackParams : ClassForJNIHead::CallbackParams {
        // Only the receiver has the whole captured-result callback.
        void (*onCapturedResultReceived)(void* userData, CCapturedResult* result);
        void (*onOriginalImageResultReceived)(void* userData, COriginalImageResultItem* result);
        void (*onDecodedBarcodesReceived)(void* userData, CDecodedBarcodesResult* result);
        void (*onRecognizedTextLinesReceived)(void* userData, CRecognizedTextLinesResult* result);
        void (*onProcessedDocumentResultReceived)(void* userData, CProcessedDocumentResult* result);
        void (*onParsedResultsReceived)(void* userData, CParsedResult* result);
    };

    // The params are copied into callbackParams before Initialize runs in the body, so they are in
    // place before Initialize.
    CapturedResultReceiverForJNI(CCapturedResultReceiver* origin, const CallbackParams& params, RetainedPtr<Data> data)
        : ClassForJNI(origin, std::move(data)), callbackParams(params) {
        Initialize();
    }
    // Release runs here, while the derived object and its callbackParams still exist.
    ~CapturedResultReceiverForJNI() override { Release(); }

    // Tries the Java up-call first; when it fails, the lambda's Base method runs instead.
    void OnCapturedResultReceived(CCapturedResult* result) override {
        InvokeCallableWithDefault([this](CCapturedResult* r) { BaseOnCapturedResultReceived(r); },
                                  callbackParams.onCapturedResultReceived, result);
    }
    void OnOriginalImageResultReceived(COriginalImageResultItem* result) override {
        InvokeCallableWithDefault([this](COriginalImageResultItem* r) { BaseOnOriginalImageResultReceived(r); },
                                  callbackParams.onOriginalImageResultReceived, result);
    }
    void OnDecodedBarcodesReceived(CDecodedBarcodesResult* result) override {
        InvokeCallableWithDefault([this](CDecodedBarcodesResult* r) { BaseOnDecodedBarcodesReceived(r); },
                                  callbackParams.onDecodedBarcodesReceived, result);
    }
    void OnRecognizedTextLinesReceived(CRecognizedTextLinesResult* result) override {
        InvokeCallableWithDefault([this](CRecognizedTextLinesResult* r) { BaseOnRecognizedTextLinesReceived(r); },
                                  callbackParams.onRecognizedTextLinesReceived, result);
    }
    void OnProcessedDocumentResultReceived(CProcessedDocumentResult* result) override {
        InvokeCallableWithDefault([this](CProcessedDocumentResult* r) { BaseOnProcessedDocumentResultReceived(r); },
                                  callbackParams.onProcessedDocumentResultReceived, result);
    }
    void OnParsedResultsReceived(CParsedResult* result) override {
        InvokeCallableWithDefault([this](CParsedResult* r) { BaseOnParsedResultsReceived(r); },
                                  callbackParams.onParsedResultsReceived, result);
    }

    // The default of each callback: the origin's, when it is another receiver, then the SDK's own.
    void BaseOnCapturedResultReceived(CCapturedResult* result) {
        // The check keeps a peer that is its own origin from calling its own virtual override
        // again without end. The qualified SDK call skips virtual dispatch, so it cannot loop back
        // into this override.
        if (origin != this) origin->OnCapturedResultReceived(result);
        CCapturedResultReceiver::OnCapturedResultReceived(result);
    }
    void BaseOnOriginalImageResultReceived(COriginalImageResultItem* result) {
        // Same pattern: forward to another origin, then run the SDK's own handler.
        if (origin != this) origin->OnOriginalImageResultReceived(result);
        CCapturedResultReceiver::OnOriginalImageResultReceived(result);
    }
    void BaseOnDecodedBarcodesReceived(CDecodedBarcodesResult* result) {
        // Same pattern for decoded barcodes.
        if (origin != this) origin->OnDecodedBarcodesReceived(result);
        CCapturedResultReceiver::OnDecodedBarcodesReceived(result);
    }
    void BaseOnRecognizedTextLinesReceived(CRecognizedTextLinesResult* result) {
        // Same pattern for recognized text lines.
        if (origin != this) origin->OnRecognizedTextLinesReceived(result);
        CCapturedResultReceiver::OnRecognizedTextLinesReceived(result);
    }
    void BaseOnProcessedDocumentResultReceived(CProcessedDocumentResult* result) {
        // Same pattern for processed documents.
        if (origin != this) origin->OnProcessedDocumentResultReceived(result);
        CCapturedResultReceiver::OnProcessedDocumentResultReceived(result);
    }
    void BaseOnParsedResultsReceived(CParsedResult* result) {
        // Same pattern for parsed results.
        if (origin != this) origin->OnParsedResultsReceived(result);
        CCapturedResultReceiver::OnParsedResultsReceived(result);
    }

    // A copy held by value, so the caller's params need not outlive the peer.
    CallbackParams callbackParams;
};

// --- result filter template ---

template <typename S>
class CapturedResultFilterForJNIHeadTmpl {
public:
    // Unlike the receiver's, these params carry clearStatus and init, and they have no
    // whole-result callback. S is not used in the struct.
    struct CallbackParams : ClassForJNIHead::CallbackParams {
        void (*onOriginalImageResultReceived)(void* userData, COriginalImageResultItem* result);
        void (*onDecodedBarcodesReceived)(void* userData, CDecodedBarcodesResult* result);
        void (*onRecognizedTextLinesReceived)(void* userData, CRecognizedTextLinesResult* result);
        void (*onProcessedDocumentResultReceived)(void* userData, CProcessedDocumentResult* result);
        void (*onParsedResultsReceived)(void* userData, CParsedResult* result);
        // A null pointer here leaves ClearStatus with no Java up-call.
        void (*clearStatus)(void* userData);
        // A null pointer here leaves Init with no Java up-call.
        void (*init)(void* userData, COrvantaRouter* router);
    };
};

// A named type for the CCapturedResultFilter instantiation.
// InitCapturedResultFilterCallbackParamsImpl and Params() use this type.
struct CapturedResultFilterForJNI_CallbackParams
    : CapturedResultFilterForJNIHeadTmpl<CCapturedResultFilter>::CallbackParams {};

// The primary template is only declared; only the void and CCapturedResultFilter specializations
// below are defined.
template <typename S>
class CapturedResultFilterForJNIBaseTmpl;

// The SDK filter that receives the default behaviour.
template <>
class CapturedResultFilterForJNIBaseTmpl<void> {
public:
    // The target is kept untyped; the derived specialization's lambdas cast it back to the T they
    // were built with.
    explicit CapturedResultFilterForJNIBaseTmpl(void* target) noexcept : target(target) {}
    void* target;
};

// The default behaviour: the operations of the target's own class T, called by qualified name.
template <>
class CapturedResultFilterForJNIBaseTmpl<CCapturedResultFilter> : public CapturedResultFilterForJNIBaseTmpl<void> {
public:
    // The in_place_type_t tag names T explicitly. Each lambda captures nothing, so it converts to
    // a plain function pointer. It calls T's operation by qualified name, which skips virtual
    // dispatch; for T = CCapturedResultFilter, originalImage runs
    // CCapturedResultFilter::OnOriginalImageResultReceived even when the target is a peer that
    // overrides it.
    template <typename T>
    CapturedResultFilterForJNIBaseTmpl(T* target, std::in_place_type_t<T>) noexcept
        : CapturedResultFilterForJNIBaseTmpl<void>(target),
          originalImage([](void* t, COriginalImageResultItem* r) { static_cast<T*>(t)->T::OnOriginalImageResultReceived(r); }),
          decodedBarcodes([](void* t, CDecodedBarcodesResult* r) { static_cast<T*>(t)->T::OnDecodedBarcodesReceived(r); }),
          textLines([](void* t, CRecognizedTextLinesResult* r) { static_cast<T*>(t)->T::OnRecognizedTextLinesReceived(r); }),
          document([](void* t, CProcessedDocumentResult* r) { static_cast<T*>(t)->T::OnProcessedDocumentResultReceived(r); }),
          parsed([](void* t, CParsedResult* r) { static_cast<T*>(t)->T::OnParsedResultsReceived(r); }),
          clearStatus([](void* t) { static_cast<T*>(t)->T::ClearStatus(); }),
          init([](void* t, COrvantaRouter* router) { static_cast<T*>(t)->T::Init(router); }) {}

    // These are const because they only read the stored pointers and target.
    void BaseOnOriginalImageResultReceived(COriginalImageResultItem* result) const { originalImage(target, result); }
    void BaseOnDecodedBarcodesReceived(CDecodedBarcodesResult* result) const { decodedBarcodes(target, result); }
    void BaseOnRecognizedTextLinesReceived(CRecognizedTextLinesResult* result) const { textLines(target, result); }
    void BaseOnProcessedDocumentResultReceived(CProcessedDocumentResult* result) const { document(target, result); }
    void BaseOnParsedResultsReceived(CParsedResult* result) const { parsed(target, result); }
    void BaseClearStatus() const { clearStatus(target); }
    void BaseInit(COrvantaRouter* router) const { init(target, router); }
    // Not routed through the table: a virtual call on the target, which the peer templates shown
    // here do not override.
    int BaseGetFilteredResultItemTypes() const { return Filter()->GetFilteredResultItemTypes(); }
    const char* BaseGetName() const { return Filter()->GetName(); }
    void BaseSetName(const char* name) const { Filter()->SetName(name); }

private:
    // Valid only when the T* stored at construction points where its CCapturedResultFilter part
    // begins, as it does when T is CCapturedResultFilter itself.
    CCapturedResultFilter* Filter() const noexcept { return static_cast<CCapturedResultFilter*>(target); }

    // One pointer per operation the peers override, set once by the constructor and never changed
    // after.
    void (*originalImage)(void*, COriginalImageResultItem*);
    void (*decodedBarcodes)(void*, CDecodedBarcodesResult*);
    void (*textLines)(void*, CRecognizedTextLinesResult*);
    void (*document)(void*, CProcessedDocumentResult*);
    void (*parsed)(void*, CParsedResult*);
    void (*clearStatus)(void*);
    void (*init)(void*, COrvantaRouter*);
};

// The record whose address a Java filter keeps: every native of CapturedResultFilter starts here.
using CapturedResultFilterForJNITable =
    zembrix_jni::PeerRecordTmpl<CCapturedResultFilter, CapturedResultFilterForJNIBaseTmpl>;

// A filter peer D on the SDK filter class S (see RecordedPeerTmpl).
template <typename D, typename S>
class CapturedResultFilterForJNITmpl
    : public zembrix_jni::RecordedPeerTmpl<D, S, CCapturedResultFilter, CapturedResultFilterForJNIBaseTmpl> {
public:
    using Recorded = zembrix_jni::RecordedPeerTmpl<D, S, CCapturedResultFilter, CapturedResultFilterForJNIBaseTmpl>;
    using Recorded::Recorded;

    // The `this->` prefix is required because these members come from the dependent base
    // RecordedPeerTmpl. The Java up-call comes from D's params, and the Base method is the
    // fallback.
    void OnOriginalImageResultReceived(COriginalImageResultItem* result) override {
        this->InvokeCallableWithDefault(
            [this](COriginalImageResultItem* r) { this->BaseOnOriginalImageResultReceived(r); },
            Params().onOriginalImageResultReceived, result);
    }
    // Same dispatch for decoded barcodes.
    void OnDecodedBarcodesReceived(CDecodedBarcodesResult* result) override {
        this->InvokeCallableWithDefault([this](CDecodedBarcodesResult* r) { this->BaseOnDecodedBarcodesReceived(r); },
                                        Params().onDecodedBarcodesReceived, result);
    }
    // Same dispatch for recognized text lines.
    void OnRecognizedTextLinesReceived(CRecognizedTextLinesResult* result) override {
        this->InvokeCallableWithDefault(
            [this](CRecognizedTextLinesResult* r) { this->BaseOnRecognizedTextLinesReceived(r); },
            Params().onRecognizedTextLinesReceived, result);
    }
    // Same dispatch for processed documents.
    void OnProcessedDocumentResultReceived(CProcessedDocumentResult* result) override {
        this->InvokeCallableWithDefault(
            [this](CProcessedDocumentResult* r) { this->BaseOnProcessedDocumentResultReceived(r); },
            Params().onProcessedDocumentResultReceived, result);
    }
    // Same dispatch for parsed results.
    void OnParsedResultsReceived(CParsedResult* result) override {
        this->InvokeCallableWithDefault([this](CParsedResult* r) { this->BaseOnParsedResultsReceived(r); },
                                        Params().onParsedResultsReceived, result);
    }
    // The only callback with no argument. With clearStatus null, as the router table sets it, the
    // Java up-call is skipped and BaseClearStatus gives the behaviour.
    void ClearStatus() override {
        this->InvokeCallableWithDefault([this] { this->BaseClearStatus(); }, Params().clearStatus);
    }
    // The router is passed through to the up-call or, failing that, to T's own Init.
    void Init(COrvantaRouter* router) override {
        this->InvokeCallableWithDefault([this](COrvantaRouter* r) { this->BaseInit(r); }, Params().init, router);
    }

private:
    // The CRTP cast: D must declare a callbackParams member of this type. Calls must not happen
    // before D's constructor has built that member.
    const CapturedResultFilterForJNI_CallbackParams& Params() const noexcept {
        return static_cast<const D*>(this)->callbackParams;
    }
};

// The router's peer of a Java CapturedResultFilter.
class CapturedResultFilterForJNI final
    : public CapturedResultFilterForJNITmpl<CapturedResultFilterForJNI, CCapturedResultFilter> {
public:
    using CallbackParams = CapturedResultFilterForJNI_CallbackParams;

    // The origin and data go to the RecordedPeerTmpl constructor that the using-declaration
    // inherits.
    CapturedResultFilterForJNI(CCapturedResultFilter* origin, const CallbackParams& params, RetainedPtr<Data> data)
        : CapturedResultFilterForJNITmpl(origin, std::move(data)), callbackParams(params) {
        // The record's params pointer is aimed at this object's own copy before Initialize runs.
        this->params = &callbackParams;
        Initialize();
    }
    // Release runs while callbackParams is still alive.
    ~CapturedResultFilterForJNI() override { Release(); }

    CallbackParams callbackParams;
};

// Which module makes the peer of a Java result filter.
extern zembrix_jni::NeverDestroyed<zembrix_jni::CheckAbility> g_checkToCreateCCapturedResultFilterAbility;

// --- state listeners ---

class CaptureStateListenerForJNI final : public ClassForJNI<CaptureStateListenerForJNI, CCaptureStateListener> {
public:
    struct CallbackParams : ClassForJNIHead::CallbackParams {
        // The state is passed as an int, so the function-pointer type does not depend on the SDK's
        // enum.
        void (*onCaptureStateChanged)(void* userData, int state);
    };

    CaptureStateListenerForJNI(CCaptureStateListener* origin, const CallbackParams& params, RetainedPtr<Data> data)
        : ClassForJNI(origin, std::move(data)), callbackParams(params) {
        Initialize();
    }
    ~CaptureStateListenerForJNI() override { Release(); }

    // When the up-call fails, the default only forwards to a different origin. Unlike the
    // receiver's defaults, it makes no SDK base call.
    void OnCaptureStateChanged(CaptureState state) override {
        InvokeCallableWithDefault(
            [this](int s) {
                // The int is cast back to the enum before it is forwarded.
                if (origin != this) origin->OnCaptureStateChanged(static_cast<CaptureState>(s));
            },
            callbackParams.onCaptureStateChanged, static_cast<int>(state));
    }

    CallbackParams callbackParams;
};

// Same pattern as the capture-state listener, for image-source states.
class ImageSourceStateListenerForJNI final
    : public ClassForJNI<ImageSourceStateListenerForJNI, CImageSourceStateListener> {
public:
    struct CallbackParams : ClassForJNIHead::CallbackParams {
        // The state is an int here, as in the capture-state listener.
        void (*onImageSourceStateReceived)(void* userData, int state);
    };

    ImageSourceStateListenerForJNI(CImageSourceStateListener* origin, const CallbackParams& params,
                                   RetainedPtr<Data> data)
        : ClassForJNI(origin, std::move(data)), callbackParams(params) {
        Initialize();
    }
    ~ImageSourceStateListenerForJNI() override { Release(); }

    // The state is converted to int for the up-call and back to the enum in the fallback, which
    // forwards only to a different origin.
    void OnImageSourceStateReceived(ImageSourceState state) override {
        InvokeCallableWithDefault(
            [this](int s) {
                if (origin != this) origin->OnImageSourceStateReceived(static_cast<ImageSourceState>(s));
            },
            callbackParams.onImageSourceStateReceived, static_cast<int>(state));
    }

    CallbackParams callbackParams;
};

} // namespace zembrix_pul_jni
