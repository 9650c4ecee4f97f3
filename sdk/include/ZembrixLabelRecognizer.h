// Label-recogniser module of the Zembrix SDK stand-in. Its results reach the bridge only as
// pointers handed to the module's sibling bridge library; its simplified settings are a block of
// the router's, and a character result crosses by value.
#pragma once

#include "ZembrixCore.h"

// The label recogniser's simplified settings, 1668 bytes in a layout the SDK fixes.
typedef struct tagSimplifiedLabelRecognizerSettings {
    int grayscaleTransformationModes[8];
    int grayscaleEnhancementModes[8];
    char characterModelName[64];
    char lineStringRegExPattern[1024];
    int maxThreadsInOneTask;
    int scaleDownThreshold;
    char reserved[508];
} SimplifiedLabelRecognizerSettings;
static_assert(sizeof(tagSimplifiedLabelRecognizerSettings) == 1668, "fixed by the SDK");

namespace zembrix {
namespace nio {

// One recognised character: the three likeliest readings with their confidences, and where the
// character stands.
class CCharacterResult {
public:
    char characterH = 0;
    char characterM = 0;
    char characterL = 0;
    basic_structures::CQuadrilateral location;
    int characterHConfidence = 0;
    int characterMConfidence = 0;
    int characterLConfidence = 0;
};

class CTextLineResultItem;

// The recognised-text-lines part of a captured result. Counted: given back with Release.
class CRecognizedTextLinesResult : public basic_structures::CCapturedResultBase {
public:
    virtual CRecognizedTextLinesResult* Retain() = 0;
    virtual void Release() = 0;

protected:
    ~CRecognizedTextLinesResult() override = default;
};
class CBufferedCharacterItem;
class CCharacterCluster;
class CBufferedCharacterItemSet;

namespace intermediate_results {

class CLocalizedTextLineElement;
class CRecognizedTextLineElement;
class CRawTextLine;

// The label recogniser's units. The stand-in makes none; they are declared for the router's
// intermediate-result receiver, which takes them.
class CLocalizedTextLinesUnit : public zembrix::intermediate_results::CIntermediateResultUnit {
protected:
    ~CLocalizedTextLinesUnit() override = default;
};
class CRecognizedTextLinesUnit : public zembrix::intermediate_results::CIntermediateResultUnit {
protected:
    ~CRecognizedTextLinesUnit() override = default;
};
class CRawTextLinesUnit : public zembrix::intermediate_results::CIntermediateResultUnit {
protected:
    ~CRawTextLinesUnit() override = default;
};

} // namespace intermediate_results
} // namespace nio
} // namespace zembrix
