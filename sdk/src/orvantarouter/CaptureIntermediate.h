// What a capture produces besides its items: the intermediate results of the core's region
// pre-detection, handed to an observer (the router's intermediate-result receivers) while the
// capture runs.
#pragma once

#include <memory>
#include <string>

#include "RouterSettings.h"
#include "ZembrixCore.h"
#include "ZembrixOrvantaRouterResult.h"

namespace zembrix {
namespace pul {
namespace capture {

// Section types of the extra info.
constexpr int kRegionPredetectionSection = ST_REGION_PREDETECTION;
constexpr int kBarcodeLocalizationSection = ST_BARCODE_LOCALIZATION;
constexpr int kBarcodeDecodingSection = ST_BARCODE_DECODING;

// Receives, on the capturing thread and for each image a capture reads, section by section: every
// unit of the section with its extra info, then the task's intermediate result holding those
// units, then the same as the target region's result. The sections come in this order: the core's
// region pre-detection (ZembrixCoreStandIn.h, ProduceCoreUnits), then the barcode reading's
// localization (its scaled image, candidate zones and localized barcodes) and decoding (its
// deformation-resisted and complemented images and decoded barcodes; ZembrixBarcodeReaderStandIn.h,
// ProduceBarcodeUnits). Units and results are lent for the call; an observer keeps a unit with its
// Retain.
//
// The extra info names the template: target region "roi-<template name>", task
// "task-<template name>"; units are of their section's type and not section-level results, the
// task and target-region results are section-level results of that section.
class IntermediateResultObserver {
public:
    virtual ~IntermediateResultObserver() = default;
    // The image a capture reads, with its hash id, before its first unit; shared, never changed.
    virtual void OnOriginalImage(const std::shared_ptr<const basic_structures::CImageData>&, const char* /*hashId*/) {}
    // Whether a receiver observes the task, and then the unit types that those receivers observe,
    // the only units worth making.
    virtual bool ObservesTask(const char* /*taskName*/, unsigned long long& unitTypes) {
        unitTypes = ~0ull;
        return true;
    }
    virtual void OnUnit(intermediate_results::CIntermediateResultUnit* unit,
                        const IntermediateResultExtraInfo& info) = 0;
    virtual void OnTaskResults(intermediate_results::CIntermediateResult* result,
                               const IntermediateResultExtraInfo& info) = 0;
    virtual void OnTargetROIResults(intermediate_results::CIntermediateResult* result,
                                    const IntermediateResultExtraInfo& info) = 0;
};

// The image a capture reads. Whatever keeps it past the capture (the result's original-image item,
// the intermediate-result manager, the colour image unit) shares one image: the decoded page
// itself, or a single copy of an image the caller lends, made when something first keeps it.
class CapturedImage {
public:
    explicit CapturedImage(std::shared_ptr<const basic_structures::CImageData> owned);
    explicit CapturedImage(const basic_structures::CImageData& lent);
    CapturedImage(const CapturedImage&) = delete;
    CapturedImage& operator=(const CapturedImage&) = delete;

    const basic_structures::CImageData& Image() const { return image; }
    // Throws std::bad_alloc when the copy cannot be made.
    std::shared_ptr<const basic_structures::CImageData> Share();

private:
    std::shared_ptr<const basic_structures::CImageData> shared;
    const basic_structures::CImageData& image;
};

// Produces the units of the image (captured with the result's hash id) that the receivers of the
// task observe and hands them to the observer; does nothing without one, so captures nobody
// observes pay nothing for them.
void PublishIntermediateResults(CapturedImage& image, const CCapturedResult& result,
                                const settings::Template& settings, IntermediateResultObserver* observer);

// The same for the units that the barcode reading makes of `image` from its decoding `decoded`:
// all of them once a receiver observes the task, none otherwise.
void PublishBarcodeIntermediateResults(const basic_structures::CImageData& image,
                                       const kex::CDecodedBarcodesResult& decoded, const CCapturedResult& result,
                                       const settings::Template& settings, IntermediateResultObserver* observer);

} // namespace capture
} // namespace pul
} // namespace zembrix
