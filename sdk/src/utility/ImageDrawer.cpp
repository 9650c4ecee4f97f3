#include <cstdint>
#include <memory>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "Pixels.h"
#include "ZembrixUtility.h"

namespace zembrix {
namespace utility {

namespace {

using namespace basic_structures;
using pixels::Channels;

// A copy to draw on: A R G B for an image with alpha, else R G B.
cv::Mat Canvas(const CImageData& image) {
    const cv::Mat source = pixels::Read(image);
    cv::Mat canvas;
    if (pixels::ChannelsOf(source) == Channels::Gray) {
        cv::cvtColor(source, canvas, cv::COLOR_GRAY2RGB);
    } else {
        canvas = source.clone();
    }
    return canvas;
}

cv::Scalar Colour(const cv::Mat& canvas, int colour) {
    const auto argb = static_cast<std::uint32_t>(colour);
    const double a = argb >> 24 & 0xFF;
    const double r = argb >> 16 & 0xFF;
    const double g = argb >> 8 & 0xFF;
    const double b = argb & 0xFF;
    return pixels::ChannelsOf(canvas) == Channels::Argb ? cv::Scalar(a, r, g, b) : cv::Scalar(r, g, b);
}

cv::Point ToPoint(const ZBPoint_<int>& point) { return cv::Point(point[0], point[1]); }

struct Pen {
    cv::Mat& canvas;
    cv::Scalar colour;
    int thickness;

    void Line(const ZBPoint_<int>& from, const ZBPoint_<int>& to) const {
        cv::line(canvas, ToPoint(from), ToPoint(to), colour, thickness, cv::LINE_8);
    }
    void Closed(const std::vector<cv::Point>& points) const {
        if (points.empty()) return;
        if (points.size() == 1) {
            cv::line(canvas, points[0], points[0], colour, thickness, cv::LINE_8);
            return;
        }
        cv::polylines(canvas, points, true, colour, thickness, cv::LINE_8);
    }
};

void Draw(const Pen& pen, const CQuadrilateral& quad) {
    std::vector<cv::Point> points;
    for (const ZBPoint_<int>& point : quad.points) points.push_back(ToPoint(point));
    pen.Closed(points);
}

void Draw(const Pen& pen, const CLineSegment& line) { pen.Line(line.GetStartPoint(), line.GetEndPoint()); }

void Draw(const Pen& pen, const CContour& contour) {
    std::vector<cv::Point> points;
    const ZBPoint_<int>* first = contour.GetPoints();
    for (int i = 0; first != nullptr && i < contour.GetPointsCount(); ++i) points.push_back(ToPoint(first[i]));
    pen.Closed(points);
}

void Draw(const Pen& pen, const CCorner& corner) {
    Draw(pen, corner.line1);
    Draw(pen, corner.line2);
}

void Draw(const Pen& pen, const CEdge& edge) { pen.Line(edge.startCorner.intersection, edge.endCorner.intersection); }

template <typename Shape>
CImageData* DrawShapes(const CImageData* image, const Shape* shapes, int count, int colour, int thickness) noexcept {
    if (!pixels::IsReadable(image) || thickness < 1 || count < 0 || (shapes == nullptr && count > 0)) return nullptr;
    try {
        cv::Mat canvas = Canvas(*image);
        const Pen pen{canvas, Colour(canvas, colour), thickness};
        for (int i = 0; i < count; ++i) Draw(pen, shapes[i]);
        return pixels::MakeImage(canvas, image->GetImageTag());
    } catch (...) {
        // Out of memory, or a thickness beyond what OpenCV draws.
        return nullptr;
    }
}

} // namespace

CImageDrawer::CImageDrawer() = default;
CImageDrawer::~CImageDrawer() = default;

CImageData* CImageDrawer::DrawOnImage(const CImageData* image, const CQuadrilateral* quads, int count, int colour,
                                      int thickness) const {
    return DrawShapes(image, quads, count, colour, thickness);
}

CImageData* CImageDrawer::DrawOnImage(const CImageData* image, const CLineSegment* lines, int count, int colour,
                                      int thickness) const {
    return DrawShapes(image, lines, count, colour, thickness);
}

CImageData* CImageDrawer::DrawOnImage(const CImageData* image, const CContour* contours, int count, int colour,
                                      int thickness) const {
    return DrawShapes(image, contours, count, colour, thickness);
}

CImageData* CImageDrawer::DrawOnImage(const CImageData* image, const CCorner* corners, int count, int colour,
                                      int thickness) const {
    return DrawShapes(image, corners, count, colour, thickness);
}

CImageData* CImageDrawer::DrawOnImage(const CImageData* image, const CEdge* edges, int count, int colour,
                                      int thickness) const {
    return DrawShapes(image, edges, count, colour, thickness);
}

} // namespace utility
} // namespace zembrix
