// The units that a capture's region pre-detection makes of an image, with OpenCV's image
// processing.
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "IntermediateResultImpl.h"

namespace zembrix {
namespace standin {

namespace {

using basic_structures::CContour;
using basic_structures::CImageData;
using basic_structures::CImageTag;
using basic_structures::CLineSegment;
using basic_structures::CQuadrilateral;
using basic_structures::CVector4;
using basic_structures::ImagePixelFormat;
using basic_structures::ZBPoint_;
using namespace intermediate_results;

using SharedImage = std::shared_ptr<const CImageData>;

constexpr int kLongestScaledSide = 1280;
constexpr double kLongLine = 20;
constexpr double kShortLine = 5;
// Changes between dark and light along the rows and columns of a binary image past which its
// contours are not searched: a contour has four of them at least, a point of a contour one.
constexpr std::uint64_t kMaxContourBorderChanges = 1u << 20;

// An image of the format owning a copy of the matrix's rows, without padding (or with the given
// row length for packed formats).
SharedImage ImageOf(const cv::Mat& mat, ImagePixelFormat format, const CImageTag* tag, int width, int rowBytes) {
    const unsigned long length = static_cast<unsigned long>(rowBytes) * static_cast<unsigned long>(mat.rows);
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[length > 0 ? length : 1]);
    for (int row = 0; row < mat.rows; ++row) {
        std::memcpy(bytes.get() + static_cast<std::size_t>(row) * rowBytes, mat.ptr(row), static_cast<std::size_t>(rowBytes));
    }
    auto image = std::make_shared<CImageData>(
        length, bytes.get(), [](const unsigned char* freed) { delete[] freed; }, width, mat.rows, rowBytes, format, 0,
        tag);
    bytes.release();
    return image;
}

// One bit per pixel, the most significant first; a set bit for a non-zero pixel.
SharedImage BinaryImageOf(const cv::Mat& binary, const CImageTag* tag) {
    const int rowBytes = (binary.cols + 7) / 8;
    cv::Mat packed(binary.rows, rowBytes, CV_8UC1, cv::Scalar(0));
    for (int row = 0; row < binary.rows; ++row) {
        const unsigned char* source = binary.ptr(row);
        unsigned char* target = packed.ptr(row);
        for (int column = 0; column < binary.cols; ++column) {
            if (source[column] != 0) target[column / 8] |= static_cast<unsigned char>(0x80u >> (column % 8));
        }
    }
    return ImageOf(packed, basic_structures::IPF_BINARY, tag, binary.cols, rowBytes);
}

// The image's pixels as a view (no copy); only for an image whose bytes Fits has checked.
cv::Mat View(const CImageData& image, int type) {
    return cv::Mat(image.GetHeight(), image.GetWidth(), type, const_cast<unsigned char*>(image.GetBytes()),
                   static_cast<std::size_t>(image.GetStride()));
}

bool Fits(const CImageData& image, unsigned long rowBytes, unsigned long rows) {
    if (image.GetWidth() <= 0 || image.GetHeight() <= 0 || image.GetBytes() == nullptr) return false;
    const auto stride = static_cast<unsigned long>(image.GetStride());
    return image.GetStride() > 0 && stride >= rowBytes && image.GetBytesLength() >= stride * rows;
}

// Whether the image's format is one the units are made of, and its bytes hold what its sizes say.
bool Readable(const CImageData& image) {
    const auto width = static_cast<unsigned long>(image.GetWidth());
    const auto height = static_cast<unsigned long>(image.GetHeight());
    switch (image.GetImagePixelFormat()) {
    case basic_structures::IPF_GRAYSCALED:
    case basic_structures::IPF_NV21: return Fits(image, width, height);
    case basic_structures::IPF_RGB_888: return Fits(image, width * 3, height);
    case basic_structures::IPF_ARGB_8888: return Fits(image, width * 4, height);
    case basic_structures::IPF_RGB_565:
    case basic_structures::IPF_RGB_555: return Fits(image, width * 2, height);
    case basic_structures::IPF_BINARY:
    case basic_structures::IPF_BINARYINVERTED: return Fits(image, (width + 7) / 8, height);
    default: return false;
    }
}

// The luminance of a readable colour or binary image, written into `gray` (its sizes, one byte a
// pixel). Colour is converted in bands of rows, so that nothing but the result takes a byte a pixel.
void Luminance(const CImageData& image, cv::Mat& gray) {
    const auto bands = [&](int type, const auto& convert) {
        const cv::Mat source = View(image, type);
        constexpr int kBandRows = 256;
        for (int top = 0; top < source.rows; top += kBandRows) {
            const cv::Range rows(top, std::min(source.rows, top + kBandRows));
            cv::Mat band = gray.rowRange(rows);
            convert(source.rowRange(rows), band);
        }
    };
    switch (image.GetImagePixelFormat()) {
    case basic_structures::IPF_RGB_888:
        bands(CV_8UC3, [](const cv::Mat& from, cv::Mat& to) { cv::cvtColor(from, to, cv::COLOR_RGB2GRAY); });
        break;
    case basic_structures::IPF_ARGB_8888:
        // Over white paper, as a viewer shows it: gray * alpha / 255 + 255 - alpha.
        bands(CV_8UC4, [](const cv::Mat& from, cv::Mat& to) {
            cv::Mat rgb(from.rows, from.cols, CV_8UC3);
            cv::Mat alpha(from.rows, from.cols, CV_8UC1);
            cv::Mat parts[] = {alpha, rgb};
            const int pairs[] = {0, 0, 1, 1, 2, 2, 3, 3};
            cv::mixChannels(&from, 1, parts, 2, pairs, 4);
            cv::cvtColor(rgb, to, cv::COLOR_RGB2GRAY);
            cv::multiply(to, alpha, to, 1.0 / 255);
            cv::add(to, cv::Scalar(255) - alpha, to);
        });
        break;
    case basic_structures::IPF_RGB_565:
        bands(CV_8UC2, [](const cv::Mat& from, cv::Mat& to) { cv::cvtColor(from, to, cv::COLOR_BGR5652GRAY); });
        break;
    case basic_structures::IPF_RGB_555:
        bands(CV_8UC2, [](const cv::Mat& from, cv::Mat& to) { cv::cvtColor(from, to, cv::COLOR_BGR5552GRAY); });
        break;
    case basic_structures::IPF_BINARY:
    case basic_structures::IPF_BINARYINVERTED: {
        const bool inverted = image.GetImagePixelFormat() == basic_structures::IPF_BINARYINVERTED;
        for (int row = 0; row < gray.rows; ++row) {
            const unsigned char* source = image.GetBytes() + static_cast<std::size_t>(row) * image.GetStride();
            unsigned char* target = gray.ptr(row);
            for (int column = 0; column < gray.cols; ++column) {
                const bool set = (source[column / 8] & (0x80u >> (column % 8))) != 0;
                target[column] = set != inverted ? 255 : 0;
            }
        }
        break;
    }
    default: break;
    }
}

// A new gray image of the sizes, and a matrix that writes into its bytes.
SharedImage NewGrayImage(int width, int height, const CImageTag* tag, cv::Mat& pixels) {
    const unsigned long length = static_cast<unsigned long>(width) * static_cast<unsigned long>(height);
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[length > 0 ? length : 1]);
    pixels = cv::Mat(height, width, CV_8UC1, bytes.get());
    auto image = std::make_shared<CImageData>(
        length, bytes.get(), [](const unsigned char* freed) { delete[] freed; }, width, height, width,
        basic_structures::IPF_GRAYSCALED, 0, tag);
    bytes.release();
    return image;
}

// The luminance plane of a gray or NV21 image as a gray image that shares the image's bytes, and
// keeps the image alive as long as it lives.
SharedImage LuminancePlane(const SharedImage& image, const CImageTag* tag) {
    struct Plane {
        Plane(SharedImage source, const CImageTag* tag)
            : source(std::move(source)),
              header(static_cast<unsigned long>(this->source->GetStride()) *
                         static_cast<unsigned long>(this->source->GetHeight()),
                     this->source->GetBytes(), nullptr, this->source->GetWidth(), this->source->GetHeight(),
                     this->source->GetStride(), basic_structures::IPF_GRAYSCALED, 0, tag) {}
        SharedImage source;
        CImageData header;
    };
    auto plane = std::make_shared<Plane>(image, tag);
    return SharedImage(plane, &plane->header);
}

// Whether the contour search may run on a binary image (0 and 255): its contours, and their points,
// are bounded by the changes between dark and light along its rows and columns.
bool FewEnoughBorders(const cv::Mat& binary) {
    std::uint64_t changes = 0;
    for (int row = 0; row < binary.rows; ++row) {
        const unsigned char* line = binary.ptr(row);
        const unsigned char* above = row > 0 ? binary.ptr(row - 1) : nullptr;
        for (int column = 0; column < binary.cols; ++column) {
            changes += (column > 0 && line[column] != line[column - 1]) +
                       (above != nullptr && line[column] != above[column]);
        }
        if (changes > kMaxContourBorderChanges) return false;
    }
    return true;
}

// The colour image halved until it fits, and the factor that maps it back; null when it fits.
SharedImage Scaled(const CImageData& image, const CImageTag* tag, double& factor) {
    factor = 1;
    int type = 0;
    switch (image.GetImagePixelFormat()) {
    case basic_structures::IPF_GRAYSCALED: type = CV_8UC1; break;
    case basic_structures::IPF_RGB_888: type = CV_8UC3; break;
    case basic_structures::IPF_ARGB_8888: type = CV_8UC4; break;
    default: return nullptr;
    }
    cv::Mat scaled = View(image, type);
    while (std::max(scaled.cols, scaled.rows) > kLongestScaledSide) {
        cv::Mat half;
        cv::resize(scaled, half, cv::Size((scaled.cols + 1) / 2, (scaled.rows + 1) / 2), 0, 0, cv::INTER_AREA);
        scaled = half;
        factor *= 2;
    }
    if (factor == 1) return nullptr;
    return ImageOf(scaled, image.GetImagePixelFormat(), tag, scaled.cols,
                   scaled.cols * static_cast<int>(scaled.elemSize()));
}

ZBPoint_<int> PointOf(const cv::Point& point) { return ZBPoint_<int>(point.x, point.y); }

void SetScale(CIntermediateResultUnit& unit, double factor) {
    const double toOriginal[9] = {factor, 0, 0, 0, factor, 0, 0, 0, 1};
    const double toLocal[9] = {1 / factor, 0, 0, 0, 1 / factor, 0, 0, 0, 1};
    unit.SetTransformMatrix(TMT_LOCAL_TO_ORIGINAL_IMAGE, toOriginal);
    unit.SetTransformMatrix(TMT_ORIGINAL_TO_LOCAL_IMAGE, toLocal);
}

// The contours of the dark regions of a binary image (0 and 255), and the straight runs along them.
struct Borders {
    std::vector<CContour> contours;
    std::vector<CVector4> hierarchies;
    std::vector<CLineSegment> longRuns;
    std::vector<CLineSegment> shortRuns;
};

// Inverts `binary` in place: dark regions are the foreground of the contour search.
Borders FindBorders(cv::Mat& binary) {
    Borders borders;
    if (!FewEnoughBorders(binary)) return borders;
    cv::bitwise_not(binary, binary);
    std::vector<std::vector<cv::Point>> found;
    std::vector<cv::Vec4i> hierarchy;
    cv::findContours(binary, found, hierarchy, cv::RETR_TREE, cv::CHAIN_APPROX_SIMPLE);
    borders.contours.reserve(found.size());
    borders.hierarchies.reserve(found.size());
    for (std::size_t index = 0; index < found.size(); ++index) {
        const std::vector<cv::Point>& points = found[index];
        auto* copy = new ZBPoint_<int>[points.size()];
        for (std::size_t point = 0; point < points.size(); ++point) copy[point] = PointOf(points[point]);
        borders.contours.emplace_back();
        borders.contours.back().SetPoints(static_cast<int>(points.size()), copy,
                                          [](ZBPoint_<int>* freed) { delete[] freed; });
        const cv::Vec4i& h = hierarchy[index];
        borders.hierarchies.emplace_back(h[0], h[1], h[2], h[3]);
        for (std::size_t point = 0; points.size() > 1 && point < points.size(); ++point) {
            const cv::Point& start = points[point];
            const cv::Point& end = points[(point + 1) % points.size()];
            const double length = cv::norm(end - start);
            if (length >= kLongLine) {
                borders.longRuns.emplace_back(PointOf(start), PointOf(end));
            } else if (length >= kShortLine) {
                borders.shortRuns.emplace_back(PointOf(start), PointOf(end));
            }
        }
        std::vector<cv::Point>().swap(found[index]);
    }
    return borders;
}

CIntermediateResult* Produce(const SharedImage& image, const char* hashId, const CImageTag* tag,
                             unsigned long long types) {
    const auto wanted = [types](IntermediateResultUnitType type) { return (types & type) != 0; };
    constexpr unsigned long long kOfBinary = IRUT_BINARY_IMAGE | IRUT_TEXTURE_REMOVED_BINARY_IMAGE |
                                             IRUT_TEXT_REMOVED_BINARY_IMAGE;
    constexpr unsigned long long kOfBorders = IRUT_CONTOURS | IRUT_LINE_SEGMENTS | IRUT_SHORT_LINES;
    constexpr unsigned long long kOfGray = IRUT_GRAYSCALE_IMAGE | IRUT_TRANSFORMED_GRAYSCALE_IMAGE |
                                           IRUT_ENHANCED_GRAYSCALE_IMAGE | IRUT_TEXTURE_REMOVED_GRAYSCALE_IMAGE |
                                           kOfBinary | kOfBorders;

    // What the units hold is made first, in the order that keeps the fewest large buffers alive
    // together: the gray image, the binary image, the contour search on the binary matrix, which
    // then goes, and only then the enhanced gray image.
    if (!Readable(*image)) return nullptr;
    cv::Mat gray;
    SharedImage grayImage;
    if ((types & kOfGray) != 0) {
        const ImagePixelFormat format = image->GetImagePixelFormat();
        if (format == basic_structures::IPF_GRAYSCALED || format == basic_structures::IPF_NV21) {
            // Its own luminance: shared, only read from.
            grayImage = LuminancePlane(image, tag);
            gray = View(*grayImage, CV_8UC1);
        } else {
            grayImage = NewGrayImage(image->GetWidth(), image->GetHeight(), tag, gray);
            Luminance(*image, gray);
        }
    }

    double factor = 1;
    SharedImage scaled;
    if (wanted(IRUT_SCALED_COLOUR_IMAGE)) {
        scaled = Scaled(*image, tag, factor);
        if (scaled == nullptr) scaled = image;
    }

    SharedImage binaryImage;
    Borders borders;
    if ((types & (kOfBinary | kOfBorders)) != 0) {
        cv::Mat binary;
        cv::threshold(gray, binary, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
        if ((types & kOfBinary) != 0) binaryImage = BinaryImageOf(binary, tag);
        if ((types & kOfBorders) != 0) borders = FindBorders(binary);
    }

    SharedImage enhancedImage;
    if (wanted(IRUT_ENHANCED_GRAYSCALE_IMAGE)) {
        double lowest = 0;
        double highest = 0;
        cv::minMaxLoc(gray, &lowest, &highest);
        // Stretching a gray image that spans the whole range changes nothing: it is shared.
        if (lowest == 0 && highest == 255) {
            enhancedImage = grayImage;
        } else {
            cv::Mat enhanced;
            enhancedImage = NewGrayImage(gray.cols, gray.rows, tag, enhanced);
            cv::normalize(gray, enhanced, 0, 255, cv::NORM_MINMAX);
        }
    }

    ProducedUnits units(hashId, tag);
    if (wanted(IRUT_COLOUR_IMAGE)) units.AddImage<CColourImageUnit, IRUT_COLOUR_IMAGE>(image);
    if (scaled != nullptr) {
        auto* unit = units.Add(new ImageUnitImpl<CScaledColourImageUnit, IRUT_SCALED_COLOUR_IMAGE>(scaled));
        if (factor != 1) SetScale(*unit, factor);
    }
    if (wanted(IRUT_GRAYSCALE_IMAGE)) units.AddImage<CGrayscaleImageUnit, IRUT_GRAYSCALE_IMAGE>(grayImage);
    if (wanted(IRUT_TRANSFORMED_GRAYSCALE_IMAGE)) {
        units.AddImage<CTransformedGrayscaleImageUnit, IRUT_TRANSFORMED_GRAYSCALE_IMAGE>(grayImage);
    }
    if (enhancedImage != nullptr) {
        units.AddImage<CEnhancedGrayscaleImageUnit, IRUT_ENHANCED_GRAYSCALE_IMAGE>(enhancedImage);
    }
    if (wanted(IRUT_BINARY_IMAGE)) units.AddImage<CBinaryImageUnit, IRUT_BINARY_IMAGE>(binaryImage);
    units.Add(new TextureDetectionResultUnitImpl());
    if (wanted(IRUT_TEXTURE_REMOVED_GRAYSCALE_IMAGE)) {
        units.AddImage<CTextureRemovedGrayscaleImageUnit, IRUT_TEXTURE_REMOVED_GRAYSCALE_IMAGE>(grayImage);
    }
    if (wanted(IRUT_TEXTURE_REMOVED_BINARY_IMAGE)) {
        units.AddImage<CTextureRemovedBinaryImageUnit, IRUT_TEXTURE_REMOVED_BINARY_IMAGE>(binaryImage);
    }
    if (wanted(IRUT_CONTOURS)) {
        units.Add(new ContoursUnitImpl())->Put(std::move(borders.contours), std::move(borders.hierarchies));
    }
    if (wanted(IRUT_LINE_SEGMENTS)) {
        auto* lines = units.Add(new LineListUnitImpl<CLineSegmentsUnit, IRUT_LINE_SEGMENTS>());
        for (CLineSegment& run : borders.longRuns) lines->Add(std::move(run));
    }
    if (wanted(IRUT_SHORT_LINES)) {
        auto* shortLines = units.Add(new LineListUnitImpl<CShortLinesUnit, IRUT_SHORT_LINES>());
        for (CLineSegment& run : borders.shortRuns) shortLines->Add(std::move(run));
    }
    units.Add(new TextZonesUnitImpl());
    if (wanted(IRUT_TEXT_REMOVED_BINARY_IMAGE)) {
        units.AddImage<CTextRemovedBinaryImageUnit, IRUT_TEXT_REMOVED_BINARY_IMAGE>(binaryImage);
    }

    auto* regions = units.Add(new PredetectedRegionsUnitImpl());
    CQuadrilateral whole;
    whole.points[0].Set(0, 0);
    whole.points[1].Set(image->GetWidth() - 1, 0);
    whole.points[2].Set(image->GetWidth() - 1, image->GetHeight() - 1);
    whole.points[3].Set(0, image->GetHeight() - 1);
    CPredetectedRegionElement* region = MakePredetectedRegionElement(whole, "General");
    if (region == nullptr) throw std::bad_alloc();
    regions->Adopt(region);
    return units.Result();
}

} // namespace

CIntermediateResult* ProduceCoreUnits(const CImageData* image, const char* originalImageHashId, const CImageTag* tag) {
    if (image == nullptr) return nullptr;
    try {
        return Produce(CopyImage(*image), originalImageHashId, tag, IRUT_ALL);
    } catch (...) {
        return nullptr;
    }
}

CIntermediateResult* ProduceCoreUnits(std::shared_ptr<const CImageData> image, const char* originalImageHashId,
                                      const CImageTag* tag, unsigned long long unitTypes) {
    if (image == nullptr) return nullptr;
    try {
        return Produce(image, originalImageHashId, tag, unitTypes);
    } catch (...) {
        return nullptr;
    }
}

} // namespace standin
} // namespace zembrix
