// Stands in for the code parser's sibling bridge library. Each entry answers something a test can
// recognise and counts its calls. Built a second time without GetCParsedResultImpl.
#include <jni.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "ZembrixCodeParser.h"

using zembrix::mav::CParsedResult;
using zembrix::mav::CParsedResultItem;

namespace {

std::atomic<int> itemCalls{0};
std::atomic<int> resultCalls{0};
std::atomic<int> getCalls{0};

// "<entry>:<argument address>", so a test sees both the entry and what it was handed.
jobject Describe(JNIEnv* env, const char* entry, const void* argument) {
    char text[128];
    std::snprintf(text, sizeof(text), "%s:%llu", entry,
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(argument)));
    return env->NewStringUTF(text);
}

} // namespace

extern "C" {

// The address GetCParsedResultImpl answers.
JNIEXPORT char StandInParsedResult = 0;

JNIEXPORT int StandInCallCount(const char* entry) {
    if (std::strcmp(entry, "MakeJParsedResultItemImpl") == 0) return itemCalls.load();
    if (std::strcmp(entry, "MakeJParsedResultImpl") == 0) return resultCalls.load();
    if (std::strcmp(entry, "GetCParsedResultImpl") == 0) return getCalls.load();
    return -1;
}

JNIEXPORT jobject MakeJParsedResultItemImpl(JNIEnv* env, const CParsedResultItem* item) {
    ++itemCalls;
    return Describe(env, "MakeJParsedResultItemImpl", item);
}

JNIEXPORT jobject MakeJParsedResultImpl(JNIEnv* env, const CParsedResult* result) {
    ++resultCalls;
    return Describe(env, "MakeJParsedResultImpl", result);
}

#ifndef STANDIN_WITHOUT_GET_PARSED_RESULT
JNIEXPORT CParsedResult* GetCParsedResultImpl(JNIEnv*, jobject) {
    ++getCalls;
    return reinterpret_cast<CParsedResult*>(&StandInParsedResult);
}
#endif

} // extern "C"
