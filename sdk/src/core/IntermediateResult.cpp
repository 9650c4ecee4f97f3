#include "ZembrixCoreIntermediateResult.h"

namespace zembrix {
namespace intermediate_results {

// Out of line, so that the library holds each class's type information.
CRegionObjectElement::~CRegionObjectElement() = default;
CIntermediateResultUnit::~CIntermediateResultUnit() = default;

} // namespace intermediate_results
} // namespace zembrix
