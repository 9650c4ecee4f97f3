// Stands in for the code parser's sibling bridge library. Each entry records what it was handed,
// answers something a test can recognise and counts its calls. Built a second time without
// GetCParsedResultImpl.
#include <atomic>
#include <cstring>

#include "MAV_JNIShares.h"
#include "StandInCalls.h"

using namespace zembrix_mav_jni;
using standin::AnswerRecord;

namespace {

std::atomic<int> itemCalls{0};
std::atomic<int> resultCalls{0};
std::atomic<int> getCalls{0};

} // namespace

extern "C" {

// The address GetCParsedResultImpl answers.
JNIEXPORT char StandInParsedResult = 0;

JNIEXPORT const char* StandInLastCall() { return standin::LastCall(); }

JNIEXPORT int StandInCallCount(const char* entry) {
    if (std::strcmp(entry, "MakeJParsedResultItemImpl") == 0) return itemCalls.load();
    if (std::strcmp(entry, "MakeJParsedResultImpl") == 0) return resultCalls.load();
    if (std::strcmp(entry, "GetCParsedResultImpl") == 0) return getCalls.load();
    return -1;
}

JNIEXPORT jobject MakeJParsedResultItemImpl(JNIEnv* env, const CParsedResultItem* item) {
    ++itemCalls;
    return AnswerRecord(env, "MakeJParsedResultItemImpl", item);
}

JNIEXPORT jobject MakeJParsedResultImpl(JNIEnv* env, const CParsedResult* result) {
    ++resultCalls;
    return AnswerRecord(env, "MakeJParsedResultImpl", result);
}

#ifndef STANDIN_PARTIAL
JNIEXPORT CParsedResult* GetCParsedResultImpl(JNIEnv* env, jobject jResult) {
    ++getCalls;
    standin::Record("GetCParsedResultImpl", standin::Argument(env, jResult));
    return reinterpret_cast<CParsedResult*>(&StandInParsedResult);
}
#endif

} // extern "C"
