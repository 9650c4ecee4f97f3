// The stand-in router's hook into a capture for intermediate results, without a JVM.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Capture.h"
#include "ZembrixBarcodeReaderStandIn.h"
#include "ZembrixCoreStandIn.h"

using namespace zembrix::intermediate_results;
using zembrix::basic_structures::CImageData;
using zembrix::pul::CCapturedResult;
using zembrix::pul::capture::IntermediateResultObserver;

namespace {

// There is one record per callback. `what` is the unit type as decimal text, or "task" or "roi"
// for a section's results.
struct Seen {
    std::string what;
    std::string roi;
    std::string task;
    bool sectionLevel;
    int section;
};

class Recorder : public IntermediateResultObserver {
public:
    // Only the grayscale unit was retained. Every other pointer this recorder holds is borrowed.
    ~Recorder() override {
        if (gray != nullptr) gray->Release();
    }

    // Retaining the grayscale unit keeps it readable after the captured result is released.
    void OnUnit(CIntermediateResultUnit* unit, const IntermediateResultExtraInfo& info) override {
        Record(std::to_string(unit->GetType()), info);
        units.push_back(unit);
        section.push_back(unit);
        originals.push_back(unit->GetOriginalImageHashId());
        if (unit->GetType() == IRUT_GRAYSCALE_IMAGE) gray = static_cast<CGrayscaleImageUnit*>(unit->Retain());
    }
    void OnTaskResults(CIntermediateResult* result, const IntermediateResultExtraInfo& info) override {
        Record("task", info);
        ExpectSameUnits(result);
    }
    // The ROI results are checked against the same list as the task results, then the list is
    // cleared. This relies on the order task then ROI within each section.
    void OnTargetROIResults(CIntermediateResult* result, const IntermediateResultExtraInfo& info) override {
        Record("roi", info);
        ExpectSameUnits(result);
        section.clear();
    }

    std::vector<Seen> seen;
    // Lent during the capture only.
    std::vector<CIntermediateResultUnit*> units;
    // Those of the section under way.
    std::vector<CIntermediateResultUnit*> section;
    std::vector<std::string> originals;
    CGrayscaleImageUnit* gray = nullptr;

private:
    void Record(std::string what, const IntermediateResultExtraInfo& info) {
        seen.push_back({std::move(what), info.targetROIDefName, info.taskName, info.isSectionLevelResult,
                        info.sectionType});
    }
    // ASSERT_EQ returns from this helper early when the counts differ.
    void ExpectSameUnits(CIntermediateResult* result) {
        ASSERT_EQ(result->GetCount(), static_cast<int>(section.size()));
        for (int index = 0; index < result->GetCount(); ++index) {
            EXPECT_EQ(result->GetIntermediateResultUnit(index), section[static_cast<std::size_t>(index)]);
        }
    }
};

} // namespace

TEST(CaptureIntermediateResults, AnObservedCaptureHandsOverEveryUnitThenTheResults) {
    const long units = zembrix::standin::LiveUnitCount();
    // The image is 8x6 RGB with a stride of 24 (8 pixels times 3 bytes). i*37 wraps modulo 256, so
    // byte 7 is 259 - 256 = 3.
    std::vector<unsigned char> rgb(8 * 6 * 3);
    for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<unsigned char>(i * 37);
    const CImageData image(static_cast<unsigned long>(rgb.size()), rgb.data(), nullptr, 8, 6, 24,
                           zembrix::basic_structures::IPF_RGB_888);
    const zembrix::pul::settings::Template& settings = zembrix::pul::settings::BuiltInTemplates().front();
    {
        Recorder recorder;
        CCapturedResult* result = zembrix::pul::capture::CaptureImage(&image, settings, &recorder);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->GetErrorCode(), 0);

        const unsigned long long order[] = {IRUT_COLOUR_IMAGE,
                                            IRUT_SCALED_COLOUR_IMAGE,
                                            IRUT_GRAYSCALE_IMAGE,
                                            IRUT_TRANSFORMED_GRAYSCALE_IMAGE,
                                            IRUT_ENHANCED_GRAYSCALE_IMAGE,
                                            IRUT_BINARY_IMAGE,
                                            IRUT_TEXTURE_DETECTION_RESULT,
                                            IRUT_TEXTURE_REMOVED_GRAYSCALE_IMAGE,
                                            IRUT_TEXTURE_REMOVED_BINARY_IMAGE,
                                            IRUT_CONTOURS,
                                            IRUT_LINE_SEGMENTS,
                                            IRUT_SHORT_LINES,
                                            IRUT_TEXT_ZONES,
                                            IRUT_TEXT_REMOVED_BINARY_IMAGE,
                                            IRUT_PREDETECTED_REGIONS};
        // Then the barcode reading's sections, which find no barcode here.
        std::vector<std::pair<std::string, int>> expected;
        // The types are stringified to match Seen::what.
        for (unsigned long long type : order) expected.emplace_back(std::to_string(type), 1);
        expected.insert(expected.end(), {{"task", 1}, {"roi", 1}});
        // With no barcode found, the localization section hands three units and the decoding
        // section only the decoded list, with no per-barcode units.
        for (unsigned long long type : {IRUT_SCALED_BARCODE_IMAGE, IRUT_CANDIDATE_BARCODE_ZONES, IRUT_LOCALIZED_BARCODES}) {
            expected.emplace_back(std::to_string(type), 2);
        }
        expected.insert(expected.end(), {{"task", 2}, {"roi", 2}, {std::to_string(IRUT_DECODED_BARCODES), 3},
                                         {"task", 3}, {"roi", 3}});
        ASSERT_EQ(recorder.seen.size(), expected.size());
        for (std::size_t index = 0; index < recorder.seen.size(); ++index) {
            const Seen& seen = recorder.seen[index];
            EXPECT_EQ(seen.what, expected[index].first) << index;
            // Both names are formed from the template name, with the prefixes "roi-" and "task-".
            EXPECT_EQ(seen.roi, "roi-" + settings.name);
            EXPECT_EQ(seen.task, "task-" + settings.name);
            // The section-level flag is true exactly for the results callbacks.
            EXPECT_EQ(seen.sectionLevel, seen.what == "task" || seen.what == "roi");
            EXPECT_EQ(seen.section, expected[index].second) << index;
        }
        for (const std::string& original : recorder.originals) EXPECT_EQ(original, result->GetOriginalImageHashId());

        // A unit kept by the observer outlives the capture, with the image's luminance.
        result->Release();
        ASSERT_NE(recorder.gray, nullptr);
        const CImageData* gray = recorder.gray->GetImageData();
        ASSERT_NE(gray, nullptr);
        for (int pixel = 0; pixel < 8 * 6; ++pixel) {
            const int r = rgb[3 * pixel];
            const int g = rgb[3 * pixel + 1];
            const int b = rgb[3 * pixel + 2];
            // This is fixed-point luminance. The weights 4899 + 9617 + 1868 sum to 16384 = 2^14,
            // and adding 8192 rounds to nearest. For r = g = b = 100: (100*16384 + 8192) >> 14 =
            // 100.
            EXPECT_EQ(gray->GetBytes()[pixel], (r * 4899 + g * 9617 + b * 1868 + 8192) >> 14) << pixel;
        }
        // The grayscale unit the recorder retained is the only unit that outlives the captured
        // result.
        EXPECT_EQ(zembrix::standin::LiveUnitCount(), units + 1);
    }
    // The recorder's destructor released that last unit.
    EXPECT_EQ(zembrix::standin::LiveUnitCount(), units);

    // Nobody observing: no unit is made.
    CCapturedResult* unobserved = zembrix::pul::capture::CaptureImage(&image, settings);
    EXPECT_EQ(zembrix::standin::LiveUnitCount(), units);
    unobserved->Release();
}
