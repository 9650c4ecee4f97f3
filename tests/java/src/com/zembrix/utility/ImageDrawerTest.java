package com.zembrix.utility;

import static com.zembrix.utility.Images.ARGB_8888;
import static com.zembrix.utility.Images.GRAYSCALED;
import static com.zembrix.utility.Images.RGB_888;
import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.zembrix.core.basic_structures.Contour;
import com.zembrix.core.basic_structures.Corner;
import com.zembrix.core.basic_structures.Edge;
import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.ImageDataForNative;
import com.zembrix.core.basic_structures.LineSegment;
import com.zembrix.core.basic_structures.Point;
import com.zembrix.core.basic_structures.Quadrilateral;
import com.zembrix.test.RouterControl;
import java.util.function.Function;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

class ImageDrawerTest {
    private static final int WHITE = 255;
    private static final int RED = 0xFFFF0000;
    private static final int TRANSLUCENT_GREEN = 0x8000FF00;
    private static final int BLUE = 0xFF0000FF;

    private ImageDrawer drawer;
    private long images;

    @BeforeEach
    void create() {
        drawer = new ImageDrawer();
        images = RouterControl.liveImages();
    }

    @AfterEach
    void nothingIsLeftAlive() {
        drawer.close();
        assertEquals(images, RouterControl.liveImages(), "images");
    }

    private static LineSegment line(int x0, int y0, int x1, int y1) {
        return new LineSegment(new Point(x0, y0), new Point(x1, y1));
    }

    /** The pixel's A R G B, alpha 255 for an image without it. */
    private static int argb(ImageData image, byte[] bytes, int x, int y) {
        if (image.getImagePixelFormat() == RGB_888) {
            return 0xFF000000 | Images.sample(image, bytes, x, y, 0) << 16 | Images.sample(image, bytes, x, y, 1) << 8
                    | Images.sample(image, bytes, x, y, 2);
        }
        return Images.sample(image, bytes, x, y, 0) << 24 | Images.sample(image, bytes, x, y, 1) << 16
                | Images.sample(image, bytes, x, y, 2) << 8 | Images.sample(image, bytes, x, y, 3);
    }

    static Stream<Arguments> countRule() {
        return Stream.of(
                // Neither given: opaque red, thickness 1.
                Arguments.of("defaults", 3, 0, 0, RED, 1),
                // The colour given, thickness 1 whatever the argument holds.
                Arguments.of("colour", 4, BLUE, 9, BLUE, 1),
                Arguments.of("colour and thickness 3", 5, BLUE, 3, BLUE, 3),
                Arguments.of("colour and thickness 5", 5, TRANSLUCENT_GREEN, 5, TRANSLUCENT_GREEN, 5));
    }

    // A horizontal line on white: in the middle column exactly `thickness` rows take the colour.
    @ParameterizedTest(name = "{0}")
    @MethodSource("countRule")
    void aDrawnLineHasTheColourAndThicknessTheCountSelects(String name, int count, int colour, int thickness,
            int expectedColour, int expectedThickness) {
        for (int format : new int[] {RGB_888, ARGB_8888}) {
            ImageData white = Images.filled(40, 21, format, WHITE);
            LineSegment[] lines = {line(5, 10, 30, 10)};
            try (ImageDataForNative drawn = Images.madeBySdk(draw(white, lines, colour, thickness, count))) {
                assertEquals(format, drawn.getImagePixelFormat());
                byte[] bytes = drawn.getBytes();
                int expected = format == RGB_888 ? expectedColour | 0xFF000000 : expectedColour;
                int top = 10 - expectedThickness / 2;
                for (int y = 0; y < 21; y++) {
                    boolean inLine = y >= top && y < top + expectedThickness;
                    assertEquals(inLine ? expected : 0xFFFFFFFF, argb(drawn, bytes, 17, y), name + " row " + y);
                }
                // Beyond the ends, round caps included, nothing is drawn.
                for (int y = 0; y < 21; y++) {
                    assertEquals(0xFFFFFFFF, argb(drawn, bytes, 1, y));
                    assertEquals(0xFFFFFFFF, argb(drawn, bytes, 36, y));
                }
            } finally {
                lines[0].close();
            }
        }
    }

    // Calls the native with any count, also those the public overloads never pass.
    private static ImageData draw(ImageData image, LineSegment[] lines, int colour, int thickness, int count) {
        return (ImageData) NativeCalls.call(ImageDrawer.class, "nativeDrawOnImageLines",
                new Class<?>[] {ImageData.class, LineSegment[].class, int.class, int.class, int.class},
                image, lines, colour, thickness, count);
    }

    @Test
    void thePublicOverloadsPassTheirCounts() {
        ImageData white = Images.filled(12, 5, RGB_888, WHITE);
        LineSegment[] lines = {line(1, 2, 10, 2)};
        try (ImageDataForNative byDefault = Images.madeBySdk(drawer.drawOnImage(white, lines));
                ImageDataForNative coloured = Images.madeBySdk(drawer.drawOnImage(white, lines, BLUE));
                ImageDataForNative thick = Images.madeBySdk(drawer.drawOnImage(white, lines, BLUE, 3))) {
            assertEquals(RED, argb(byDefault, byDefault.getBytes(), 5, 2));
            assertEquals(BLUE, argb(coloured, coloured.getBytes(), 5, 2));
            assertEquals(0xFFFFFFFF, argb(coloured, coloured.getBytes(), 5, 1));
            assertEquals(BLUE, argb(thick, thick.getBytes(), 5, 1));
        } finally {
            lines[0].close();
        }
    }

    @Test
    void otherCountsDrawNothingAndRaiseNothing() {
        ImageData white = Images.filled(8, 8, RGB_888, WHITE);
        LineSegment[] lines = {line(1, 1, 6, 6)};
        try {
            for (int count : new int[] {0, 1, 2, 6, 7}) {
                assertNull(draw(white, lines, BLUE, 2, count), "count " + count);
            }
        } finally {
            lines[0].close();
        }
    }

    /** Where each kind of shape must leave the colour, and where it must not. */
    static Stream<Arguments> shapes() {
        return Stream.of(
                Arguments.of("closed quadrilateral", (Function<ImageDrawer, ImageData>) d -> {
                    Quadrilateral quad = new Quadrilateral();
                    quad.points = new Point[] {new Point(2, 2), new Point(17, 2), new Point(17, 12), new Point(2, 12)};
                    try {
                        return d.drawOnImage(Images.filled(20, 15, RGB_888, WHITE), new Quadrilateral[] {quad});
                    } finally {
                        quad.close();
                    }
                }, new int[][] {{9, 2}, {17, 7}, {9, 12}, {2, 7}}, new int[][] {{9, 7}, {0, 0}}),
                Arguments.of("closed contour", (Function<ImageDrawer, ImageData>) d -> {
                    try (Contour contour = new Contour()) {
                        contour.setPoints(new Point(3, 3), new Point(15, 3), new Point(3, 11));
                        return d.drawOnImage(Images.filled(20, 15, GRAYSCALED, WHITE), new Contour[] {contour});
                    }
                }, new int[][] {{9, 3}, {3, 7}, {9, 7}}, new int[][] {{14, 10}, {5, 5}}),
                Arguments.of("corner as its two lines", (Function<ImageDrawer, ImageData>) d -> {
                    try (Corner corner = new Corner()) {
                        corner.intersection = new Point(4, 4);
                        corner.line1 = line(4, 4, 16, 4);
                        corner.line2 = line(4, 4, 4, 12);
                        return d.drawOnImage(Images.filled(20, 15, RGB_888, WHITE), new Corner[] {corner});
                    }
                }, new int[][] {{12, 4}, {4, 10}}, new int[][] {{12, 10}, {10, 8}}),
                Arguments.of("edge between its corners' intersections", (Function<ImageDrawer, ImageData>) d -> {
                    try (Edge edge = new Edge()) {
                        edge.startCorner = corner(2, 7);
                        edge.endCorner = corner(18, 7);
                        return d.drawOnImage(Images.filled(20, 15, RGB_888, WHITE), new Edge[] {edge});
                    }
                }, new int[][] {{10, 7}, {2, 7}, {18, 7}}, new int[][] {{10, 1}, {10, 13}}));
    }

    // A corner whose lines lie far from the edge drawn between corners.
    private static Corner corner(int x, int y) {
        Corner corner = new Corner();
        corner.intersection = new Point(x, y);
        corner.line1 = line(x, 0, x, 1);
        corner.line2 = line(x, 13, x, 14);
        return corner;
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("shapes")
    void eachKindOfShapeIsDrawnWhereItLies(String name, Function<ImageDrawer, ImageData> draw, int[][] drawn,
            int[][] untouched) {
        try (ImageDataForNative image = Images.madeBySdk(draw.apply(drawer))) {
            // Gray images are drawn on in colour.
            assertEquals(RGB_888, image.getImagePixelFormat());
            byte[] bytes = image.getBytes();
            for (int[] at : drawn) {
                assertEquals(RED, argb(image, bytes, at[0], at[1]), name + " at " + at[0] + "," + at[1]);
            }
            for (int[] at : untouched) {
                assertEquals(0xFFFFFFFF, argb(image, bytes, at[0], at[1]), name + " at " + at[0] + "," + at[1]);
            }
        }
    }

    @Test
    void theGivenImageIsNotChangedAndNoShapesGiveAPlainCopy() {
        ImageData image = Images.noise(9, 6, RGB_888, 4);
        byte[] before = image.getBytes().clone();
        LineSegment[] lines = {line(0, 0, 8, 5)};
        try (ImageDataForNative drawn = Images.madeBySdk(drawer.drawOnImage(image, lines, BLUE, 2));
                ImageDataForNative again = Images.madeBySdk(drawer.drawOnImage(drawn, new LineSegment[0]));
                ImageDataForNative none = Images.madeBySdk(drawer.drawOnImage(image, (LineSegment[]) null))) {
            assertArrayEquals(before, image.getBytes());
            assertArrayEquals(Images.rows(drawn), Images.rows(again));
            assertArrayEquals(Images.rows(image), Images.rows(none));
        } finally {
            lines[0].close();
        }
    }

    @Test
    void aShapeThatCannotBeReadRaisesAndNothingIsDrawn() {
        ImageData image = Images.filled(10, 10, RGB_888, WHITE);
        LineSegment good = line(1, 1, 8, 8);
        LineSegment closed = line(2, 2, 3, 3);
        closed.close();
        Quadrilateral missingPoint = new Quadrilateral();
        missingPoint.points = new Point[] {new Point(1, 1), null, new Point(5, 5), new Point(1, 5)};
        try {
            assertThrows(NullPointerException.class, () -> drawer.drawOnImage(image, new LineSegment[] {good, null}));
            assertThrows(NullPointerException.class, () -> drawer.drawOnImage(image, new LineSegment[] {good, closed}));
            assertThrows(NullPointerException.class,
                    () -> drawer.drawOnImage(image, new Quadrilateral[] {missingPoint}));
        } finally {
            good.close();
            missingPoint.close();
        }
    }

    @Test
    void anImageTheSdkCannotDrawOnGivesNull() {
        LineSegment[] lines = {line(1, 1, 5, 5)};
        try {
            assertNull(drawer.drawOnImage(Images.filled(8, 8, RGB_888, WHITE), lines, BLUE, 0));
            assertNull(drawer.drawOnImage(null, lines));
            assertNull(drawer.drawOnImage(new ImageData(new byte[16], 4, 4, 4, 99, 0, null), lines));
        } finally {
            lines[0].close();
        }
    }
}
