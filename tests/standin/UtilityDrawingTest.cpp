// The drawer against a plain rasteriser of its documented rules, evaluated at every pixel of the
// canvas in exact integer arithmetic: lines of every direction and thickness, from zero length to
// ends at the far corners of the int range, closed shapes, corners and edges, on canvases of each
// pixel format, and lines millions of pixels long on canvases as wide and as tall.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ZembrixUtility.h"

namespace {

using namespace zembrix::basic_structures;
using zembrix::utility::CImageDrawer;

using Wide = __int128;

struct Point {
    long long x;
    long long y;
};

struct Segment {
    Point from;
    Point to;
};

// The pixel centre lies within [-t/2, t/2) across the segment (measured towards the right of its
// direction as the image is seen: +y for a segment drawn towards +x) and between its ends.
bool OnBand(const Segment& s, long long t, long long x, long long y) {
    const Wide dx = s.to.x - s.from.x, dy = s.to.y - s.from.y, rx = x - s.from.x, ry = y - s.from.y;
    const Wide length2 = dx * dx + dy * dy;
    const Wide along = rx * dx + ry * dy;
    if (along < 0 || along > length2) return false;
    // Twice the distance across, times the length.
    const Wide across = 2 * (ry * dx - rx * dy);
    if (across > (Wide(1) << 62) || across < -(Wide(1) << 62)) return false;
    const Wide bound = Wide(t) * t * length2;
    return across < 0 ? across * across <= bound : across * across < bound;
}

// One pixel per column, or per row for a line steeper than 45 degrees: the one whose centre is
// nearest the line, half-way cases going towards the end with the smaller x.
bool OnThinLine(const Segment& s, long long x, long long y) {
    const bool leftFirst = s.from.x <= s.to.x;
    const Point left = leftFirst ? s.from : s.to, right = leftFirst ? s.to : s.from;
    const Wide dx = right.x - left.x, dy = right.y - left.y, rx = x - left.x, ry = y - left.y;
    if (dx >= (dy < 0 ? -dy : dy)) {
        if (x < left.x || x > right.x) return false;
        if (dx == 0) return y == left.y;
        // 2 dx (y on the line - y).
        const Wide off = 2 * (rx * dy - ry * dx);
        return dy >= 0 ? -dx < off && off <= dx : -dx <= off && off < dx;
    }
    if (y < std::min(left.y, right.y) || y > std::max(left.y, right.y)) return false;
    // 2 |dy| (x on the line - x).
    const Wide off = 2 * (ry * dx - rx * dy) * (dy < 0 ? -1 : 1);
    const Wide steps = dy < 0 ? -dy : dy;
    return -steps < off && off <= steps;
}

bool InDisc(const Point& centre, long long radius, long long x, long long y) {
    const Wide dx = x - centre.x, dy = y - centre.y;
    return dx * dx + dy * dy <= Wide(radius) * radius;
}

// A segment of thickness t; one whose ends are one point is the disc of radius (t - 1) / 2 about it.
bool OnLine(const Segment& s, long long t, long long x, long long y) {
    if (s.from.x == s.to.x && s.from.y == s.to.y) return InDisc(s.from, (t - 1) / 2, x, y);
    return t == 1 ? OnThinLine(s, x, y) : OnBand(s, t, x, y);
}

// Closed: every side, and the disc of radius (t - 1) / 2 about each corner when t > 1.
bool OnClosed(const std::vector<Point>& points, long long t, long long x, long long y) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (OnLine({points[i], points[(i + 1) % points.size()]}, t, x, y)) return true;
        if (t > 1 && InDisc(points[i], (t - 1) / 2, x, y)) return true;
    }
    return false;
}

ZBPoint_<int> ToSdk(const Point& p) { return ZBPoint_<int>(static_cast<int>(p.x), static_cast<int>(p.y)); }

// Drawn in 0x80204060 on a white canvas of the format: the drawn pixels must hold the colour and
// every other pixel what the copy holds with nothing drawn (white as the format reads it).
constexpr int kColour = static_cast<int>(0x80204060u);

struct Canvas {
    ImagePixelFormat format;
    int width;
    int height;
    std::vector<unsigned char> bytes;

    Canvas(ImagePixelFormat format, int width, int height) : format(format), width(width), height(height) {
        bytes.assign(static_cast<std::size_t>(Stride()) * height, 0xFF);
    }
    int Stride() const {
        switch (format) {
            case IPF_BINARY: return (width + 7) / 8;
            case IPF_RGB_565: return width * 2;
            case IPF_RGB_888: return width * 3;
            case IPF_ARGB_8888: return width * 4;
            default: return width;
        }
    }
    CImageData Image() const {
        return CImageData(static_cast<unsigned long>(bytes.size()), bytes.data(), nullptr, width, height, Stride(),
                          format);
    }
};

const char* Name(ImagePixelFormat format) {
    switch (format) {
        case IPF_BINARY: return "binary";
        case IPF_GRAYSCALED: return "gray";
        case IPF_RGB_565: return "RGB 565";
        case IPF_RGB_888: return "RGB";
        case IPF_ARGB_8888: return "ARGB";
        default: return "?";
    }
}

// The pixels where the drawing and the rule disagree: their count and the first few.
template <typename Expected>
std::string Differences(const CImageData* drawn, const Canvas& canvas, const Expected& expected) {
    const CImageData image = canvas.Image();
    const std::unique_ptr<CImageData> plain(
        CImageDrawer().DrawOnImage(&image, static_cast<const CLineSegment*>(nullptr), 0, kColour, 1));
    if (drawn == nullptr || plain == nullptr) return "no image";
    const bool alpha = canvas.format == IPF_ARGB_8888;
    if (drawn->GetImagePixelFormat() != (alpha ? IPF_ARGB_8888 : IPF_RGB_888) || drawn->GetWidth() != canvas.width ||
        drawn->GetHeight() != canvas.height) {
        return "an image of another format or size";
    }
    const unsigned char colour[] = {0x80, 0x20, 0x40, 0x60};
    const int channels = alpha ? 4 : 3;
    const unsigned char* want = alpha ? colour : colour + 1;
    long long count = 0;
    std::ostringstream first;
    for (int y = 0; y < canvas.height; ++y) {
        const unsigned char* row = drawn->GetBytes() + static_cast<std::size_t>(y) * drawn->GetStride();
        const unsigned char* before = plain->GetBytes() + static_cast<std::size_t>(y) * plain->GetStride();
        for (int x = 0; x < canvas.width; ++x) {
            const std::size_t at = static_cast<std::size_t>(x) * channels;
            const bool on = expected(x, y);
            bool right = true;
            for (int c = 0; c < channels; ++c) right = right && row[at + c] == (on ? want[c] : before[at + c]);
            if (right) continue;
            if (++count <= 4) first << " (" << x << "," << y << (on ? ") not drawn" : ") drawn");
        }
    }
    if (count == 0) return "";
    return std::to_string(count) + " pixels:" + first.str() + (count > 4 ? " ..." : "");
}

std::string Describe(const Segment& s) {
    std::ostringstream text;
    text << "(" << s.from.x << "," << s.from.y << ")-(" << s.to.x << "," << s.to.y << ")";
    return text.str();
}

// Collects the drawings that break the rule, and fails once with the count and the first of them.
struct Verdicts {
    long long drawings = 0;
    std::vector<std::string> wrong;

    void Check(const std::string& what, const std::string& differences) {
        ++drawings;
        if (!differences.empty()) wrong.push_back(what + ": " + differences);
    }
    ~Verdicts() {
        if (wrong.empty()) return;
        std::ostringstream text;
        text << wrong.size() << " of " << drawings << " drawings differ from the rule";
        for (std::size_t i = 0; i < wrong.size() && i < 25; ++i) text << "\n  " << wrong[i];
        ADD_FAILURE() << text.str();
    }
};

std::unique_ptr<CImageData> DrawLine(const Canvas& canvas, const Segment& s, int thickness) {
    const CImageData image = canvas.Image();
    const CLineSegment line(ToSdk(s.from), ToSdk(s.to));
    return std::unique_ptr<CImageData>(CImageDrawer().DrawOnImage(&image, &line, 1, kColour, thickness));
}

} // namespace

TEST(UtilityDrawing, EveryLineCoversThePixelsItsThicknessAcrossAndItsEndsTake) {
    const ImagePixelFormat formats[] = {IPF_RGB_888, IPF_ARGB_8888, IPF_GRAYSCALED, IPF_BINARY, IPF_RGB_565};
    // Every octant, both ways along: axes, diagonals, lengths that are whole numbers (so that pixel
    // centres fall exactly on the band's edges) and slopes that are not.
    std::vector<Point> directions;
    for (const Point& v : std::vector<Point>{{1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2}, {3, 4}, {4, 3}, {5, 12},
                                             {12, 5}, {7, 3}, {3, 7}, {13, 5}, {1, 7}, {29, 11}, {40, 1}}) {
        for (const Point& sign : std::vector<Point>{{1, 1}, {1, -1}, {-1, 1}, {-1, -1}}) {
            const Point d{v.x * sign.x, v.y * sign.y};
            if ((v.x == 0 && sign.x < 0) || (v.y == 0 && sign.y < 0)) continue;
            directions.push_back(d);
        }
    }
    const long long kFar = 3000000;
    const long long kFarthest = (1LL << 31) - 64;
    const auto scaled = [](const Point& c, const Point& v, long long k) { return Point{c.x + v.x * k, c.y + v.y * k}; };
    const int width = 41, height = 37;
    const Point centre{20, 18};
    Verdicts verdicts;
    std::size_t drawing = 0;
    for (const Point& v : directions) {
        const long long longest = std::max(v.x < 0 ? -v.x : v.x, v.y < 0 ? -v.y : v.y);
        const Point across{v.y < 0 ? 1 : v.y > 0 ? -1 : 0, v.x > 0 ? 1 : v.x < 0 ? -1 : 0};
        const long long inside = std::max(1LL, 15 / longest);
        struct Placement {
            const char* name;
            Segment segment;
            bool thickest;
        };
        const Point offCentre = scaled(centre, v, -kFar / longest);
        const Placement placements[] = {
            {"short", {centre, scaled(centre, v, 1)}, false},
            {"inside", {scaled(centre, v, -inside), scaled(centre, v, inside)}, true},
            {"one end millions away", {centre, scaled(centre, v, kFar / longest)}, false},
            {"millions away, between pixel centres",
             {{offCentre.x + across.x, offCentre.y + across.y}, scaled(centre, v, kFar / longest)}, false},
            {"ends at the far corners",
             {scaled(centre, v, -kFarthest / longest), scaled(centre, v, kFarthest / longest)}, true},
            {"passing the top left corner", {scaled({-1, 3}, v, -kFar / longest), scaled({-1, 3}, v, kFar / longest)},
             false},
            {"passing the bottom right corner",
             {scaled({width + 1, height - 2}, v, -kFar / longest), scaled({width, height}, v, kFar / longest)}, false},
        };
        for (const Placement& placement : placements) {
            std::vector<int> thicknesses = {1, 2, 3, 4, 5, 6, 7, 8, 11, 16, 25};
            if (placement.thickest) thicknesses.insert(thicknesses.end(), {64, 1001, 65535});
            for (int t : thicknesses) {
                const Canvas canvas(formats[drawing++ % std::size(formats)], width, height);
                const Segment& s = placement.segment;
                const auto drawn = DrawLine(canvas, s, t);
                verdicts.Check(std::string(placement.name) + " " + Describe(s) + " t=" + std::to_string(t) + " on " +
                                   Name(canvas.format),
                               Differences(drawn.get(), canvas,
                                           [&](long long x, long long y) { return OnLine(s, t, x, y); }));
            }
        }
    }
    // Points: a dot, also when it lies off the canvas and reaches into it.
    for (const Point& at : std::vector<Point>{centre, {0, 0}, {-3, 5}, {width + 2, height + 4}, {-20, -20}}) {
        for (int t : {1, 2, 3, 4, 9, 12, 60}) {
            const Canvas canvas(formats[drawing++ % std::size(formats)], width, height);
            const Segment s{at, at};
            verdicts.Check("point " + Describe(s) + " t=" + std::to_string(t) + " on " + Name(canvas.format),
                           Differences(DrawLine(canvas, s, t).get(), canvas,
                                       [&](long long x, long long y) { return OnLine(s, t, x, y); }));
        }
    }
}

TEST(UtilityDrawing, LinesOfMillionsOfPixelsAreDrawnExactlyAllAlongWideAndTallCanvases) {
    struct Case {
        int width;
        int height;
        Segment segment;
        int thickness;
    };
    // Lines millions of pixels long across canvases of hundreds of thousands, and one canvas wider
    // than a million pixels.
    const int wide = (1 << 20) + 200, side = 200000;
    const Case cases[] = {
        {wide, 11, {{0, 3}, {1999999, 12}}, 3},
        {side, 10, {{0, 3}, {1999999, 12}}, 2},
        {side, 10, {{1999999, 12}, {0, 3}}, 4},
        {side, 10, {{INT_MIN, 1}, {INT_MAX, 9}}, 5},
        {side, 10, {{-7, 2}, {100000, 8}}, 3},
        {side, 10, {{-7, 2}, {100000, 8}}, 1},
        {side, 10, {{3, INT_MAX}, {side - 20, INT_MIN}}, 1},
        {10, side, {{2, -3}, {9, 1999999}}, 3},
        {10, side, {{9, INT_MIN}, {1, INT_MAX}}, 6},
    };
    Verdicts verdicts;
    for (const Case& c : cases) {
        const Canvas canvas(IPF_GRAYSCALED, c.width, c.height);
        const auto drawn = DrawLine(canvas, c.segment, c.thickness);
        verdicts.Check(Describe(c.segment) + " t=" + std::to_string(c.thickness) + " on " + std::to_string(c.width) +
                           "x" + std::to_string(c.height),
                       Differences(drawn.get(), canvas,
                                   [&](long long x, long long y) { return OnLine(c.segment, c.thickness, x, y); }));
    }
}

TEST(UtilityDrawing, ClosedShapesCornersAndEdgesAreTheirLines) {
    const int width = 41, height = 37;
    const std::vector<std::vector<Point>> closed = {
        {{5, 5}, {33, 5}, {33, 30}, {5, 30}},
        {{20, 2}, {38, 18}, {20, 34}, {2, 18}},
        {{4, 4}, {36, 31}, {36, 4}, {4, 31}},  // crossing itself
        {{-100000, 10}, {3000000, 20}, {20, 2500000}, {-5, -5}},
        {{INT_MIN, INT_MIN}, {INT_MAX, 7}, {30, INT_MAX}, {12, 12}},
    };
    const std::vector<std::vector<Point>> contours = {
        {{17, 9}},
        {{3, 4}, {30, 22}},
        {{3, 3}, {37, 9}, {9, 33}},
        {{10, 10}, {30, 10}, {30, 11}, {31, 30}, {2, 29}, {2, 28}, {INT_MAX, INT_MIN}},
    };
    Verdicts verdicts;
    for (int t : {1, 2, 3, 6, 9, 40}) {
        const Canvas canvas(IPF_RGB_888, width, height);
        const CImageData image = canvas.Image();
        const CImageDrawer drawer;
        for (const auto& points : closed) {
            CQuadrilateral quad;
            for (int i = 0; i < 4; ++i) quad.points[i] = ToSdk(points[i]);
            const std::unique_ptr<CImageData> drawn(drawer.DrawOnImage(&image, &quad, 1, kColour, t));
            verdicts.Check("quadrilateral from " + Describe({points[0], points[1]}) + " t=" + std::to_string(t),
                           Differences(drawn.get(), canvas,
                                       [&](long long x, long long y) { return OnClosed(points, t, x, y); }));
        }
        for (const auto& points : contours) {
            std::vector<ZBPoint_<int>> sdk;
            for (const Point& p : points) sdk.push_back(ToSdk(p));
            CContour contour;
            contour.SetPoints(static_cast<int>(sdk.size()), sdk.data(), nullptr);
            const std::unique_ptr<CImageData> drawn(drawer.DrawOnImage(&image, &contour, 1, kColour, t));
            verdicts.Check("contour of " + std::to_string(points.size()) + " t=" + std::to_string(t),
                           Differences(drawn.get(), canvas,
                                       [&](long long x, long long y) { return OnClosed(points, t, x, y); }));
        }
        // A corner is its two lines, an edge the line between its corners' intersections.
        const Segment one{{3, 30}, {38, 2}}, two{{3, 30}, {-4000000, -7000000}};
        CCorner corner;
        corner.intersection = ZBPoint_<int>(3, 30);
        corner.line1 = CLineSegment(ToSdk(one.from), ToSdk(one.to));
        corner.line2 = CLineSegment(ToSdk(two.from), ToSdk(two.to));
        const std::unique_ptr<CImageData> cornerDrawn(drawer.DrawOnImage(&image, &corner, 1, kColour, t));
        verdicts.Check("corner t=" + std::to_string(t),
                       Differences(cornerDrawn.get(), canvas, [&](long long x, long long y) {
                           return OnLine(one, t, x, y) || OnLine(two, t, x, y);
                       }));
        CEdge edge;
        edge.startCorner = corner;
        edge.endCorner.intersection = ZBPoint_<int>(40, 1000001);
        const std::unique_ptr<CImageData> edgeDrawn(drawer.DrawOnImage(&image, &edge, 1, kColour, t));
        verdicts.Check("edge t=" + std::to_string(t),
                       Differences(edgeDrawn.get(), canvas, [&](long long x, long long y) {
                           return OnLine({{3, 30}, {40, 1000001}}, t, x, y);
                       }));
    }
}
