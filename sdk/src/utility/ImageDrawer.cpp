#include <algorithm>
#include <cmath>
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

// Wider lines are refused.
constexpr int kMaxThickness = 65535;

cv::Point ToPoint(const ZBPoint_<int>& point) { return cv::Point(point[0], point[1]); }

// Draws lines exactly `thickness` pixels across: OpenCV's own thick lines come out wider (2 * ceil(t / 2) + 1).
struct Pen {
    cv::Mat& canvas;
    cv::Scalar colour;
    int thickness;

    static constexpr int kShift = 8;
    // Pixels along a band filled at a time: its corners, in 1/256 of a pixel relative to the part of
    // the canvas filled, stay far within an int however thick the line.
    static constexpr double kPieceLength = 1 << 20;

    void Line(const ZBPoint_<int>& from, const ZBPoint_<int>& to) const {
        Line(cv::Point2l(from[0], from[1]), cv::Point2l(to[0], to[1]));
    }

    void Line(cv::Point2l start, cv::Point2l end) const {
        // Far-off ends are brought within reach of the canvas first, in 64 bits, so that no
        // coordinate overflows.
        const long long margin = thickness + 1;
        start -= cv::Point2l(-margin, -margin);
        end -= cv::Point2l(-margin, -margin);
        if (!cv::clipLine(cv::Size2l(canvas.cols + 2 * margin, canvas.rows + 2 * margin), start, end)) return;
        const cv::Point from(static_cast<int>(start.x - margin), static_cast<int>(start.y - margin));
        const cv::Point to(static_cast<int>(end.x - margin), static_cast<int>(end.y - margin));
        if (thickness == 1) {
            cv::line(canvas, from, to, colour, 1, cv::LINE_8);
            return;
        }
        if (from == to) {
            Dot(from);
            return;
        }
        // A band of pixel centres whose distance across the line lies in [-t/2, t/2). OpenCV fills a
        // polygon to the pixels nearest its edges, so the edges sit half a pixel inside the band.
        const cv::Point2d first(from), last(to);
        const cv::Point2d along = last - first;
        const double length = std::hypot(along.x, along.y);
        const cv::Point2d across(-along.y / length, along.x / length);
        const double epsilon = 2.0 / (1 << kShift);
        const double low = -thickness / 2.0 + 0.5 - epsilon;
        const double high = thickness / 2.0 - 0.5 - epsilon;
        // OpenCV takes the corners as ints in 1/256 of a pixel, which a canvas wider than 2^23 pixels
        // would overflow: a long band is filled in pieces, each with its corners taken relative to the
        // part of the canvas around it. Pieces overlap by a pixel; a pixel filled twice stays the same.
        const cv::Point2d unit = along / length;
        const int pieces = static_cast<int>(std::ceil(length / kPieceLength));
        for (int piece = 0; piece < pieces; ++piece) {
            const cv::Point2d start = first + unit * std::max(0.0, piece * kPieceLength - 1);
            const cv::Point2d end = first + unit * std::min(length, (piece + 1) * kPieceLength + 1);
            const cv::Point2d corners[] = {start + across * low, end + across * low, end + across * high,
                                           start + across * high};
            Fill(corners);
        }
    }

    // A convex quadrilateral, filled on the part of the canvas that its corners' bounding box
    // covers, one pixel wider on every side for OpenCV's rounding to the nearest pixels.
    void Fill(const cv::Point2d (&corners)[4]) const {
        double left = corners[0].x, right = corners[0].x, top = corners[0].y, bottom = corners[0].y;
        for (const cv::Point2d& corner : corners) {
            left = std::min(left, corner.x);
            right = std::max(right, corner.x);
            top = std::min(top, corner.y);
            bottom = std::max(bottom, corner.y);
        }
        const int x0 = static_cast<int>(std::max(0.0, std::floor(left) - 1));
        const int y0 = static_cast<int>(std::max(0.0, std::floor(top) - 1));
        const int x1 = static_cast<int>(std::min<double>(canvas.cols, std::ceil(right) + 2));
        const int y1 = static_cast<int>(std::min<double>(canvas.rows, std::ceil(bottom) + 2));
        if (x0 >= x1 || y0 >= y1) return;
        cv::Mat part = canvas(cv::Rect(x0, y0, x1 - x0, y1 - y0));
        cv::Point fixed[4];
        for (int i = 0; i < 4; ++i) {
            fixed[i] = cv::Point(static_cast<int>(std::lround((corners[i].x - x0) * (1 << kShift))),
                                 static_cast<int>(std::lround((corners[i].y - y0) * (1 << kShift))));
        }
        cv::fillConvexPoly(part, fixed, 4, colour, cv::LINE_8, kShift);
    }

    // Where lines meet, so that thick joints have no notch.
    void Dot(cv::Point at) const {
        if (at.x < -thickness || at.y < -thickness || at.x > canvas.cols + thickness || at.y > canvas.rows + thickness) {
            return;
        }
        cv::circle(canvas, at, (thickness - 1) / 2, colour, cv::FILLED, cv::LINE_8);
    }

    void Closed(const std::vector<cv::Point>& points) const {
        for (std::size_t i = 0; i < points.size(); ++i) {
            const cv::Point& next = points[(i + 1) % points.size()];
            Line(cv::Point2l(points[i].x, points[i].y), cv::Point2l(next.x, next.y));
            if (thickness > 1) Dot(points[i]);
        }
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
    if (!pixels::IsReadable(image) || thickness < 1 || thickness > kMaxThickness || count < 0 || (shapes == nullptr && count > 0)) return nullptr;
    try {
        cv::Mat canvas = Canvas(*image);
        const Pen pen{canvas, Colour(canvas, colour), thickness};
        for (int i = 0; i < count; ++i) Draw(pen, shapes[i]);
        return pixels::MakeImage(canvas, image->GetImageTag());
    } catch (...) {
        // Out of memory.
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
