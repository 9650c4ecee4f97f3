/*
 * Turns the image a capture reads into intermediate-result units and hands them to an observer,
 * grouped by section. CapturedImage holds either a shared image or a reference to one the caller
 * lends, and Share makes at most one copy of a lent image, so everything that keeps it shares that
 * copy. PublishIntermediateResults reports the image, asks the observer which unit types it wants,
 * has the core units produced and passes them to Publish. PublishBarcodeIntermediateResults does
 * the same for the barcode units, but sends no image and makes every barcode unit. Publish splits
 * the units into runs of one section and sends each run's units, then the run's section-level
 * results.
 */
#include "CaptureIntermediate.h"

#include <memory>
#include <new>
#include <vector>

#include "ZembrixBarcodeReaderStandIn.h"
#include "ZembrixCoreStandIn.h"

namespace zembrix {
namespace pul {
namespace capture {

namespace {

// Results from MakeIntermediateResult and the Produce functions are freed through
// FreeIntermediateResult, not with delete.
struct FreeResult {
    void operator()(intermediate_results::CIntermediateResult* result) const {
        standin::FreeIntermediateResult(result);
    }
};
using ResultHolder = std::unique_ptr<intermediate_results::CIntermediateResult, FreeResult>;

// Any type not listed here, such as the core's units, counts as region pre-detection.
int SectionOf(intermediate_results::IntermediateResultUnitType type) {
    switch (type) {
    case intermediate_results::IRUT_SCALED_BARCODE_IMAGE:
    case intermediate_results::IRUT_CANDIDATE_BARCODE_ZONES:
    case intermediate_results::IRUT_LOCALIZED_BARCODES: return kBarcodeLocalizationSection;
    case intermediate_results::IRUT_DEFORMATION_RESISTED_BARCODE_IMAGE:
    case intermediate_results::IRUT_COMPLEMENTED_BARCODE_IMAGE:
    case intermediate_results::IRUT_DECODED_BARCODES: return kBarcodeDecodingSection;
    default: return kRegionPredetectionSection;
    }
}

// Hands the units over section by section, each section's units in a row followed by its results.
void Publish(const intermediate_results::CIntermediateResult& units, const settings::Template& settings,
             IntermediateResultObserver& observer) {
    // These strings must outlive every observer call, because info holds only their c_str
    // pointers.
    const std::string roi = "roi-" + settings.name;
    const std::string task = "task-" + settings.name;
    IntermediateResultExtraInfo info{};
    info.targetROIDefName = roi.c_str();
    info.taskName = task.c_str();
    const int count = units.GetCount();
    // Sections are runs of consecutive units. For example, units of localization, localization,
    // decoding, localization make three sections, and localization is published twice.
    for (int first = 0; first < count;) {
        const int section = SectionOf(units.GetIntermediateResultUnit(first)->GetType());
        std::vector<intermediate_results::CIntermediateResultUnit*> sectionUnits;
        int next = first;
        for (; next < count && SectionOf(units.GetIntermediateResultUnit(next)->GetType()) == section; ++next) {
            sectionUnits.push_back(units.GetIntermediateResultUnit(next));
        }
        // The section result is made before any OnUnit call, so a failed allocation throws before
        // the observer sees part of the section.
        ResultHolder sectionResult(
            standin::MakeIntermediateResult(sectionUnits.data(), static_cast<int>(sectionUnits.size())));
        // A null result from the maker is treated as being out of memory.
        if (sectionResult == nullptr) throw std::bad_alloc();
        info.sectionType = section;
        info.isSectionLevelResult = false;
        for (auto* unit : sectionUnits) observer.OnUnit(unit, info);
        info.isSectionLevelResult = true;
        observer.OnTaskResults(sectionResult.get(), info);
        observer.OnTargetROIResults(sectionResult.get(), info);
        first = next;
    }
}

// Whether a receiver observes the template's task, and then the unit types that those receivers
// observe.
bool ObservesTask(IntermediateResultObserver& observer, const settings::Template& settings,
                  unsigned long long& unitTypes) {
    // The name must match the taskName that Publish puts in the extra info.
    const std::string task = "task-" + settings.name;
    return observer.ObservesTask(task.c_str(), unitTypes);
}

} // namespace

// The shared member is declared before image, so it is initialized first and *shared is valid when
// image binds to it.
CapturedImage::CapturedImage(std::shared_ptr<const basic_structures::CImageData> owned)
    : shared(std::move(owned)), image(*shared) {}

// Nothing is shared yet; the caller's image must outlive this object.
CapturedImage::CapturedImage(const basic_structures::CImageData& lent) : image(lent) {}

std::shared_ptr<const basic_structures::CImageData> CapturedImage::Share() {
    // The copy is made once, and later calls return the same pointer.
    if (shared == nullptr) shared = standin::CopyImage(image);
    return shared;
}

void PublishIntermediateResults(CapturedImage& image, const CCapturedResult& result,
                                const settings::Template& settings, IntermediateResultObserver* observer) {
    // Returning before Share means a lent image is never copied when there is no observer.
    if (observer == nullptr) return;
    const std::shared_ptr<const basic_structures::CImageData> shared = image.Share();
    observer->OnOriginalImage(shared, result.GetOriginalImageHashId());
    unsigned long long unitTypes = 0;
    // The observer receives the original image even when it does not observe the task.
    if (!ObservesTask(*observer, settings, unitTypes)) return;
    ResultHolder units(
        standin::ProduceCoreUnits(shared, result.GetOriginalImageHashId(), shared->GetImageTag(), unitTypes));
    if (units == nullptr) return;
    Publish(*units, settings, *observer);
}

void PublishBarcodeIntermediateResults(const basic_structures::CImageData& image,
                                       const kex::CDecodedBarcodesResult& decoded, const CCapturedResult& result,
                                       const settings::Template& settings, IntermediateResultObserver* observer) {
    unsigned long long unitTypes = 0;
    if (observer == nullptr || !ObservesTask(*observer, settings, unitTypes)) return;
    ResultHolder units(
        standin::ProduceBarcodeUnits(&image, &decoded, result.GetOriginalImageHashId(), image.GetImageTag()));
    if (units == nullptr) return;
    Publish(*units, settings, *observer);
}

} // namespace capture
} // namespace pul
} // namespace zembrix
