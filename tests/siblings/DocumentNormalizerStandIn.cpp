// Stands in for the document normaliser's sibling bridge library. Built a second time without
// MakeJDeskewedImageResultItemImpl.
#include "SUH_JNIShares.h"
#include "StandInCalls.h"

using namespace zembrix_suh_jni;
using standin::AnswerRecord;

extern "C" {

// Answers a copy of the last "name:argument" record, kept in a 256-byte buffer and cut to fit.
JNIEXPORT const char* StandInLastCall() { return standin::LastCall(); }

// Each Make entry answers a Java string like "MakeJDetectedQuadElementImpl:4096", the element's
// address in decimal, so a test can see which entry ran and with which pointer.
JNIEXPORT jobject MakeJDetectedQuadElementImpl(JNIEnv* env, const CDetectedQuadElement* element) {
    return AnswerRecord(env, "MakeJDetectedQuadElementImpl", element);
}

JNIEXPORT jobject MakeJDeskewedImageElementImpl(JNIEnv* env, const CDeskewedImageElement* element) {
    return AnswerRecord(env, "MakeJDeskewedImageElementImpl", element);
}

JNIEXPORT jobject MakeJEnhancedImageElementImpl(JNIEnv* env, const CEnhancedImageElement* element) {
    return AnswerRecord(env, "MakeJEnhancedImageElementImpl", element);
}

JNIEXPORT jobject MakeJDetectedQuadResultItemImpl(JNIEnv* env, const CDetectedQuadResultItem* item) {
    return AnswerRecord(env, "MakeJDetectedQuadResultItemImpl", item);
}

#ifndef STANDIN_PARTIAL
// Left out when STANDIN_PARTIAL is defined, so the partial build lacks this symbol.
JNIEXPORT jobject MakeJDeskewedImageResultItemImpl(JNIEnv* env, const CDeskewedImageResultItem* item) {
    return AnswerRecord(env, "MakeJDeskewedImageResultItemImpl", item);
}
#endif

JNIEXPORT jobject MakeJEnhancedImageResultItemImpl(JNIEnv* env, const CEnhancedImageResultItem* item) {
    return AnswerRecord(env, "MakeJEnhancedImageResultItemImpl", item);
}

JNIEXPORT jobject MakeJProcessedDocumentResultImpl(JNIEnv* env, const CProcessedDocumentResult* result) {
    return AnswerRecord(env, "MakeJProcessedDocumentResultImpl", result);
}

// The unit's address is recorded as in the other entries, under the name with its SUH suffix.
JNIEXPORT jobject MakeJIntermediateResultUnitSUHImpl(JNIEnv* env, const CIntermediateResultUnit* unit) {
    return AnswerRecord(env, "MakeJIntermediateResultUnitSUHImpl", unit);
}

} // extern "C"
