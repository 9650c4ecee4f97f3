package com.zembrix.core.intermediate_results;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertInstanceOf;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;

import com.zembrix.core.CoreException;
import com.zembrix.core.basic_structures.ImageDataForNative;
import com.zembrix.core.basic_structures.NativeLibrary;
import com.zembrix.core.basic_structures.Quadrilateral;
import com.zembrix.kex.intermediate_results.DecodedBarcodeElement;
import com.zembrix.kex.intermediate_results.LocalizedBarcodeElement;
import com.zembrix.test.Shapes;
import com.zembrix.test.UnitControl;
import java.util.stream.Stream;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

class RegionElementsTest {
    @BeforeAll
    static void load() {
        NativeLibrary.load();
    }

    private static final int[] CORNERS = {1, 2, 9, 2, 9, 8, 1, 8};

    @Test
    void anElementFromAUnitIsReadAndKeptAliveByJava() {
        long live = UnitControl.liveElements();
        byte[] gray = {10, 20, 30, 40, 50, 60};
        long address = UnitControl.makeElement(CORNERS, "General", 4, "label-\u00E9", gray, 3, 2, 0);
        RegionObjectElement element = new PredetectedRegionElement(address);
        UnitControl.releaseElement(address);
        PredetectedRegionElement region = assertInstanceOf(PredetectedRegionElement.class, element);
        assertEquals(0, region.getElementType());
        assertArrayEquals(CORNERS, Units.corners(region.getLocation()));
        assertEquals("General", region.getModeName());
        assertEquals(4, region.getLabelId());
        assertEquals("label-\u00E9", region.getLabelName());
        assertNull(region.getReferenceElement());

        ImageDataForNative image = assertInstanceOf(ImageDataForNative.class, region.getImageData());
        region.close();
        assertEquals(live + 1, UnitControl.liveElements());
        assertArrayEquals(gray, image.getBytes());
        image.close();
        assertEquals(live, UnitControl.liveElements());
    }

    @Test
    void anElementWithoutAnImageGivesNullAndTakesNoReference() {
        long address = UnitControl.makeElement(CORNERS, "", 0, "", null, 0, 0, 0);
        try (PredetectedRegionElement element = new PredetectedRegionElement(address)) {
            assertNull(element.getImageData());
            assertEquals(2, UnitControl.elementReferenceCount(address));
        } finally {
            UnitControl.releaseElement(address);
        }
    }

    @Test
    void aNewElementIsOwnedByJavaAndClonesAreIndependent() {
        long live = UnitControl.liveElements();
        PredetectedRegionElement element = new PredetectedRegionElement();
        element.setLocation(Shapes.quad(1, 1, 5, 1, 5, 5, 1, 5));
        PredetectedRegionElement copy = element.clone();
        copy.setLocation(Shapes.quad(7, 7, 8, 7, 8, 8, 7, 8));
        assertEquals(1, element.getLocation().points[0].getX());
        assertEquals(7, copy.getLocation().points[0].getX());
        assertEquals(live + 2, UnitControl.liveElements());
        element.close();
        copy.close();
        copy.close();
        assertEquals(live, UnitControl.liveElements());
        assertEquals("nativeElement is null",
                assertThrows(NullPointerException.class, element::getLocation).getMessage());
    }

    @Test
    void settingALocationChecksItsArgumentAndTheSdkCode() {
        long address = UnitControl.makeElement(CORNERS, "", 0, "", null, 0, 0, 0);
        try (PredetectedRegionElement element = new PredetectedRegionElement(address)) {
            assertEquals("jLocation is null",
                    assertThrows(NullPointerException.class, () -> element.setLocation(null)).getMessage());
            UnitControl.injectElementErrorCode(address, -10038);
            CoreException refused = assertThrows(CoreException.class,
                    () -> element.setLocation(Shapes.quad(0, 0, 1, 0, 1, 1, 0, 1)));
            assertEquals(-10038, refused.getErrorCode());
            assertArrayEquals(CORNERS, Units.corners(element.getLocation()));
        } finally {
            UnitControl.releaseElement(address);
        }
    }

    // The element-type dispatch, reached through a reference element of each type.
    static Stream<Arguments> elementTypes() {
        return Stream.of(
                Arguments.of(1, LocalizedBarcodeElement.class, null),
                Arguments.of(2, DecodedBarcodeElement.class, null),
                Arguments.of(3, null, "MakeJLocalizedTextLineElement"),
                Arguments.of(4, null, "MakeJRecognizedTextLineElement"),
                Arguments.of(5, null, "MakeJDetectedQuadElement"),
                Arguments.of(6, null, "MakeJDeskewedImageElement"),
                Arguments.of(7, RegionObjectElement.class, null),
                Arguments.of(-1, RegionObjectElement.class, null));
    }

    @ParameterizedTest
    @MethodSource("elementTypes")
    void eachElementTypeBecomesItsJavaClass(int type, Class<?> expected, String missingEntry) {
        long live = UnitControl.liveElements();
        long reference = UnitControl.makeElementOfAnyType(type);
        long address = UnitControl.makeElement(CORNERS, "", 0, "", null, 0, 0, reference);
        UnitControl.releaseElement(reference);
        try (PredetectedRegionElement element = new PredetectedRegionElement(address)) {
            if (missingEntry != null) {
                UnsatisfiedLinkError missing = assertThrows(UnsatisfiedLinkError.class, element::getReferenceElement);
                assertEquals(missingEntry + " not found", missing.getMessage());
                return;
            }
            try (RegionObjectElement found = element.getReferenceElement()) {
                assertEquals(expected, found.getClass());
                assertEquals(type, found.getElementType());
                assertEquals(2, UnitControl.elementReferenceCount(reference));
            }
        } finally {
            UnitControl.releaseElement(address);
        }
        assertEquals(live, UnitControl.liveElements());
    }

    @Test
    void textZonesAreMadeInEachModeAndCheckTheirArguments() {
        Quadrilateral location = Shapes.quad(1, 2, 3, 2, 3, 4, 1, 4);
        try (TextZone empty = new TextZone();
                TextZone located = new TextZone(location);
                TextZone full = new TextZone(location, new int[] {4, 5, 6})) {
            assertEquals(0, empty.getCharContoursIndices().length);
            assertArrayEquals(Units.corners(location), Units.corners(located.getLocation()));
            assertArrayEquals(new int[] {4, 5, 6}, full.getCharContoursIndices());

            // Mode 1 copies the zone at the address; other modes make nothing.
            try (TextZone copy = new TextZone(full.mInstance)) {
                assertArrayEquals(new int[] {4, 5, 6}, copy.getCharContoursIndices());
                copy.setCharContoursIndices(null);
                assertEquals(0, copy.getCharContoursIndices().length);
                assertArrayEquals(new int[] {4, 5, 6}, full.getCharContoursIndices());
            }
            assertEquals(0L, TextZone.nativeCreateInstance(0, null, null, 4));

            // A null location is the converter's to refuse; the zone stays as it was.
            assertEquals("jQuadrilateral is null",
                    assertThrows(NullPointerException.class, () -> full.setLocation(null)).getMessage());
            assertArrayEquals(Units.corners(location), Units.corners(full.getLocation()));
        }
        assertEquals("instance is null",
                assertThrows(NullPointerException.class, () -> TextZone.nativeCreateInstance(0, null, null, 1))
                        .getMessage());
        assertEquals("jloc is null",
                assertThrows(NullPointerException.class, () -> new TextZone(null)).getMessage());
        assertEquals("jloc is null",
                assertThrows(NullPointerException.class, () -> new TextZone(null, new int[] {1})).getMessage());
        assertEquals("jcharContoursIndices is null",
                assertThrows(NullPointerException.class, () -> new TextZone(location, null)).getMessage());
        assertEquals("instance is null",
                assertThrows(NullPointerException.class, () -> TextZone.nativeDestroyInstance(0)).getMessage());
    }

    @Test
    void aClosedZoneOrElementNeverReachesAUnit() {
        TextZone zone = new TextZone(Shapes.quad(1, 1, 2, 1, 2, 2, 1, 2));
        zone.close();
        PredetectedRegionElement element = new PredetectedRegionElement();
        element.close();
        try (TextZonesUnit zones = Units.make(0x1000, TextZonesUnit.class);
                PredetectedRegionsUnit regions = Units.make(0x20, PredetectedRegionsUnit.class)) {
            assertEquals("jTextZone is null",
                    assertThrows(NullPointerException.class, () -> zones.addTextZone(zone)).getMessage());
            assertEquals("jElement is null",
                    assertThrows(NullPointerException.class, () -> regions.addPredetectedRegion(element)).getMessage());
            assertEquals(0, zones.getCount());
            assertEquals(0, regions.getCount());
        }
    }
}
