package com.zembrix.core.basic_structures;

import static com.zembrix.core.basic_structures.PointTest.assertRaises;
import static org.junit.jupiter.api.Assertions.assertEquals;

import java.util.List;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;

class QuadrilateralTest {
    private static final int MIN = Integer.MIN_VALUE;
    private static final int MAX = Integer.MAX_VALUE;

    @BeforeAll
    static void load() {
        NativeLibrary.load();
    }

    private static Quadrilateral quad(int id, int... coordinates) {
        Quadrilateral quadrilateral = new Quadrilateral();
        for (int i = 0; i < 4; ++i) {
            quadrilateral.points[i] = new Point(coordinates[2 * i], coordinates[2 * i + 1]);
        }
        quadrilateral.id = id;
        return quadrilateral;
    }

    private static Rect rect(int left, int top, int right, int bottom, int id) {
        Rect rect = new Rect();
        rect.left = left;
        rect.top = top;
        rect.right = right;
        rect.bottom = bottom;
        rect.id = id;
        return rect;
    }

    private static boolean contains(Quadrilateral quadrilateral, int x, int y) {
        try (Point point = new Point(x, y)) {
            return quadrilateral.contains(point);
        }
    }

    @Test
    void areaAndBoundingRectOfSeveralShapes() {
        record Case(String name, Quadrilateral shape, int area, Rect bounds) {
        }
        List<Case> cases = List.of(
                new Case("square", quad(9, 0, 0, 10, 0, 10, 10, 0, 10), 100, rect(0, 0, 10, 10, 9)),
                new Case("dart", quad(0, 0, 10, 5, 0, 10, 10, 5, 4), 20, rect(0, 0, 10, 10, 0)),
                new Case("collinear", quad(1, 0, 0, 5, 5, 10, 10, 2, 2), 0, rect(0, 0, 10, 10, 1)),
                new Case("single point", quad(2, -3, 4, -3, 4, -3, 4, -3, 4), 0, rect(-3, 4, -3, 4, 2)),
                new Case("all of int", quad(3, MIN, MIN, MAX, MIN, MAX, MAX, MIN, MAX), MAX,
                        rect(MIN, MIN, MAX, MAX, 3)),
                new Case("sliver across int", quad(4, MIN, MIN, MAX - 3, MAX - 3, 0, 1, MIN, MIN), MAX - 1,
                        rect(MIN, MIN, MAX - 3, MAX - 3, 4)));
        for (Case c : cases) {
            try (Quadrilateral shape = c.shape) {
                assertEquals(c.area, shape.getArea(), c.name);
                assertEquals(c.bounds, shape.getBoundingRect(), c.name);
            }
        }
    }

    @Test
    void containsCountsTheBorderAsInside() {
        try (Quadrilateral square = quad(0, 0, 0, 10, 0, 10, 10, 0, 10);
                Quadrilateral dart = quad(0, 0, 10, 5, 0, 10, 10, 5, 4);
                Quadrilateral line = quad(0, 0, 0, 10, 10, 10, 10, 0, 0);
                Quadrilateral whole = quad(0, MIN, MIN, MAX, MIN, MAX, MAX, MIN, MAX)) {
            assertEquals(true, contains(square, 5, 5));
            assertEquals(true, contains(square, 10, 3));
            assertEquals(true, contains(square, 0, 10));
            assertEquals(false, contains(square, 11, 5));
            assertEquals(true, contains(dart, 5, 2));
            assertEquals(false, contains(dart, 5, 6));
            assertEquals(true, contains(line, 4, 4));
            assertEquals(false, contains(line, 4, 5));
            assertEquals(true, contains(whole, 0, 0));
            assertEquals(true, contains(whole, MAX, MIN));
        }
    }

    @Test
    void missingArgumentsRaiseTheirNamesBeforeAnythingIsRead() {
        try (Quadrilateral square = quad(0, 0, 0, 10, 0, 10, 10, 0, 10); Point point = new Point()) {
            assertRaises(NullPointerException.class, "thiz is null", () -> Quadrilateral.nativeContains(null, point));
            assertRaises(NullPointerException.class, "thiz is null", () -> Quadrilateral.nativeContains(null, null));
            assertRaises(NullPointerException.class, "jPoint is null", () -> square.contains(null));
            assertRaises(NullPointerException.class, "thiz is null", () -> Quadrilateral.nativeGetArea(null));
            assertRaises(NullPointerException.class, "thiz is null", () -> Quadrilateral.nativeGetBoundingRect(null));

            Point closed = new Point();
            closed.close();
            assertRaises(NullPointerException.class, "nativeValue is null", () -> square.contains(closed));
        }
    }

    @Test
    void aQuadrilateralThatCannotBeConvertedRaises() {
        try (Quadrilateral shape = quad(0, 0, 0, 10, 0, 10, 10, 0, 10); Point point = new Point(1, 1)) {
            Point[] points = shape.points;
            shape.points = new Point[] {points[0], points[1], points[2]};
            assertRaises(IllegalArgumentException.class, "Java array has 3 elements, at least 4 are required",
                    shape::getArea);
            shape.points = null;
            assertRaises(NullPointerException.class, "points is null", () -> shape.contains(point));
            shape.points = new Point[] {points[0], points[1], null, points[3]};
            assertRaises(NullPointerException.class, "jPoint is null", shape::getBoundingRect);
            shape.points = points;
            points[3].close();
            assertRaises(NullPointerException.class, "nativeValue is null", shape::getArea);
        }
    }

    @Test
    void closingClosesThePointsItHolds() {
        Quadrilateral shape = quad(0, 1, 2, 3, 4, 5, 6, 7, 8);
        Point removed = shape.points[1];
        shape.points[1] = null;
        removed.close();
        shape.close();
        shape.close();
        assertEquals("Point[closed]", shape.points[0].toString());
        assertEquals("Point[closed]", shape.points[3].toString());
    }
}
