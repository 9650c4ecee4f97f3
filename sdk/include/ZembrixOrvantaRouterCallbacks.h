// What the router calls while it captures continuously: result receivers, result filters and
// state listeners. The router only borrows them: whoever registers one keeps it alive until it is
// removed, and once a removal returns the router does not call it again.
#pragma once

#include "ZembrixCommon.h"
#include "ZembrixCore.h"

namespace zembrix {
namespace kex {
class CDecodedBarcodesResult;
} // namespace kex
namespace nio {
class CRecognizedTextLinesResult;
} // namespace nio
namespace suh {
class CProcessedDocumentResult;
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
