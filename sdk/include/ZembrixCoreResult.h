// Captured-result items and the common part of captured results, as the core library defines
// them. Items are counted objects (ZembrixCoreRetainable.h): what a getter returns is borrowed
// and stays valid while its owner lives.
#pragma once

#include "ZembrixCommon.h"
#include "ZembrixCoreImage.h"

namespace zembrix {
namespace basic_structures {

// Single bits; an item has exactly one of them.
enum CapturedResultItemType : int {
    CRIT_ORIGINAL_IMAGE = 0x1,
    CRIT_BARCODE = 0x2,
    CRIT_TEXT_LINE = 0x4,
    CRIT_DETECTED_QUAD = 0x8,
    CRIT_DESKEWED_IMAGE = 0x10,
    CRIT_PARSED_RESULT = 0x20,
    CRIT_ENHANCED_IMAGE = 0x40,
};

class ZEMBRIX_API CCapturedResultItem {
protected:
    // Counted: given back with Release, never deleted by its users.
    virtual ~CCapturedResultItem();

public:
    virtual CapturedResultItemType GetType() const = 0;
    // The item this one was derived from, or null.
    virtual const CCapturedResultItem* GetReferenceItem() const = 0;
    virtual const char* GetTargetROIDefName() const = 0;
    virtual const char* GetTaskName() const = 0;
    virtual CCapturedResultItem* Retain() = 0;
    virtual void Release() = 0;
    virtual CCapturedResultItem* Clone() const = 0;
};

// The item that holds the image a capture ran on.
class ZEMBRIX_API COriginalImageResultItem : public CCapturedResultItem {
public:
    // Null when the item has no image.
    virtual const CImageData* GetImageData() const = 0;

protected:
    ~COriginalImageResultItem() override;
};

// What every captured result reports besides its items.
class ZEMBRIX_API CCapturedResultBase {
public:
    virtual const char* GetOriginalImageHashId() const = 0;
    // Null when the image had no tag.
    virtual const CImageTag* GetOriginalImageTag() const = 0;
    // Writes nine values: a 3x3 matrix, row by row.
    virtual void GetRotationTransformMatrix(double matrix[9]) const = 0;
    virtual int GetErrorCode() const = 0;
    virtual const char* GetErrorString() const = 0;

protected:
    virtual ~CCapturedResultBase();
};

} // namespace basic_structures
} // namespace zembrix
