// The units that the barcode reading of a captured image makes, from the decoder's own findings.
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BarcodeIntermediateImpl.h"
#include "BarcodeReading.h"

namespace zembrix {
namespace standin {

namespace {

using basic_structures::CImageData;
using basic_structures::CImageTag;
using basic_structures::CQuadrilateral;
using intermediate_results::CIntermediateResult;
using intermediate_results::CIntermediateResultUnit;
using intermediate_results::TMT_LOCAL_TO_ORIGINAL_IMAGE;
using intermediate_results::TMT_ORIGINAL_TO_LOCAL_IMAGE;
using kex::CBarcodeResultItem;

using SharedImage = std::shared_ptr<const CImageData>;

// The scaled image is halved until its longest side is at most this many pixels.
constexpr int kLongestScaledSide = 1280;
// Linear formats are grouped, so a zone found for any one of them lists all of them as possible
// formats.
constexpr unsigned long long kLinearFormats = kex::BF_ONED | kex::BF_GS1_DATABAR | kex::BF_GS1_DATABAR_EXPANDED;

// A grayscale image owning a copy of the pixels, rows without padding.
SharedImage GrayImageOf(const cv::Mat& gray, const CImageTag* tag) {
    // At least one byte is allocated, even for an empty image. Rows are copied one at a time
    // because a view into a larger Mat has rows longer than its cols.
    const unsigned long length = static_cast<unsigned long>(gray.cols) * static_cast<unsigned long>(gray.rows);
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[length > 0 ? length : 1]);
    for (int row = 0; row < gray.rows; ++row) {
        std::memcpy(bytes.get() + static_cast<std::size_t>(row) * static_cast<std::size_t>(gray.cols), gray.ptr(row),
                    static_cast<std::size_t>(gray.cols));
    }
    // The unique_ptr frees the bytes if building the image throws. It lets go of them only after
    // the image holds them with its delete[] deleter.
    auto image = std::make_shared<CImageData>(
        length, bytes.get(), [](const unsigned char* freed) { delete[] freed; }, gray.cols, gray.rows, gray.cols,
        basic_structures::IPF_GRAYSCALED, 0, tag);
    bytes.release();
    return image;
}

// For scale s and offset (l, t), a local point (x, y) maps to the original point (s·x + l, s·y +
// t), and the second matrix undoes this. With factor 2 and no offset, local (100, 50) maps to
// original (200, 100).
void SetMatrices(CIntermediateResultUnit& unit, double scale, double left, double top) {
    const double toOriginal[9] = {scale, 0, left, 0, scale, top, 0, 0, 1};
    const double toLocal[9] = {1 / scale, 0, -left / scale, 0, 1 / scale, -top / scale, 0, 0, 1};
    unit.SetTransformMatrix(TMT_LOCAL_TO_ORIGINAL_IMAGE, toOriginal);
    unit.SetTransformMatrix(TMT_ORIGINAL_TO_LOCAL_IMAGE, toLocal);
}

// Corners are inclusive: a 10x4 box at (2, 3) gives (2,3), (11,3), (11,6) and (2,6).
CQuadrilateral Rectangle(const cv::Rect& box) {
    CQuadrilateral quad;
    quad.points[0].Set(box.x, box.y);
    quad.points[1].Set(box.x + box.width - 1, box.y);
    quad.points[2].Set(box.x + box.width - 1, box.y + box.height - 1);
    quad.points[3].Set(box.x, box.y + box.height - 1);
    return quad;
}

// The upright rectangle around the corners, inside an image of `size` (empty when outside it).
cv::Rect Around(const CQuadrilateral& corners, cv::Size size) {
    const basic_structures::CRect bounds = corners.GetBoundingRect();
    // The bounding rectangle is inclusive, hence the +1 on width and height. Intersecting with the
    // image clips the box, and the result is empty when there is no overlap.
    const cv::Rect box(bounds.left, bounds.top, bounds.right - bounds.left + 1, bounds.bottom - bounds.top + 1);
    return box & cv::Rect(0, 0, size.width, size.height);
}

CQuadrilateral Shifted(const CQuadrilateral& corners, int dx, int dy) {
    CQuadrilateral shifted = corners;
    for (auto& point : shifted.points) point.Set(point[0] + dx, point[1] + dy);
    return shifted;
}

// How far apart the darkest and the lightest pixels are, from 0 to 100.
int Contrast(const cv::Mat& gray) {
    if (gray.empty()) return 0;
    double lowest = 0;
    double highest = 0;
    cv::minMaxLoc(gray, &lowest, &highest);
    return static_cast<int>((highest - lowest) * 100 / 255);
}

// The decoding of one barcode, as its units see it.
struct Barcode {
    DecodedValues values;
    // Borrowed from the decoded item, which lives for the whole of Produce. It is copied only when
    // units are built.
    const kex::CBarcodeDetails* details;
    cv::Rect box;
    // The luminance inside the box, shared by the units that show it; null when the box is empty.
    SharedImage crop;
    int clarity = 0;
};

// Bytes are copied only when both the pointer and a positive length are present. The box is
// clipped to the luminance size, so when the luminance is empty the box, crop and clarity stay
// empty or 0.
Barcode Describe(const CBarcodeResultItem& item, const cv::Mat& gray, const CImageTag* tag) {
    Barcode barcode;
    DecodedValues& values = barcode.values;
    values.format = item.GetFormat();
    values.formatString = item.GetFormatString() != nullptr ? item.GetFormatString() : "";
    values.text = item.GetText() != nullptr ? item.GetText() : "";
    if (item.GetBytes() != nullptr && item.GetBytesLength() > 0) {
        values.bytes.assign(reinterpret_cast<const char*>(item.GetBytes()), static_cast<std::size_t>(item.GetBytesLength()));
    }
    values.location = item.GetLocation();
    values.angle = item.GetAngle();
    values.moduleSize = item.GetModuleSize();
    values.confidence = item.GetConfidence();
    values.isDPM = item.IsDPM();
    values.isMirrored = item.IsMirrored();
    barcode.details = item.GetDetails();
    barcode.box = Around(values.location, gray.size());
    if (!barcode.box.empty()) {
        const cv::Mat pixels = gray(barcode.box);
        barcode.crop = GrayImageOf(pixels, tag);
        barcode.clarity = Contrast(pixels);
    }
    return barcode;
}

// Like CloneDetails: null stays null, and a failed clone throws. ProduceBarcodeUnits turns that
// into a null result.
std::unique_ptr<kex::CBarcodeDetails> CopyDetails(const kex::CBarcodeDetails* details) {
    if (details == nullptr) return nullptr;
    std::unique_ptr<kex::CBarcodeDetails> copy(details->Clone());
    if (copy == nullptr) throw std::bad_alloc();
    return copy;
}

// A deleter that calls Release instead of delete, for reference-counted objects.
template <typename T>
struct Releasing {
    void operator()(T* counted) const { counted->Release(); }
};
template <typename T>
using Held = std::unique_ptr<T, Releasing<T>>;

// Units are added in this order: the scaled image, candidate zones, localized barcodes, then a
// deformation-resisted and a complemented image per barcode (indexed by the barcode), and finally
// the decoded barcodes. `located` shares indices with `barcodes`, so the extended results and
// decoded elements refer to their own localized element.
CIntermediateResult* Produce(const CImageData& image, const kex::CDecodedBarcodesResult* decoded,
                             const char* hashId, const CImageTag* tag) {
    const cv::Mat gray = BarcodeLuminance(image);
    ProducedUnits units(hashId, tag);

    // The image the decoder read, scaled.
    if (gray.empty()) {
        // Unreadable luminance still yields a scaled-image unit, with no image and no matrices.
        units.Add(new ScaledBarcodeImageUnitImpl());
    } else {
        cv::Mat scaled = gray;
        double factor = 1;
        // Halves with area averaging, and stops once the shorter side is below 2 so no side
        // reaches zero. For example, 3000x2000 becomes 1500x1000, then 750x500, giving factor 4.
        while (std::max(scaled.cols, scaled.rows) > kLongestScaledSide && std::min(scaled.cols, scaled.rows) >= 2) {
            cv::Mat half;
            cv::resize(scaled, half, cv::Size(scaled.cols / 2, scaled.rows / 2), 0, 0, cv::INTER_AREA);
            scaled = half;
            factor *= 2;
        }
        SetMatrices(*units.Add(new ScaledBarcodeImageUnitImpl(GrayImageOf(scaled, tag))), factor, 0, 0);
    }

    std::vector<Barcode> barcodes;
    const int count = decoded != nullptr ? decoded->GetItemsCount() : 0;
    for (int index = 0; index < count; ++index) {
        if (const CBarcodeResultItem* item = decoded->GetItem(index)) barcodes.push_back(Describe(*item, gray, tag));
    }

    auto* zones = units.Add(new CandidateBarcodeZonesUnitImpl());
    for (const Barcode& barcode : barcodes) {
        // The zone is clipped to the original image's sides, not to those of the luminance.
        const unsigned long long formats =
            (barcode.values.format & kLinearFormats) != 0 ? kLinearFormats : barcode.values.format;
        zones->Add(CCandidateBarcodeZone(Rectangle(Around(barcode.values.location, cv::Size(image.GetWidth(),
                                                                                              image.GetHeight()))),
                                         formats));
    }

    auto* localized = units.Add(new LocalizedBarcodesUnitImpl());
    std::vector<const CLocalizedBarcodeElement*> located;
    for (const Barcode& barcode : barcodes) {
        LocalizedValues values;
        values.location = barcode.values.location;
        values.possibleFormats = barcode.values.format;
        values.angle = barcode.values.angle;
        values.moduleSize = barcode.values.moduleSize;
        values.confidence = barcode.values.confidence;
        // The element is given to the unit through Adopt, and its raw pointer is kept for the
        // extended results and decoded elements below.
        auto* element = new LocalizedBarcodeElementImpl(values, nullptr);
        localized->Adopt(element);
        located.push_back(element);
    }

    for (std::size_t index = 0; index < barcodes.size(); ++index) {
        const Barcode& barcode = barcodes[index];
        const int left = barcode.box.x;
        const int top = barcode.box.y;
        // The location is moved relative to the crop's corner so that it lines up with the crop's
        // pixels. Scale 1 with offset (left, top) maps it back. When the copy is null, no deleter
        // is passed.
        const CQuadrilateral inside = Shifted(barcode.values.location, -left, -top);
        CImageData* resisted = CopyImageData(barcode.crop.get());
        kex::intermediate_results::CDeformationResistedBarcode value(
            resisted, resisted != nullptr ? &DeleteImageData : nullptr, inside, barcode.values.format);
        SetMatrices(*units.Add(new DeformationResistedBarcodeImageUnitImpl(std::move(value)), static_cast<int>(index)),
                    1, left, top);
        SetMatrices(*units.Add(new ComplementedBarcodeImageUnitImpl(barcode.crop, inside),
                               static_cast<int>(index)),
                    1, left, top);
    }

    auto* decodedUnit = units.Add(new DecodedBarcodesUnitImpl());
    for (std::size_t index = 0; index < barcodes.size(); ++index) {
        const Barcode& barcode = barcodes[index];
        ExtendedValues reading;
        reading.clarity = barcode.clarity;
        // Held releases the extended result if building the element throws. release() then gives
        // up the holder's pointer without calling Release, leaving the result to the element's
        // readings.
        Held<ExtendedBarcodeResultImpl> extended(new ExtendedBarcodeResultImpl(
            barcode.values, CopyDetails(barcode.details), reading, barcode.crop, located[index]));
        std::vector<CExtendedBarcodeResult*> readings;
        readings.push_back(extended.get());
        auto* element = new DecodedBarcodeElementImpl(barcode.values, CopyDetails(barcode.details),
                                                      std::move(readings), located[index]);
        extended.release();
        decodedUnit->Adopt(element);
    }
    return units.Result();
}

} // namespace

CIntermediateResult* ProduceBarcodeUnits(const CImageData* image, const kex::CDecodedBarcodesResult* decoded,
                                         const char* originalImageHashId, const CImageTag* tag) {
    // A null image yields null. Any exception while producing also yields null, so no half-built
    // result is returned.
    if (image == nullptr) return nullptr;
    try {
        return Produce(*image, decoded, originalImageHashId, tag);
    } catch (...) {
        return nullptr;
    }
}

} // namespace standin
} // namespace zembrix
