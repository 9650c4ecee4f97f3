package com.zembrix.core.basic_structures;

import static com.zembrix.core.basic_structures.PointTest.assertPoint;
import static com.zembrix.core.basic_structures.PointTest.assertRaises;
import static org.junit.jupiter.api.Assertions.assertEquals;

import java.util.List;
import java.util.function.Consumer;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;

class ContourTest {
    @BeforeAll
    static void load() {
        NativeLibrary.load();
    }

    private static void assertPoints(Contour contour, int... coordinates) {
        assertEquals(coordinates.length / 2, contour.getPointsCount());
        for (int i = 0; i < coordinates.length / 2; ++i) {
            try (Point point = contour.getPoint(i)) {
                assertPoint(coordinates[2 * i], coordinates[2 * i + 1], point);
            }
        }
    }

    @Test
    void createInstanceMakesAContourOnlyForCountsZeroAndOne() {
        try (Contour source = new Contour(); Point a = new Point(1, 2)) {
            source.setPoints(a);
            long empty = Contour.nativeCreateInstance(Handles.of(source), 0);
            long copy = Contour.nativeCreateInstance(Handles.of(source), 1);
            assertEquals(0, Contour.nativeGetPointsCount(empty));
            assertEquals(1, Contour.nativeGetPointsCount(copy));
            Contour.nativeDestroyInstance(empty);
            Contour.nativeDestroyInstance(copy);
            for (int count : new int[] {-1, 2, 3}) {
                assertEquals(0, Contour.nativeCreateInstance(Handles.of(source), count), "count " + count);
            }
            assertRaises(NullPointerException.class, "nativeValue is null", () -> Contour.nativeCreateInstance(0, 1));
        }
        Contour.nativeDestroyInstance(0);
    }

    @Test
    void setPointsReplacesThePointsWithCopies() {
        try (Contour contour = new Contour(); Point a = new Point(1, 2); Point b = new Point(-3, 4);
                Point c = new Point(5, -6)) {
            assertPoints(contour);
            contour.setPoints(a, b, c);
            a.set(100, 100);
            assertPoints(contour, 1, 2, -3, 4, 5, -6);
            contour.setPoints(c);
            assertPoints(contour, 5, -6);
            try (Contour copy = new Contour(contour)) {
                contour.setPoints();
                assertPoints(contour);
                assertPoints(copy, 5, -6);
            }
        }
    }

    @Test
    void indicesOutsideTheContourRaiseWithItsBounds() {
        try (Contour contour = new Contour(); Point a = new Point(1, 2)) {
            assertRaises(ArrayIndexOutOfBoundsException.class, "index is out of range: [0, -1]",
                    () -> contour.getPoint(0));
            contour.setPoints(a, a, a);
            for (int index : new int[] {-1, 3}) {
                assertRaises(ArrayIndexOutOfBoundsException.class, "index is out of range: [0, 2]",
                        () -> contour.getPoint(index));
            }
        }
    }

    @Test
    void aPointThatFailsLeavesTheContourAsItWas() {
        try (Contour contour = new Contour(); Point a = new Point(1, 2); Point b = new Point(3, 4)) {
            contour.setPoints(a);
            Point closed = new Point(7, 7);
            closed.close();
            assertRaises(NullPointerException.class, "jPoint is null", () -> contour.setPoints(b, null, b));
            assertRaises(NullPointerException.class, "nativeValue is null", () -> contour.setPoints(b, closed));
            assertRaises(NullPointerException.class, "jPoints is null", () -> contour.setPoints((Point[]) null));
            assertPoints(contour, 1, 2);
        }
    }

    @Test
    void aClosedContourRaisesOnEveryUse() {
        Contour contour = new Contour();
        contour.close();
        contour.close();
        List<Consumer<Contour>> uses = List.of(Contour::getPointsCount, c -> c.getPoint(0), c -> c.setPoints(),
                Contour::new);
        for (Consumer<Contour> use : uses) {
            assertRaises(NullPointerException.class, "nativeValue is null", () -> use.accept(contour));
        }
    }
}
