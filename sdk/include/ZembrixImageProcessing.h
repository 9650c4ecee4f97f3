// Image-processing library of the Zembrix SDK stand-in.
#pragma once

#include "ZembrixCore.h"

namespace zembrix {
namespace wol {

class ZEMBRIX_API CImageProcessingModule {
public:
    static const char* GetVersion();
};

} // namespace wol
} // namespace zembrix
