#include <new>

#include "ZembrixCoreRetainable.h"
#include "ZembrixImageProcessing.h"

namespace zembrix {

namespace intermediate_results {

// Out of line here, beside the only maker of such elements.
CPredetectedRegionElement::~CPredetectedRegionElement() = default;

} // namespace intermediate_results

namespace wol {

namespace {

using basic_structures::CImageData;
using basic_structures::CQuadrilateral;
using intermediate_results::CPredetectedRegionElement;
using intermediate_results::CRegionObjectElement;

// A new element has no mode, no label and no image; element type 0 is a predetected region.
class PredetectedRegionElementImpl final
    : public basic_structures::CCloneableImpl<CPredetectedRegionElement, PredetectedRegionElementImpl> {
public:
    CQuadrilateral GetLocation() const override { return location; }
    const CRegionObjectElement* GetReferenceElement() const override { return nullptr; }
    int GetElementType() const override { return 0; }
    const CImageData* GetImageData() const override { return nullptr; }

    const char* GetModeName() const override { return ""; }
    int SetLocation(const CQuadrilateral& newLocation) override {
        location = newLocation;
        return EC_OK;
    }
    int GetLabelId() const override { return 0; }
    const char* GetLabelName() const override { return ""; }

private:
    CQuadrilateral location;
};

} // namespace

const char* CImageProcessingModule::GetVersion() { return "3.0.10.1212"; }

CPredetectedRegionElement* CImageProcessingModule::CreatePredetectedRegionElement() {
    return new (std::nothrow) PredetectedRegionElementImpl();
}

} // namespace wol
} // namespace zembrix
