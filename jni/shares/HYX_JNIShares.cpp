/*
 * Defines the core module's function table. The same entry list is expanded twice: once into one
 * pointer per entry, and once into one wrapper per entry, generated with
 * zembrix_common_jni::LoadCoreModule and the delayInitializeHYX once-call as its first two
 * arguments. HYX_JNI_Initialize then stores this library's implementations into the pointers,
 * pairing each pointer with the implementation column of its entry.
 */
#include "HYX_JNIShares.h"

#include "AllInOne_JNIImplementation.h"
#include "JNIShares.h"

namespace zembrix_hyx_jni {

namespace {

// Empty: the table is bound at load.
zembrix_jni::CallOnce<void(JNIEnv*)> delayInitializeHYX;

// The pointers sit in the unnamed namespace, so only this file can set them. Each pointer is named
// func plus the entry's implementation name, as the assignments in HYX_JNI_Initialize show.
ZEMBRIX_HYX_ENTRIES(ZEMBRIX_SHARES_DEFINE_POINTER)

} // namespace

// The macro is undefined right after use so that its name does not reach any code that follows.
#define ZEMBRIX_HYX_WRAPPER(...) ZEMBRIX_SHARES_DEFINE_WRAPPER(zembrix_common_jni::LoadCoreModule, delayInitializeHYX, __VA_ARGS__)
ZEMBRIX_HYX_ENTRIES(ZEMBRIX_HYX_WRAPPER)
#undef ZEMBRIX_HYX_WRAPPER

bool CheckErrorCodeWarning(int errorCode) { return errorCode == -10076 || errorCode == -10077; }

// Each assignment pairs a pointer with the implementation of the same entry, and their order has
// no effect. A new entry in the list needs its own line here, or its pointer stays unbound.
void HYX_JNI_Initialize() {
    // Each implementation gets its line here when it is written, as in
    //   funcMakeCPointImpl = &MakeCPointImpl;
    // Until then its entry raises UnsatisfiedLinkError "<entry> not found".
    funcGetJErrorStringImpl = &GetJErrorStringImpl;
    // The MakeC and MakeJ pairs run opposite ways: MakeC turns a Java object into the SDK value
    // (jobject to ZBPoint_<int> here), and MakeJ turns an SDK value back into a Java object.
    funcMakeCPointImpl = &MakeCPointImpl;
    funcMakeJPointImpl = &MakeJPointImpl;
    funcMakeCRectImpl = &MakeCRectImpl;
    funcMakeJRectImpl = &MakeJRectImpl;
    funcMakeCContourImpl = &MakeCContourImpl;
    funcMakeJContourImpl = &MakeJContourImpl;
    funcMakeCVector4Impl = &MakeCVector4Impl;
    funcMakeJVector4Impl = &MakeJVector4Impl;
    funcMakeCQuadrilateralImpl = &MakeCQuadrilateralImpl;
    funcMakeJQuadrilateralImpl = &MakeJQuadrilateralImpl;
    funcMakeCLineSegmentImpl = &MakeCLineSegmentImpl;
    funcMakeJLineSegmentImpl = &MakeJLineSegmentImpl;
    funcMakeCCornerImpl = &MakeCCornerImpl;
    funcMakeJCornerImpl = &MakeJCornerImpl;
    funcMakeCEdgeImpl = &MakeCEdgeImpl;
    funcMakeJEdgeImpl = &MakeJEdgeImpl;
    funcMakeCImageTagImpl = &MakeCImageTagImpl;
    funcMakeJImageTagImpl = &MakeJImageTagImpl;
    funcMakeCImageDataImpl = &MakeCImageDataImpl;
    funcMakeJImageDataImpl = &MakeJImageDataImpl;
    // The native-side image data comes back as a SharedPtr, while MakeCImageData above gives a
    // RetainedPtr, so each kind has its own implementation.
    funcMakeCImageDataForNativeImpl = &MakeCImageDataForNativeImpl;
    funcMakeSharedCImageDataImpl = &MakeSharedCImageDataImpl;
    funcMakeJImageDataForNativeImpl = &MakeJImageDataForNativeImpl;
    // Two entries share the wrapper name GetOrCreateImageDataPointer and differ only in the handle
    // kind they take (RetainedPtr or SharedPtr). Their pointers are told apart only by the
    // implementation names.
    funcGetOrCreateImageDataPointerFromRetainedPtrImpl = &GetOrCreateImageDataPointerFromRetainedPtrImpl;
    funcGetOrCreateImageDataPointerFromSharedPtrImpl = &GetOrCreateImageDataPointerFromSharedPtrImpl;
    funcCloneImageDataImpl = &CloneImageDataImpl;
    funcMakeCPDFReadingParameterImpl = &MakeCPDFReadingParameterImpl;
    funcMakeJPDFReadingParameterImpl = &MakeJPDFReadingParameterImpl;
    funcMakeJOriginalImageResultItemImpl = &MakeJOriginalImageResultItemImpl;
    funcMakeJCapturedResultItemImpl = &MakeJCapturedResultItemImpl;
    funcGetCCapturedResultItemImpl = &GetCCapturedResultItemImpl;
    funcGetCCapturedResultBaseImpl = &GetCCapturedResultBaseImpl;
    funcMakeJRegionObjectElementImpl = &MakeJRegionObjectElementImpl;
    funcGetCRegionObjectElementImpl = &GetCRegionObjectElementImpl;
    funcAddCRegionObjectElementToManagerImpl = &AddCRegionObjectElementToManagerImpl;
    funcMakeJPredetectedRegionElementImpl = &MakeJPredetectedRegionElementImpl;
    // The name is the one the entry list gives in its implementation column. The pointer name is
    // built from that column, so the two must change together.
    funcMakeCTextZoneTmpl = &MakeCTextZoneTmpl;
    funcMakeJTextZoneImpl = &MakeJTextZoneImpl;
    funcGetCTextZoneImpl = &GetCTextZoneImpl;
    funcMakeJObservationParametersImpl = &MakeJObservationParametersImpl;
    funcMakeJIntermediateResultExtraInfoImpl = &MakeJIntermediateResultExtraInfoImpl;
    funcMakeCIntermediateResultExtraInfoImpl = &MakeCIntermediateResultExtraInfoImpl;
    funcGetCIntermediateResultExtraInfoFromNativeImpl = &GetCIntermediateResultExtraInfoFromNativeImpl;
    funcDetachCIntermediateResultExtraInfoImpl = &DetachCIntermediateResultExtraInfoImpl;
    funcMakeJIntermediateResultUnitImpl = &MakeJIntermediateResultUnitImpl;
    funcGetCIntermediateResultUnitImpl = &GetCIntermediateResultUnitImpl;
    funcDetachCIntermediateResultUnitImpl = &DetachCIntermediateResultUnitImpl;
    funcMakeJIntermediateResultImpl = &MakeJIntermediateResultImpl;
    funcGetCIntermediateResultImpl = &GetCIntermediateResultImpl;
    funcDetachCIntermediateResultImpl = &DetachCIntermediateResultImpl;
    funcGetCImageSourceAdapterImpl = &GetCImageSourceAdapterImpl;
    funcGetJImageSourceAdapterImpl = &GetJImageSourceAdapterImpl;
    funcInitImageSourceAdapterCallbackParamsImpl = &InitImageSourceAdapterCallbackParamsImpl;
    funcCheckIfNeedToCreateCImageSourceAdapterImpl = &CheckIfNeedToCreateCImageSourceAdapterImpl;
    funcAddFuncCheckIfNeedToCreateCImageSourceAdapterImpl = &AddFuncCheckIfNeedToCreateCImageSourceAdapterImpl;
    // The receiver's group has the same three roles as the image source adapter's group above:
    // fill a callback table, check whether a native peer is needed, and register a check with a
    // priority.
    funcInitAbstractIntermediateResultReceiverCallbackParamsImpl =
        &InitAbstractIntermediateResultReceiverCallbackParamsImpl;
    funcCheckIfNeedToCreateCAbstractIntermediateResultReceiverImpl =
        &CheckIfNeedToCreateCAbstractIntermediateResultReceiverImpl;
    funcAddFuncCheckIfNeedToCreateCAbstractIntermediateResultReceiverImpl =
        &AddFuncCheckIfNeedToCreateCAbstractIntermediateResultReceiverImpl;
    funcGetOrCreateJImageSourceErrorListenerImpl = &GetOrCreateJImageSourceErrorListenerImpl;
    funcGetInstanceFromJImageSourceErrorListenerImpl = &GetInstanceFromJImageSourceErrorListenerImpl;
}

// Because nothing is cleared, each pointer that Initialize bound still points at its
// implementation after release.
void HYX_JNI_Release() {}

} // namespace zembrix_hyx_jni
