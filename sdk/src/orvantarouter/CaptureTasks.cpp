/*
 * Connects the barcode reading to a capture. It builds the reading options from the template's
 * values and runs the reader on one image. It then adds the barcodes found to the result.
 * MakeDecodedBarcodesResult goes the other way and rebuilds a decoded-barcodes object from a
 * result's barcode items.
 */
#include "CaptureTasks.h"

#include <cstdint>
#include <cstring>
#include <memory>

#include "ZembrixBarcodeReaderStandIn.h"

namespace zembrix {
namespace pul {
namespace capture {

namespace {

// The barcode task's options for one image: the region of interest in the image's pixels.
standin::BarcodeReadingOptions BarcodeReadingOptionsOf(const settings::Values& values,
                                                       const basic_structures::CImageData& image) {
    const tagSimplifiedOrvantaSettings& simplified = values.simplified;
    const tagSimplifiedBarcodeReaderSettings& barcode = simplified.barcodeSettings;
    standin::BarcodeReadingOptions options;
    options.decode.formats = barcode.barcodeFormatIds;
    options.decode.code39ExtendedMode = values.code39ExtendedMode;
    options.decode.eanAddOn = values.eanAddOn;
    options.decode.scaleDownThreshold = barcode.scaleDownThreshold;
    options.expectedBarcodesCount = barcode.expectedBarcodesCount;
    options.minResultConfidence = barcode.minResultConfidence;
    options.minBarcodeTextLength = barcode.minBarcodeTextLength;
    // The pattern is a fixed char array that may fill its whole size without a terminating nul, so
    // strnlen bounds the length at the array size.
    options.barcodeTextRegExPattern.assign(
        barcode.barcodeTextRegExPattern,
        strnlen(barcode.barcodeTextRegExPattern, sizeof barcode.barcodeTextRegExPattern));
    // The region is always set, so reading is always limited to the template's region of interest.
    options.hasRegion = true;
    options.region = simplified.roi;
    // Percentages become pixels. For example, point (50, 25) on a 640×480 image becomes
    // (50·640/100, 25·480/100) = (320, 120). The product is taken in 64 bits before dividing.
    if (simplified.roiMeasuredInPercentage == 1) {
        const std::int64_t sizes[2] = {image.GetWidth(), image.GetHeight()};
        for (auto& point : options.region.points) {
            for (int axis = 0; axis < 2; ++axis) point[axis] = static_cast<int>(point[axis] * sizes[axis] / 100);
        }
    }
    return options;
}

// Gives back the one reference that ReadBarcodes returns.
struct ReleaseDecoded {
    void operator()(kex::CDecodedBarcodesResult* decoded) const { decoded->Release(); }
};

} // namespace

bool AddTaskResults(const basic_structures::CImageData& image, const settings::Template& settings,
                    const settings::Values& values, std::chrono::steady_clock::time_point deadline,
                    CCapturedResult& result, IntermediateResultObserver* observer) {
    std::unique_ptr<kex::CDecodedBarcodesResult, ReleaseDecoded> decoded(
        standin::ReadBarcodes(&image, result.GetOriginalImageHashId(), BarcodeReadingOptionsOf(values, image)));
    // The deadline is checked only after reading ends. A late decoding is released unused, and
    // nothing is added to the result.
    if (std::chrono::steady_clock::now() >= deadline) return false;
    // A null decoding counts as finding nothing, not as running out of time.
    if (decoded == nullptr) return true;
    PublishBarcodeIntermediateResults(image, *decoded, result, settings, observer);
    const int count = decoded->GetItemsCount();
    // Items are added in the reader's order; AddItem refuses an item the result already holds.
    for (int index = 0; index < count; ++index) result.AddItem(decoded->GetItem(index));
    return true;
}

// The object is made only when the first barcode item turns up. A result with no barcode item, or
// a failed make, gives null.
kex::CDecodedBarcodesResult* MakeDecodedBarcodesResult(const CCapturedResult& result) {
    kex::CDecodedBarcodesResult* decoded = nullptr;
    const int count = result.GetItemsCount();
    for (int index = 0; index < count; ++index) {
        const basic_structures::CCapturedResultItem* item = result.GetItem(index);
        if (item == nullptr || item->GetType() != basic_structures::CRIT_BARCODE) continue;
        if (decoded == nullptr) {
            decoded = standin::MakeDecodedBarcodesResult(result.GetOriginalImageHashId(), result.GetOriginalImageTag());
            if (decoded == nullptr) return nullptr;
        }
        decoded->AddItem(item);
    }
    return decoded;
}

} // namespace capture
} // namespace pul
} // namespace zembrix
