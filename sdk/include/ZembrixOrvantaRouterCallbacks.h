// What the router calls while it captures continuously: result receivers, result filters and
// state listeners. The router only borrows them: whoever registers one keeps it alive until it is
// removed, and once a removal returns the router does not call it again.
#pragma once

#include "ZembrixCommon.h"
#include "ZembrixCore.h"

namespace zembrix {
namespace kex {
class CDecodedBarcodesResult;
namespace intermediate_results {
class CLocalizedBarcodesUnit;
class CDecodedBarcodesUnit;
class CCandidateBarcodeZonesUnit;
class CScaledBarcodeImageUnit;
class CDeformationResistedBarcodeImageUnit;
class CComplementedBarcodeImageUnit;
} // namespace intermediate_results
} // namespace kex
namespace nio {
class CRecognizedTextLinesResult;
namespace intermediate_results {
class CLocalizedTextLinesUnit;
class CRecognizedTextLinesUnit;
class CRawTextLinesUnit;
} // namespace intermediate_results
} // namespace nio
namespace suh {
class CProcessedDocumentResult;
namespace intermediate_results {
class CDetectedQuadsUnit;
class CDeskewedImageUnit;
class CLongLinesUnit;
class CCornersUnit;
class CCandidateQuadEdgesUnit;
class CLogicLinesUnit;
class CEnhancedImageUnit;
} // namespace intermediate_results
} // namespace suh
namespace mav {
class CParsedResult;
} // namespace mav

namespace pul {

class CCapturedResult;
class COrvantaRouter;

enum CaptureState : int {
    CSS_STOPPED = 0,
    CSS_STARTED = 1,
    CSS_PAUSED = 2,
    CSS_RESUMED = 3,
};

enum ImageSourceState : int {
    // The source gave an image after it had none to give (or for the first time).
    ISS_AVAILABLE = 0,
    // The source has no image left and will have none.
    ISS_EXHAUSTED = 1,
};

// Every result item type.
constexpr int kAllResultItemTypes = basic_structures::CRIT_ORIGINAL_IMAGE | basic_structures::CRIT_BARCODE |
                                    basic_structures::CRIT_TEXT_LINE | basic_structures::CRIT_DETECTED_QUAD |
                                    basic_structures::CRIT_DESKEWED_IMAGE | basic_structures::CRIT_PARSED_RESULT |
                                    basic_structures::CRIT_ENHANCED_IMAGE;

// Receives the results of continuous capturing on the router's worker threads, several at once.
// The results are borrowed for the call; a receiver that keeps one retains it. The base class's
// callbacks do nothing.
class ZEMBRIX_API CCapturedResultReceiver {
public:
    CCapturedResultReceiver();
    virtual ~CCapturedResultReceiver();
    CCapturedResultReceiver(const CCapturedResultReceiver&) = delete;
    CCapturedResultReceiver& operator=(const CCapturedResultReceiver&) = delete;

    virtual void OnCapturedResultReceived(CCapturedResult* result);
    virtual void OnOriginalImageResultReceived(basic_structures::COriginalImageResultItem* result);
    virtual void OnDecodedBarcodesReceived(kex::CDecodedBarcodesResult* result);
    virtual void OnRecognizedTextLinesReceived(nio::CRecognizedTextLinesResult* result);
    virtual void OnProcessedDocumentResultReceived(suh::CProcessedDocumentResult* result);
    virtual void OnParsedResultsReceived(mav::CParsedResult* result);

    // The result item types whose typed callbacks the router calls: all of them.
    int GetObservedResultItemTypes() const;
    // Never null; "" until a name is set.
    const char* GetName() const;
    // Copies the name; null clears it.
    void SetName(const char* name);

private:
    char* name = nullptr;
};

// Sees the typed parts of each result before the receivers do, on the router's worker threads, and
// may remove items from them: what it removes is removed from the captured result too, and a part
// left empty reaches no receiver. The base class's callbacks do nothing.
class ZEMBRIX_API CCapturedResultFilter {
public:
    CCapturedResultFilter();
    virtual ~CCapturedResultFilter();
    CCapturedResultFilter(const CCapturedResultFilter&) = delete;
    CCapturedResultFilter& operator=(const CCapturedResultFilter&) = delete;

    virtual void OnOriginalImageResultReceived(basic_structures::COriginalImageResultItem* result);
    virtual void OnDecodedBarcodesReceived(kex::CDecodedBarcodesResult* result);
    virtual void OnRecognizedTextLinesReceived(nio::CRecognizedTextLinesResult* result);
    virtual void OnProcessedDocumentResultReceived(suh::CProcessedDocumentResult* result);
    virtual void OnParsedResultsReceived(mav::CParsedResult* result);
    // Called when capturing starts.
    virtual void ClearStatus();
    // Called when the filter is added to a router.
    virtual void Init(COrvantaRouter* router);

    // The result item types whose parts the filter sees: all of them.
    int GetFilteredResultItemTypes() const;
    const char* GetName() const;
    void SetName(const char* name);

private:
    char* name = nullptr;
};

// Receives the intermediate results of the router's captures, registered with the router's
// intermediate-result manager: on the capturing thread (the caller's for single-shot captures, the
// worker threads while capturing continuously), for each image, section by section, each unit of
// the types and tasks it observes (its typed callback), then OnTaskResultsReceived and
// OnTargetROIResultsReceived with the section's result. Units and results are lent for the call;
// a receiver keeps a unit with its Retain. The base class's callbacks do nothing.
class ZEMBRIX_API CIntermediateResultReceiver : public intermediate_results::CAbstractIntermediateResultReceiver {
public:
    CIntermediateResultReceiver();
    ~CIntermediateResultReceiver() override;

    void OnTaskResultsReceived(intermediate_results::CIntermediateResult* result,
                               const IntermediateResultExtraInfo* info) override;
    void OnUnitResultReceived(intermediate_results::CIntermediateResultUnit* unit,
                              const IntermediateResultExtraInfo* info) override;
    void OnTaskResultsReceivedInner(intermediate_results::CIntermediateResult* result,
                                    const IntermediateResultExtraInfo* info) override;
    virtual void OnPredetectedRegionsReceived(intermediate_results::CPredetectedRegionsUnit* unit, const IntermediateResultExtraInfo* info);
    virtual void OnLocalizedBarcodesReceived(kex::intermediate_results::CLocalizedBarcodesUnit* unit, const IntermediateResultExtraInfo* info);
    virtual void OnDecodedBarcodesReceived(kex::intermediate_results::CDecodedBarcodesUnit* unit, const IntermediateResultExtraInfo* info);
    virtual void OnLocalizedTextLinesReceived(nio::intermediate_results::CLocalizedTextLinesUnit* unit, const IntermediateResultExtraInfo* info);
    virtual void OnRecognizedTextLinesReceived(nio::intermediate_results::CRecognizedTextLinesUnit* unit, const IntermediateResultExtraInfo* info);
    virtual void OnDetectedQuadsReceived(suh::intermediate_results::CDetectedQuadsUnit* unit, const IntermediateResultExtraInfo* info);
    virtual void OnDeskewedImageReceived(suh::intermediate_results::CDeskewedImageUnit* unit, const IntermediateResultExtraInfo* info);
    virtual void OnColourImageUnitReceived(intermediate_results::CColourImageUnit* unit, const IntermediateResultExtraInfo* info);
    virtual void OnScaledColourImageUnitReceived(intermediate_results::CScaledColourImageUnit* unit, const IntermediateResultExtraInfo* info);
    virtual void OnGrayscaleImageUnitReceived(intermediate_results::CGrayscaleImageUnit* unit, const IntermediateResultExtraInfo* info);
    virtual void OnTransformedGrayscaleImageUnitReceived(intermediate_results::CTransformedGrayscaleImageUnit* unit, const IntermediateResultExtraInfo* info);
    virtual void OnEnhancedGrayscaleImageUnitReceived(intermediate_results::CEnhancedGrayscaleImageUnit* unit, const IntermediateResultExtraInfo* info);
    virtual void OnBinaryImageUnitReceived(intermediate_results::CBinaryImageUnit* unit, const IntermediateResultExtraInfo* info);
    virtual void OnTextureDetectionResultUnitReceived(intermediate_results::CTextureDetectionResultUnit* unit, const IntermediateResultExtraInfo* info);
    virtual void OnTextureRemovedGrayscaleImageUnitReceived(intermediate_results::CTextureRemovedGrayscaleImageUnit* unit, const IntermediateResultExtraInfo* info);
    virtual void OnTextureRemovedBinaryImageUnitReceived(intermediate_results::CTextureRemovedBinaryImageUnit* unit, const IntermediateResultExtraInfo* info);
    virtual void OnContoursUnitReceived(intermediate_results::CContoursUnit* unit, const IntermediateResultExtraInfo* info);
    virtual void OnShortLinesUnitReceived(intermediate_results::CShortLinesUnit* unit, const IntermediateResultExtraInfo* info);
    virtual void OnLineSegmentsUnitReceived(intermediate_results::CLineSegmentsUnit* unit, const IntermediateResultExtraInfo* info);
    virtual void OnTextZonesUnitReceived(intermediate_results::CTextZonesUnit* unit, const IntermediateResultExtraInfo* info);
    virtual void OnTextRemovedBinaryImageUnitReceived(intermediate_results::CTextRemovedBinaryImageUnit* unit, const IntermediateResultExtraInfo* info);
    virtual void OnLongLinesUnitReceived(suh::intermediate_results::CLongLinesUnit* unit, const IntermediateResultExtraInfo* info);
    virtual void OnCornersUnitReceived(suh::intermediate_results::CCornersUnit* unit, const IntermediateResultExtraInfo* info);
    virtual void OnCandidateQuadEdgesUnitReceived(suh::intermediate_results::CCandidateQuadEdgesUnit* unit, const IntermediateResultExtraInfo* info);
    virtual void OnCandidateBarcodeZonesUnitReceived(kex::intermediate_results::CCandidateBarcodeZonesUnit* unit, const IntermediateResultExtraInfo* info);
    virtual void OnScaledBarcodeImageUnitReceived(kex::intermediate_results::CScaledBarcodeImageUnit* unit, const IntermediateResultExtraInfo* info);
    virtual void OnDeformationResistedBarcodeImageUnitReceived(kex::intermediate_results::CDeformationResistedBarcodeImageUnit* unit, const IntermediateResultExtraInfo* info);
    virtual void OnComplementedBarcodeImageUnitReceived(kex::intermediate_results::CComplementedBarcodeImageUnit* unit, const IntermediateResultExtraInfo* info);
    virtual void OnRawTextLinesUnitReceived(nio::intermediate_results::CRawTextLinesUnit* unit, const IntermediateResultExtraInfo* info);
    virtual void OnLogicLinesUnitReceived(suh::intermediate_results::CLogicLinesUnit* unit, const IntermediateResultExtraInfo* info);
    virtual void OnEnhancedImageReceived(suh::intermediate_results::CEnhancedImageUnit* unit, const IntermediateResultExtraInfo* info);
    virtual void OnTargetROIResultsReceived(intermediate_results::CIntermediateResult* result, const IntermediateResultExtraInfo* info);
};

class ZEMBRIX_API CCaptureStateListener {
public:
    CCaptureStateListener();
    virtual ~CCaptureStateListener();
    virtual void OnCaptureStateChanged(CaptureState state) = 0;
};

class ZEMBRIX_API CImageSourceStateListener {
public:
    CImageSourceStateListener();
    virtual ~CImageSourceStateListener();
    virtual void OnImageSourceStateReceived(ImageSourceState state) = 0;
};

} // namespace pul
} // namespace zembrix
