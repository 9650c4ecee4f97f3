// Core library of the Zembrix SDK stand-in: error texts, module version, basic structures.
#pragma once

#include "ZembrixCommon.h"
#include "ZembrixCoreGeometry.h"
#include "ZembrixCoreRetainable.h"

// Message text of an error code; the text belongs to the SDK and stays valid for the process.
extern "C" ZEMBRIX_API const char* HYX_GetErrorString(int errorCode);

namespace zembrix {
namespace basic_structures {

class ZEMBRIX_API CCoreModule {
public:
    static const char* GetVersion();
    // Frees a buffer or text that an SDK call allocated for its caller; null does nothing.
    static void FreeBytes(void* bytes);
};

class CImageTag;
class CImageData;
class CCapturedResultItem;
class COriginalImageResultItem;
class CCapturedResultBase;
class CImageSourceAdapter;

// How a PDF page is read; the default reads it rasterised (mode 2) at 300 dpi.
class CPDFReadingParameter {
public:
    int mode = 2;
    int dpi = 300;
    int rasterDataSource = 0;
};

} // namespace basic_structures

namespace intermediate_results {

class CIntermediateResult;
class CIntermediateResultUnit;
class CRegionObjectElement;
class CPredetectedRegionElement;
class CObservationParameters;

// A text zone: a location and the indices of the character contours inside it, which the zone
// owns.
class ZEMBRIX_API CTextZone {
public:
    CTextZone() = default;
    explicit CTextZone(const basic_structures::CQuadrilateral& location);
    CTextZone(const basic_structures::CQuadrilateral& location, const int* charContoursIndices,
              int charContoursIndicesCount);
    CTextZone(const CTextZone& other);
    CTextZone& operator=(const CTextZone& other);
    ~CTextZone();

    basic_structures::CQuadrilateral GetLocation() const;
    void SetLocation(const basic_structures::CQuadrilateral& location);
    // The zone's own index array (null when empty) and its length.
    void GetCharContoursIndices(const int** charContoursIndices, int* charContoursIndicesCount) const;
    // Copies the indices; a null array or a count below 1 leaves none.
    void SetCharContoursIndices(const int* charContoursIndices, int charContoursIndicesCount);

private:
    basic_structures::CQuadrilateral location;
    int* indices = nullptr;
    int indicesCount = 0;
};

} // namespace intermediate_results
} // namespace zembrix

// The sections of a capture whose intermediate results a receiver gets, in the order they come;
// ST_NULL for an extra info made outside a capture.
enum SectionType : int {
    ST_NULL = 0,
    ST_REGION_PREDETECTION = 1,
    ST_BARCODE_LOCALIZATION = 2,
    ST_BARCODE_DECODING = 3,
};

// What the SDK tells an intermediate-result callback about the call. A C struct whose layout the
// SDK fixes; the two texts belong to whoever made the struct.
struct IntermediateResultExtraInfo {
    const char* targetROIDefName;
    const char* taskName;
    bool isSectionLevelResult;
    int sectionType;
    char reserved[64];
};

#include "ZembrixCoreImage.h"
#include "ZembrixCoreIntermediateResult.h"
#include "ZembrixCoreResult.h"
#include "ZembrixCoreImageSource.h"
