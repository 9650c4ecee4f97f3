// Document-normaliser module of the Zembrix SDK stand-in. Its results reach the bridge only as
// pointers handed to the module's sibling bridge library; its simplified settings are a block of
// the router's.
#pragma once

#include "ZembrixCore.h"

// The document normaliser's simplified settings, 604 bytes in a layout the SDK fixes.
typedef struct tagSimplifiedDocumentNormalizerSettings {
    int grayscaleTransformationModes[8];
    int grayscaleEnhancementModes[8];
    int colourMode;
    int pageSize[2];
    int brightness;
    int contrast;
    int maxThreadsInOneTask;
    int scaleDownThreshold;
    int minQuadrilateralAreaRatio;
    int expectedDocumentsCount;
    char reserved[504];
} SimplifiedDocumentNormalizerSettings;
static_assert(sizeof(SimplifiedDocumentNormalizerSettings) == 604, "fixed by the SDK");

namespace zembrix {
namespace suh {

class CDetectedQuadResultItem;
class CDeskewedImageResultItem;
class CEnhancedImageResultItem;

// The processed-document part of a captured result. Counted: given back with Release.
class CProcessedDocumentResult : public basic_structures::CCapturedResultBase {
public:
    virtual CProcessedDocumentResult* Retain() = 0;
    virtual void Release() = 0;

protected:
    ~CProcessedDocumentResult() override = default;
};

namespace intermediate_results {

class CDetectedQuadElement;
class CDeskewedImageElement;
class CEnhancedImageElement;

// The document normaliser's units. The stand-in makes none; they are declared for the router's
// intermediate-result receiver, which takes them.
class CDetectedQuadsUnit : public zembrix::intermediate_results::CIntermediateResultUnit {
protected:
    ~CDetectedQuadsUnit() override = default;
};
class CDeskewedImageUnit : public zembrix::intermediate_results::CIntermediateResultUnit {
protected:
    ~CDeskewedImageUnit() override = default;
};
class CLongLinesUnit : public zembrix::intermediate_results::CIntermediateResultUnit {
protected:
    ~CLongLinesUnit() override = default;
};
class CCornersUnit : public zembrix::intermediate_results::CIntermediateResultUnit {
protected:
    ~CCornersUnit() override = default;
};
class CCandidateQuadEdgesUnit : public zembrix::intermediate_results::CIntermediateResultUnit {
protected:
    ~CCandidateQuadEdgesUnit() override = default;
};
class CLogicLinesUnit : public zembrix::intermediate_results::CIntermediateResultUnit {
protected:
    ~CLogicLinesUnit() override = default;
};
class CEnhancedImageUnit : public zembrix::intermediate_results::CIntermediateResultUnit {
protected:
    ~CEnhancedImageUnit() override = default;
};

} // namespace intermediate_results
} // namespace suh
} // namespace zembrix
