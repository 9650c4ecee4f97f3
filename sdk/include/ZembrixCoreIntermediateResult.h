// Intermediate-result units and region elements of the core library: counted objects
// (ZembrixCoreRetainable.h) that the SDK hands out while a capture runs.
#pragma once

#include "ZembrixCommon.h"
#include "ZembrixCoreGeometry.h"
#include "ZembrixCoreImage.h"

namespace zembrix {
namespace intermediate_results {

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

class ZEMBRIX_API CIntermediateResultUnit {
protected:
    // Counted: given back with Release, never deleted by its users.
    virtual ~CIntermediateResultUnit();

public:
    // A single bit of the unit type mask.
    virtual unsigned long long GetType() const = 0;
    virtual CIntermediateResultUnit* Clone() const = 0;
    virtual CIntermediateResultUnit* Retain() = 0;
    virtual void Release() = 0;
    // Takes the other unit's content; an error code.
    virtual int Replace(CIntermediateResultUnit* other) = 0;
};

} // namespace intermediate_results
} // namespace zembrix
