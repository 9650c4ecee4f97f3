// Image-processing library of the Zembrix SDK stand-in.
#pragma once

#include "ZembrixCore.h"

namespace zembrix {
namespace wol {

class ZEMBRIX_API CImageProcessingModule {
public:
    static const char* GetVersion();
    // A new element with an empty location, carrying one reference for the caller; null when
    // memory runs out.
    static intermediate_results::CPredetectedRegionElement* CreatePredetectedRegionElement();
};

} // namespace wol
} // namespace zembrix
