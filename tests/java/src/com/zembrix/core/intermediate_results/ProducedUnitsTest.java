package com.zembrix.core.intermediate_results;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertInstanceOf;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.zembrix.core.basic_structures.Contour;
import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.ImageDataForNative;
import com.zembrix.core.basic_structures.ImagePixelFormat;
import com.zembrix.core.basic_structures.NativeLibrary;
import com.zembrix.test.UnitControl;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;

class ProducedUnitsTest {
    @BeforeAll
    static void load() {
        NativeLibrary.load();
    }

    private static final int WIDTH = 40;
    private static final int HEIGHT = 30;
    private static final int RGB_888 = ImagePixelFormat.IPF_RGB_888;

    // A light background with coloured noise and one dark rectangle, 30 by 14 pixels.
    private static byte[] picture() {
        byte[] rgb = new byte[WIDTH * HEIGHT * 3];
        for (int y = 0; y < HEIGHT; y++) {
            for (int x = 0; x < WIDTH; x++) {
                boolean dark = x >= 5 && x < 35 && y >= 8 && y < 22;
                int i = (y * WIDTH + x) * 3;
                rgb[i] = (byte) (dark ? 20 + x : 200 + (x * 7) % 50);
                rgb[i + 1] = (byte) (dark ? 30 : 190 + (y * 11) % 60);
                rgb[i + 2] = (byte) (dark ? 10 + y : 230 - (x + y) % 40);
            }
        }
        return rgb;
    }

    private static byte[] bytesOf(ImageData image) {
        try (ImageDataForNative shared = assertInstanceOf(ImageDataForNative.class, image)) {
            return shared.getBytes();
        }
    }

    @Test
    void aCapturedImageYieldsTheCoreUnitsWithRealContent() {
        long live = UnitControl.liveUnits();
        byte[] rgb = picture();
        long address = UnitControl.produceCoreUnits(rgb, WIDTH, HEIGHT, WIDTH * 3, RGB_888);
        List<IntermediateResultUnit> units = new ArrayList<>();
        try {
            IntermediateResult result = new IntermediateResult(address);
            for (int i = 0; i < result.getCount(); i++) {
                units.add(result.getIntermediateResultUnit(i));
            }
        } finally {
            UnitControl.freeIntermediateResult(address);
        }
        List<Class<?>> classes = new ArrayList<>();
        for (IntermediateResultUnit unit : units) {
            classes.add(unit.getClass());
        }
        assertEquals(List.of(ColourImageUnit.class, ScaledColourImageUnit.class, GrayscaleImageUnit.class,
                TransformedGrayscaleImageUnit.class, EnhancedGrayscaleImageUnit.class, BinaryImageUnit.class,
                TextureDetectionResultUnit.class, TextureRemovedGrayscaleImageUnit.class,
                TextureRemovedBinaryImageUnit.class, ContoursUnit.class, LineSegmentsUnit.class, ShortLinesUnit.class,
                TextZonesUnit.class, TextRemovedBinaryImageUnit.class, PredetectedRegionsUnit.class), classes);
        for (IntermediateResultUnit unit : units) {
            assertEquals("hash", unit.getOriginalImageHashId());
            assertEquals("hash-" + Long.toHexString(unit.getType()), unit.getHashId());
        }

        assertArrayEquals(rgb, bytesOf(((ColourImageUnit) units.get(0)).getImageData()));

        // The grayscale unit holds the luminance of every pixel.
        byte[] gray = bytesOf(((GrayscaleImageUnit) units.get(2)).getImageData());
        assertEquals(WIDTH * HEIGHT, gray.length);
        for (int p = 0; p < WIDTH * HEIGHT; p++) {
            int r = rgb[3 * p] & 0xFF;
            int g = rgb[3 * p + 1] & 0xFF;
            int b = rgb[3 * p + 2] & 0xFF;
            assertEquals((r * 4899 + g * 9617 + b * 1868 + 8192) >> 14, gray[p] & 0xFF, "pixel " + p);
        }

        // The binary unit: one bit per pixel, set for the light background, clear inside the rectangle.
        ImageDataForNative binary =
                assertInstanceOf(ImageDataForNative.class, ((BinaryImageUnit) units.get(5)).getImageData());
        assertEquals(0, binary.getImagePixelFormat());
        assertEquals((WIDTH + 7) / 8, binary.getStride());
        byte[] bits = binary.getBytes();
        binary.close();
        int stride = (WIDTH + 7) / 8;
        for (int[] xy : new int[][] {{0, 0}, {39, 29}, {2, 15}}) {
            assertTrue((bits[xy[1] * stride + xy[0] / 8] & (0x80 >> (xy[0] % 8))) != 0, "light at " + xy[0]);
        }
        assertEquals(0, bits[15 * stride + 20 / 8] & (0x80 >> (20 % 8)), "dark inside the rectangle");

        // The rectangle's border is a contour whose corners are the rectangle's.
        Contour[] contours = ((ContoursUnit) units.get(9)).getContours();
        assertEquals(contours.length, ((ContoursUnit) units.get(9)).getHierarchies().length);
        assertEquals(1, contours.length);
        assertEquals(4, contours[0].getPointsCount());
        assertEquals(5, contours[0].getPoint(0).getX());
        assertEquals(8, contours[0].getPoint(0).getY());
        contours[0].close();
        // Its long sides are line segments, its short ones short lines.
        assertEquals(2, ((LineSegmentsUnit) units.get(10)).getCount());
        assertEquals(2, ((ShortLinesUnit) units.get(11)).getCount());
        PredetectedRegionsUnit regions = (PredetectedRegionsUnit) units.get(14);
        assertEquals(1, regions.getCount());
        try (PredetectedRegionElement whole = regions.getPredetectedRegion(0)) {
            assertArrayEquals(new int[] {0, 0, 39, 0, 39, 29, 0, 29}, Units.corners(whole.getLocation()));
            assertEquals("General", whole.getModeName());
        }

        for (IntermediateResultUnit unit : units) {
            unit.close();
        }
        assertEquals(live, UnitControl.liveUnits());
    }
}
