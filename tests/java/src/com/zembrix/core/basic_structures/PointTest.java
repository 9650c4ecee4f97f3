package com.zembrix.core.basic_structures;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;

import java.util.List;
import java.util.function.Consumer;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;

class PointTest {
    @BeforeAll
    static void load() {
        NativeLibrary.load();
    }

    static void assertRaises(Class<? extends Throwable> type, String message, Executable call) {
        assertEquals(message, assertThrows(type, call).getMessage());
    }

    static void assertPoint(int x, int y, Point point) {
        assertEquals(x, point.getX(), "x");
        assertEquals(y, point.getY(), "y");
    }

    @Test
    void createInstanceMakesAPointOnlyForCountsZeroOneAndThree() {
        try (Point source = new Point(-4, 9)) {
            long zero = Point.nativeCreateInstance(0, 5, 7, 0);
            long copy = Point.nativeCreateInstance(Handles.of(source), 5, 7, 1);
            long given = Point.nativeCreateInstance(0, 5, 7, 3);
            assertEquals(0, Point.nativeGetItem(zero, 0));
            assertEquals(0, Point.nativeGetItem(zero, 1));
            assertEquals(-4, Point.nativeGetItem(copy, 0));
            assertEquals(9, Point.nativeGetItem(copy, 1));
            assertEquals(5, Point.nativeGetItem(given, 0));
            assertEquals(7, Point.nativeGetItem(given, 1));
            for (long made : new long[] {zero, copy, given}) {
                Point.nativeDestroyInstance(made);
            }
            for (int count : new int[] {-1, 2, 4}) {
                assertEquals(0, Point.nativeCreateInstance(Handles.of(source), 5, 7, count), "count " + count);
            }
            assertRaises(NullPointerException.class, "nativeValue is null",
                    () -> Point.nativeCreateInstance(0, 5, 7, 1));
        }
        Point.nativeDestroyInstance(0);
    }

    @Test
    void coordinatesAreItemsZeroAndOne() {
        try (Point point = new Point(3, -8)) {
            assertPoint(3, -8, point);
            point.set(Integer.MIN_VALUE, Integer.MAX_VALUE);
            assertPoint(Integer.MIN_VALUE, Integer.MAX_VALUE, point);
            for (int index : new int[] {-1, 2}) {
                assertRaises(ArrayIndexOutOfBoundsException.class, "index is out of range: [0, 1]",
                        () -> Point.nativeGetItem(Handles.of(point), index));
            }
        }
        try (Point origin = new Point()) {
            assertPoint(0, 0, origin);
        }
    }

    @Test
    void copiesAreIndependent() {
        try (Point point = new Point(1, 2); Point copy = new Point(point)) {
            point.set(5, 6);
            assertPoint(1, 2, copy);
        }
    }

    @Test
    void distanceIsExactWhereJavaIntArithmeticWouldWrap() {
        try (Point origin = new Point(); Point p = new Point(3, 4);
                Point low = new Point(Integer.MIN_VALUE, Integer.MIN_VALUE);
                Point high = new Point(Integer.MAX_VALUE, Integer.MAX_VALUE)) {
            assertEquals(5.0, origin.distanceTo(p));
            assertEquals(5.0, p.distanceTo(origin));
            assertEquals(Math.sqrt(2) * 4294967295.0, low.distanceTo(high), 1e-3);
        }
    }

    @Test
    void transformMapsThroughARowOrderMatrixIntoANewPoint() {
        record Case(String name, double[] matrix, int x, int y, int expectedX, int expectedY) {
        }
        List<Case> cases = List.of(
                new Case("identity", new double[] {1, 0, 0, 0, 1, 0, 0, 0, 1}, 7, -3, 7, -3),
                new Case("scale and shift", new double[] {2, 0, 5, 0, 3, -1, 0, 0, 1}, 4, 2, 13, 5),
                new Case("truncates toward zero", new double[] {1, 0, 0, 0, 1, 0, 0, 0, 2}, -7, 7, -3, 3),
                new Case("perspective", new double[] {1, 0, 0, 0, 1, 0, 1, 0, 1}, 3, 8, 0, 2),
                new Case("longer matrix: nine values read", new double[] {0, 1, 0, 1, 0, 0, 0, 0, 1, 99}, 2, 5, 5, 2));
        for (Case c : cases) {
            try (Point point = new Point(c.x, c.y); Point mapped = point.transform(c.matrix)) {
                assertEquals(c.expectedX, mapped.getX(), c.name);
                assertEquals(c.expectedY, mapped.getY(), c.name);
                assertPoint(c.x, c.y, point);
            }
        }
    }

    @Test
    void transformRaisesForAShortOrMissingMatrix() {
        try (Point point = new Point(1, 1)) {
            assertRaises(IllegalArgumentException.class, "Java array has 8 elements, at least 9 are required",
                    () -> point.transform(new double[8]));
            assertRaises(IllegalArgumentException.class, "Java array has 0 elements, at least 9 are required",
                    () -> point.transform(new double[0]));
            assertRaises(NullPointerException.class, "jTransformationMatrix is null", () -> point.transform(null));
        }
    }

    @Test
    void aClosedPointRaisesOnEveryUse() {
        Point point = new Point(1, 2);
        Point other = new Point(3, 4);
        point.close();
        point.close();
        assertEquals("Point[closed]", point.toString());
        List<Consumer<Point>> uses = List.of(Point::getX, Point::getY, p -> p.set(0, 0), p -> p.distanceTo(other),
                p -> p.transform(new double[9]), Point::new);
        for (Consumer<Point> use : uses) {
            assertRaises(NullPointerException.class, "nativeValue is null", () -> use.accept(point));
        }
        assertRaises(NullPointerException.class, "otherNativeValue is null", () -> other.distanceTo(point));
        assertEquals("Point[3, 4]", other.toString());
        other.close();
    }
}
