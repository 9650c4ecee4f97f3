package com.zembrix.core.basic_structures;

import static com.zembrix.core.basic_structures.PointTest.assertPoint;
import static com.zembrix.core.basic_structures.PointTest.assertRaises;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;

import java.util.List;
import java.util.function.Consumer;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;

class LineSegmentTest {
    @BeforeAll
    static void load() {
        NativeLibrary.load();
    }

    private static void assertEnds(int x1, int y1, int x2, int y2, LineSegment segment) {
        try (Point start = segment.getStartPoint(); Point end = segment.getEndPoint()) {
            assertPoint(x1, y1, start);
            assertPoint(x2, y2, end);
        }
        // What the bridge reads when it converts the segment.
        assertPoint(x1, y1, segment.startPoint);
        assertPoint(x2, y2, segment.endPoint);
    }

    private static void assertNativeEnds(long segment, int x1, int y1, int x2, int y2) {
        try (Point start = LineSegment.nativeGetStartPoint(segment);
                Point end = LineSegment.nativeGetEndPoint(segment)) {
            assertPoint(x1, y1, start);
            assertPoint(x2, y2, end);
        }
    }

    @Test
    void createInstanceFollowsItsCount() {
        try (Point start = new Point(1, 2); Point end = new Point(3, 4)) {
            long plain = LineSegment.nativeCreateInstance(0, start, end, 9, 3);
            long withId = LineSegment.nativeCreateInstance(0, start, end, 9, 4);
            long empty = LineSegment.nativeCreateInstance(0, null, null, 9, 0);
            long copy = LineSegment.nativeCreateInstance(withId, null, null, 0, 1);
            assertNativeEnds(plain, 1, 2, 3, 4);
            assertNativeEnds(withId, 1, 2, 3, 4);
            assertNativeEnds(empty, 0, 0, 0, 0);
            assertNativeEnds(copy, 1, 2, 3, 4);
            int defaultId = LineSegment.nativeGetId(empty);
            assertNotEquals(9, defaultId);
            assertEquals(defaultId, LineSegment.nativeGetId(plain));
            assertEquals(9, LineSegment.nativeGetId(withId));
            assertEquals(9, LineSegment.nativeGetId(copy));
            for (long made : new long[] {plain, withId, empty, copy}) {
                LineSegment.nativeDestroyInstance(made);
            }
            for (int count : new int[] {-1, 2, 5}) {
                assertEquals(0, LineSegment.nativeCreateInstance(0, start, end, 9, count), "count " + count);
            }
            assertRaises(NullPointerException.class, "nativeValue is null",
                    () -> LineSegment.nativeCreateInstance(0, start, end, 9, 1));
        }
        LineSegment.nativeDestroyInstance(0);
    }

    @Test
    void aSegmentCannotBeMadeFromAMissingOrClosedPoint() {
        try (Point point = new Point(1, 1)) {
            Point closed = new Point();
            closed.close();
            assertRaises(NullPointerException.class, "jPoint is null", () -> new LineSegment(point, null));
            assertRaises(NullPointerException.class, "jPoint is null", () -> new LineSegment(null, point, 3));
            assertRaises(NullPointerException.class, "nativeValue is null", () -> new LineSegment(closed, point));
            // The caller keeps its point when construction fails.
            assertPoint(1, 1, point);
        }
    }

    @Test
    void settersMoveTheEndsAndTheIdButNotTheirArguments() {
        try (LineSegment segment = new LineSegment(new Point(1, 2), new Point(3, 4), 5);
                Point there = new Point(-7, 8)) {
            assertEnds(1, 2, 3, 4, segment);
            assertEquals(5, segment.getId());
            segment.setStartPoint(there);
            assertEnds(-7, 8, 3, 4, segment);
            there.set(9, -10);
            segment.setEndPoint(there);
            assertEnds(-7, 8, 9, -10, segment);
            segment.setId(Integer.MIN_VALUE);
            assertEquals(Integer.MIN_VALUE, segment.getId());

            try (Point copy = segment.getStartPoint()) {
                copy.set(0, 0);
            }
            assertEnds(-7, 8, 9, -10, segment);
        }
    }

    @Test
    void aFailedSetterChangesNothing() {
        try (LineSegment segment = new LineSegment(new Point(1, 2), new Point(3, 4))) {
            Point closed = new Point();
            closed.close();
            assertRaises(NullPointerException.class, "start is null", () -> segment.setStartPoint(null));
            assertRaises(NullPointerException.class, "end is null", () -> segment.setEndPoint(null));
            assertRaises(NullPointerException.class, "nativeValue is null", () -> segment.setStartPoint(closed));
            assertRaises(NullPointerException.class, "nativeValue is null", () -> segment.setEndPoint(closed));
            assertEnds(1, 2, 3, 4, segment);
        }
    }

    @Test
    void oneReferenceForBothEndsStillGivesTwoEnds() {
        Point shared = new Point(1, 1);
        try (LineSegment segment = new LineSegment(shared, shared); Point there = new Point(2, 2)) {
            segment.setStartPoint(there);
            assertEnds(2, 2, 1, 1, segment);
        }
    }

    @Test
    void closingFreesTheSegmentAndThePointsItTookOver() {
        Point start = new Point(1, 2);
        Point end = new Point(3, 4);
        LineSegment segment = new LineSegment(start, end);
        segment.close();
        segment.close();
        assertEquals("Point[closed]", start.toString());
        assertEquals("Point[closed]", end.toString());
        try (Point point = new Point()) {
            List<Consumer<LineSegment>> uses = List.of(LineSegment::getStartPoint, LineSegment::getEndPoint,
                    s -> s.setStartPoint(point), s -> s.setEndPoint(point), LineSegment::getId, s -> s.setId(1));
            for (Consumer<LineSegment> use : uses) {
                assertRaises(NullPointerException.class, "nativeValue is null", () -> use.accept(segment));
            }
        }
    }
}
