#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "ZembrixCore.h"

extern "C" double HYX_Sqrt(double value) { return std::sqrt(value); }

namespace zembrix {
namespace basic_structures {

namespace {

void DeletePointArray(ZBPoint_<int>* points) { delete[] points; }

// a * b as a sign and a magnitude; |a|, |b| < 2^32, so the magnitude fits 64 bits.
struct Product {
    int sign;
    std::uint64_t magnitude;
};

std::uint64_t Magnitude(std::int64_t value) {
    return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

Product Multiply(std::int64_t a, std::int64_t b) {
    const std::uint64_t magnitude = Magnitude(a) * Magnitude(b);
    if (magnitude == 0) return {0, 0};
    return {(a < 0) != (b < 0) ? -1 : 1, magnitude};
}

// The sign of p - q.
int CompareProducts(const Product& p, const Product& q) {
    if (p.sign != q.sign) return p.sign > q.sign ? 1 : -1;
    if (p.magnitude == q.magnitude) return 0;
    return (p.magnitude > q.magnitude) == (p.sign > 0) ? 1 : -1;
}

// The sign of twice the signed area of the triangle (a, b, c), exact for any int coordinates: the
// coordinate differences need 33 bits and their products 65, more than any 64-bit type holds.
int CrossSign(const ZBPoint_<int>& a, const ZBPoint_<int>& b, const ZBPoint_<int>& c) {
    const std::int64_t abx = std::int64_t{b[0]} - a[0], aby = std::int64_t{b[1]} - a[1];
    const std::int64_t acx = std::int64_t{c[0]} - a[0], acy = std::int64_t{c[1]} - a[1];
    return CompareProducts(Multiply(abx, acy), Multiply(aby, acx));
}

bool OnSegment(const ZBPoint_<int>& a, const ZBPoint_<int>& b, const ZBPoint_<int>& p) {
    return CrossSign(a, b, p) == 0 && std::min(a[0], b[0]) <= p[0] && p[0] <= std::max(a[0], b[0]) &&
           std::min(a[1], b[1]) <= p[1] && p[1] <= std::max(a[1], b[1]);
}

} // namespace

CContour::CContour(const CContour& other) { *this = other; }

CContour& CContour::operator=(const CContour& other) {
    if (this == &other) return *this;
    ZBPoint_<int>* copy = nullptr;
    if (other.pointsCount > 0) {
        copy = new ZBPoint_<int>[other.pointsCount];
        std::copy(other.points, other.points + other.pointsCount, copy);
    }
    SetPoints(other.pointsCount, copy, copy != nullptr ? &DeletePointArray : nullptr);
    return *this;
}

CContour::~CContour() { Clear(); }

void CContour::SetPoints(int count, ZBPoint_<int>* newPoints, PointsDeleter newDeleter) {
    Clear();
    points = newPoints;
    pointsCount = newPoints != nullptr && count > 0 ? count : 0;
    deleter = newDeleter;
}

void CContour::Clear() {
    ZBPoint_<int>* held = points;
    PointsDeleter release = deleter;
    points = nullptr;
    pointsCount = 0;
    deleter = nullptr;
    if (held != nullptr && release != nullptr) release(held);
}

bool CQuadrilateral::Contains(const ZBPoint_<int>* point) const {
    if (point == nullptr) return false;
    const ZBPoint_<int>& p = *point;
    // Even-odd crossing test with the border counted as inside.
    bool inside = false;
    for (int i = 0, j = 3; i < 4; j = i++) {
        const ZBPoint_<int>& a = points[j];
        const ZBPoint_<int>& b = points[i];
        if (OnSegment(a, b, p)) return true;
        if ((a[1] > p[1]) != (b[1] > p[1])) {
            // Whether p lies left of the upward edge from the lower to the higher end point.
            const int side = a[1] < b[1] ? CrossSign(a, b, p) : CrossSign(b, a, p);
            if (side > 0) inside = !inside;
        }
    }
    return inside;
}

int CQuadrilateral::GetArea() const {
    // Twice the area is the shoelace sum, here over the fan from point 0. Exact, it can need 66
    // bits, so it is summed modulo 2^64 and, alongside, roughly in doubles (error below 2^15): a
    // rough sum below 2^62 means the modular one is exact, and one above means an area beyond int.
    std::uint64_t twice = 0;
    double rough = 0;
    for (int i = 1; i < 3; ++i) {
        const std::int64_t ax = std::int64_t{points[i][0]} - points[0][0];
        const std::int64_t ay = std::int64_t{points[i][1]} - points[0][1];
        const std::int64_t bx = std::int64_t{points[i + 1][0]} - points[0][0];
        const std::int64_t by = std::int64_t{points[i + 1][1]} - points[0][1];
        twice += static_cast<std::uint64_t>(ax) * static_cast<std::uint64_t>(by) -
                 static_cast<std::uint64_t>(ay) * static_cast<std::uint64_t>(bx);
        rough += static_cast<double>(ax) * static_cast<double>(by) - static_cast<double>(ay) * static_cast<double>(bx);
    }
    constexpr int kMax = std::numeric_limits<int>::max();
    if (std::fabs(rough) >= 0x1p62) return kMax;
    const std::uint64_t magnitude = (twice >> 63) != 0 ? 0 - twice : twice;
    const std::uint64_t area = magnitude / 2;
    return area > static_cast<std::uint64_t>(kMax) ? kMax : static_cast<int>(area);
}

CRect CQuadrilateral::GetBoundingRect() const {
    CRect rect;
    rect.left = rect.right = points[0][0];
    rect.top = rect.bottom = points[0][1];
    for (const ZBPoint_<int>& p : points) {
        rect.left = std::min(rect.left, p[0]);
        rect.right = std::max(rect.right, p[0]);
        rect.top = std::min(rect.top, p[1]);
        rect.bottom = std::max(rect.bottom, p[1]);
    }
    rect.id = id;
    return rect;
}

CLineSegment::~CLineSegment() = default;

} // namespace basic_structures
} // namespace zembrix
