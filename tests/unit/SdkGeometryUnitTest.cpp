// The stand-in core library's geometry and text-zone values, which the converters copy by value.
#include <gtest/gtest.h>

#include <climits>
#include <limits>

#include "ZembrixCore.h"

using zembrix::basic_structures::CContour;
using zembrix::basic_structures::CQuadrilateral;
using zembrix::basic_structures::CRect;
using zembrix::basic_structures::ZBPoint_;
using zembrix::intermediate_results::CTextZone;
using Point = ZBPoint_<int>;

namespace {

// The corners are stored in the order given, which Contains and GetArea follow; id is copied into
// the bounding rectangle, as the last check of the quadrilateral test shows.
CQuadrilateral Quad(Point a, Point b, Point c, Point d, int id = 0) {
    CQuadrilateral quad;
    quad.points[0] = a;
    quad.points[1] = b;
    quad.points[2] = c;
    quad.points[3] = d;
    quad.id = id;
    return quad;
}

int deleted = 0;
// Passed to SetPoints as the array's deleter, so deleted counts only the arrays a contour was
// given and later frees.
void CountingDelete(Point* points) {
    ++deleted;
    delete[] points;
}

} // namespace

TEST(SdkGeometry, PointDistanceAndTransform) {
    // A 3-4-5 right triangle.
    EXPECT_DOUBLE_EQ(Point(0, 0).DistanceTo(Point(3, 4)), 5.0);
    // The difference of the extremes does not overflow.
    EXPECT_DOUBLE_EQ(Point(INT_MIN, 0).DistanceTo(Point(INT_MAX, 0)), 4294967295.0);

    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        double matrix[9];
        Point in;
        Point out;
    };
    // The matrix is read row by row and applied to (x, y, 1), and each result is divided by the
    // third row's value. Scale and shift: x = 2*4 + 5 = 13, y = 3*2 - 1 = 5. Perspective: w = 3 +
    // 1 = 4, so x = 3/4 truncates to 0 and y = 8/4 = 2.
    const Case cases[] = {
        {"identity", {1, 0, 0, 0, 1, 0, 0, 0, 1}, Point(7, -3), Point(7, -3)},
        {"scale and shift", {2, 0, 5, 0, 3, -1, 0, 0, 1}, Point(4, 2), Point(13, 5)},
        {"truncates toward zero", {1, 0, 0, 0, 1, 0, 0, 0, 2}, Point(-7, 7), Point(-3, 3)},
        {"perspective", {1, 0, 0, 0, 1, 0, 1, 0, 1}, Point(3, 8), Point(0, 2)},
        {"beyond int saturates", {1, 0, 0, 0, -1, 0, 0, 0, 0}, Point(1, 1), Point(INT_MAX, INT_MIN)},
        {"no number gives 0", {0, 0, 0, 0, 0, 0, 0, 0, 0}, Point(1, 1), Point(0, 0)},
        {"a matrix holding no number", {kNaN, 0, 0, 0, 1, 0, 0, 0, 1}, Point(1, 1), Point(0, 1)},
        {"a divisor of no number", {1, 0, 0, 0, 1, 0, 0, 0, kNaN}, Point(4, 5), Point(0, 0)},
        {"infinite scales saturate", {kInf, 0, 0, 0, -kInf, 0, 0, 0, 1}, Point(1, 1), Point(INT_MAX, INT_MIN)},
        {"infinity times zero", {kInf, 0, 0, 0, 1, 0, 0, 0, 1}, Point(0, 5), Point(0, 5)},
        {"huge values overflow and saturate", {1e308, 0, 0, 0, 1e308, 0, 0, 0, 1e-308}, Point(3, -3),
         Point(INT_MAX, INT_MIN)},
        {"an infinite divisor", {1e308, 0, 0, 0, 1, 0, 1e308, 0, 0}, Point(2, 1), Point(0, 0)},
        {"opposite infinities", {1e308, -1e308, 0, 0, 1, 0, 0, 0, 1}, Point(2, 2), Point(0, 2)},
        {"extreme coordinates", {1, 1, 0, 1, -1, 0, 0, 0, 1}, Point(INT_MAX, INT_MAX), Point(INT_MAX, 0)},
    };
    // The cases show the rules: results truncate toward zero, +inf and -inf saturate to INT_MAX
    // and INT_MIN, and NaN gives 0.
    for (const Case& c : cases) {
        const Point out = Point::TransformCoordinates(c.in, c.matrix);
        EXPECT_EQ(out[0], c.out[0]) << c.name;
        EXPECT_EQ(out[1], c.out[1]) << c.name;
    }
}

TEST(SdkGeometry, QuadrilateralContainsAreaAndBoundingRect) {
    const CQuadrilateral square = Quad(Point(0, 0), Point(10, 0), Point(10, 10), Point(0, 10), 9);
    // A dart: concave at (5, 4), so (5, 6) lies in its notch.
    const CQuadrilateral dart = Quad(Point(0, 10), Point(5, 0), Point(10, 10), Point(5, 4));
    struct Case {
        const char* name;
        const CQuadrilateral* quad;
        Point point;
        bool inside;
    };
    // Edges and corners count as inside. (-1, 0) lies on the line of an edge but beyond its end.
    const Case cases[] = {
        {"inside", &square, Point(5, 5), true},       {"on an edge", &square, Point(10, 3), true},
        {"a corner", &square, Point(0, 10), true},    {"outside", &square, Point(11, 5), false},
        {"level with an edge", &square, Point(-1, 0), false},
        {"in the dart", &dart, Point(5, 2), true},    {"in the notch", &dart, Point(5, 6), false},
        {"on the notch edge", &dart, Point(5, 4), true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.quad->Contains(&c.point), c.inside) << c.name;
    EXPECT_FALSE(square.Contains(nullptr));

    EXPECT_EQ(square.GetArea(), 100);
    // Shoelace over (0,10), (5,0), (10,10), (5,4): terms -50 + 50 - 10 + 50 = 40, halved to 20.
    EXPECT_EQ(dart.GetArea(), 20);
    EXPECT_EQ(Quad(Point(0, 0), Point(0, 0), Point(0, 0), Point(0, 0)).GetArea(), 0);

    // Coordinates at the ends of int, whose differences need 33 bits and products 65.
    const CQuadrilateral whole = Quad(Point(INT_MIN, INT_MIN), Point(INT_MAX, INT_MIN), Point(INT_MAX, INT_MAX),
                                      Point(INT_MIN, INT_MAX));
    for (const Point& p : {Point(0, 0), Point(INT_MAX, INT_MAX), Point(INT_MIN, 5)}) EXPECT_TRUE(whole.Contains(&p));
    // The fourth corner repeats the first, so this is a thin triangle; (1, 0) lies just off it,
    // which only exact wide arithmetic can tell.
    const CQuadrilateral sliver = Quad(Point(INT_MIN, INT_MIN), Point(INT_MAX - 3, INT_MAX - 3), Point(0, 1),
                                       Point(INT_MIN, INT_MIN));
    const Point offSliver(1, 0);
    EXPECT_FALSE(sliver.Contains(&offSliver));
    // The true area (2^32 - 1)^2 is far beyond int.
    EXPECT_EQ(whole.GetArea(), INT_MAX);  // saturated
    EXPECT_EQ(sliver.GetArea(), INT_MAX - 1);  // exact, though its shoelace terms are near 2^64

    // The box spans the smallest and largest x and y among the corners: x 0 to 10, y 0 to 10.
    const CRect box = dart.GetBoundingRect();
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 10);
    EXPECT_EQ(box.bottom, 10);
    EXPECT_EQ(square.GetBoundingRect().id, 9);
}

TEST(SdkGeometry, ContourOwnsItsPoints) {
    deleted = 0;
    {
        CContour contour;
        contour.SetPoints(2, new Point[2]{Point(1, 2), Point(3, 4)}, &CountingDelete);
        // The copy gets its own array, not freed through CountingDelete, so deleted counts only
        // contour's two arrays: the one replaced below and the one freed at scope end.
        CContour copy(contour);
        contour.SetPoints(1, new Point[1]{Point(5, 6)}, &CountingDelete);
        EXPECT_EQ(deleted, 1);  // the replaced array
        ASSERT_EQ(copy.GetPointsCount(), 2);
        EXPECT_EQ(copy.GetPoints()[1][0], 3);
        const CContour& self = copy;
        // Assigning a contour to itself keeps its points.
        copy = self;
        EXPECT_EQ(copy.GetPoints()[1][1], 4);
        copy = contour;
        ASSERT_EQ(copy.GetPointsCount(), 1);
        EXPECT_NE(copy.GetPoints(), contour.GetPoints());
    }
    EXPECT_EQ(deleted, 2);  // the copies free their own arrays

    CContour empty;
    empty.SetPoints(0, nullptr, nullptr);
    EXPECT_EQ(empty.GetPointsCount(), 0);
    // A copy of an empty contour holds a null array.
    EXPECT_EQ(CContour(empty).GetPoints(), nullptr);
}

TEST(SdkGeometry, TextZoneCopiesItsIndices) {
    const int indices[] = {4, 5, 6};
    CTextZone zone(Quad(Point(1, 1), Point(2, 1), Point(2, 2), Point(1, 2), 3), indices, 3);
    CTextZone copy(zone);
    const int* held = nullptr;
    int count = 0;
    zone.GetCharContoursIndices(&held, &count);
    // Given its own indices back, the zone keeps them.
    zone.SetCharContoursIndices(held + 1, count - 1);
    zone.GetCharContoursIndices(&held, &count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(held[0], 5);
    EXPECT_EQ(held[1], 6);

    // The copy made earlier is untouched: it still holds 4, 5, 6 and the location's id 3.
    copy.GetCharContoursIndices(&held, &count);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(held[0], 4);
    EXPECT_EQ(copy.GetLocation().id, 3);

    // A null array empties the zone whatever count is given.
    copy.SetCharContoursIndices(nullptr, 5);
    copy.GetCharContoursIndices(&held, &count);
    EXPECT_EQ(held, nullptr);
    EXPECT_EQ(count, 0);
}
