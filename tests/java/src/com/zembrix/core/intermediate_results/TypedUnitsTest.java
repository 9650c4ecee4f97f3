package com.zembrix.core.intermediate_results;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;

import com.zembrix.core.CoreException;
import com.zembrix.core.basic_structures.Contour;
import com.zembrix.core.basic_structures.NativeLibrary;
import com.zembrix.core.basic_structures.Point;
import com.zembrix.core.basic_structures.Vector4;
import com.zembrix.test.UnitControl;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;

class TypedUnitsTest {
    @BeforeAll
    static void load() {
        NativeLibrary.load();
    }

    @Test
    void textureSpacingIsReadAndSetAndRefusalsAreNotRaised() {
        long address = UnitControl.makeUnit(IntermediateResultUnitType.IRUT_TEXTURE_DETECTION_RESULT);
        try (TextureDetectionResultUnit unit = (TextureDetectionResultUnit) Units.wrap(address)) {
            unit.setXSpacing(3);
            unit.setYSpacing(4);
            assertEquals(3, unit.getXSpacing());
            assertEquals(4, unit.getYSpacing());
            // The SDK refuses a negative spacing; the setters do not examine its answer.
            unit.setXSpacing(-1);
            UnitControl.injectUnitErrorCode(address, -10000);
            unit.setYSpacing(9);
            assertEquals(3, unit.getXSpacing());
            assertEquals(4, unit.getYSpacing());
        }
    }

    private static Contour contour(int... xy) {
        Contour contour = new Contour();
        Point[] points = new Point[xy.length / 2];
        for (int i = 0; i < points.length; i++) {
            points[i] = new Point(xy[2 * i], xy[2 * i + 1]);
        }
        contour.setPoints(points);
        return contour;
    }

    private static int[] points(Contour contour) {
        int[] xy = new int[contour.getPointsCount() * 2];
        for (int i = 0; i < contour.getPointsCount(); i++) {
            Point point = contour.getPoint(i);
            xy[2 * i] = point.getX();
            xy[2 * i + 1] = point.getY();
        }
        return xy;
    }

    @Test
    void contoursAndTheirHierarchiesRoundTrip() {
        long address = UnitControl.makeUnit(IntermediateResultUnitType.IRUT_CONTOURS);
        try (ContoursUnit unit = (ContoursUnit) Units.wrap(address);
                Contour outer = contour(0, 0, 10, 0, 10, 10);
                Contour inner = contour(2, 2, 3, 3)) {
            assertEquals(0, unit.getContours().length);
            assertEquals(0, unit.getHierarchies().length);

            Vector4[] hierarchy = {new Vector4(-1, -1, 1, -1), new Vector4(-1, -1, -1, 0)};
            unit.setContours(new Contour[] {outer, inner}, hierarchy);
            Contour[] read = unit.getContours();
            assertEquals(2, read.length);
            assertArrayEquals(new int[] {0, 0, 10, 0, 10, 10}, points(read[0]));
            assertArrayEquals(new int[] {2, 2, 3, 3}, points(read[1]));
            assertArrayEquals(hierarchy, unit.getHierarchies());
            for (Contour contour : read) {
                contour.close();
            }

            unit.setContours(new Contour[] {inner}, new Vector4[] {new Vector4(-1, -1, -1, -1), hierarchy[0]},
                    Units.DOUBLE);
            Contour[] mapped = unit.getContours();
            assertArrayEquals(new int[] {4, 4, 6, 6}, points(mapped[0]));
            mapped[0].close();
        }
    }

    // Far more elements than the 16 local references a native may hold without asking: every
    // element's reference must go before the next is made, or -Xcheck:jni warns.
    @Test
    void manyContoursCrossBothWaysWithinTheLocalReferenceBudget() {
        int count = 200;
        Contour[] contours = new Contour[count];
        Vector4[] hierarchies = new Vector4[count];
        for (int i = 0; i < count; i++) {
            contours[i] = contour(i, i + 1);
            hierarchies[i] = new Vector4(i + 1 < count ? i + 1 : -1, i - 1, -1, -1);
        }
        try (ContoursUnit unit = Units.make(IntermediateResultUnitType.IRUT_CONTOURS, ContoursUnit.class)) {
            unit.setContours(contours, hierarchies);
            Contour[] read = unit.getContours();
            assertEquals(count, read.length);
            assertArrayEquals(new int[] {150, 151}, points(read[150]));
            assertArrayEquals(hierarchies, unit.getHierarchies());
            for (Contour contour : read) {
                contour.close();
            }
        } finally {
            for (Contour contour : contours) {
                contour.close();
            }
        }
    }

    @Test
    void contourArgumentsAreCheckedBeforeTheSdkIsCalled() {
        long address = UnitControl.makeUnit(IntermediateResultUnitType.IRUT_CONTOURS);
        try (ContoursUnit unit = (ContoursUnit) Units.wrap(address); Contour one = contour(1, 1)) {
            Contour[] contours = {one, one};
            Vector4[] hierarchies = {new Vector4(-1, -1, -1, -1), new Vector4(-1, -1, -1, -1)};
            assertEquals("jContours is null",
                    assertThrows(NullPointerException.class, () -> unit.setContours(null, hierarchies)).getMessage());
            assertEquals("jVierarchies is null",
                    assertThrows(NullPointerException.class, () -> unit.setContours(contours, null)).getMessage());
            assertEquals("jMatrixToOriginalImage is null", assertThrows(NullPointerException.class,
                    () -> unit.setContours(contours, hierarchies, null)).getMessage());
            assertThrows(IllegalArgumentException.class,
                    () -> unit.setContours(contours, new Vector4[] {hierarchies[0]}));
            assertEquals(0, unit.getContours().length);

            UnitControl.injectUnitErrorCode(address, -10001);
            assertEquals(-10001, assertThrows(CoreException.class, unit::getContours).getErrorCode());
            assertEquals(-10001, assertThrows(CoreException.class, unit::getHierarchies).getErrorCode());
            assertEquals(-10001, assertThrows(CoreException.class, () -> unit.setContours(contours, hierarchies))
                    .getErrorCode());
        }
    }
}
