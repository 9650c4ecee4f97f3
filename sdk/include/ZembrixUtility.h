// Utility library of the Zembrix SDK stand-in.
#pragma once

#include "ZembrixCore.h"

namespace zembrix {
namespace utility {

class ZEMBRIX_API CUtilityModule {
public:
    static const char* GetVersion();
};

} // namespace utility
} // namespace zembrix
