// Geometry value types of the core library. Their layouts are fixed: they are copied by value
// into and out of the SDK's structures.
#pragma once

#include <cmath>
#include <cstddef>
#include <limits>
#include <type_traits>

#include "ZembrixCommon.h"

// The core library's square root.
extern "C" ZEMBRIX_API double HYX_Sqrt(double value);

namespace zembrix {
namespace basic_structures {

// A point: coordinate 0 is x, coordinate 1 is y; the default point is (0, 0).
template <typename T>
class ZBPoint_ {
public:
    T coordinate[2];

    ZBPoint_() : coordinate{T(), T()} {}
    ZBPoint_(T x, T y) : coordinate{x, y} {}

    T& operator[](int index) { return coordinate[index]; }
    const T& operator[](int index) const { return coordinate[index]; }

    void Set(T x, T y) {
        coordinate[0] = x;
        coordinate[1] = y;
    }

    // Euclidean distance; the differences are taken exactly, whatever the coordinates.
    double DistanceTo(const ZBPoint_& other) const {
        const double dx = static_cast<double>(coordinate[0]) - static_cast<double>(other.coordinate[0]);
        const double dy = static_cast<double>(coordinate[1]) - static_cast<double>(other.coordinate[1]);
        return HYX_Sqrt(dx * dx + dy * dy);
    }

    // Maps the point through a 3x3 matrix given row by row (m0..m8):
    //   x' = (m0 x + m1 y + m2) / (m6 x + m7 y + m8),  y' = (m3 x + m4 y + m5) / (m6 x + m7 y + m8),
    // each truncated toward zero. A result beyond the coordinate type saturates, and one that is
    // no number (0 / 0) gives 0.
    static ZBPoint_ TransformCoordinates(const ZBPoint_& point, const double* matrix) {
        const double x = static_cast<double>(point.coordinate[0]);
        const double y = static_cast<double>(point.coordinate[1]);
        const double w = matrix[6] * x + matrix[7] * y + matrix[8];
        return ZBPoint_(Truncate((matrix[0] * x + matrix[1] * y + matrix[2]) / w),
                        Truncate((matrix[3] * x + matrix[4] * y + matrix[5]) / w));
    }

private:
    static T Truncate(double value) {
        if constexpr (std::is_integral_v<T>) {
            if (std::isnan(value)) return T();
            if (value <= static_cast<double>(std::numeric_limits<T>::lowest())) return std::numeric_limits<T>::lowest();
            if (value >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
        }
        return static_cast<T>(value);
    }
};

// A rectangle. The SDK fixes this field order: top, left, right, bottom, id.
class CRect {
public:
    int top = 0;
    int left = 0;
    int right = 0;
    int bottom = 0;
    int id = 0;
};

// Four ints, read and written by index 0 to 3.
class CVector4 {
public:
    int value[4];

    CVector4() : value{0, 0, 0, 0} {}
    CVector4(int v0, int v1, int v2, int v3) : value{v0, v1, v2, v3} {}

    int& operator[](int index) { return value[index]; }
    const int& operator[](int index) const { return value[index]; }
};

// A list of points that the contour owns.
class ZEMBRIX_API CContour {
public:
    // Frees an array that SetPoints handed over.
    using PointsDeleter = void (*)(ZBPoint_<int>* points);

    CContour() = default;
    CContour(const CContour& other);
    CContour& operator=(const CContour& other);
    ~CContour();

    int GetPointsCount() const { return pointsCount; }
    // The first point; null for an empty contour.
    const ZBPoint_<int>* GetPoints() const { return points; }

    // Takes over `points` (`count` of them), which `deleter` frees when the contour lets them go;
    // a null deleter leaves the array to the caller. The points held before are freed first.
    void SetPoints(int count, ZBPoint_<int>* points, PointsDeleter deleter);

private:
    void Clear();

    ZBPoint_<int>* points = nullptr;
    int pointsCount = 0;
    PointsDeleter deleter = nullptr;
};

// Four corner points followed by an id; the SDK fixes this layout (36 bytes).
class ZEMBRIX_API CQuadrilateral {
public:
    ZBPoint_<int> points[4];
    int id = 0;

    // Whether the point lies inside the quadrilateral or on its border; false for null.
    bool Contains(const ZBPoint_<int>* point) const;
    // The enclosed area (half the absolute shoelace sum), truncated; one beyond int gives INT_MAX.
    int GetArea() const;
    // The smallest rectangle holding the four points, with the quadrilateral's id.
    CRect GetBoundingRect() const;
};

// A segment from a start point to an end point, with an id.
class ZEMBRIX_API CLineSegment {
public:
    // The id of a segment made without one.
    static constexpr int kDefaultId = -1;

    CLineSegment() = default;
    CLineSegment(const ZBPoint_<int>& start, const ZBPoint_<int>& end) : startPoint(start), endPoint(end) {}
    CLineSegment(const ZBPoint_<int>& start, const ZBPoint_<int>& end, int id)
        : startPoint(start), endPoint(end), id(id) {}
    CLineSegment(const CLineSegment&) = default;
    CLineSegment& operator=(const CLineSegment&) = default;
    virtual ~CLineSegment();

    ZBPoint_<int>& GetStartPoint() { return startPoint; }
    const ZBPoint_<int>& GetStartPoint() const { return startPoint; }
    ZBPoint_<int>& GetEndPoint() { return endPoint; }
    const ZBPoint_<int>& GetEndPoint() const { return endPoint; }
    void SetStartPoint(const ZBPoint_<int>& point) { startPoint = point; }
    void SetEndPoint(const ZBPoint_<int>& point) { endPoint = point; }
    int GetId() const { return id; }
    void SetId(int newId) { id = newId; }

protected:
    ZBPoint_<int> startPoint;
    ZBPoint_<int> endPoint;
    int id = kDefaultId;
};

// Where two lines meet.
class CCorner {
public:
    int type = 0;
    ZBPoint_<int> intersection;
    CLineSegment line1;
    CLineSegment line2;
};

// An edge between two corners.
class CEdge {
public:
    CCorner startCorner;
    CCorner endCorner;
};

static_assert(sizeof(ZBPoint_<int>) == 8 && sizeof(CQuadrilateral) == 36, "fixed by the SDK");
static_assert(sizeof(CRect) == 20 && offsetof(CRect, left) == 4 && offsetof(CRect, bottom) == 12, "fixed by the SDK");

} // namespace basic_structures
} // namespace zembrix
