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

// Twice the signed area of the triangle (a, b, c); exact in 64 bits for any int coordinates.
std::int64_t Cross(const ZBPoint_<int>& a, const ZBPoint_<int>& b, const ZBPoint_<int>& c) {
    const std::int64_t abx = std::int64_t{b[0]} - a[0], aby = std::int64_t{b[1]} - a[1];
    const std::int64_t acx = std::int64_t{c[0]} - a[0], acy = std::int64_t{c[1]} - a[1];
    return abx * acy - aby * acx;
}

bool OnSegment(const ZBPoint_<int>& a, const ZBPoint_<int>& b, const ZBPoint_<int>& p) {
    return Cross(a, b, p) == 0 && std::min(a[0], b[0]) <= p[0] && p[0] <= std::max(a[0], b[0]) &&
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
            const std::int64_t side = a[1] < b[1] ? Cross(a, b, p) : Cross(b, a, p);
            if (side > 0) inside = !inside;
        }
    }
    return inside;
}

int CQuadrilateral::GetArea() const {
    std::int64_t twice = 0;
    for (int i = 0, j = 3; i < 4; j = i++) {
        twice += std::int64_t{points[j][0]} * points[i][1] - std::int64_t{points[i][0]} * points[j][1];
    }
    const std::int64_t area = (twice < 0 ? -twice : twice) / 2;
    return area > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(area);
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
