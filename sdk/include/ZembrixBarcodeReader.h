// Barcode library of the Zembrix SDK stand-in.
#pragma once

#include "ZembrixCore.h"

namespace zembrix {
namespace kex {

class ZEMBRIX_API CBarcodeReaderModule {
public:
    static const char* GetVersion();
};

} // namespace kex
} // namespace zembrix
