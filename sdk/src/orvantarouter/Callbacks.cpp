#include <atomic>
#include <cstring>
#include <mutex>

#include "ZembrixOrvantaRouter.h"
#include "ZembrixOrvantaRouterStandIn.h"

namespace zembrix {
namespace standin {
namespace {
std::atomic<long> liveCallbacks{0};
} // namespace
long LiveRouterCallbackCount() { return liveCallbacks.load(); }

namespace {
std::mutex lastDefaultMutex;
IntermediateResultDefaultCall lastDefault;
} // namespace

IntermediateResultDefaultCall LastIntermediateResultDefault() {
    std::lock_guard<std::mutex> lock(lastDefaultMutex);
    return lastDefault;
}

namespace {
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

char* CopyName(const char* name) {
    if (name == nullptr) return nullptr;
    const std::size_t length = std::strlen(name);
    char* copy = new char[length + 1];
    std::memcpy(copy, name, length + 1);
    return copy;
}

} // namespace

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
int CCapturedResultReceiver::GetObservedResultItemTypes() const { return kAllResultItemTypes; }
const char* CCapturedResultReceiver::GetName() const { return name != nullptr ? name : ""; }
void CCapturedResultReceiver::SetName(const char* newName) {
    char* copy = CopyName(newName);
    delete[] name;
    name = copy;
}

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
void CCapturedResultFilter::ClearStatus() {}
void CCapturedResultFilter::Init(COrvantaRouter*) {}
int CCapturedResultFilter::GetFilteredResultItemTypes() const { return kAllResultItemTypes; }
const char* CCapturedResultFilter::GetName() const { return name != nullptr ? name : ""; }
void CCapturedResultFilter::SetName(const char* newName) {
    char* copy = CopyName(newName);
    delete[] name;
    name = copy;
}

CCaptureStateListener::CCaptureStateListener() { ++standin::liveCallbacks; }
CCaptureStateListener::~CCaptureStateListener() { --standin::liveCallbacks; }
CImageSourceStateListener::CImageSourceStateListener() { ++standin::liveCallbacks; }
CImageSourceStateListener::~CImageSourceStateListener() { --standin::liveCallbacks; }

CIntermediateResultReceiver::CIntermediateResultReceiver() { ++standin::liveCallbacks; }
CIntermediateResultReceiver::~CIntermediateResultReceiver() { --standin::liveCallbacks; }
void CIntermediateResultReceiver::OnTaskResultsReceived(intermediate_results::CIntermediateResult* argument, const IntermediateResultExtraInfo* info) {
    standin::RecordIntermediateResultDefault("OnTaskResultsReceived", this, argument, info);
}
void CIntermediateResultReceiver::OnUnitResultReceived(intermediate_results::CIntermediateResultUnit* argument, const IntermediateResultExtraInfo* info) {
    standin::RecordIntermediateResultDefault("OnUnitResultReceived", this, argument, info);
}
void CIntermediateResultReceiver::OnTaskResultsReceivedInner(intermediate_results::CIntermediateResult* argument, const IntermediateResultExtraInfo* info) {
    standin::RecordIntermediateResultDefault("OnTaskResultsReceivedInner", this, argument, info);
}
void CIntermediateResultReceiver::OnPredetectedRegionsReceived(intermediate_results::CPredetectedRegionsUnit* argument, const IntermediateResultExtraInfo* info) {
    standin::RecordIntermediateResultDefault("OnPredetectedRegionsReceived", this, argument, info);
}
void CIntermediateResultReceiver::OnLocalizedBarcodesReceived(kex::intermediate_results::CLocalizedBarcodesUnit* argument, const IntermediateResultExtraInfo* info) {
    standin::RecordIntermediateResultDefault("OnLocalizedBarcodesReceived", this, argument, info);
}
void CIntermediateResultReceiver::OnDecodedBarcodesReceived(kex::intermediate_results::CDecodedBarcodesUnit* argument, const IntermediateResultExtraInfo* info) {
    standin::RecordIntermediateResultDefault("OnDecodedBarcodesReceived", this, argument, info);
}
void CIntermediateResultReceiver::OnLocalizedTextLinesReceived(nio::intermediate_results::CLocalizedTextLinesUnit* argument, const IntermediateResultExtraInfo* info) {
    standin::RecordIntermediateResultDefault("OnLocalizedTextLinesReceived", this, argument, info);
}
void CIntermediateResultReceiver::OnRecognizedTextLinesReceived(nio::intermediate_results::CRecognizedTextLinesUnit* argument, const IntermediateResultExtraInfo* info) {
    standin::RecordIntermediateResultDefault("OnRecognizedTextLinesReceived", this, argument, info);
}
void CIntermediateResultReceiver::OnDetectedQuadsReceived(suh::intermediate_results::CDetectedQuadsUnit* argument, const IntermediateResultExtraInfo* info) {
    standin::RecordIntermediateResultDefault("OnDetectedQuadsReceived", this, argument, info);
}
void CIntermediateResultReceiver::OnDeskewedImageReceived(suh::intermediate_results::CDeskewedImageUnit* argument, const IntermediateResultExtraInfo* info) {
    standin::RecordIntermediateResultDefault("OnDeskewedImageReceived", this, argument, info);
}
void CIntermediateResultReceiver::OnColourImageUnitReceived(intermediate_results::CColourImageUnit* argument, const IntermediateResultExtraInfo* info) {
    standin::RecordIntermediateResultDefault("OnColourImageUnitReceived", this, argument, info);
}
void CIntermediateResultReceiver::OnScaledColourImageUnitReceived(intermediate_results::CScaledColourImageUnit* argument, const IntermediateResultExtraInfo* info) {
    standin::RecordIntermediateResultDefault("OnScaledColourImageUnitReceived", this, argument, info);
}
void CIntermediateResultReceiver::OnGrayscaleImageUnitReceived(intermediate_results::CGrayscaleImageUnit* argument, const IntermediateResultExtraInfo* info) {
    standin::RecordIntermediateResultDefault("OnGrayscaleImageUnitReceived", this, argument, info);
}
void CIntermediateResultReceiver::OnTransformedGrayscaleImageUnitReceived(intermediate_results::CTransformedGrayscaleImageUnit* argument, const IntermediateResultExtraInfo* info) {
    standin::RecordIntermediateResultDefault("OnTransformedGrayscaleImageUnitReceived", this, argument, info);
}
void CIntermediateResultReceiver::OnEnhancedGrayscaleImageUnitReceived(intermediate_results::CEnhancedGrayscaleImageUnit* argument, const IntermediateResultExtraInfo* info) {
    standin::RecordIntermediateResultDefault("OnEnhancedGrayscaleImageUnitReceived", this, argument, info);
}
void CIntermediateResultReceiver::OnBinaryImageUnitReceived(intermediate_results::CBinaryImageUnit* argument, const IntermediateResultExtraInfo* info) {
    standin::RecordIntermediateResultDefault("OnBinaryImageUnitReceived", this, argument, info);
}
void CIntermediateResultReceiver::OnTextureDetectionResultUnitReceived(intermediate_results::CTextureDetectionResultUnit* argument, const IntermediateResultExtraInfo* info) {
    standin::RecordIntermediateResultDefault("OnTextureDetectionResultUnitReceived", this, argument, info);
}
void CIntermediateResultReceiver::OnTextureRemovedGrayscaleImageUnitReceived(intermediate_results::CTextureRemovedGrayscaleImageUnit* argument, const IntermediateResultExtraInfo* info) {
    standin::RecordIntermediateResultDefault("OnTextureRemovedGrayscaleImageUnitReceived", this, argument, info);
}
void CIntermediateResultReceiver::OnTextureRemovedBinaryImageUnitReceived(intermediate_results::CTextureRemovedBinaryImageUnit* argument, const IntermediateResultExtraInfo* info) {
    standin::RecordIntermediateResultDefault("OnTextureRemovedBinaryImageUnitReceived", this, argument, info);
}
void CIntermediateResultReceiver::OnContoursUnitReceived(intermediate_results::CContoursUnit* argument, const IntermediateResultExtraInfo* info) {
    standin::RecordIntermediateResultDefault("OnContoursUnitReceived", this, argument, info);
}
void CIntermediateResultReceiver::OnShortLinesUnitReceived(intermediate_results::CShortLinesUnit* argument, const IntermediateResultExtraInfo* info) {
    standin::RecordIntermediateResultDefault("OnShortLinesUnitReceived", this, argument, info);
}
void CIntermediateResultReceiver::OnLineSegmentsUnitReceived(intermediate_results::CLineSegmentsUnit* argument, const IntermediateResultExtraInfo* info) {
    standin::RecordIntermediateResultDefault("OnLineSegmentsUnitReceived", this, argument, info);
}
void CIntermediateResultReceiver::OnTextZonesUnitReceived(intermediate_results::CTextZonesUnit* argument, const IntermediateResultExtraInfo* info) {
    standin::RecordIntermediateResultDefault("OnTextZonesUnitReceived", this, argument, info);
}
void CIntermediateResultReceiver::OnTextRemovedBinaryImageUnitReceived(intermediate_results::CTextRemovedBinaryImageUnit* argument, const IntermediateResultExtraInfo* info) {
    standin::RecordIntermediateResultDefault("OnTextRemovedBinaryImageUnitReceived", this, argument, info);
}
void CIntermediateResultReceiver::OnLongLinesUnitReceived(suh::intermediate_results::CLongLinesUnit* argument, const IntermediateResultExtraInfo* info) {
    standin::RecordIntermediateResultDefault("OnLongLinesUnitReceived", this, argument, info);
}
void CIntermediateResultReceiver::OnCornersUnitReceived(suh::intermediate_results::CCornersUnit* argument, const IntermediateResultExtraInfo* info) {
    standin::RecordIntermediateResultDefault("OnCornersUnitReceived", this, argument, info);
}
void CIntermediateResultReceiver::OnCandidateQuadEdgesUnitReceived(suh::intermediate_results::CCandidateQuadEdgesUnit* argument, const IntermediateResultExtraInfo* info) {
    standin::RecordIntermediateResultDefault("OnCandidateQuadEdgesUnitReceived", this, argument, info);
}
void CIntermediateResultReceiver::OnCandidateBarcodeZonesUnitReceived(kex::intermediate_results::CCandidateBarcodeZonesUnit* argument, const IntermediateResultExtraInfo* info) {
    standin::RecordIntermediateResultDefault("OnCandidateBarcodeZonesUnitReceived", this, argument, info);
}
void CIntermediateResultReceiver::OnScaledBarcodeImageUnitReceived(kex::intermediate_results::CScaledBarcodeImageUnit* argument, const IntermediateResultExtraInfo* info) {
    standin::RecordIntermediateResultDefault("OnScaledBarcodeImageUnitReceived", this, argument, info);
}
void CIntermediateResultReceiver::OnDeformationResistedBarcodeImageUnitReceived(kex::intermediate_results::CDeformationResistedBarcodeImageUnit* argument, const IntermediateResultExtraInfo* info) {
    standin::RecordIntermediateResultDefault("OnDeformationResistedBarcodeImageUnitReceived", this, argument, info);
}
void CIntermediateResultReceiver::OnComplementedBarcodeImageUnitReceived(kex::intermediate_results::CComplementedBarcodeImageUnit* argument, const IntermediateResultExtraInfo* info) {
    standin::RecordIntermediateResultDefault("OnComplementedBarcodeImageUnitReceived", this, argument, info);
}
void CIntermediateResultReceiver::OnRawTextLinesUnitReceived(nio::intermediate_results::CRawTextLinesUnit* argument, const IntermediateResultExtraInfo* info) {
    standin::RecordIntermediateResultDefault("OnRawTextLinesUnitReceived", this, argument, info);
}
void CIntermediateResultReceiver::OnLogicLinesUnitReceived(suh::intermediate_results::CLogicLinesUnit* argument, const IntermediateResultExtraInfo* info) {
    standin::RecordIntermediateResultDefault("OnLogicLinesUnitReceived", this, argument, info);
}
void CIntermediateResultReceiver::OnEnhancedImageReceived(suh::intermediate_results::CEnhancedImageUnit* argument, const IntermediateResultExtraInfo* info) {
    standin::RecordIntermediateResultDefault("OnEnhancedImageReceived", this, argument, info);
}
void CIntermediateResultReceiver::OnTargetROIResultsReceived(intermediate_results::CIntermediateResult* argument, const IntermediateResultExtraInfo* info) {
    standin::RecordIntermediateResultDefault("OnTargetROIResultsReceived", this, argument, info);
}

} // namespace pul
} // namespace zembrix
