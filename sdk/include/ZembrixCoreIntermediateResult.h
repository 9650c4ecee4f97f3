// Intermediate-result units and region elements of the core library: counted objects
// (ZembrixCoreRetainable.h) that the SDK hands out while a capture runs.
#pragma once

#include "ZembrixCommon.h"
#include "ZembrixCoreGeometry.h"
#include "ZembrixCoreImage.h"

struct IntermediateResultExtraInfo;

namespace zembrix {
namespace basic_structures {

inline constexpr double IDENTITY_MATRIX[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

} // namespace basic_structures

namespace intermediate_results {

// Unit types: each unit has one bit; masks of them select units.
using IntermediateResultUnitType = unsigned long long;
inline constexpr IntermediateResultUnitType IRUT_NULL = 0;
inline constexpr IntermediateResultUnitType IRUT_COLOUR_IMAGE = 1ull << 0;
inline constexpr IntermediateResultUnitType IRUT_SCALED_COLOUR_IMAGE = 1ull << 1;
inline constexpr IntermediateResultUnitType IRUT_GRAYSCALE_IMAGE = 1ull << 2;
inline constexpr IntermediateResultUnitType IRUT_TRANSFORMED_GRAYSCALE_IMAGE = 1ull << 3;
inline constexpr IntermediateResultUnitType IRUT_ENHANCED_GRAYSCALE_IMAGE = 1ull << 4;
inline constexpr IntermediateResultUnitType IRUT_PREDETECTED_REGIONS = 1ull << 5;
inline constexpr IntermediateResultUnitType IRUT_BINARY_IMAGE = 1ull << 6;
inline constexpr IntermediateResultUnitType IRUT_TEXTURE_DETECTION_RESULT = 1ull << 7;
inline constexpr IntermediateResultUnitType IRUT_TEXTURE_REMOVED_GRAYSCALE_IMAGE = 1ull << 8;
inline constexpr IntermediateResultUnitType IRUT_TEXTURE_REMOVED_BINARY_IMAGE = 1ull << 9;
inline constexpr IntermediateResultUnitType IRUT_CONTOURS = 1ull << 10;
inline constexpr IntermediateResultUnitType IRUT_LINE_SEGMENTS = 1ull << 11;
inline constexpr IntermediateResultUnitType IRUT_TEXT_ZONES = 1ull << 12;
inline constexpr IntermediateResultUnitType IRUT_TEXT_REMOVED_BINARY_IMAGE = 1ull << 13;
inline constexpr IntermediateResultUnitType IRUT_SHORT_LINES = 1ull << 27;
inline constexpr IntermediateResultUnitType IRUT_ALL = ~0ull;

// Which way a unit's matrix maps. A unit made without matrices has the identity for each.
enum TransformMatrixType : int {
    TMT_LOCAL_TO_ORIGINAL_IMAGE = 0,
    TMT_ORIGINAL_TO_LOCAL_IMAGE = 1,
    TMT_ROTATED_TO_ORIGINAL_IMAGE = 2,
    TMT_ORIGINAL_TO_ROTATED_IMAGE = 3,
};

// What kind of element a region element is (GetElementType), which tells its class: the core's
// pre-detected regions, the barcode reader's localized and decoded barcodes, the label
// recogniser's and the document normaliser's elements.
enum RegionObjectElementType : int {
    ROET_PREDETECTED_REGION = 0,
    ROET_LOCALIZED_BARCODE = 1,
    ROET_DECODED_BARCODE = 2,
    ROET_LOCALIZED_TEXT_LINE = 3,
    ROET_RECOGNIZED_TEXT_LINE = 4,
    ROET_DETECTED_QUAD = 5,
    ROET_DESKEWED_IMAGE = 6,
};

class ZEMBRIX_API CRegionObjectElement {
protected:
    // Counted: given back with Release, never deleted by its users.
    virtual ~CRegionObjectElement();

public:
    virtual basic_structures::CQuadrilateral GetLocation() const = 0;
    // The element this one was derived from, or null.
    virtual const CRegionObjectElement* GetReferenceElement() const = 0;
    virtual int GetElementType() const = 0;
    virtual CRegionObjectElement* Clone() const = 0;
    virtual CRegionObjectElement* Retain() = 0;
    virtual void Release() = 0;
    // Owned by the element; null when it has none.
    virtual const basic_structures::CImageData* GetImageData() const = 0;
};

// A region found before the task modules run. The image-processing library makes new ones.
class ZEMBRIX_API CPredetectedRegionElement : public CRegionObjectElement {
public:
    virtual const char* GetModeName() const = 0;
    // An error code.
    virtual int SetLocation(const basic_structures::CQuadrilateral& location) = 0;
    virtual int GetLabelId() const = 0;
    virtual const char* GetLabelName() const = 0;

protected:
    ~CPredetectedRegionElement() override;
};

// The base of every unit: what every unit knows besides its content. The texts and the tag belong
// to the unit; a text or tag handed out stays valid until the unit goes, also after a setter
// replaced it. Setters copy what they get.
class ZEMBRIX_API CIntermediateResultUnit {
protected:
    CIntermediateResultUnit();
    // Copies everything listed here; the copy starts a count of its own.
    CIntermediateResultUnit(const CIntermediateResultUnit& other);
    // Counted: given back with Release, never deleted by its users.
    virtual ~CIntermediateResultUnit();

public:
    CIntermediateResultUnit& operator=(const CIntermediateResultUnit&) = delete;

    // A single bit of the unit type mask.
    virtual IntermediateResultUnitType GetType() const = 0;
    virtual CIntermediateResultUnit* Clone() const = 0;
    virtual CIntermediateResultUnit* Retain() = 0;
    virtual void Release() = 0;
    // Takes over a copy of the other unit's content and of everything listed here: an error code
    // (EC_NULL_POINTER for null, EC_PARAMETER_VALUE_INVALID for a unit of another type).
    virtual int Replace(CIntermediateResultUnit* other) = 0;

    // Never null; empty when unset.
    const char* GetHashId() const;
    const char* GetOriginalImageHashId() const;
    // Null when unset.
    const basic_structures::CImageTag* GetOriginalImageTag() const;
    // Fills nine values, row by row; the identity for a type not listed above.
    void GetTransformMatrix(TransformMatrixType matrixType, double matrix[9]) const;
    // A type not listed above, or a null matrix, changes nothing.
    void SetTransformMatrix(TransformMatrixType matrixType, const double matrix[9]);
    // Null sets an empty text.
    void SetHashId(const char* hashId);
    void SetOriginalImageHashId(const char* originalImageHashId);
    // Null removes the tag.
    void SetOriginalImageTag(const basic_structures::CImageTag* tag);
    int GetUsageCount() const;
    void SetUsageCount(int usageCount);

protected:
    // The base's part of Replace.
    void CopyBaseFrom(const CIntermediateResultUnit& other);

private:
    class State;
    State* state;
};

// The units of one task, in the order the task made them. Belongs to the SDK, which lends it to a
// callback for the call only.
class ZEMBRIX_API CIntermediateResult {
protected:
    virtual ~CIntermediateResult();

public:
    virtual int GetCount() const = 0;
    // Borrowed; null for an index out of range.
    virtual CIntermediateResultUnit* GetIntermediateResultUnit(int index) const = 0;
};

// Units that hold one image. The image belongs to the unit and stays valid until the unit goes,
// also after SetImageData replaced it (an image that GetImageData never answered goes when
// replaced). SetImageData keeps a copy of the image: EC_NULL_POINTER for null.
#define ZEMBRIX_IMAGE_UNIT(Name)                                                              \
    class ZEMBRIX_API Name : public CIntermediateResultUnit {                                  \
    public:                                                                                    \
        virtual const basic_structures::CImageData* GetImageData() const = 0;                 \
        virtual int SetImageData(const basic_structures::CImageData* imageData) = 0;          \
                                                                                               \
    protected:                                                                                 \
        ~Name() override;                                                                      \
    };
ZEMBRIX_IMAGE_UNIT(CColourImageUnit)
ZEMBRIX_IMAGE_UNIT(CScaledColourImageUnit)
ZEMBRIX_IMAGE_UNIT(CGrayscaleImageUnit)
ZEMBRIX_IMAGE_UNIT(CTransformedGrayscaleImageUnit)
ZEMBRIX_IMAGE_UNIT(CEnhancedGrayscaleImageUnit)
ZEMBRIX_IMAGE_UNIT(CBinaryImageUnit)
ZEMBRIX_IMAGE_UNIT(CTextureRemovedGrayscaleImageUnit)
ZEMBRIX_IMAGE_UNIT(CTextureRemovedBinaryImageUnit)
ZEMBRIX_IMAGE_UNIT(CTextRemovedBinaryImageUnit)
#undef ZEMBRIX_IMAGE_UNIT

// List units. Items handed out belong to the unit and stay valid while it lives (the stand-in holds
// the item it answers for the thread that asked until that thread asks the unit again or ends, and
// gives back the rest of what removal, setting and replacement take away at once). Index errors answer
// EC_INDEX_INVALID, null items EC_NULL_POINTER. Add and Set store the item mapped into the unit's own coordinates: first
// through `matrixToOriginalImage` (from the item's coordinates to the original image), then
// through the unit's TMT_ORIGINAL_TO_LOCAL_IMAGE matrix.
class ZEMBRIX_API CPredetectedRegionsUnit : public CIntermediateResultUnit {
public:
    virtual int GetCount() const = 0;
    // Null for an index out of range.
    virtual const CPredetectedRegionElement* GetPredetectedRegion(int index) const = 0;
    virtual const CPredetectedRegionElement* operator[](int index) const = 0;
    virtual void RemoveAllPredetectedRegions() = 0;
    virtual int RemovePredetectedRegion(int index) = 0;
    // Keeps a copy of the element.
    virtual int AddPredetectedRegion(const CPredetectedRegionElement* element,
                                     const double matrixToOriginalImage[9] = basic_structures::IDENTITY_MATRIX) = 0;
    virtual int SetPredetectedRegion(int index, const CPredetectedRegionElement* element,
                                     const double matrixToOriginalImage[9] = basic_structures::IDENTITY_MATRIX) = 0;

protected:
    ~CPredetectedRegionsUnit() override;
};

class CTextZone;

class ZEMBRIX_API CTextZonesUnit : public CIntermediateResultUnit {
public:
    virtual int GetCount() const = 0;
    // Copies the zone at `index` into `textZone`.
    virtual int GetTextZone(int index, CTextZone* textZone) const = 0;
    virtual void RemoveAllTextZones() = 0;
    virtual int RemoveTextZone(int index) = 0;
    virtual int AddTextZone(const CTextZone& textZone,
                            const double matrixToOriginalImage[9] = basic_structures::IDENTITY_MATRIX) = 0;
    virtual int SetTextZone(int index, const CTextZone& textZone,
                            const double matrixToOriginalImage[9] = basic_structures::IDENTITY_MATRIX) = 0;

protected:
    ~CTextZonesUnit() override;
};

class ZEMBRIX_API CLineSegmentsUnit : public CIntermediateResultUnit {
public:
    virtual int GetCount() const = 0;
    // Null for an index out of range.
    virtual const basic_structures::CLineSegment* GetLineSegment(int index) const = 0;
    virtual const basic_structures::CLineSegment* operator[](int index) const = 0;
    virtual void RemoveAllLineSegments() = 0;
    virtual int RemoveLineSegment(int index) = 0;
    virtual int AddLineSegment(const basic_structures::CLineSegment& line,
                               const double matrixToOriginalImage[9] = basic_structures::IDENTITY_MATRIX) = 0;
    virtual int SetLineSegment(int index, const basic_structures::CLineSegment& line,
                               const double matrixToOriginalImage[9] = basic_structures::IDENTITY_MATRIX) = 0;

protected:
    ~CLineSegmentsUnit() override;
};

class ZEMBRIX_API CShortLinesUnit : public CIntermediateResultUnit {
public:
    virtual int GetCount() const = 0;
    // Null for an index out of range.
    virtual const basic_structures::CLineSegment* GetShortLine(int index) const = 0;
    virtual const basic_structures::CLineSegment* operator[](int index) const = 0;
    virtual void RemoveAllShortLines() = 0;
    virtual int RemoveShortLine(int index) = 0;
    virtual int AddShortLine(const basic_structures::CLineSegment& line,
                             const double matrixToOriginalImage[9] = basic_structures::IDENTITY_MATRIX) = 0;
    virtual int SetShortLine(int index, const basic_structures::CLineSegment& line,
                             const double matrixToOriginalImage[9] = basic_structures::IDENTITY_MATRIX) = 0;

protected:
    ~CShortLinesUnit() override;
};

// The spacing of a texture found in the image, in pixels; 0 when none was found.
class ZEMBRIX_API CTextureDetectionResultUnit : public CIntermediateResultUnit {
public:
    virtual int GetXSpacing() const = 0;
    virtual int GetYSpacing() const = 0;
    // An error code; a negative spacing answers EC_PARAMETER_VALUE_INVALID and changes nothing.
    virtual int SetXSpacing(int spacing) = 0;
    virtual int SetYSpacing(int spacing) = 0;

protected:
    ~CTextureDetectionResultUnit() override;
};

// Contours and, per contour, its hierarchy: next, previous, first child and parent contour index,
// -1 for none.
class ZEMBRIX_API CContoursUnit : public CIntermediateResultUnit {
public:
    // The count and the unit's own two arrays (null when empty), valid while the unit lives (the
    // stand-in holds the arrays it answers for the thread that asked until that thread asks the unit
    // again or ends, and gives back the rest of what setting and replacement take away at once).
    virtual int GetContours(int* count, const basic_structures::CContour** contours,
                            const basic_structures::CVector4** hierarchies) const = 0;
    // Copies `count` contours and as many hierarchies; the points are mapped as the list units map
    // theirs. EC_PARAMETER_VALUE_INVALID for a negative count.
    virtual int SetContours(int count, const basic_structures::CContour* contours,
                            const basic_structures::CVector4* hierarchies,
                            const double matrixToOriginalImage[9] = basic_structures::IDENTITY_MATRIX) = 0;

protected:
    ~CContoursUnit() override;
};

// Which units and tasks a receiver observes. Every unit type is observed and none is only for
// input until set; a task is observed once added. Safe to use from several threads.
class ZEMBRIX_API CObservationParameters {
public:
    CObservationParameters();
    virtual ~CObservationParameters();
    CObservationParameters(const CObservationParameters&) = delete;
    CObservationParameters& operator=(const CObservationParameters&) = delete;

    virtual void SetObservedResultUnitTypes(unsigned long long types);
    virtual unsigned long long GetObservedResultUnitTypes() const;
    virtual bool IsResultUnitTypeObserved(IntermediateResultUnitType type) const;
    // A null name changes nothing.
    virtual void AddObservedTask(const char* taskName);
    virtual void RemoveObservedTask(const char* taskName);
    // False for a null name.
    virtual bool IsTaskObserved(const char* taskName) const;
    virtual void SetResultUnitTypesOnlyForInput(unsigned long long types);
    virtual unsigned long long GetResultUnitTypesOnlyForInput() const;
    virtual bool IsResultUnitTypeOnlyForInput(IntermediateResultUnitType type) const;

private:
    class State;
    State* state;
};

// The base of every intermediate-result receiver; the router's receiver adds the typed callbacks.
// The SDK calls a receiver on the capturing threads; units and results are lent for the call.
class ZEMBRIX_API CAbstractIntermediateResultReceiver {
public:
    CAbstractIntermediateResultReceiver();
    virtual ~CAbstractIntermediateResultReceiver();
    CAbstractIntermediateResultReceiver(const CAbstractIntermediateResultReceiver&) = delete;
    CAbstractIntermediateResultReceiver& operator=(const CAbstractIntermediateResultReceiver&) = delete;

    virtual void OnTaskResultsReceived(CIntermediateResult* result, const IntermediateResultExtraInfo* info) = 0;
    virtual void OnUnitResultReceived(CIntermediateResultUnit* unit, const IntermediateResultExtraInfo* info) = 0;
    virtual void OnTaskResultsReceivedInner(CIntermediateResult* result, const IntermediateResultExtraInfo* info) = 0;

    // Belongs to the receiver.
    CObservationParameters* GetObservationParameters();

private:
    CObservationParameters parameters;
};

} // namespace intermediate_results
} // namespace zembrix
