package com.zembrix.core.intermediate_results;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotSame;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.zembrix.core.CoreException;
import com.zembrix.core.basic_structures.FileImageTag;
import com.zembrix.core.basic_structures.ImageTag;
import com.zembrix.core.basic_structures.NativeLibrary;
import com.zembrix.kex.intermediate_results.CandidateBarcodeZonesUnit;
import com.zembrix.kex.intermediate_results.ComplementedBarcodeImageUnit;
import com.zembrix.kex.intermediate_results.DecodedBarcodesUnit;
import com.zembrix.kex.intermediate_results.DeformationResistedBarcodeImageUnit;
import com.zembrix.kex.intermediate_results.LocalizedBarcodesUnit;
import com.zembrix.kex.intermediate_results.ScaledBarcodeImageUnit;
import com.zembrix.test.UnitControl;
import java.util.stream.Stream;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

class IntermediateResultUnitTest {
    @BeforeAll
    static void load() {
        NativeLibrary.load();
    }

    // Every type value the dispatch knows, and some it does not: the Java class, or the missing
    // table entry that other modules' types reach while their bridges are absent, or null.
    static Stream<Arguments> dispatch() {
        return Stream.of(
                Arguments.of(0L, IntermediateResultUnit.class, null),
                Arguments.of(0x1L, ColourImageUnit.class, null),
                Arguments.of(0x2L, ScaledColourImageUnit.class, null),
                Arguments.of(0x4L, GrayscaleImageUnit.class, null),
                Arguments.of(0x8L, TransformedGrayscaleImageUnit.class, null),
                Arguments.of(0x10L, EnhancedGrayscaleImageUnit.class, null),
                Arguments.of(0x20L, PredetectedRegionsUnit.class, null),
                Arguments.of(0x40L, BinaryImageUnit.class, null),
                Arguments.of(0x80L, TextureDetectionResultUnit.class, null),
                Arguments.of(0x100L, TextureRemovedGrayscaleImageUnit.class, null),
                Arguments.of(0x200L, TextureRemovedBinaryImageUnit.class, null),
                Arguments.of(0x400L, ContoursUnit.class, null),
                Arguments.of(0x800L, LineSegmentsUnit.class, null),
                Arguments.of(0x1000L, TextZonesUnit.class, null),
                Arguments.of(0x2000L, TextRemovedBinaryImageUnit.class, null),
                Arguments.of(0x8000000L, ShortLinesUnit.class, null),
                Arguments.of(0x4000L, CandidateBarcodeZonesUnit.class, null),
                Arguments.of(0x8000L, LocalizedBarcodesUnit.class, null),
                Arguments.of(0x10000L, ScaledBarcodeImageUnit.class, null),
                Arguments.of(0x20000L, DeformationResistedBarcodeImageUnit.class, null),
                Arguments.of(0x40000L, ComplementedBarcodeImageUnit.class, null),
                Arguments.of(0x80000L, DecodedBarcodesUnit.class, null),
                Arguments.of(0x100000L, null, "MakeJIntermediateResultUnitSUH"),
                Arguments.of(0x200000L, null, "MakeJIntermediateResultUnitSUH"),
                Arguments.of(0x400000L, null, "MakeJIntermediateResultUnitSUH"),
                Arguments.of(0x800000L, null, "MakeJIntermediateResultUnitSUH"),
                Arguments.of(0x1000000L, null, "MakeJIntermediateResultUnitNIO"),
                Arguments.of(0x2000000L, null, "MakeJIntermediateResultUnitNIO"),
                Arguments.of(0x4000000L, null, "MakeJIntermediateResultUnitSUH"),
                Arguments.of(0x10000000L, null, "MakeJIntermediateResultUnitNIO"),
                Arguments.of(0x20000000L, null, "MakeJIntermediateResultUnitSUH"),
                Arguments.of(0x40000000L, null, "MakeJIntermediateResultUnitSUH"),
                Arguments.of(0x80000000L, null, null),
                Arguments.of(0x100000000L, null, null),
                Arguments.of(0x3L, null, null),
                Arguments.of(-1L, null, null));
    }

    @ParameterizedTest
    @MethodSource("dispatch")
    void eachTypeValueBecomesItsJavaClass(long type, Class<?> expected, String missingEntry) {
        long units = UnitControl.liveUnits();
        long address = UnitControl.makeUnitOfAnyType(type);
        long result = UnitControl.makeIntermediateResult(new long[] {address});
        try {
            IntermediateResult java = new IntermediateResult(result);
            assertEquals(1, java.getCount());
            if (missingEntry != null) {
                UnsatisfiedLinkError missing =
                        assertThrows(UnsatisfiedLinkError.class, () -> java.getIntermediateResultUnit(0));
                assertEquals(missingEntry + " not found", missing.getMessage());
                return;
            }
            IntermediateResultUnit unit = java.getIntermediateResultUnit(0);
            if (expected == null) {
                assertNull(unit);
                return;
            }
            try (unit) {
                assertEquals(expected, unit.getClass());
                assertEquals(type, unit.getType());
                // The result's reference and the Java unit's own.
                assertEquals(3, UnitControl.unitReferenceCount(address));
            }
            assertEquals(2, UnitControl.unitReferenceCount(address));
        } finally {
            UnitControl.freeIntermediateResult(result);
            UnitControl.releaseUnit(address);
        }
        assertEquals(units, UnitControl.liveUnits());
    }

    @Test
    void indexOutsideTheResultRaisesWithItsBounds() {
        long unit = UnitControl.makeUnit(IntermediateResultUnitType.IRUT_TEXT_ZONES);
        long two = UnitControl.makeIntermediateResult(new long[] {unit, unit});
        long empty = UnitControl.makeIntermediateResult(new long[0]);
        try {
            IntermediateResult result = new IntermediateResult(two);
            for (int index : new int[] {-1, 2}) {
                ArrayIndexOutOfBoundsException raised = assertThrows(ArrayIndexOutOfBoundsException.class,
                        () -> result.getIntermediateResultUnit(index));
                assertEquals("index is out of range: [0, 1]", raised.getMessage());
            }
            ArrayIndexOutOfBoundsException none = assertThrows(ArrayIndexOutOfBoundsException.class,
                    () -> new IntermediateResult(empty).getIntermediateResultUnit(0));
            assertEquals("index is out of range: [0, -1]", none.getMessage());
        } finally {
            UnitControl.freeIntermediateResult(two);
            UnitControl.freeIntermediateResult(empty);
            UnitControl.releaseUnit(unit);
        }
    }

    @Test
    void aDetachedResultRaisesOnUse() {
        IntermediateResult result = new IntermediateResult(0);
        NullPointerException raised = assertThrows(NullPointerException.class, result::getCount);
        assertEquals("nativeResult is null", raised.getMessage());
    }

    @Test
    void theBaseValuesRoundTrip() {
        try (IntermediateResultUnit unit = Units.make(IntermediateResultUnitType.IRUT_CONTOURS, ContoursUnit.class)) {
            assertEquals("", unit.getHashId());
            unit.setHashId("h\u00E9-\uD83D\uDE00");
            assertEquals("h\u00E9-\uD83D\uDE00", unit.getHashId());
            unit.setHashId(null);
            assertEquals("", unit.getHashId());
            unit.setOriginalImageHashId("original");
            assertEquals("original", unit.getOriginalImageHashId());

            assertNull(unit.getOriginalImageTag());
            unit.setOriginalImageTag(new FileImageTag("/tmp/\u00E9.png", 2, 5));
            ImageTag tag = unit.getOriginalImageTag();
            assertEquals(new FileImageTag("/tmp/\u00E9.png", 2, 5), tag);
            NullPointerException noTag = assertThrows(NullPointerException.class, () -> unit.setOriginalImageTag(null));
            assertEquals("jImageTag is null", noTag.getMessage());

            unit.setUsageCount(7);
            assertEquals(7, unit.getUsageCount());
        }
    }

    @Test
    void transformMatricesAreNineValuesEachWayAndRefuseShortArrays() {
        try (IntermediateResultUnit unit = Units.make(IntermediateResultUnitType.IRUT_TEXT_ZONES, TextZonesUnit.class)) {
            double[] identity = {1, 0, 0, 0, 1, 0, 0, 0, 1};
            for (int type = -1; type <= 4; type++) {
                assertArrayEquals(identity, unit.getTransformMatrix(type));
            }
            unit.setTransformMatrix(TransformMatrixType.TMT_LOCAL_TO_ORIGINAL_IMAGE, Units.DOUBLE);
            assertArrayEquals(Units.DOUBLE, unit.getTransformMatrix(TransformMatrixType.TMT_LOCAL_TO_ORIGINAL_IMAGE));
            assertArrayEquals(identity, unit.getTransformMatrix(TransformMatrixType.TMT_ORIGINAL_TO_LOCAL_IMAGE));

            IllegalArgumentException shortArray = assertThrows(IllegalArgumentException.class,
                    () -> unit.setTransformMatrix(TransformMatrixType.TMT_ORIGINAL_TO_LOCAL_IMAGE, new double[8]));
            assertTrue(shortArray.getMessage().contains("at least 9"), shortArray.getMessage());
            NullPointerException none = assertThrows(NullPointerException.class,
                    () -> unit.setTransformMatrix(TransformMatrixType.TMT_ORIGINAL_TO_LOCAL_IMAGE, null));
            assertEquals("matrix is null", none.getMessage());
            assertArrayEquals(identity, unit.getTransformMatrix(TransformMatrixType.TMT_ORIGINAL_TO_LOCAL_IMAGE));
        }
    }

    @Test
    void retainReleaseAndCloneCountsComeBackToZero() {
        long live = UnitControl.liveUnits();
        TextureDetectionResultUnit unit = Units.make(0x80, TextureDetectionResultUnit.class);
        unit.setXSpacing(4);
        unit.setHashId("first");
        TextureDetectionResultUnit copy = unit.clone();
        assertNotSame(unit, copy);
        assertEquals(live + 2, UnitControl.liveUnits());
        assertEquals(4, copy.getXSpacing());
        assertEquals("first", copy.getHashId());
        copy.setXSpacing(9);
        assertEquals(4, unit.getXSpacing());

        unit.close();
        unit.close();
        NullPointerException closed = assertThrows(NullPointerException.class, unit::getXSpacing);
        assertEquals("nativeResultUnit is null", closed.getMessage());
        assertEquals(live + 1, UnitControl.liveUnits());
        copy.close();
        assertEquals(live, UnitControl.liveUnits());
    }

    @Test
    void releaseOfAnUncountedAddressDoesNothing() {
        long address = UnitControl.makeUnit(IntermediateResultUnitType.IRUT_LINE_SEGMENTS);
        IntermediateResultUnit.nativeRelease(address);
        assertEquals(1, UnitControl.unitReferenceCount(address));
        UnitControl.releaseUnit(address);
        NullPointerException zero = assertThrows(NullPointerException.class, () -> IntermediateResultUnit.nativeRetain(0));
        assertEquals("nativeResultUnit is null", zero.getMessage());
    }

    @Test
    void replaceTakesTheOtherUnitsContentOrRaisesTheSdkCode() {
        try (TextureDetectionResultUnit target = Units.make(0x80, TextureDetectionResultUnit.class);
                TextureDetectionResultUnit source = Units.make(0x80, TextureDetectionResultUnit.class);
                ContoursUnit other = Units.make(0x400, ContoursUnit.class)) {
            source.setYSpacing(12);
            source.setHashId("source");
            target.replace(source);
            assertEquals(12, target.getYSpacing());
            assertEquals("source", target.getHashId());

            CoreException mismatch = assertThrows(CoreException.class, () -> target.replace(other));
            assertEquals(-10038, mismatch.getErrorCode());
            assertEquals("The parameter value is invalid or out of range.", mismatch.getMessage());
            NullPointerException none = assertThrows(NullPointerException.class, () -> target.replace(null));
            assertEquals("jOtherResultUnit is null", none.getMessage());
        }
    }
}
