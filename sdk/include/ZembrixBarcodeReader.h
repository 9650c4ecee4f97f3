// Barcode library of the Zembrix SDK stand-in.
#pragma once

#include <cstdint>

#include "ZembrixCore.h"

// The barcode reader's simplified settings, 928 bytes in a layout the SDK fixes. Packed to 4 so
// that the block keeps its place inside the router's simplified settings.
#pragma pack(push, 4)
typedef struct tagSimplifiedBarcodeReaderSettings {
    std::uint64_t barcodeFormatIds;
    int expectedBarcodesCount;
    int grayscaleTransformationModes[8];
    int grayscaleEnhancementModes[8];
    int localizationModes[8];
    int deblurModes[10];
    int minResultConfidence;
    int minBarcodeTextLength;
    char barcodeTextRegExPattern[256];
    int maxThreadsInOneTask;
    int scaleDownThreshold;
    char reserved[508];
} SimplifiedBarcodeReaderSettings;
#pragma pack(pop)
static_assert(sizeof(tagSimplifiedBarcodeReaderSettings) == 928, "fixed by the SDK");

namespace zembrix {
namespace kex {

class ZEMBRIX_API CBarcodeReaderModule {
public:
    static const char* GetVersion();
};

class CBarcodeDetails;
class CBarcodeResultItem;
class CDecodedBarcodesResult;

namespace intermediate_results {

class CLocalizedBarcodeElement;
class CDecodedBarcodeElement;
class CExtendedBarcodeResult;
class CCandidateBarcodeZone;
class CDeformationResistedBarcode;

} // namespace intermediate_results
} // namespace kex
} // namespace zembrix
