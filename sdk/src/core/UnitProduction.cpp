// The units that a capture's region pre-detection makes of an image, with OpenCV's image
// processing.
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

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

SharedImage GrayImageOf(const cv::Mat& gray, const CImageTag* tag) {
    return ImageOf(gray, basic_structures::IPF_GRAYSCALED, tag, gray.cols, gray.cols);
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

cv::Mat Luminance(const CImageData& image) {
    const auto width = static_cast<unsigned long>(image.GetWidth());
    const auto height = static_cast<unsigned long>(image.GetHeight());
    cv::Mat gray;
    switch (image.GetImagePixelFormat()) {
    case basic_structures::IPF_GRAYSCALED:
    // The luminance plane comes first.
    case basic_structures::IPF_NV21:
        if (Fits(image, width, height)) gray = View(image, CV_8UC1).clone();
        break;
    case basic_structures::IPF_RGB_888:
        if (Fits(image, width * 3, height)) cv::cvtColor(View(image, CV_8UC3), gray, cv::COLOR_RGB2GRAY);
        break;
    case basic_structures::IPF_ARGB_8888:
        if (Fits(image, width * 4, height)) {
            cv::Mat argb = View(image, CV_8UC4);
            cv::Mat rgb(argb.rows, argb.cols, CV_8UC3);
            const int pairs[] = {1, 0, 2, 1, 3, 2};
            cv::mixChannels(&argb, 1, &rgb, 1, pairs, 3);
            cv::cvtColor(rgb, gray, cv::COLOR_RGB2GRAY);
        }
        break;
    case basic_structures::IPF_RGB_565:
        if (Fits(image, width * 2, height)) cv::cvtColor(View(image, CV_8UC2), gray, cv::COLOR_BGR5652GRAY);
        break;
    case basic_structures::IPF_RGB_555:
        if (Fits(image, width * 2, height)) cv::cvtColor(View(image, CV_8UC2), gray, cv::COLOR_BGR5552GRAY);
        break;
    case basic_structures::IPF_BINARY:
    case basic_structures::IPF_BINARYINVERTED:
        if (Fits(image, (width + 7) / 8, height)) {
            const bool inverted = image.GetImagePixelFormat() == basic_structures::IPF_BINARYINVERTED;
            gray.create(image.GetHeight(), image.GetWidth(), CV_8UC1);
            for (int row = 0; row < gray.rows; ++row) {
                const unsigned char* source = image.GetBytes() + static_cast<std::size_t>(row) * image.GetStride();
                unsigned char* target = gray.ptr(row);
                for (int column = 0; column < gray.cols; ++column) {
                    const bool set = (source[column / 8] & (0x80u >> (column % 8))) != 0;
                    target[column] = set != inverted ? 255 : 0;
                }
            }
        }
        break;
    default: break;
    }
    return gray;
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

CIntermediateResult* Produce(const CImageData& image, const char* hashId, const CImageTag* tag) {
    const cv::Mat gray = Luminance(image);
    if (gray.empty()) return nullptr;
    ProducedUnits units(hashId, tag);

    units.AddImage<CColourImageUnit, IRUT_COLOUR_IMAGE>(CopyImage(image));
    double factor = 1;
    SharedImage scaled = Scaled(image, tag, factor);
    if (scaled != nullptr) {
        auto* unit = units.Add(new ImageUnitImpl<CScaledColourImageUnit, IRUT_SCALED_COLOUR_IMAGE>(std::move(scaled)));
        SetScale(*unit, factor);
    } else {
        units.AddImage<CScaledColourImageUnit, IRUT_SCALED_COLOUR_IMAGE>(CopyImage(image));
    }

    const SharedImage grayImage = GrayImageOf(gray, tag);
    units.AddImage<CGrayscaleImageUnit, IRUT_GRAYSCALE_IMAGE>(grayImage);
    units.AddImage<CTransformedGrayscaleImageUnit, IRUT_TRANSFORMED_GRAYSCALE_IMAGE>(grayImage);
    cv::Mat enhanced;
    cv::normalize(gray, enhanced, 0, 255, cv::NORM_MINMAX);
    units.AddImage<CEnhancedGrayscaleImageUnit, IRUT_ENHANCED_GRAYSCALE_IMAGE>(GrayImageOf(enhanced, tag));

    cv::Mat binary;
    cv::threshold(gray, binary, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
    const SharedImage binaryImage = BinaryImageOf(binary, tag);
    units.AddImage<CBinaryImageUnit, IRUT_BINARY_IMAGE>(binaryImage);
    units.Add(new TextureDetectionResultUnitImpl());
    units.AddImage<CTextureRemovedGrayscaleImageUnit, IRUT_TEXTURE_REMOVED_GRAYSCALE_IMAGE>(grayImage);
    units.AddImage<CTextureRemovedBinaryImageUnit, IRUT_TEXTURE_REMOVED_BINARY_IMAGE>(binaryImage);

    // Dark regions are the foreground of the contour search.
    cv::Mat dark;
    cv::bitwise_not(binary, dark);
    std::vector<std::vector<cv::Point>> found;
    std::vector<cv::Vec4i> hierarchy;
    cv::findContours(dark, found, hierarchy, cv::RETR_TREE, cv::CHAIN_APPROX_SIMPLE);
    std::vector<CContour> contours;
    std::vector<CVector4> hierarchies;
    std::vector<CLineSegment> longRuns;
    std::vector<CLineSegment> shortRuns;
    contours.reserve(found.size());
    hierarchies.reserve(found.size());
    for (std::size_t index = 0; index < found.size(); ++index) {
        const std::vector<cv::Point>& points = found[index];
        auto* copy = new ZBPoint_<int>[points.size()];
        for (std::size_t point = 0; point < points.size(); ++point) copy[point] = PointOf(points[point]);
        contours.emplace_back();
        contours.back().SetPoints(static_cast<int>(points.size()), copy, [](ZBPoint_<int>* freed) { delete[] freed; });
        const cv::Vec4i& h = hierarchy[index];
        hierarchies.emplace_back(h[0], h[1], h[2], h[3]);
        for (std::size_t point = 0; points.size() > 1 && point < points.size(); ++point) {
            const cv::Point& start = points[point];
            const cv::Point& end = points[(point + 1) % points.size()];
            const double length = cv::norm(end - start);
            if (length >= kLongLine) {
                longRuns.emplace_back(PointOf(start), PointOf(end));
            } else if (length >= kShortLine) {
                shortRuns.emplace_back(PointOf(start), PointOf(end));
            }
        }
    }
    units.Add(new ContoursUnitImpl())->Put(std::move(contours), std::move(hierarchies));
    auto* lines = units.Add(new LineListUnitImpl<CLineSegmentsUnit, IRUT_LINE_SEGMENTS>());
    for (CLineSegment& run : longRuns) lines->Add(std::move(run));
    auto* shortLines = units.Add(new LineListUnitImpl<CShortLinesUnit, IRUT_SHORT_LINES>());
    for (CLineSegment& run : shortRuns) shortLines->Add(std::move(run));
    units.Add(new TextZonesUnitImpl());
    units.AddImage<CTextRemovedBinaryImageUnit, IRUT_TEXT_REMOVED_BINARY_IMAGE>(binaryImage);

    auto* regions = units.Add(new PredetectedRegionsUnitImpl());
    CQuadrilateral whole;
    whole.points[0].Set(0, 0);
    whole.points[1].Set(image.GetWidth() - 1, 0);
    whole.points[2].Set(image.GetWidth() - 1, image.GetHeight() - 1);
    whole.points[3].Set(0, image.GetHeight() - 1);
    CPredetectedRegionElement* region = MakePredetectedRegionElement(whole, "General");
    if (region == nullptr) throw std::bad_alloc();
    regions->Adopt(region);
    return units.Result();
}

} // namespace

CIntermediateResult* ProduceCoreUnits(const CImageData* image, const char* originalImageHashId, const CImageTag* tag) {
    if (image == nullptr) return nullptr;
    try {
        return Produce(*image, originalImageHashId, tag);
    } catch (...) {
        return nullptr;
    }
}

} // namespace standin
} // namespace zembrix
