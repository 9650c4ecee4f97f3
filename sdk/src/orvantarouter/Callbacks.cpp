#include <cstring>

#include "ZembrixOrvantaRouter.h"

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

CCapturedResultReceiver::CCapturedResultReceiver() = default;
CCapturedResultReceiver::~CCapturedResultReceiver() { delete[] name; }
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

CCapturedResultFilter::CCapturedResultFilter() = default;
CCapturedResultFilter::~CCapturedResultFilter() { delete[] name; }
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

CCaptureStateListener::~CCaptureStateListener() = default;
CImageSourceStateListener::~CImageSourceStateListener() = default;

} // namespace pul
} // namespace zembrix
