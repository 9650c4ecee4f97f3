#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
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

// Wider lines are refused.
constexpr int kMaxThickness = 65535;

// Holds every product of two coordinate differences (each below 2^33 in size) and their sums.
__extension__ using Wide = __int128;

Wide FloorDiv(Wide numerator, Wide denominator) {
    const Wide quotient = numerator / denominator;
    return quotient * denominator != numerator && (numerator < 0) != (denominator < 0) ? quotient - 1 : quotient;
}

Wide CeilDiv(Wide numerator, Wide denominator) { return -FloorDiv(-numerator, denominator); }

// The largest r with r * r <= n, for 0 <= n < 2^100.
Wide SquareRoot(Wide n) {
    Wide root = static_cast<Wide>(std::sqrt(static_cast<long double>(n)));
    while (root > 0 && root * root > n) --root;
    while ((root + 1) * (root + 1) <= n) ++root;
    return root;
}

// Integers from `first` to `last`; empty when last < first.
struct Range {
    Wide first;
    Wide last;

    static Range All() { return Range{-(Wide(1) << 100), Wide(1) << 100}; }

    // The integers x with low <= slope * x + offset <= high.
    static Range Of(Wide slope, Wide offset, Wide low, Wide high) {
        if (slope < 0) return Of(-slope, -offset, -high, -low);
        if (slope > 0) return Range{CeilDiv(low - offset, slope), FloorDiv(high - offset, slope)};
        return low <= offset && offset <= high ? All() : Range{1, 0};
    }

    Range operator&(const Range& other) const {
        return Range{std::max(first, other.first), std::min(last, other.last)};
    }
};

// floor((n - k b) / a) for k = 0, 1, 2 ..., a > 0: one division to start, none per step.
class FloorSteps {
public:
    FloorSteps(Wide n, Wide a, Wide b) : a_(a), quotient_(FloorDiv(n, a)), stepQuotient_(FloorDiv(b, a)) {
        remainder_ = n - quotient_ * a;
        stepRemainder_ = b - stepQuotient_ * a;
    }

    Wide Value() const { return quotient_; }

    void Next() {
        quotient_ -= stepQuotient_;
        remainder_ -= stepRemainder_;
        if (remainder_ < 0) {
            remainder_ += a_;
            --quotient_;
        }
    }

private:
    Wide a_;
    Wide quotient_;
    Wide stepQuotient_;
    Wide remainder_;
    Wide stepRemainder_;
};

// The pixels (x, y) with low <= a x + b y + offset <= high: those between two parallel lines.
struct Strip {
    Wide a;
    Wide b;
    Wide offset;
    Wide low;
    Wide high;

    // The rows in which the strip crosses the columns from 0 to `last` (some may hold no pixel).
    Range Rows(Wide last) const {
        return Range::Of(b, offset, low - std::max<Wide>(0, a * last), high - std::min<Wide>(0, a * last));
    }

    // The same pixels, with a >= 0.
    Strip Normalized() const { return a < 0 ? Strip{-a, -b, -offset, -high, -low} : *this; }

    // A normalized strip's columns in row y, then in each row below, without a division per row:
    // ceil((low - offset - b y) / a) to floor((high - offset - b y) / a). A strip along the rows
    // (a = 0) holds every column of the rows it holds.
    class Columns {
    public:
        Columns(const Strip& s, Wide y)
            : across_(s.a != 0),
              first_(s.low - s.offset - s.b * y + s.a - 1, across_ ? s.a : 1, s.b),
              last_(s.high - s.offset - s.b * y, across_ ? s.a : 1, s.b) {}

        Range Now() const { return across_ ? Range{first_.Value(), last_.Value()} : Range::All(); }

        void Next() {
            first_.Next();
            last_.Next();
        }

    private:
        bool across_;
        FloorSteps first_;
        FloorSteps last_;
    };
};

struct Point {
    long long x;
    long long y;
};

Point ToPoint(const ZBPoint_<int>& point) { return Point{point[0], point[1]}; }

// Draws by the rules of ZembrixUtility.h, every pixel decided in exact integer arithmetic whatever
// the lengths, a row at a time and only where the shape crosses the canvas: the work is that of the
// rows and pixels drawn, however far the ends lie.
class Pen {
public:
    Pen(cv::Mat& canvas, int colour, int thickness) : canvas_(canvas), thickness_(thickness) {
        const auto argb = static_cast<std::uint32_t>(colour);
        const unsigned char bytes[] = {static_cast<unsigned char>(argb >> 24), static_cast<unsigned char>(argb >> 16),
                                       static_cast<unsigned char>(argb >> 8), static_cast<unsigned char>(argb)};
        // A R G B with alpha, else R G B.
        channels_ = canvas.channels();
        std::copy(bytes + 4 - channels_, bytes + 4, colour_);
    }

    void Line(const Point& from, const Point& to) const {
        if (from.x == to.x && from.y == to.y) {
            Dot(from);
        } else if (thickness_ == 1) {
            Thin(from, to);
        } else {
            Thick(from, to);
        }
    }

    // Quadrilaterals and contours: thick joints get a dot, so that they have no notch.
    void Closed(const std::vector<Point>& points) const {
        for (std::size_t i = 0; i < points.size(); ++i) {
            Line(points[i], points[(i + 1) % points.size()]);
            if (thickness_ > 1) Dot(points[i]);
        }
    }

private:
    void Span(Wide y, Range columns) const {
        columns = columns & Range{0, canvas_.cols - 1};
        if (columns.first > columns.last) return;
        const auto count = static_cast<std::size_t>(columns.last - columns.first) + 1;
        unsigned char* pixel = canvas_.ptr<unsigned char>(static_cast<int>(y)) +
                               static_cast<std::size_t>(columns.first) * channels_;
        if (channels_ == 4) {
            for (std::size_t i = 0; i < count; ++i, pixel += 4) std::memcpy(pixel, colour_, 4);
        } else {
            for (std::size_t i = 0; i < count; ++i, pixel += 3) {
                pixel[0] = colour_[0];
                pixel[1] = colour_[1];
                pixel[2] = colour_[2];
            }
        }
    }

    // The pixels of both strips, within `rows`.
    void Fill(const Strip& one, const Strip& two, Range rows) const {
        const Wide last = canvas_.cols - 1;
        rows = rows & Range{0, canvas_.rows - 1} & one.Rows(last) & two.Rows(last);
        if (rows.first > rows.last) return;
        Strip::Columns first(one.Normalized(), rows.first), second(two.Normalized(), rows.first);
        for (Wide y = rows.first; y <= rows.last; ++y, first.Next(), second.Next()) Span(y, first.Now() & second.Now());
    }

    // The pixels within (t - 1) / 2 of the point.
    void Dot(const Point& at) const {
        const Wide radius = (thickness_ - 1) / 2;
        if (at.x + radius < 0 || at.x - radius >= canvas_.cols) return;
        const Range rows = Range{0, canvas_.rows - 1} & Range{at.y - radius, at.y + radius};
        for (Wide y = rows.first; y <= rows.last; ++y) {
            const Wide reach = SquareRoot(radius * radius - (y - at.y) * (y - at.y));
            Span(y, Range{at.x - reach, at.x + reach});
        }
    }

    // One pixel per step along the longer axis, the nearest to the line; half-way, the one towards
    // the end with the smaller x, as OpenCV's 8-connected lines choose. With (x0, y0) that end,
    // e = 2 dx (y - y0) - 2 dy (x - x0) is 2 dx (or -2 dy) times the pixel's distance from the line
    // along the shorter axis, and m the longer of dx and |dy|: -m <= e < m or -m < e <= m, whichever
    // sends a tie towards that end.
    void Thin(Point from, Point to) const {
        if (to.x < from.x) std::swap(from, to);
        const Wide dx = to.x - from.x, dy = to.y - from.y;
        const bool alongX = dx >= (dy < 0 ? -dy : dy);
        const Wide m = alongX ? dx : (dy < 0 ? -dy : dy);
        const bool lowTie = alongX == (dy >= 0);
        const Strip line{-2 * dy, 2 * dx, 2 * dy * from.x - 2 * dx * from.y, lowTie ? -m : 1 - m, lowTie ? m - 1 : m};
        const Range rows{std::min(from.y, to.y), std::max(from.y, to.y)};
        Fill(line, alongX ? Strip{1, 0, 0, from.x, to.x} : Strip{0, 1, 0, rows.first, rows.last}, rows);
    }

    // The pixels whose centres lie within [-t/2, t/2) across the line, positive to the right of its
    // direction, and on the perpendiculars through its ends or between them. With
    // c = dx (y - y0) - dy (x - x0), which is |d| times the distance across: -t |d| <= 2c < t |d|,
    // which for the integer 2c is -floor(t |d|) <= 2c <= ceil(t |d|) - 1.
    void Thick(const Point& from, const Point& to) const {
        const Wide dx = to.x - from.x, dy = to.y - from.y, length2 = dx * dx + dy * dy;
        const Wide t2d2 = Wide(thickness_) * thickness_ * length2;
        const Wide below = SquareRoot(t2d2);
        const Wide above = below * below == t2d2 ? below : below + 1;
        const Strip across{-2 * dy, 2 * dx, 2 * dy * from.x - 2 * dx * from.y, -below, above - 1};
        const Strip along{dx, dy, -dx * from.x - dy * from.y, 0, length2};
        const Wide reach = (thickness_ + 1) / 2;
        Fill(across, along, Range{std::min(from.y, to.y) - reach, std::max(from.y, to.y) + reach});
    }

    cv::Mat& canvas_;
    int thickness_;
    int channels_;
    unsigned char colour_[4];
};

void Draw(const Pen& pen, const CQuadrilateral& quad) {
    std::vector<Point> points;
    for (const ZBPoint_<int>& point : quad.points) points.push_back(ToPoint(point));
    pen.Closed(points);
}

void Draw(const Pen& pen, const CLineSegment& line) {
    pen.Line(ToPoint(line.GetStartPoint()), ToPoint(line.GetEndPoint()));
}

void Draw(const Pen& pen, const CContour& contour) {
    std::vector<Point> points;
    const ZBPoint_<int>* first = contour.GetPoints();
    for (int i = 0; first != nullptr && i < contour.GetPointsCount(); ++i) points.push_back(ToPoint(first[i]));
    pen.Closed(points);
}

void Draw(const Pen& pen, const CCorner& corner) {
    Draw(pen, corner.line1);
    Draw(pen, corner.line2);
}

void Draw(const Pen& pen, const CEdge& edge) {
    pen.Line(ToPoint(edge.startCorner.intersection), ToPoint(edge.endCorner.intersection));
}

template <typename Shape>
CImageData* DrawShapes(const CImageData* image, const Shape* shapes, int count, int colour, int thickness) noexcept {
    if (!pixels::IsReadable(image) || thickness < 1 || thickness > kMaxThickness || count < 0 || (shapes == nullptr && count > 0)) return nullptr;
    try {
        cv::Mat canvas = Canvas(*image);
        const Pen pen(canvas, colour, thickness);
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
