// The router's intermediate-result receiver peer, built on the core's receiver template: its
// callback table, its base-call level and the peer class.
#pragma once

#include <jni.h>

#include <utility>

#include "HYX_JNIIntermediateResultReceiver.h"
#include "PUL_JNIShares.h"
#include "ZembrixBarcodeReader.h"
#include "ZembrixDocumentNormalizer.h"
#include "ZembrixLabelRecognizer.h"
#include "ZembrixOrvantaRouter.h"

// The receiver's 31 unit callbacks in the SDK interface's order: X(SDK callback, table entry and
// Java method, unit type). The task-results and target-region callbacks carry results instead.
#define ZEMBRIX_PUL_UNIT_CALLBACKS(X) \
    X(OnPredetectedRegionsReceived, onPredetectedRegionsReceived, zembrix::intermediate_results::CPredetectedRegionsUnit) \
    X(OnLocalizedBarcodesReceived, onLocalizedBarcodesReceived, zembrix::kex::intermediate_results::CLocalizedBarcodesUnit) \
    X(OnDecodedBarcodesReceived, onDecodedBarcodesReceived, zembrix::kex::intermediate_results::CDecodedBarcodesUnit) \
    X(OnLocalizedTextLinesReceived, onLocalizedTextLinesReceived, zembrix::nio::intermediate_results::CLocalizedTextLinesUnit) \
    X(OnRecognizedTextLinesReceived, onRecognizedTextLinesReceived, zembrix::nio::intermediate_results::CRecognizedTextLinesUnit) \
    X(OnDetectedQuadsReceived, onDetectedQuadsReceived, zembrix::suh::intermediate_results::CDetectedQuadsUnit) \
    X(OnDeskewedImageReceived, onDeskewedImageReceived, zembrix::suh::intermediate_results::CDeskewedImageUnit) \
    X(OnColourImageUnitReceived, onColourImageUnitReceived, zembrix::intermediate_results::CColourImageUnit) \
    X(OnScaledColourImageUnitReceived, onScaledColourImageUnitReceived, zembrix::intermediate_results::CScaledColourImageUnit) \
    X(OnGrayscaleImageUnitReceived, onGrayscaleImageUnitReceived, zembrix::intermediate_results::CGrayscaleImageUnit) \
    X(OnTransformedGrayscaleImageUnitReceived, onTransformedGrayscaleImageUnitReceived, zembrix::intermediate_results::CTransformedGrayscaleImageUnit) \
    X(OnEnhancedGrayscaleImageUnitReceived, onEnhancedGrayscaleImageUnitReceived, zembrix::intermediate_results::CEnhancedGrayscaleImageUnit) \
    X(OnBinaryImageUnitReceived, onBinaryImageUnitReceived, zembrix::intermediate_results::CBinaryImageUnit) \
    X(OnTextureDetectionResultUnitReceived, onTextureDetectionResultUnitReceived, zembrix::intermediate_results::CTextureDetectionResultUnit) \
    X(OnTextureRemovedGrayscaleImageUnitReceived, onTextureRemovedGrayscaleImageUnitReceived, zembrix::intermediate_results::CTextureRemovedGrayscaleImageUnit) \
    X(OnTextureRemovedBinaryImageUnitReceived, onTextureRemovedBinaryImageUnitReceived, zembrix::intermediate_results::CTextureRemovedBinaryImageUnit) \
    X(OnContoursUnitReceived, onContoursUnitReceived, zembrix::intermediate_results::CContoursUnit) \
    X(OnShortLinesUnitReceived, onShortLinesUnitReceived, zembrix::intermediate_results::CShortLinesUnit) \
    X(OnLineSegmentsUnitReceived, onLineSegmentsUnitReceived, zembrix::intermediate_results::CLineSegmentsUnit) \
    X(OnTextZonesUnitReceived, onTextZonesUnitReceived, zembrix::intermediate_results::CTextZonesUnit) \
    X(OnTextRemovedBinaryImageUnitReceived, onTextRemovedBinaryImageUnitReceived, zembrix::intermediate_results::CTextRemovedBinaryImageUnit) \
    X(OnLongLinesUnitReceived, onLongLinesUnitReceived, zembrix::suh::intermediate_results::CLongLinesUnit) \
    X(OnCornersUnitReceived, onCornersUnitReceived, zembrix::suh::intermediate_results::CCornersUnit) \
    X(OnCandidateQuadEdgesUnitReceived, onCandidateQuadEdgesUnitReceived, zembrix::suh::intermediate_results::CCandidateQuadEdgesUnit) \
    X(OnCandidateBarcodeZonesUnitReceived, onCandidateBarcodeZonesUnitReceived, zembrix::kex::intermediate_results::CCandidateBarcodeZonesUnit) \
    X(OnScaledBarcodeImageUnitReceived, onScaledBarcodeImageUnitReceived, zembrix::kex::intermediate_results::CScaledBarcodeImageUnit) \
    X(OnDeformationResistedBarcodeImageUnitReceived, onDeformationResistedBarcodeImageUnitReceived, zembrix::kex::intermediate_results::CDeformationResistedBarcodeImageUnit) \
    X(OnComplementedBarcodeImageUnitReceived, onComplementedBarcodeImageUnitReceived, zembrix::kex::intermediate_results::CComplementedBarcodeImageUnit) \
    X(OnRawTextLinesUnitReceived, onRawTextLinesUnitReceived, zembrix::nio::intermediate_results::CRawTextLinesUnit) \
    X(OnLogicLinesUnitReceived, onLogicLinesUnitReceived, zembrix::suh::intermediate_results::CLogicLinesUnit) \
    X(OnEnhancedImageReceived, onEnhancedImageReceived, zembrix::suh::intermediate_results::CEnhancedImageUnit)

namespace zembrix_hyx_jni {

using zembrix::pul::CIntermediateResultReceiver;

// The router's table extends the base receiver's CallbackParams. The five inherited entries, the
// 31 unit entries made from the list and the target-region entry give the 37 the table comment
// counts.
template <>
struct AbstractIntermediateResultReceiverForJNIHeadTmpl<CIntermediateResultReceiver> {
    // Entries 0 to 4 as the base's, then one per callback of the router's receiver.
    struct CallbackParams : AbstractIntermediateResultReceiverForJNIHeadTmpl<CAbstractIntermediateResultReceiver>::CallbackParams {
// Each entry takes the peer's userData, the unit as typed in the list, and the extra info.
// InitIntermediateResultReceiverCallbackParamsImpl stores &UpCall<Unit, &Methods::method> here,
// and that assignment compiles only when UpCall's parameters match this exact signature, so a
// wrong unit type in the list fails at build time.
#define ZEMBRIX_PUL_ENTRY(Name, method, Unit) void (*method)(void* userData, Unit* unit, const IntermediateResultExtraInfo* info);
        // Expands once per row of ZEMBRIX_PUL_UNIT_CALLBACKS, so adding a row adds the entry, the
        // default, the Base call, the override and the native together.
        ZEMBRIX_PUL_UNIT_CALLBACKS(ZEMBRIX_PUL_ENTRY)
#undef ZEMBRIX_PUL_ENTRY
        void (*onTargetROIResultsReceived)(void* userData, CIntermediateResult* result,
                                           const IntermediateResultExtraInfo* info);
    };
};

// The defaults of the router receiver's own callbacks: CIntermediateResultReceiver's
// implementations, called by qualified name on the target.
template <>
class AbstractIntermediateResultReceiverForJNIBaseTmpl<CIntermediateResultReceiver>
    : public AbstractIntermediateResultReceiverForJNIBaseTmpl<CAbstractIntermediateResultReceiver> {
public:
    // Each lambda captures nothing, so it converts to a plain function pointer. It casts self back
    // to T and calls CIntermediateResultReceiver's implementation by qualified name. The qualified
    // call skips virtual dispatch, so the peer's own override, which would route to Java again, is
    // never reached from the default.
    template <typename T>
    explicit AbstractIntermediateResultReceiverForJNIBaseTmpl(T* target) noexcept
        : AbstractIntermediateResultReceiverForJNIBaseTmpl<CAbstractIntermediateResultReceiver>(target)
#define ZEMBRIX_PUL_LEVEL(Name, method, Unit)                                                        \
    , method([](void* self, Unit* unit, const IntermediateResultExtraInfo* info) {                    \
        static_cast<T*>(self)->CIntermediateResultReceiver::Name(unit, info);                         \
    })
              ZEMBRIX_PUL_UNIT_CALLBACKS(ZEMBRIX_PUL_LEVEL)
#undef ZEMBRIX_PUL_LEVEL
        , onTargetROIResultsReceived([](void* self, CIntermediateResult* result, const IntermediateResultExtraInfo* info) {
              // The target-region default follows the unit pattern, with a result in place of a
              // unit.
              static_cast<T*>(self)->CIntermediateResultReceiver::OnTargetROIResultsReceived(result, info);
          }) {
        // The casts and qualified calls above are only valid when T derives from
        // CIntermediateResultReceiver. The assert turns any other T into a clear compile error
        // instead of undefined behaviour at run time.
        static_assert(std::is_base_of_v<CIntermediateResultReceiver, T>, "T is a router receiver class");
    }

// Each Base call passes target, the pointer the base constructor received, to the stored default.
// The methods are const because Forward reaches them through a const reference taken from the
// record's baseTmpl.
#define ZEMBRIX_PUL_BASE(Name, method, Unit)                                                   \
    void Base##Name(Unit* unit, const IntermediateResultExtraInfo* info) const { method(target, unit, info); }
    // The generated names are Base plus the list's first column. ZEMBRIX_PUL_FORWARD and the
    // peer's overrides spell Base##Name the same way, so the three must keep using that column.
    ZEMBRIX_PUL_UNIT_CALLBACKS(ZEMBRIX_PUL_BASE)
#undef ZEMBRIX_PUL_BASE
    void BaseOnTargetROIResultsReceived(CIntermediateResult* result, const IntermediateResultExtraInfo* info) const {
        // This is the call nativeOnTargetROIResultsReceived ends in once Forward has read the Java
        // result and info under their monitors.
        onTargetROIResultsReceived(target, result, info);
    }

private:
// These pointers are written only by the constructor's initializer list. Members are initialized
// in declaration order, and this expansion uses the same list order as the initializers.
#define ZEMBRIX_PUL_POINTER(Name, method, Unit) void (*method)(void*, Unit*, const IntermediateResultExtraInfo*);
    ZEMBRIX_PUL_UNIT_CALLBACKS(ZEMBRIX_PUL_POINTER)
#undef ZEMBRIX_PUL_POINTER
    void (*onTargetROIResultsReceived)(void*, CIntermediateResult*, const IntermediateResultExtraInfo*);
};

} // namespace zembrix_hyx_jni

namespace zembrix_pul_jni {

using zembrix::intermediate_results::CIntermediateResult;
using zembrix::pul::CIntermediateResultReceiver;
using zembrix_hyx_jni::AbstractIntermediateResultReceiverForJNIBaseTmpl;
using zembrix_hyx_jni::AbstractIntermediateResultReceiverForJNITable;

// The router receiver's callback table: 37 entries.
struct IntermediateResultReceiver_CallbackParams
    : zembrix_hyx_jni::AbstractIntermediateResultReceiverForJNIHeadTmpl<CIntermediateResultReceiver>::CallbackParams {};

// The base-call level of the router's receiver, as the natives reach it through the record.
using IntermediateResultReceiverBase = AbstractIntermediateResultReceiverForJNIBaseTmpl<CIntermediateResultReceiver>;

// The peer of a Java IntermediateResultReceiver. The template overrides the base's three
// callbacks (entries 3 and 4 stay empty, so the SDK's own implementations run); the peer overrides
// the router receiver's 32.
class IntermediateResultReceiverForJNI final
    : public zembrix_hyx_jni::AbstractIntermediateResultReceiverForJNITmpl<IntermediateResultReceiverForJNI,
                                                                           CIntermediateResultReceiver> {
public:
    using CallbackParams = IntermediateResultReceiver_CallbackParams;

    // Base classes are built before members, so the base receives the address of callbackParams
    // before the copy from params fills it. Initialize runs in the body, after the copy is in
    // place.
    IntermediateResultReceiverForJNI(CIntermediateResultReceiver* origin, const CallbackParams& params,
                                     zembrix_jni::RetainedPtr<Data> data)
        : AbstractIntermediateResultReceiverForJNITmpl(origin, std::move(data), &callbackParams), callbackParams(params) {
        Initialize();
    }
    ~IntermediateResultReceiverForJNI() override { Release(); }

// Each override hands InvokeCallableWithDefault two things: the table entry, which the router's
// init fills with an UpCall into Java, and a lambda that calls the SDK's implementation through
// the base level. The lambda is the default the peer runs when the Java method throws.
#define ZEMBRIX_PUL_OVERRIDE(Name, method, Unit)                                                             \
    void Name(Unit* unit, const IntermediateResultExtraInfo* info) override {                                 \
        InvokeCallableWithDefault([this](Unit* u, const IntermediateResultExtraInfo* i) { Base##Name(u, i); }, \
                                  callbackParams.method, unit, info);                                          \
    }
    // These are the 31 unit overrides. With the target-region override below, they make the 32 the
    // class comment counts.
    ZEMBRIX_PUL_UNIT_CALLBACKS(ZEMBRIX_PUL_OVERRIDE)
#undef ZEMBRIX_PUL_OVERRIDE
    void OnTargetROIResultsReceived(CIntermediateResult* result, const IntermediateResultExtraInfo* info) override {
        // The result lent here is detached from its Java object by UpCall once the Java method
        // returns. Code that keeps the Java result past the callback finds it detached.
        InvokeCallableWithDefault(
            [this](CIntermediateResult* r, const IntermediateResultExtraInfo* i) { BaseOnTargetROIResultsReceived(r, i); },
            callbackParams.onTargetROIResultsReceived, result, info);
    }

    // The peer holds a copy of the caller's table, taken at construction. A later change to the
    // params passed in does not reach the overrides.
    CallbackParams callbackParams;
};

} // namespace zembrix_pul_jni
