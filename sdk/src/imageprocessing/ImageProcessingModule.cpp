#include "ZembrixCoreStandIn.h"
#include "ZembrixImageProcessing.h"

namespace zembrix {
namespace wol {

const char* CImageProcessingModule::GetVersion() { return "3.0.10.1212"; }

// The core makes the elements, so that units and elements share one implementation; a new one has
// no mode, no label and no image.
intermediate_results::CPredetectedRegionElement* CImageProcessingModule::CreatePredetectedRegionElement() {
    return standin::MakePredetectedRegionElement(basic_structures::CQuadrilateral());
}

} // namespace wol
} // namespace zembrix
