// Router library of the Zembrix SDK stand-in.
#pragma once

#include "ZembrixCore.h"

namespace zembrix {
namespace pul {

class ZEMBRIX_API COrvantaRouterModule {
public:
    static const char* GetVersion();
};

} // namespace pul
} // namespace zembrix
