// Core library of the Zembrix SDK stand-in: error texts, module version, basic structures.
#pragma once

#include "ZembrixCommon.h"
#include "ZembrixCoreRetainable.h"

// Message text of an error code; the text belongs to the SDK and stays valid for the process.
extern "C" ZEMBRIX_API const char* HYX_GetErrorString(int errorCode);

namespace zembrix {
namespace basic_structures {

class ZEMBRIX_API CCoreModule {
public:
    static const char* GetVersion();
};

class CImageTag;
class CImageData;

} // namespace basic_structures

namespace intermediate_results {

struct IntermediateResultExtraInfo;

} // namespace intermediate_results
} // namespace zembrix
