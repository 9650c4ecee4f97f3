#include "CaptureIntermediate.h"

#include <memory>

#include "ZembrixCoreStandIn.h"

namespace zembrix {
namespace pul {
namespace capture {

namespace {

constexpr int kRegionPredetectionSection = 1;

struct FreeResult {
    void operator()(intermediate_results::CIntermediateResult* result) const {
        standin::FreeIntermediateResult(result);
    }
};

} // namespace

void PublishIntermediateResults(const basic_structures::CImageData& image, const CCapturedResult& result,
                                const settings::Template& settings, IntermediateResultObserver* observer) {
    if (observer == nullptr) return;
    std::unique_ptr<intermediate_results::CIntermediateResult, FreeResult> units(
        standin::ProduceCoreUnits(&image, result.GetOriginalImageHashId(), image.GetImageTag()));
    if (units == nullptr) return;
    const std::string roi = "roi-" + settings.name;
    const std::string task = "task-" + settings.name;
    IntermediateResultExtraInfo info{};
    info.targetROIDefName = roi.c_str();
    info.taskName = task.c_str();
    info.sectionType = kRegionPredetectionSection;
    info.isSectionLevelResult = false;
    for (int index = 0; index < units->GetCount(); ++index) observer->OnUnit(units->GetIntermediateResultUnit(index), info);
    info.isSectionLevelResult = true;
    observer->OnTaskResults(units.get(), info);
    observer->OnTargetROIResults(units.get(), info);
}

} // namespace capture
} // namespace pul
} // namespace zembrix
