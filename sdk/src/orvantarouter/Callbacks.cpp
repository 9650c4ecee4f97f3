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

} // namespace pul
} // namespace zembrix
