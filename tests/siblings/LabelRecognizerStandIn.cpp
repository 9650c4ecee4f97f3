// Stands in for the label recogniser's sibling bridge library. Built a second time without
// GetCRawTextLineImpl.
#include "NIO_JNIShares.h"
#include "StandInCalls.h"

using namespace zembrix_nio_jni;
using standin::AnswerAddress;
using standin::AnswerRecord;

extern "C" {

// Answers a copy of the last recorded call, cut to at most 255 characters.
JNIEXPORT const char* StandInLastCall() { return standin::LastCall(); }

// Make entries answer the record as a Java string, for example
// "MakeJLocalizedTextLineElementImpl:4096" for an element at address 4096.
JNIEXPORT jobject MakeJLocalizedTextLineElementImpl(JNIEnv* env, const CLocalizedTextLineElement* element) {
    return AnswerRecord(env, "MakeJLocalizedTextLineElementImpl", element);
}

JNIEXPORT jobject MakeJRecognizedTextLineElementImpl(JNIEnv* env, const CRecognizedTextLineElement* element) {
    return AnswerRecord(env, "MakeJRecognizedTextLineElementImpl", element);
}

JNIEXPORT jobject MakeJRawTextLineImpl(JNIEnv* env, const CRawTextLine* line) {
    return AnswerRecord(env, "MakeJRawTextLineImpl", line);
}

#ifndef STANDIN_PARTIAL
// Left out when STANDIN_PARTIAL is defined, so the partial build lacks this symbol.
JNIEXPORT CRawTextLine* GetCRawTextLineImpl(JNIEnv* env, jobject jLine) {
    // Reads the Java string as a decimal address: "4096" gives the pointer 4096, while a null
    // string is recorded as "null", which strtoull turns into 0, a null pointer.
    return AnswerAddress<CRawTextLine>(env, "GetCRawTextLineImpl", jLine);
}
#endif

JNIEXPORT jobject MakeJTextLineResultItemImpl(JNIEnv* env, const CTextLineResultItem* item) {
    return AnswerRecord(env, "MakeJTextLineResultItemImpl", item);
}

JNIEXPORT jobject MakeJRecognizedTextLinesResultImpl(JNIEnv* env, const CRecognizedTextLinesResult* result) {
    return AnswerRecord(env, "MakeJRecognizedTextLinesResultImpl", result);
}

// Same decimal parse as for a raw text line, so a test picks the address the bridge gets back.
JNIEXPORT CRecognizedTextLinesResult* GetCRecognizedTextLinesResultImpl(JNIEnv* env, jobject jResult) {
    return AnswerAddress<CRecognizedTextLinesResult>(env, "GetCRecognizedTextLinesResultImpl", jResult);
}

JNIEXPORT jobject MakeJBufferedCharacterItemImpl(JNIEnv* env, const CBufferedCharacterItem* item) {
    return AnswerRecord(env, "MakeJBufferedCharacterItemImpl", item);
}

JNIEXPORT jobject MakeJCharacterClusterImpl(JNIEnv* env, const CCharacterCluster* cluster) {
    return AnswerRecord(env, "MakeJCharacterClusterImpl", cluster);
}

JNIEXPORT jobject MakeJBufferedCharacterItemSetImpl(JNIEnv* env, const CBufferedCharacterItemSet* items) {
    return AnswerRecord(env, "MakeJBufferedCharacterItemSetImpl", items);
}

// The first three characters of the Java string become the three readings, its length the
// location's id.
JNIEXPORT CCharacterResult MakeCCharacterResultImpl(JNIEnv* env, jobject jResult) {
    // A null Java string arrives here as the text "null", so its readings are 'n', 'u', 'l' and
    // its id is 4.
    const std::string text = standin::Argument(env, jResult);
    standin::Record("MakeCCharacterResultImpl", text);
    CCharacterResult result;
    // Padding with three spaces keeps the indexes below in range: "AB" gives "AB ", so readings
    // 'A', 'B' and ' '.
    const std::string readings = (text + "   ").substr(0, 3);
    result.characterH = readings[0];
    result.characterM = readings[1];
    result.characterL = readings[2];
    // The id is the length before padding, so "AB" gives id 2 and an empty string gives 0.
    result.location.id = static_cast<int>(text.size());
    return result;
}

// Records the result's address, not its readings; a test compares it with the pointer it passed
// in.
JNIEXPORT jobject MakeJCharacterResultImpl(JNIEnv* env, const CCharacterResult* result) {
    return AnswerRecord(env, "MakeJCharacterResultImpl", result);
}

JNIEXPORT jobject MakeJIntermediateResultUnitNIOImpl(JNIEnv* env, const CIntermediateResultUnit* unit) {
    return AnswerRecord(env, "MakeJIntermediateResultUnitNIOImpl", unit);
}

} // extern "C"
