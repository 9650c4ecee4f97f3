// The stand-in barcode library's units as a capture hands them to an observer, made from the real
// decoding, and the element kinds its list units accept; without a JVM.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "BarcodeControl.h"
#include "Capture.h"
#include "ZembrixBarcodeReaderStandIn.h"
#include "ZembrixCoreStandIn.h"

using namespace zembrix::intermediate_results;
using namespace zembrix::kex::intermediate_results;
using zembrix::basic_structures::CImageData;
using zembrix::basic_structures::CQuadrilateral;
using zembrix::basic_structures::CRect;
using zembrix::pul::CCapturedResult;
using zembrix::pul::capture::IntermediateResultObserver;
using zembrix::pul::capture::kBarcodeDecodingSection;
using zembrix::pul::capture::kBarcodeLocalizationSection;

namespace {

struct Handed {
    CIntermediateResultUnit* unit;  // null for a section's results
    int section;
};

// Keeps every barcode unit it is handed, and checks each section's results against its units.
class Keeper : public IntermediateResultObserver {
public:
    // Each non-null entry in `seen` holds a reference taken in OnUnit, released here once; the
    // null entries that mark a section's results own nothing. Without this, the first test's final
    // LiveUnitCount check would fail.
    ~Keeper() override {
        for (const Handed& handed : seen) {
            if (handed.unit != nullptr) handed.unit->Release();
        }
    }

    // Units from sections below the barcode localization section are skipped, so only barcode
    // sections are recorded. The unit is retained so the test can still read it after the captured
    // result is released. It is also listed, unretained, in `section` for the comparison in
    // OnTaskResults.
    void OnUnit(CIntermediateResultUnit* unit, const IntermediateResultExtraInfo& info) override {
        if (info.sectionType < kBarcodeLocalizationSection) return;
        EXPECT_FALSE(info.isSectionLevelResult);
        seen.push_back({unit->Retain(), info.sectionType});
        section.push_back(unit);
    }
    // A section's results must list exactly the units handed during that section, as the same
    // pointers and in the same order. ASSERT_EQ returns from this method on a count mismatch, so
    // no closing entry is recorded then. The null entry marks where the section closed in `seen`.
    void OnTaskResults(CIntermediateResult* result, const IntermediateResultExtraInfo& info) override {
        if (info.sectionType < kBarcodeLocalizationSection) return;
        EXPECT_TRUE(info.isSectionLevelResult);
        ASSERT_EQ(result->GetCount(), static_cast<int>(section.size()));
        for (int index = 0; index < result->GetCount(); ++index) {
            EXPECT_EQ(result->GetIntermediateResultUnit(index), section[static_cast<std::size_t>(index)]);
        }
        seen.push_back({nullptr, info.sectionType});
    }
    // Clearing here relies on the ROI results of a section coming after its task results, so the
    // next section's comparison starts from an empty list.
    void OnTargetROIResults(CIntermediateResult*, const IntermediateResultExtraInfo& info) override {
        if (info.sectionType >= kBarcodeLocalizationSection) section.clear();
    }

    // Keeps the handed order and casts without checking, so T must match `type`. For example,
    // Units<CDecodedBarcodesUnit>(IRUT_DECODED_BARCODES) gives every decoded-barcodes unit in the
    // order the capture handed them.
    template <typename T>
    std::vector<T*> Units(IntermediateResultUnitType type) const {
        std::vector<T*> units;
        for (const Handed& handed : seen) {
            if (handed.unit != nullptr && handed.unit->GetType() == type) units.push_back(static_cast<T*>(handed.unit));
        }
        return units;
    }

    std::vector<Handed> seen;

private:
    // Borrowed pointers, compared only by address and reset by each barcode section's ROI results.
    std::vector<CIntermediateResultUnit*> section;
};

// An 8-bit grayscale picture with a white (255) background, stored row by row with no padding, so
// the stride equals the width.
struct Canvas {
    int width;
    int height;
    std::vector<unsigned char> pixels;

    Canvas(int width, int height) : width(width), height(height), pixels(static_cast<std::size_t>(width * height), 255) {}

    // There is no clipping, so the caller keeps the symbol inside the canvas. The first test
    // pastes a QR code at (20,20) and a Code 128 at (320,100) on a 760x300 canvas.
    void Paste(const zembrix_test_control::EncodedImage& symbol, int left, int top) {
        for (int y = 0; y < symbol.height; ++y) {
            for (int x = 0; x < symbol.width; ++x) {
                pixels[static_cast<std::size_t>((top + y) * width + left + x)] =
                    symbol.pixels[static_cast<std::size_t>(y * symbol.width + x)];
            }
        }
    }

    // The stride passed is the width, because the rows are packed.
    CImageData Image() const {
        return CImageData(static_cast<unsigned long>(pixels.size()), pixels.data(), nullptr, width, height, width,
                          zembrix::basic_structures::IPF_GRAYSCALED);
    }
};

// A unit gives locations in its own coordinates. Its local-to-original 3x3 matrix carries each
// corner back onto the canvas, so the result can be compared with the item's corners.
CQuadrilateral Mapped(const CQuadrilateral& location, const CIntermediateResultUnit& unit) {
    double matrix[9];
    unit.GetTransformMatrix(TMT_LOCAL_TO_ORIGINAL_IMAGE, matrix);
    CQuadrilateral mapped = location;
    for (auto& point : mapped.points) point = zembrix::basic_structures::ZBPoint_<int>::TransformCoordinates(point, matrix);
    return mapped;
}

// The coordinates must match exactly, corner by corner in the same order, not merely as a set of
// points.
void ExpectSameCorners(const CQuadrilateral& actual, const CQuadrilateral& expected) {
    for (int corner = 0; corner < 4; ++corner) {
        EXPECT_EQ(actual.points[corner][0], expected.points[corner][0]) << "corner " << corner;
        EXPECT_EQ(actual.points[corner][1], expected.points[corner][1]) << "corner " << corner;
    }
}

// The pixels of the upright rectangle around the corners, row by row.
std::vector<unsigned char> Crop(const Canvas& canvas, const CQuadrilateral& corners, int& width, int& height) {
    // The bounds are inclusive, hence the +1. A box with left 20 and right 119 gives a width of
    // 100.
    const CRect box = corners.GetBoundingRect();
    width = box.right - box.left + 1;
    height = box.bottom - box.top + 1;
    std::vector<unsigned char> crop;
    // The loops run row by row, so the crop is packed with a stride equal to `width`, which is the
    // layout ExpectImage compares against.
    for (int y = box.top; y <= box.bottom; ++y) {
        for (int x = box.left; x <= box.right; ++x) crop.push_back(canvas.pixels[static_cast<std::size_t>(y * canvas.width + x)]);
    }
    return crop;
}

// Checking the byte length before std::equal keeps the comparison within the image's bytes. A null
// image ends the helper at once.
void ExpectImage(const CImageData* image, const std::vector<unsigned char>& pixels, int width, int height) {
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), width);
    EXPECT_EQ(image->GetHeight(), height);
    EXPECT_EQ(image->GetImagePixelFormat(), zembrix::basic_structures::IPF_GRAYSCALED);
    ASSERT_EQ(image->GetBytesLength(), pixels.size());
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), image->GetBytes()));
}

} // namespace

// The counts taken before the capture let the end of the test show that every unit and region
// element it made has been freed.
TEST(BarcodeUnits, AnObservedCaptureHandsOverTheUnitsOfWhatItDecoded) {
    const long units = zembrix::standin::LiveUnitCount();
    const long elements = zembrix::standin::LiveRegionElementCount();
    Canvas canvas(760, 300);
    canvas.Paste(zembrix_test_control::EncodeBarcode(zembrix::kex::BF_QR_CODE, "units of a capture"), 20, 20);
    canvas.Paste(zembrix_test_control::EncodeBarcode(zembrix::kex::BF_CODE_128, "LINEAR-7"), 320, 100);
    const CImageData image = canvas.Image();
    {
        // The Keeper lives in an inner scope so that its destructor drops its references before
        // the final counts are checked.
        Keeper keeper;
        CCapturedResult* captured = zembrix::pul::capture::CaptureImage(
            &image, zembrix::pul::settings::BuiltInTemplates().front(), &keeper);
        ASSERT_NE(captured, nullptr);
        // There is one item per pasted symbol.
        ASSERT_EQ(captured->GetItemsCount(), 2);

        // Sections in order, each closed by its results.
        const std::vector<std::pair<unsigned long long, int>> expected = {
            {IRUT_SCALED_BARCODE_IMAGE, 2}, {IRUT_CANDIDATE_BARCODE_ZONES, 2},
            {IRUT_LOCALIZED_BARCODES, 2}, {0, 2},
            {IRUT_DEFORMATION_RESISTED_BARCODE_IMAGE, 3}, {IRUT_COMPLEMENTED_BARCODE_IMAGE, 3},
            {IRUT_DEFORMATION_RESISTED_BARCODE_IMAGE, 3}, {IRUT_COMPLEMENTED_BARCODE_IMAGE, 3},
            {IRUT_DECODED_BARCODES, 3}, {0, 3}};
        // Each pair gives a unit type, or 0 for a section's results, and the section number. The
        // deformation-resisted and complemented images come twice, once per barcode.
        ASSERT_EQ(keeper.seen.size(), expected.size());
        for (std::size_t index = 0; index < expected.size(); ++index) {
            const Handed& handed = keeper.seen[index];
            EXPECT_EQ(handed.unit != nullptr ? handed.unit->GetType() : 0, expected[index].first) << index;
            EXPECT_EQ(handed.section, expected[index].second) << index;
            if (handed.unit == nullptr) continue;
            // Each unit's hash id starts with the image's hash id, a dash and the unit type in
            // lowercase hex. For a hash id "h" and type 255 the prefix is "h-ff". rfind(prefix, 0)
            // == 0 is a starts-with test.
            EXPECT_STREQ(handed.unit->GetOriginalImageHashId(), captured->GetOriginalImageHashId());
            char prefix[64];
            std::snprintf(prefix, sizeof prefix, "%s-%llx", captured->GetOriginalImageHashId(),
                          static_cast<unsigned long long>(handed.unit->GetType()));
            EXPECT_EQ(std::string(handed.unit->GetHashId()).rfind(prefix, 0), 0u) << handed.unit->GetHashId();
        }

        // at(0) throws if the capture handed no unit of that type. The scaled image matches the
        // canvas in size and bytes, so a 760-pixel side is not halved.
        const auto* scaled = keeper.Units<CScaledBarcodeImageUnit>(IRUT_SCALED_BARCODE_IMAGE).at(0);
        ExpectImage(scaled->GetImageData(), canvas.pixels, canvas.width, canvas.height);
        const auto* zones = keeper.Units<CCandidateBarcodeZonesUnit>(IRUT_CANDIDATE_BARCODE_ZONES).at(0);
        const auto* localized = keeper.Units<CLocalizedBarcodesUnit>(IRUT_LOCALIZED_BARCODES).at(0);
        const auto resisted =
            keeper.Units<CDeformationResistedBarcodeImageUnit>(IRUT_DEFORMATION_RESISTED_BARCODE_IMAGE);
        const auto complemented = keeper.Units<CComplementedBarcodeImageUnit>(IRUT_COMPLEMENTED_BARCODE_IMAGE);
        const auto* decoded = keeper.Units<CDecodedBarcodesUnit>(IRUT_DECODED_BARCODES).at(0);
        // Both barcodes are listed in each list unit, and there is one deformation-resisted and
        // one complemented unit per barcode.
        ASSERT_EQ(zones->GetCount(), 2);
        ASSERT_EQ(localized->GetCount(), 2);
        ASSERT_EQ(decoded->GetCount(), 2);
        ASSERT_EQ(resisted.size(), 2u);
        ASSERT_EQ(complemented.size(), 2u);

        // This is the set of possible formats a zone names for a barcode that is not a QR code.
        constexpr unsigned long long linear =
            zembrix::kex::BF_ONED | zembrix::kex::BF_GS1_DATABAR | zembrix::kex::BF_GS1_DATABAR_EXPANDED;
        // The test pairs each captured item with the zone, localized element, per-barcode units
        // and decoded element at the same index.
        for (int index = 0; index < 2; ++index) {
            SCOPED_TRACE(index);
            const auto* item = static_cast<const zembrix::kex::CBarcodeResultItem*>(captured->GetItem(index));
            const CQuadrilateral corners = item->GetLocation();
            const CRect box = corners.GetBoundingRect();
            int width = 0;
            int height = 0;
            // The crop is the expected content of every per-barcode image: the canvas pixels
            // inside the upright box around the item's corners.
            const std::vector<unsigned char> crop = Crop(canvas, corners, width, height);

            CCandidateBarcodeZone zone;
            ASSERT_EQ(zones->GetCandidateBarcodeZone(index, &zone), 0);
            // A QR zone names only the QR format. Any other zone names the whole linear set.
            EXPECT_EQ(zone.GetPossibleFormats(), item->GetFormat() == zembrix::kex::BF_QR_CODE ? item->GetFormat() : linear);
            const CQuadrilateral zoneLocation = zone.GetLocation();
            // Only the left and bottom edges of the zone's box must match the item's box.
            EXPECT_EQ(zoneLocation.GetBoundingRect().left, box.left);
            EXPECT_EQ(zoneLocation.GetBoundingRect().bottom, box.bottom);

            const CLocalizedBarcodeElement* found = localized->GetLocalizedBarcode(index);
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->GetElementType(), BET_LOCALIZED_BARCODE);
            // Unlike the zone, the localized element names the exact decoded format.
            EXPECT_EQ(found->GetPossibleFormats(), static_cast<unsigned long long>(item->GetFormat()));
            EXPECT_STREQ(found->GetPossibleFormatsString(), item->GetFormatString());
            ExpectSameCorners(found->GetLocation(), corners);

            // The images of the rectangle, with the corners in its coordinates.
            const CDeformationResistedBarcode barcode = resisted[static_cast<std::size_t>(index)]->GetDeformationResistedBarcode();
            EXPECT_EQ(barcode.GetFormat(), item->GetFormat());
            // The barcode's corners, mapped from the unit's coordinates to the canvas, equal the
            // item's corners.
            ExpectSameCorners(Mapped(barcode.GetLocation(), *resisted[static_cast<std::size_t>(index)]), corners);
            ExpectImage(barcode.GetImageData(), crop, width, height);
            const auto* complement = complemented[static_cast<std::size_t>(index)];
            ExpectSameCorners(Mapped(complement->GetLocation(), *complement), corners);
            ExpectImage(complement->GetImageData(), crop, width, height);

            const CDecodedBarcodeElement* read = decoded->GetDecodedBarcode(index);
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(read->GetElementType(), BET_DECODED_BARCODE);
            EXPECT_STREQ(read->GetText(), item->GetText());
            EXPECT_EQ(read->GetFormat(), item->GetFormat());
            ASSERT_EQ(read->GetBytesLength(), item->GetBytesLength());
            EXPECT_TRUE(std::equal(item->GetBytes(), item->GetBytes() + item->GetBytesLength(), read->GetBytes()));
            ExpectSameCorners(read->GetLocation(), corners);
            // The decoded element points at the very element the localized unit holds at the same
            // index.
            EXPECT_EQ(read->GetReferenceElement(), found);
            EXPECT_EQ(read->GetDetails() != nullptr, item->GetDetails() != nullptr);
            // There is exactly one extended result, so asking for index 1 gives null.
            ASSERT_EQ(read->GetExtendedBarcodeResultsCount(), 1);
            const CExtendedBarcodeResult* reading = read->GetExtendedBarcodeResult(0);
            EXPECT_EQ(reading->GetExtendedBarcodeResultType(), EBRT_STANDARD_RESULT);
            EXPECT_STREQ(reading->GetText(), item->GetText());
            // Black modules on white paper.
            EXPECT_EQ(reading->GetClarity(), 100);
            ExpectImage(reading->GetSamplingImage(), crop, width, height);
            EXPECT_EQ(read->GetExtendedBarcodeResult(1), nullptr);
        }
        // The units outlive the captured result because the Keeper still retains them.
        captured->Release();
        EXPECT_GT(zembrix::standin::LiveUnitCount(), units);
    }
    // Destroying the Keeper brought both counts back to where they started.
    EXPECT_EQ(zembrix::standin::LiveUnitCount(), units);
    EXPECT_EQ(zembrix::standin::LiveRegionElementCount(), elements);
}

// The first test leaves a 760-pixel side unscaled while this test halves a 1500-pixel side, so the
// limit lies between 760 and 1499.
TEST(BarcodeUnits, TheScaledImageIsHalvedUntilItsLongerSideFits) {
    std::vector<unsigned char> gray(3000 * 8, 200);
    const CImageData image(static_cast<unsigned long>(gray.size()), gray.data(), nullptr, 3000, 8, 3000,
                           zembrix::basic_structures::IPF_GRAYSCALED);
    CIntermediateResult* units = zembrix::standin::ProduceBarcodeUnits(&image, nullptr, "wide", nullptr);
    ASSERT_NE(units, nullptr);
    // Without a decoding the lists are empty and no per-barcode unit is made.
    ASSERT_EQ(units->GetCount(), 4);
    const auto* scaled = static_cast<const CScaledBarcodeImageUnit*>(units->GetIntermediateResultUnit(0));
    ASSERT_EQ(scaled->GetType(), IRUT_SCALED_BARCODE_IMAGE);
    // 3000 is halved to 1500 and then to 750, while the height goes from 8 to 4 to 2.
    EXPECT_EQ(scaled->GetImageData()->GetWidth(), 750);
    EXPECT_EQ(scaled->GetImageData()->GetHeight(), 2);
    double matrix[9];
    scaled->GetTransformMatrix(TMT_LOCAL_TO_ORIGINAL_IMAGE, matrix);
    // Entries 0 and 4 of the row-major 3x3 matrix scale x and y. A value of 4 undoes the two
    // halvings when mapping back to the original.
    EXPECT_EQ(matrix[0], 4);
    EXPECT_EQ(matrix[4], 4);
    // Index 3, the last of the four units, is the decoded list, which stays empty here.
    EXPECT_EQ(units->GetIntermediateResultUnit(3)->GetType(), IRUT_DECODED_BARCODES);
    zembrix::standin::FreeIntermediateResult(units);
}

// An element is told by its element base, whatever the pointer handed over claims it is.
TEST(BarcodeUnits, ListUnitsKeepCopiesOfTheirOwnKindAndRefuseAnyOther) {
    // The baseline count lets the end of the test show that the elements, and the copies the units
    // hold, are all freed.
    const long elements = zembrix::standin::LiveRegionElementCount();
    auto* localizedUnit = static_cast<CLocalizedBarcodesUnit*>(zembrix::standin::MakeBarcodeUnit(IRUT_LOCALIZED_BARCODES));
    auto* decodedUnit = static_cast<CDecodedBarcodesUnit*>(zembrix::standin::MakeBarcodeUnit(IRUT_DECODED_BARCODES));
    CLocalizedBarcodeElement* localized = zembrix::kex::CBarcodeReaderModule::CreateLocalizedBarcodeElement();
    CDecodedBarcodeElement* decoded = zembrix::kex::CBarcodeReaderModule::CreateDecodedBarcodeElement();
    CRegionObjectElement* predetected = zembrix::standin::MakePredetectedRegionElement(CQuadrilateral());
    // Passing through void* strips the static type, so the cast that follows yields a pointer
    // claiming a kind it is not. The unit has to tell the real kind from the element base.
    auto misread = [](const CRegionObjectElement* element) {
        return static_cast<const void*>(element);
    };

    // A return of 0 means the element was accepted.
    EXPECT_EQ(localizedUnit->AddLocalizedBarcode(localized), 0);
    EXPECT_EQ(localizedUnit->AddLocalizedBarcode(static_cast<const CLocalizedBarcodeElement*>(misread(decoded))),
              EC_PARAMETER_VALUE_INVALID);
    // Replacing index 0 with a predetected region is refused, which leaves the accepted copy in
    // place.
    EXPECT_EQ(localizedUnit->SetLocalizedBarcode(0, static_cast<const CLocalizedBarcodeElement*>(misread(predetected))),
              EC_PARAMETER_VALUE_INVALID);
    EXPECT_EQ(localizedUnit->AddLocalizedBarcode(nullptr), EC_NULL_POINTER);
    EXPECT_EQ(decodedUnit->SetDecodedBarcode(decoded), 0);
    EXPECT_EQ(decodedUnit->SetDecodedBarcode(static_cast<const CDecodedBarcodeElement*>(misread(localized))),
              EC_PARAMETER_VALUE_INVALID);
    // Only the two accepted elements were kept, one in each unit.
    EXPECT_EQ(localizedUnit->GetCount(), 1);
    EXPECT_EQ(decodedUnit->GetCount(), 1);
    // The units hold copies: the elements handed over keep only the caller's reference.
    EXPECT_NE(localizedUnit->GetLocalizedBarcode(0), localized);
    EXPECT_EQ(zembrix::standin::ReferenceCount(localized), 1);
    EXPECT_EQ(zembrix::standin::ReferenceCount(decoded), 1);

    // Each caller reference is dropped once. The units release their own copies when they are
    // released.
    for (CRegionObjectElement* element : {static_cast<CRegionObjectElement*>(localized),
                                          static_cast<CRegionObjectElement*>(decoded), predetected}) {
        element->Release();
    }
    localizedUnit->Release();
    decodedUnit->Release();
    EXPECT_EQ(zembrix::standin::LiveRegionElementCount(), elements);
}
