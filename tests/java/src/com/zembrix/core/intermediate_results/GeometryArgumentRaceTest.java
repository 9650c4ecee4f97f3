package com.zembrix.core.intermediate_results;

import static org.junit.jupiter.api.Assertions.assertTrue;

import com.zembrix.core.basic_structures.Contour;
import com.zembrix.core.basic_structures.LineSegment;
import com.zembrix.core.basic_structures.Point;
import com.zembrix.core.basic_structures.Quadrilateral;
import com.zembrix.core.basic_structures.Vector4;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.atomic.AtomicReference;
import java.util.function.Supplier;
import java.util.stream.Stream;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * Geometry handed to a unit or element native is read by the bridge from its points and contours;
 * closing one of them on another thread must never free it under that native.
 */
class GeometryArgumentRaceTest {
    private static final int ROUNDS = 150;

    /** The geometry a round hands over, and what closes it. */
    private interface Shapes extends AutoCloseable {
        @Override
        void close();
    }

    static Stream<Arguments> uses() {
        return Stream.of(
                Arguments.of("line segments unit: add", (Runnable) () -> race(
                        Units.make(IntermediateResultUnitType.IRUT_LINE_SEGMENTS, LineSegmentsUnit.class), Segment::new,
                        (unit, shapes) -> unit.addLineSegment(((Segment) shapes).segment))),
                Arguments.of("short lines unit: add", (Runnable) () -> race(
                        Units.make(IntermediateResultUnitType.IRUT_SHORT_LINES, ShortLinesUnit.class), Segment::new,
                        (unit, shapes) -> unit.addShortLine(((Segment) shapes).segment))),
                Arguments.of("contours unit: set", (Runnable) () -> race(
                        Units.make(IntermediateResultUnitType.IRUT_CONTOURS, ContoursUnit.class), Contours::new,
                        (unit, shapes) -> unit.setContours(((Contours) shapes).contours,
                                new Vector4[] {new Vector4(-1, -1, -1, -1), new Vector4(-1, -1, -1, -1)}))),
                Arguments.of("text zone: set location", (Runnable) () -> race(new TextZone(), Square::new,
                        (zone, shapes) -> zone.setLocation(((Square) shapes).quad))));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("uses")
    void closingAnArgumentOnAnotherThreadNeverFreesItUnderTheNative(String name, Runnable race) {
        race.run();
    }

    private interface Use<T> {
        void accept(T target, Shapes shapes);
    }

    // Closes the target at the end.
    private static <T extends AutoCloseable> void race(T target, Supplier<Shapes> make, Use<T> use) {
        try (target) {
            for (int round = 0; round < ROUNDS; round++) {
                Shapes shapes = make.get();
                AtomicReference<Throwable> failure = new AtomicReference<>();
                CountDownLatch started = new CountDownLatch(1);
                Thread user = runner(() -> {
                    started.countDown();
                    for (int i = 0; i < 2000; i++) {
                        use.accept(target, shapes);
                    }
                }, failure);
                user.start();
                started.await();
                pause(round);
                shapes.close();
                user.join();
                Throwable thrown = failure.get();
                assertTrue(thrown == null || thrown instanceof NullPointerException, () -> String.valueOf(thrown));
            }
        } catch (Exception e) {
            throw new AssertionError(e);
        }
    }

    // A different moment in each round, so that some closes land inside a native call.
    private static void pause(int round) {
        long until = System.nanoTime() + (round % 50) * 2_000L;
        while (System.nanoTime() < until) {
            Thread.onSpinWait();
        }
    }

    // Stops at the first exception: a closed argument may raise, but nothing may crash.
    private static Thread runner(Runnable body, AtomicReference<Throwable> failure) {
        return new Thread(() -> {
            try {
                body.run();
            } catch (RuntimeException e) {
                failure.set(e);
            }
        });
    }

    private static final class Segment implements Shapes {
        final LineSegment segment = new LineSegment(new Point(1, 2), new Point(30, 40));

        @Override
        public void close() {
            segment.close();
        }
    }

    // Long enough that copying one takes a while: a close during the copy frees it under the native.
    private static final Contour LONG_CONTOUR = longContour(20_000);

    private static Contour longContour(int count) {
        Point[] points = new Point[count];
        for (int i = 0; i < count; i++) {
            points[i] = new Point(i, i % 97);
        }
        Contour contour = new Contour();
        contour.setPoints(points);
        for (Point point : points) {
            point.close();
        }
        return contour;
    }

    private static final class Contours implements Shapes {
        final Contour[] contours = {new Contour(LONG_CONTOUR), new Contour(LONG_CONTOUR)};

        @Override
        public void close() {
            for (Contour contour : contours) {
                contour.close();
            }
        }
    }

    private static final class Square implements Shapes {
        final Quadrilateral quad = com.zembrix.test.Shapes.quad(0, 0, 10, 0, 10, 10, 0, 10);

        @Override
        public void close() {
            quad.close();
        }
    }
}
