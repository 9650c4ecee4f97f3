// The core module's function table.
#pragma once

#include <jni.h>

#include "JNIHandle.h"
#include "JNISharesEntries.h"
#include "ZembrixCore.h"

namespace zembrix_hyx_jni {

using zembrix::basic_structures::CCapturedResultBase;
using zembrix::basic_structures::CCapturedResultItem;
using zembrix::basic_structures::CContour;
using zembrix::basic_structures::CCorner;
using zembrix::basic_structures::CEdge;
using zembrix::basic_structures::CImageData;
using zembrix::basic_structures::CImageSourceAdapter;
using zembrix::basic_structures::CImageTag;
using zembrix::basic_structures::CLineSegment;
using zembrix::basic_structures::COriginalImageResultItem;
using zembrix::basic_structures::CPDFReadingParameter;
using zembrix::basic_structures::CQuadrilateral;
using zembrix::basic_structures::CRect;
using zembrix::basic_structures::CVector4;
using zembrix::basic_structures::ZBPoint_;
using zembrix::intermediate_results::CIntermediateResult;
using zembrix::intermediate_results::CIntermediateResultUnit;
using zembrix::intermediate_results::CObservationParameters;
using zembrix::intermediate_results::CPredetectedRegionElement;
using zembrix::intermediate_results::CRegionObjectElement;
using zembrix::intermediate_results::CTextZone;
using zembrix_jni::RetainedPtr;
using zembrix_jni::SharedPtr;

// Handles cross the table's C-linkage functions inside these one-handle records, by value.
using RetainedPtr_CImageTag = zembrix_jni::HandleRecord<RetainedPtr<CImageTag>>;
using RetainedPtr_CImageData = zembrix_jni::HandleRecord<RetainedPtr<CImageData>>;
using SharedPtr_CImageData = zembrix_jni::HandleRecord<SharedPtr<CImageData>>;
using RetainedPtr_IntermediateResultExtraInfo = zembrix_jni::HandleRecord<RetainedPtr<IntermediateResultExtraInfo>>;
using SharedPtr_IntermediateResultExtraInfo_Const =
    zembrix_jni::HandleRecord<SharedPtr<const IntermediateResultExtraInfo>>;

// The callback tables of the core's peers, filled through the table.
struct ImageSourceAdapterForJNI_CallbackParams;
// Only a pointer to this struct crosses the table, in
// InitAbstractIntermediateResultReceiverCallbackParams, so an incomplete type is enough for these
// declarations. The same holds for ImageSourceAdapterForJNI_CallbackParams and
// InitImageSourceAdapterCallbackParams.
struct AbstractIntermediateResultReceiver_CallbackParams;

// Result, entry, implementation, (parameters), (arguments), in table order. The wrappers take
// and return bare handles, moving them; the implementations see the records above.
#define ZEMBRIX_HYX_ENTRIES(ENTRY)                                                                                    \
    ENTRY(jstring, GetJErrorString, GetJErrorStringImpl, (JNIEnv* env, int errorCode), (env, errorCode))             \
    ENTRY(ZBPoint_<int>, MakeCPoint, MakeCPointImpl, (JNIEnv* env, jobject jPoint), (env, jPoint))                   \
    ENTRY(jobject, MakeJPoint, MakeJPointImpl, (JNIEnv* env, const ZBPoint_<int>* point), (env, point))              \
    ENTRY(CRect, MakeCRect, MakeCRectImpl, (JNIEnv* env, jobject jRect), (env, jRect))                               \
    ENTRY(jobject, MakeJRect, MakeJRectImpl, (JNIEnv* env, const CRect* rect), (env, rect))                          \
    ENTRY(CContour, MakeCContour, MakeCContourImpl, (JNIEnv* env, jobject jContour), (env, jContour))                \
    ENTRY(jobject, MakeJContour, MakeJContourImpl, (JNIEnv* env, const CContour* contour), (env, contour))           \
    ENTRY(CVector4, MakeCVector4, MakeCVector4Impl, (JNIEnv* env, jobject jVector4), (env, jVector4))                \
    ENTRY(jobject, MakeJVector4, MakeJVector4Impl, (JNIEnv* env, const CVector4* vector), (env, vector))             \
    ENTRY(CQuadrilateral, MakeCQuadrilateral, MakeCQuadrilateralImpl, (JNIEnv* env, jobject jQuadrilateral),         \
          (env, jQuadrilateral))                                                                                      \
    ENTRY(jobject, MakeJQuadrilateral, MakeJQuadrilateralImpl, (JNIEnv* env, const CQuadrilateral* quadrilateral),   \
          (env, quadrilateral))                                                                                       \
    ENTRY(CLineSegment, MakeCLineSegment, MakeCLineSegmentImpl, (JNIEnv* env, jobject jLineSegment),                 \
          (env, jLineSegment))                                                                                        \
    ENTRY(jobject, MakeJLineSegment, MakeJLineSegmentImpl, (JNIEnv* env, const CLineSegment* segment), (env, segment)) \
    ENTRY(CCorner, MakeCCorner, MakeCCornerImpl, (JNIEnv* env, jobject jCorner), (env, jCorner))                     \
    ENTRY(jobject, MakeJCorner, MakeJCornerImpl, (JNIEnv* env, const CCorner* corner), (env, corner))                \
    ENTRY(CEdge, MakeCEdge, MakeCEdgeImpl, (JNIEnv* env, jobject jEdge), (env, jEdge))                               \
    ENTRY(jobject, MakeJEdge, MakeJEdgeImpl, (JNIEnv* env, const CEdge* edge), (env, edge))                          \
    ENTRY(RetainedPtr<CImageTag>, MakeCImageTag, MakeCImageTagImpl, (JNIEnv* env, jobject jImageTag),                \
          (env, jImageTag))                                                                                           \
    ENTRY(jobject, MakeJImageTag, MakeJImageTagImpl, (JNIEnv* env, const CImageTag* tag, bool reuse),                \
          (env, tag, reuse))                                                                                          \
    ENTRY(RetainedPtr<CImageData>, MakeCImageData, MakeCImageDataImpl, (JNIEnv* env, jobject jImageData),            \
          (env, jImageData))                                                                                          \
    ENTRY(jobject, MakeJImageData, MakeJImageDataImpl, (JNIEnv* env, const CImageData* image), (env, image))         \
    ENTRY(SharedPtr<CImageData>, MakeCImageDataForNative, MakeCImageDataForNativeImpl,                              \
          (JNIEnv* env, jobject jImageData), (env, jImageData))                                                       \
    ENTRY(SharedPtr<CImageData>, MakeSharedCImageData, MakeSharedCImageDataImpl,                                     \
          (JNIEnv* env, const CImageData* image, void (*release)(CImageData*, void*), void* userData),                \
          (env, image, release, userData))                                                                            \
    ENTRY(jobject, MakeJImageDataForNative, MakeJImageDataForNativeImpl,                                             \
          (JNIEnv* env, SharedPtr<CImageData> image, bool flag), (env, image, flag))                                  \
    ENTRY(CImageData*, GetOrCreateImageDataPointer, GetOrCreateImageDataPointerFromRetainedPtrImpl,                  \
          (JNIEnv* env, RetainedPtr<CImageData> image), (env, image))                                                 \
    ENTRY(CImageData*, GetOrCreateImageDataPointer, GetOrCreateImageDataPointerFromSharedPtrImpl,                    \
          (JNIEnv* env, SharedPtr<CImageData> image), (env, image))                                                   \
    ENTRY(RetainedPtr<CImageData>, CloneImageData, CloneImageDataImpl, (JNIEnv* env, const CImageData* image),       \
          (env, image))                                                                                               \
    ENTRY(CPDFReadingParameter, MakeCPDFReadingParameter, MakeCPDFReadingParameterImpl,                              \
          (JNIEnv* env, jobject jPDFReadingParameter), (env, jPDFReadingParameter))                                   \
    ENTRY(jobject, MakeJPDFReadingParameter, MakeJPDFReadingParameterImpl,                                           \
          (JNIEnv* env, const CPDFReadingParameter* parameter), (env, parameter))                                     \
    ENTRY(jobject, MakeJOriginalImageResultItem, MakeJOriginalImageResultItemImpl,                                   \
          (JNIEnv* env, const COriginalImageResultItem* item), (env, item))                                           \
    ENTRY(jobject, MakeJCapturedResultItem, MakeJCapturedResultItemImpl,                                             \
          (JNIEnv* env, const CCapturedResultItem* item), (env, item))                                                \
    ENTRY(CCapturedResultItem*, GetCCapturedResultItem, GetCCapturedResultItemImpl, (JNIEnv* env, jobject jItem),    \
          (env, jItem))                                                                                               \
    ENTRY(CCapturedResultBase*, GetCCapturedResultBase, GetCCapturedResultBaseImpl, (JNIEnv* env, jobject jResult),  \
          (env, jResult))                                                                                             \
    ENTRY(CImageSourceAdapter*, GetCImageSourceAdapter, GetCImageSourceAdapterImpl, (JNIEnv* env, jobject jAdapter), \
          (env, jAdapter))                                                                                            \
    ENTRY(jobject, GetJImageSourceAdapter, GetJImageSourceAdapterImpl, (JNIEnv* env, CImageSourceAdapter* adapter),  \
          (env, adapter))                                                                                             \
    ENTRY(jobject, MakeJRegionObjectElement, MakeJRegionObjectElementImpl,                                           \
          (JNIEnv* env, const CRegionObjectElement* element), (env, element))                                         \
    ENTRY(CRegionObjectElement*, GetCRegionObjectElement, GetCRegionObjectElementImpl,                               \
          (JNIEnv* env, jobject jElement), (env, jElement))                                                           \
    ENTRY(CRegionObjectElement*, AddCRegionObjectElementToManager, AddCRegionObjectElementToManagerImpl,             \
          (JNIEnv* env, CRegionObjectElement* element), (env, element))                                               \
    ENTRY(jobject, MakeJPredetectedRegionElement, MakeJPredetectedRegionElementImpl,                                 \
          (JNIEnv* env, const CPredetectedRegionElement* element), (env, element))                                    \
    ENTRY(CTextZone, MakeCTextZone, MakeCTextZoneTmpl, (JNIEnv* env, jobject jTextZone), (env, jTextZone))           \
    ENTRY(jobject, MakeJTextZone, MakeJTextZoneImpl, (JNIEnv* env, const CTextZone* zone), (env, zone))              \
    ENTRY(CTextZone*, GetCTextZone, GetCTextZoneImpl, (JNIEnv* env, jobject jTextZone), (env, jTextZone))            \
    ENTRY(jobject, MakeJObservationParameters, MakeJObservationParametersImpl,                                       \
          (JNIEnv* env, const CObservationParameters* parameters), (env, parameters))                                 \
    ENTRY(jobject, MakeJIntermediateResultExtraInfo, MakeJIntermediateResultExtraInfoImpl,                           \
          (JNIEnv* env, const IntermediateResultExtraInfo* info), (env, info))                                        \
    ENTRY(RetainedPtr<IntermediateResultExtraInfo>, MakeCIntermediateResultExtraInfo,                                \
          MakeCIntermediateResultExtraInfoImpl, (JNIEnv* env, jobject jInfo), (env, jInfo))                           \
    ENTRY(SharedPtr<const IntermediateResultExtraInfo>, GetCIntermediateResultExtraInfoFromNative,                   \
          GetCIntermediateResultExtraInfoFromNativeImpl, (JNIEnv* env, jobject jInfo), (env, jInfo))                  \
    ENTRY(void, DetachCIntermediateResultExtraInfo, DetachCIntermediateResultExtraInfoImpl,                          \
          (JNIEnv* env, jobject jInfo), (env, jInfo))                                                                 \
    ENTRY(jobject, MakeJIntermediateResultUnit, MakeJIntermediateResultUnitImpl,                                     \
          (JNIEnv* env, const CIntermediateResultUnit* unit), (env, unit))                                            \
    ENTRY(CIntermediateResultUnit*, GetCIntermediateResultUnit, GetCIntermediateResultUnitImpl,                      \
          (JNIEnv* env, jobject jUnit), (env, jUnit))                                                                 \
    ENTRY(void, DetachCIntermediateResultUnit, DetachCIntermediateResultUnitImpl, (JNIEnv* env, jobject jUnit),      \
          (env, jUnit))                                                                                               \
    ENTRY(jobject, MakeJIntermediateResult, MakeJIntermediateResultImpl,                                             \
          (JNIEnv* env, const CIntermediateResult* result), (env, result))                                            \
    ENTRY(CIntermediateResult*, GetCIntermediateResult, GetCIntermediateResultImpl, (JNIEnv* env, jobject jResult),  \
          (env, jResult))                                                                                             \
    ENTRY(void, DetachCIntermediateResult, DetachCIntermediateResultImpl, (JNIEnv* env, jobject jResult),            \
          (env, jResult))                                                                                             \
    ENTRY(void, InitImageSourceAdapterCallbackParams, InitImageSourceAdapterCallbackParamsImpl,                      \
          (JNIEnv* env, ImageSourceAdapterForJNI_CallbackParams* params), (env, params))                              \
    ENTRY(bool, CheckIfNeedToCreateCImageSourceAdapter, CheckIfNeedToCreateCImageSourceAdapterImpl,                  \
          (JNIEnv* env, jobject object, jlong checkId), (env, object, checkId))                                       \
    ENTRY(jlong, AddFuncCheckIfNeedToCreateCImageSourceAdapter, AddFuncCheckIfNeedToCreateCImageSourceAdapterImpl,   \
          (JNIEnv* env, int priority, bool (*check)(JNIEnv*, jobject, void*), void* userData),                        \
          (env, priority, check, userData))                                                                           \
    ENTRY(void, InitAbstractIntermediateResultReceiverCallbackParams,                                                \
          InitAbstractIntermediateResultReceiverCallbackParamsImpl,                                                   \
          (JNIEnv* env, AbstractIntermediateResultReceiver_CallbackParams* params), (env, params))                    \
    ENTRY(bool, CheckIfNeedToCreateCAbstractIntermediateResultReceiver,                                              \
          CheckIfNeedToCreateCAbstractIntermediateResultReceiverImpl, (JNIEnv* env, jobject object, jlong checkId),   \
          (env, object, checkId))                                                                                     \
    ENTRY(jlong, AddFuncCheckIfNeedToCreateCAbstractIntermediateResultReceiver,                                      \
          AddFuncCheckIfNeedToCreateCAbstractIntermediateResultReceiverImpl,                                          \
          (JNIEnv* env, int priority, bool (*check)(JNIEnv*, jobject, void*), void* userData),                        \
          (env, priority, check, userData))                                                                           \
    ENTRY(jobject, GetOrCreateJImageSourceErrorListener, GetOrCreateJImageSourceErrorListenerImpl,                   \
          (JNIEnv* env, jobject jListener), (env, jListener))                                                         \
    ENTRY(jlong, GetInstanceFromJImageSourceErrorListener, GetInstanceFromJImageSourceErrorListenerImpl,             \
          (JNIEnv* env, jobject jListener), (env, jListener))

// Each entry yields one wrapper declaration and one implementation declaration. For example,
// MakeJPoint takes env and a const ZBPoint_<int>* and returns a jobject. The two
// GetOrCreateImageDataPointer entries declare wrapper overloads that differ only in a RetainedPtr
// or SharedPtr parameter, so the handle kind passed picks the overload. An entry added to the list
// gets both declarations here and its pointer and wrapper in the source file, but its pointer is
// bound only by a line in HYX_JNI_Initialize.
ZEMBRIX_HYX_ENTRIES(ZEMBRIX_SHARES_DECLARE_WRAPPER)
ZEMBRIX_HYX_ENTRIES(ZEMBRIX_SHARES_DECLARE_IMPL)

// -10076 and -10077 are the SDK's warning codes; the router's error rule uses this.
bool CheckErrorCodeWarning(int errorCode);

// Binds the entries whose implementations this library has; releasing does nothing.
void HYX_JNI_Initialize();
// Neither call takes a JNIEnv or reports a result. Initialize only stores function addresses, so
// calling it again writes the same values.
void HYX_JNI_Release();

} // namespace zembrix_hyx_jni
