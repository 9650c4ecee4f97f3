/*
 * Default behaviour for the router's callback base classes. Every receiver, filter and listener
 * constructor and destructor shown moves a shared live counter, which LiveRouterCallbackCount
 * reads. Receivers and filters own a heap copy of their name, and their result callbacks do
 * nothing while their type masks cover every result item type. Each intermediate-result receiver
 * callback, instead of doing nothing, stores its own name with the receiver, argument and info
 * pointers as the last default call, which LastIntermediateResultDefault returns under the same
 * mutex that guards the write.
 */
#include <atomic>
#include <cstring>
#include <mutex>

#include "ZembrixOrvantaRouter.h"
#include "ZembrixOrvantaRouterStandIn.h"

namespace zembrix {
namespace standin {
namespace {
// Incremented in each base constructor and decremented in each destructor below, so it counts live
// objects of these classes, derived ones included.
std::atomic<long> liveCallbacks{0};
} // namespace
long LiveRouterCallbackCount() { return liveCallbacks.load(); }

namespace {
std::mutex lastDefaultMutex;
// Holds only the most recent default call: each record overwrites the one before.
IntermediateResultDefaultCall lastDefault;
} // namespace

// Copied out under the lock, so a record made at the same time cannot be read half written.
IntermediateResultDefaultCall LastIntermediateResultDefault() {
    std::lock_guard<std::mutex> lock(lastDefaultMutex);
    return lastDefault;
}

namespace {
// The callback name is a string literal made by the macro. The other three pointers are stored as
// given, neither copied nor retained.
void RecordIntermediateResultDefault(const char* callback, const void* receiver, const void* argument,
                                     const void* info) {
    std::lock_guard<std::mutex> lock(lastDefaultMutex);
    lastDefault = {callback, receiver, argument, info};
}
} // namespace
} // namespace standin
} // namespace zembrix

namespace zembrix {
namespace pul {

namespace {

// Replaces an object's own copy of its name; null clears it.
void Rename(char*& name, const char* newName) {
    // The new copy is made before the old one is freed, so renaming an object to its own current
    // name works. For "abc", four bytes are copied, terminator included.
    char* copy = nullptr;
    if (newName != nullptr) {
        const std::size_t length = std::strlen(newName);
        copy = new char[length + 1];
        std::memcpy(copy, newName, length + 1);
    }
    delete[] name;
    name = copy;
}

} // namespace

// Every receiver constructed adds one to the live count; its destructor below takes it off.
CCapturedResultReceiver::CCapturedResultReceiver() { ++standin::liveCallbacks; }
CCapturedResultReceiver::~CCapturedResultReceiver() {
    delete[] name;
    --standin::liveCallbacks;
}
void CCapturedResultReceiver::OnCapturedResultReceived(CCapturedResult*) {}
void CCapturedResultReceiver::OnOriginalImageResultReceived(basic_structures::COriginalImageResultItem*) {}
void CCapturedResultReceiver::OnDecodedBarcodesReceived(kex::CDecodedBarcodesResult*) {}
void CCapturedResultReceiver::OnRecognizedTextLinesReceived(nio::CRecognizedTextLinesResult*) {}
void CCapturedResultReceiver::OnProcessedDocumentResultReceived(suh::CProcessedDocumentResult*) {}
void CCapturedResultReceiver::OnParsedResultsReceived(mav::CParsedResult*) {}
// By default a receiver observes every result item type.
int CCapturedResultReceiver::GetObservedResultItemTypes() const { return kAllResultItemTypes; }
// Never returns null: an object with no name set, or renamed to null, answers with an empty
// string.
const char* CCapturedResultReceiver::GetName() const { return name != nullptr ? name : ""; }
void CCapturedResultReceiver::SetName(const char* newName) { Rename(name, newName); }

CCapturedResultFilter::CCapturedResultFilter() { ++standin::liveCallbacks; }
CCapturedResultFilter::~CCapturedResultFilter() {
    delete[] name;
    --standin::liveCallbacks;
}
void CCapturedResultFilter::OnOriginalImageResultReceived(basic_structures::COriginalImageResultItem*) {}
void CCapturedResultFilter::OnDecodedBarcodesReceived(kex::CDecodedBarcodesResult*) {}
void CCapturedResultFilter::OnRecognizedTextLinesReceived(nio::CRecognizedTextLinesResult*) {}
void CCapturedResultFilter::OnProcessedDocumentResultReceived(suh::CProcessedDocumentResult*) {}
void CCapturedResultFilter::OnParsedResultsReceived(mav::CParsedResult*) {}
// ClearStatus and Init do nothing by default.
void CCapturedResultFilter::ClearStatus() {}
void CCapturedResultFilter::Init(COrvantaRouter*) {}
// By default a filter takes in every result item type.
int CCapturedResultFilter::GetFilteredResultItemTypes() const { return kAllResultItemTypes; }
const char* CCapturedResultFilter::GetName() const { return name != nullptr ? name : ""; }
void CCapturedResultFilter::SetName(const char* newName) { Rename(name, newName); }

// Listeners hold no name; they only move the live count.
CCaptureStateListener::CCaptureStateListener() { ++standin::liveCallbacks; }
CCaptureStateListener::~CCaptureStateListener() { --standin::liveCallbacks; }
CImageSourceStateListener::CImageSourceStateListener() { ++standin::liveCallbacks; }
CImageSourceStateListener::~CImageSourceStateListener() { --standin::liveCallbacks; }

// Construction and destruction move the same live count as receivers and filters.
CIntermediateResultReceiver::CIntermediateResultReceiver() { ++standin::liveCallbacks; }
CIntermediateResultReceiver::~CIntermediateResultReceiver() { --standin::liveCallbacks; }

// Each of the receiver's own callbacks records that it ran, under its own name.
#define ZEMBRIX_RECORDED_DEFAULT(Callback, Argument)                                                         \
    void CIntermediateResultReceiver::Callback(Argument* argument, const IntermediateResultExtraInfo* info) { \
        standin::RecordIntermediateResultDefault(#Callback, this, argument, info);                           \
    }
// Each line below defines one callback that records its own stringized name.
// OnContoursUnitReceived, for example, records "OnContoursUnitReceived" with this receiver, the
// unit pointer and the info pointer.
ZEMBRIX_RECORDED_DEFAULT(OnTaskResultsReceived, intermediate_results::CIntermediateResult)
ZEMBRIX_RECORDED_DEFAULT(OnUnitResultReceived, intermediate_results::CIntermediateResultUnit)
ZEMBRIX_RECORDED_DEFAULT(OnTaskResultsReceivedInner, intermediate_results::CIntermediateResult)
ZEMBRIX_RECORDED_DEFAULT(OnPredetectedRegionsReceived, intermediate_results::CPredetectedRegionsUnit)
ZEMBRIX_RECORDED_DEFAULT(OnLocalizedBarcodesReceived, kex::intermediate_results::CLocalizedBarcodesUnit)
ZEMBRIX_RECORDED_DEFAULT(OnDecodedBarcodesReceived, kex::intermediate_results::CDecodedBarcodesUnit)
ZEMBRIX_RECORDED_DEFAULT(OnLocalizedTextLinesReceived, nio::intermediate_results::CLocalizedTextLinesUnit)
ZEMBRIX_RECORDED_DEFAULT(OnRecognizedTextLinesReceived, nio::intermediate_results::CRecognizedTextLinesUnit)
ZEMBRIX_RECORDED_DEFAULT(OnDetectedQuadsReceived, suh::intermediate_results::CDetectedQuadsUnit)
ZEMBRIX_RECORDED_DEFAULT(OnDeskewedImageReceived, suh::intermediate_results::CDeskewedImageUnit)
ZEMBRIX_RECORDED_DEFAULT(OnColourImageUnitReceived, intermediate_results::CColourImageUnit)
ZEMBRIX_RECORDED_DEFAULT(OnScaledColourImageUnitReceived, intermediate_results::CScaledColourImageUnit)
ZEMBRIX_RECORDED_DEFAULT(OnGrayscaleImageUnitReceived, intermediate_results::CGrayscaleImageUnit)
ZEMBRIX_RECORDED_DEFAULT(OnTransformedGrayscaleImageUnitReceived, intermediate_results::CTransformedGrayscaleImageUnit)
ZEMBRIX_RECORDED_DEFAULT(OnEnhancedGrayscaleImageUnitReceived, intermediate_results::CEnhancedGrayscaleImageUnit)
ZEMBRIX_RECORDED_DEFAULT(OnBinaryImageUnitReceived, intermediate_results::CBinaryImageUnit)
ZEMBRIX_RECORDED_DEFAULT(OnTextureDetectionResultUnitReceived, intermediate_results::CTextureDetectionResultUnit)
ZEMBRIX_RECORDED_DEFAULT(OnTextureRemovedGrayscaleImageUnitReceived, intermediate_results::CTextureRemovedGrayscaleImageUnit)
ZEMBRIX_RECORDED_DEFAULT(OnTextureRemovedBinaryImageUnitReceived, intermediate_results::CTextureRemovedBinaryImageUnit)
ZEMBRIX_RECORDED_DEFAULT(OnContoursUnitReceived, intermediate_results::CContoursUnit)
ZEMBRIX_RECORDED_DEFAULT(OnShortLinesUnitReceived, intermediate_results::CShortLinesUnit)
ZEMBRIX_RECORDED_DEFAULT(OnLineSegmentsUnitReceived, intermediate_results::CLineSegmentsUnit)
ZEMBRIX_RECORDED_DEFAULT(OnTextZonesUnitReceived, intermediate_results::CTextZonesUnit)
ZEMBRIX_RECORDED_DEFAULT(OnTextRemovedBinaryImageUnitReceived, intermediate_results::CTextRemovedBinaryImageUnit)
ZEMBRIX_RECORDED_DEFAULT(OnLongLinesUnitReceived, suh::intermediate_results::CLongLinesUnit)
ZEMBRIX_RECORDED_DEFAULT(OnCornersUnitReceived, suh::intermediate_results::CCornersUnit)
ZEMBRIX_RECORDED_DEFAULT(OnCandidateQuadEdgesUnitReceived, suh::intermediate_results::CCandidateQuadEdgesUnit)
ZEMBRIX_RECORDED_DEFAULT(OnCandidateBarcodeZonesUnitReceived, kex::intermediate_results::CCandidateBarcodeZonesUnit)
ZEMBRIX_RECORDED_DEFAULT(OnScaledBarcodeImageUnitReceived, kex::intermediate_results::CScaledBarcodeImageUnit)
ZEMBRIX_RECORDED_DEFAULT(OnDeformationResistedBarcodeImageUnitReceived, kex::intermediate_results::CDeformationResistedBarcodeImageUnit)
ZEMBRIX_RECORDED_DEFAULT(OnComplementedBarcodeImageUnitReceived, kex::intermediate_results::CComplementedBarcodeImageUnit)
ZEMBRIX_RECORDED_DEFAULT(OnRawTextLinesUnitReceived, nio::intermediate_results::CRawTextLinesUnit)
ZEMBRIX_RECORDED_DEFAULT(OnLogicLinesUnitReceived, suh::intermediate_results::CLogicLinesUnit)
ZEMBRIX_RECORDED_DEFAULT(OnEnhancedImageReceived, suh::intermediate_results::CEnhancedImageUnit)
ZEMBRIX_RECORDED_DEFAULT(OnTargetROIResultsReceived, intermediate_results::CIntermediateResult)
#undef ZEMBRIX_RECORDED_DEFAULT

} // namespace pul
} // namespace zembrix
