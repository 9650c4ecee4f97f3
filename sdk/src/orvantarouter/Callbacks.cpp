#include <atomic>
#include <cstring>

#include "ZembrixOrvantaRouter.h"
#include "ZembrixOrvantaRouterStandIn.h"

namespace zembrix {
namespace standin {
namespace {
std::atomic<long> liveCallbacks{0};
} // namespace
long LiveRouterCallbackCount() { return liveCallbacks.load(); }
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
void CIntermediateResultReceiver::OnTaskResultsReceived(intermediate_results::CIntermediateResult*,
                                                        const IntermediateResultExtraInfo*) {}
void CIntermediateResultReceiver::OnUnitResultReceived(intermediate_results::CIntermediateResultUnit*,
                                                       const IntermediateResultExtraInfo*) {}
void CIntermediateResultReceiver::OnTaskResultsReceivedInner(intermediate_results::CIntermediateResult*,
                                                             const IntermediateResultExtraInfo*) {}
void CIntermediateResultReceiver::OnPredetectedRegionsReceived(intermediate_results::CPredetectedRegionsUnit*, const IntermediateResultExtraInfo*) {}
void CIntermediateResultReceiver::OnLocalizedBarcodesReceived(kex::intermediate_results::CLocalizedBarcodesUnit*, const IntermediateResultExtraInfo*) {}
void CIntermediateResultReceiver::OnDecodedBarcodesReceived(kex::intermediate_results::CDecodedBarcodesUnit*, const IntermediateResultExtraInfo*) {}
void CIntermediateResultReceiver::OnLocalizedTextLinesReceived(nio::intermediate_results::CLocalizedTextLinesUnit*, const IntermediateResultExtraInfo*) {}
void CIntermediateResultReceiver::OnRecognizedTextLinesReceived(nio::intermediate_results::CRecognizedTextLinesUnit*, const IntermediateResultExtraInfo*) {}
void CIntermediateResultReceiver::OnDetectedQuadsReceived(suh::intermediate_results::CDetectedQuadsUnit*, const IntermediateResultExtraInfo*) {}
void CIntermediateResultReceiver::OnDeskewedImageReceived(suh::intermediate_results::CDeskewedImageUnit*, const IntermediateResultExtraInfo*) {}
void CIntermediateResultReceiver::OnColourImageUnitReceived(intermediate_results::CColourImageUnit*, const IntermediateResultExtraInfo*) {}
void CIntermediateResultReceiver::OnScaledColourImageUnitReceived(intermediate_results::CScaledColourImageUnit*, const IntermediateResultExtraInfo*) {}
void CIntermediateResultReceiver::OnGrayscaleImageUnitReceived(intermediate_results::CGrayscaleImageUnit*, const IntermediateResultExtraInfo*) {}
void CIntermediateResultReceiver::OnTransformedGrayscaleImageUnitReceived(intermediate_results::CTransformedGrayscaleImageUnit*, const IntermediateResultExtraInfo*) {}
void CIntermediateResultReceiver::OnEnhancedGrayscaleImageUnitReceived(intermediate_results::CEnhancedGrayscaleImageUnit*, const IntermediateResultExtraInfo*) {}
void CIntermediateResultReceiver::OnBinaryImageUnitReceived(intermediate_results::CBinaryImageUnit*, const IntermediateResultExtraInfo*) {}
void CIntermediateResultReceiver::OnTextureDetectionResultUnitReceived(intermediate_results::CTextureDetectionResultUnit*, const IntermediateResultExtraInfo*) {}
void CIntermediateResultReceiver::OnTextureRemovedGrayscaleImageUnitReceived(intermediate_results::CTextureRemovedGrayscaleImageUnit*, const IntermediateResultExtraInfo*) {}
void CIntermediateResultReceiver::OnTextureRemovedBinaryImageUnitReceived(intermediate_results::CTextureRemovedBinaryImageUnit*, const IntermediateResultExtraInfo*) {}
void CIntermediateResultReceiver::OnContoursUnitReceived(intermediate_results::CContoursUnit*, const IntermediateResultExtraInfo*) {}
void CIntermediateResultReceiver::OnShortLinesUnitReceived(intermediate_results::CShortLinesUnit*, const IntermediateResultExtraInfo*) {}
void CIntermediateResultReceiver::OnLineSegmentsUnitReceived(intermediate_results::CLineSegmentsUnit*, const IntermediateResultExtraInfo*) {}
void CIntermediateResultReceiver::OnTextZonesUnitReceived(intermediate_results::CTextZonesUnit*, const IntermediateResultExtraInfo*) {}
void CIntermediateResultReceiver::OnTextRemovedBinaryImageUnitReceived(intermediate_results::CTextRemovedBinaryImageUnit*, const IntermediateResultExtraInfo*) {}
void CIntermediateResultReceiver::OnLongLinesUnitReceived(suh::intermediate_results::CLongLinesUnit*, const IntermediateResultExtraInfo*) {}
void CIntermediateResultReceiver::OnCornersUnitReceived(suh::intermediate_results::CCornersUnit*, const IntermediateResultExtraInfo*) {}
void CIntermediateResultReceiver::OnCandidateQuadEdgesUnitReceived(suh::intermediate_results::CCandidateQuadEdgesUnit*, const IntermediateResultExtraInfo*) {}
void CIntermediateResultReceiver::OnCandidateBarcodeZonesUnitReceived(kex::intermediate_results::CCandidateBarcodeZonesUnit*, const IntermediateResultExtraInfo*) {}
void CIntermediateResultReceiver::OnScaledBarcodeImageUnitReceived(kex::intermediate_results::CScaledBarcodeImageUnit*, const IntermediateResultExtraInfo*) {}
void CIntermediateResultReceiver::OnDeformationResistedBarcodeImageUnitReceived(kex::intermediate_results::CDeformationResistedBarcodeImageUnit*, const IntermediateResultExtraInfo*) {}
void CIntermediateResultReceiver::OnComplementedBarcodeImageUnitReceived(kex::intermediate_results::CComplementedBarcodeImageUnit*, const IntermediateResultExtraInfo*) {}
void CIntermediateResultReceiver::OnRawTextLinesUnitReceived(nio::intermediate_results::CRawTextLinesUnit*, const IntermediateResultExtraInfo*) {}
void CIntermediateResultReceiver::OnLogicLinesUnitReceived(suh::intermediate_results::CLogicLinesUnit*, const IntermediateResultExtraInfo*) {}
void CIntermediateResultReceiver::OnEnhancedImageReceived(suh::intermediate_results::CEnhancedImageUnit*, const IntermediateResultExtraInfo*) {}
void CIntermediateResultReceiver::OnTargetROIResultsReceived(intermediate_results::CIntermediateResult*, const IntermediateResultExtraInfo*) {}

} // namespace pul
} // namespace zembrix
