package com.zembrix.kex.intermediate_results;

import static com.zembrix.kex.intermediate_results.Barcodes.corners;
import static com.zembrix.test.Shapes.quad;
import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;

import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.ImageDataForNative;
import com.zembrix.core.basic_structures.NativeLibrary;
import com.zembrix.core.basic_structures.Quadrilateral;
import com.zembrix.test.BarcodeUnitControl;
import com.zembrix.test.RouterControl;
import com.zembrix.test.UnitControl;
import java.util.function.Supplier;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

class BarcodeValuesTest {
    private static final int[] CORNERS = {2, 3, 12, 3, 12, 13, 2, 13};
    private static final byte[] PIXELS = {10, 20, 30, 40, 50, 60};

    private long zones;
    private long barcodes;
    private long images;
    private long units;

    @BeforeAll
    static void load() {
        NativeLibrary.load();
    }

    @BeforeEach
    void countLiveObjects() {
        zones = BarcodeUnitControl.liveCandidateZones();
        barcodes = BarcodeUnitControl.liveDeformationResistedBarcodes();
        images = RouterControl.liveImages();
        units = UnitControl.liveUnits();
    }

    @AfterEach
    void nothingIsLeftAlive() {
        assertEquals(zones, BarcodeUnitControl.liveCandidateZones(), "zones");
        assertEquals(barcodes, BarcodeUnitControl.liveDeformationResistedBarcodes(), "barcodes");
        assertEquals(images, RouterControl.liveImages(), "images");
        assertEquals(units, UnitControl.liveUnits(), "units");
    }

    private static Quadrilateral location() {
        return quad(CORNERS);
    }

    private static ImageData gray(byte[] pixels) {
        return new ImageData(pixels.clone(), 3, 2, 3, Barcodes.GRAYSCALED, 0, null);
    }

    @Test
    void candidateZonesAreMadeEmptyOfPartsOrAsCopiesAndGoWithTheirObject() {
        try (CandidateBarcodeZone empty = new CandidateBarcodeZone();
                CandidateBarcodeZone zone = new CandidateBarcodeZone(location(), Barcodes.QR_CODE);
                CandidateBarcodeZone copy = new CandidateBarcodeZone(zone.mInstance)) {
            assertEquals(0L, empty.getPossibleFormats());
            assertArrayEquals(new int[8], corners(empty.getLocation()));
            assertNotEquals(zone.mInstance, copy.mInstance);
            zone.setPossibleFormats(Barcodes.AZTEC);
            assertEquals(Barcodes.QR_CODE, copy.getPossibleFormats());
            assertArrayEquals(CORNERS, corners(copy.getLocation()));
            assertEquals("location is null",
                    assertThrows(NullPointerException.class, () -> zone.setLocation(null)).getMessage());
            assertEquals(zones + 3, BarcodeUnitControl.liveCandidateZones());
        }
        // Destroying nothing does nothing.
        CandidateBarcodeZone.nativeDestroyInstance(0);
    }

    // The creation selectors of a deformation-resisted barcode and what each value holds.
    static Stream<Arguments> creations() {
        return Stream.of(
                Arguments.of("default", (Supplier<DeformationResistedBarcode>) DeformationResistedBarcode::new, null,
                        new int[8], 0L),
                Arguments.of("of parts with an image of Java's", (Supplier<DeformationResistedBarcode>) () ->
                        new DeformationResistedBarcode(gray(PIXELS), location(), Barcodes.AZTEC), PIXELS, CORNERS,
                        Barcodes.AZTEC),
                Arguments.of("a copy", (Supplier<DeformationResistedBarcode>) () -> {
                    try (DeformationResistedBarcode source =
                            new DeformationResistedBarcode(gray(PIXELS), location(), Barcodes.QR_CODE)) {
                        return new DeformationResistedBarcode(source.mInstance);
                    }
                }, PIXELS, CORNERS, Barcodes.QR_CODE));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("creations")
    void eachCreationHoldsItsPartsAndGivesThemBack(String how, Supplier<DeformationResistedBarcode> make,
            byte[] pixels, int[] corners, long format) {
        try (DeformationResistedBarcode value = make.get()) {
            assertEquals(barcodes + 1, BarcodeUnitControl.liveDeformationResistedBarcodes());
            // An image of Java's own is taken over, not copied again: one image, the value's.
            assertEquals(images + (pixels == null ? 0 : 1), RouterControl.liveImages());
            assertArrayEquals(corners, corners(value.getLocation()));
            assertEquals(format, value.getFormat());
            ImageData image = value.getImageData();
            if (pixels == null) {
                assertNull(image);
                return;
            }
            assertArrayEquals(pixels, image.getBytes());
            ((ImageDataForNative) image).close();
        }
    }

    @Test
    void anImageSharedByOthersIsCopiedAndStaysTheirs() {
        DeformationResistedBarcode value;
        ImageDataForNative shown;
        try (ScaledBarcodeImageUnit unit = Barcodes.unit(Barcodes.SCALED_IMAGE, ScaledBarcodeImageUnit.class)) {
            unit.setImageData(gray(PIXELS));
            shown = (ImageDataForNative) unit.getImageData();
            value = new DeformationResistedBarcode(shown, location(), Barcodes.CODE_128);
        }
        ImageDataForNative own = (ImageDataForNative) value.getImageData();
        assertArrayEquals(PIXELS, own.getBytes());
        value.setImageData(gray(new byte[] {1, 1, 1, 1, 1, 1}));
        value.close();
        // The unit's image, which the value copied, and the value's own, which it replaced, both stay.
        assertArrayEquals(PIXELS, shown.getBytes());
        assertArrayEquals(PIXELS, own.getBytes());
        shown.close();
        own.close();
    }

    @Test
    void anImageHeldByJavaOutlivesTheValueAndItsReplacement() {
        ImageDataForNative first;
        ImageDataForNative second;
        try (DeformationResistedBarcode value = new DeformationResistedBarcode(gray(PIXELS), location(), 0)) {
            first = (ImageDataForNative) value.getImageData();
            ImageDataForNative again = (ImageDataForNative) value.getImageData();
            value.setImageData(gray(new byte[] {7, 7, 7, 7, 7, 7}));
            again.close();
            // The replaced image waits for its last Java share.
            assertArrayEquals(PIXELS, first.getBytes());
            second = (ImageDataForNative) value.getImageData();
        }
        assertArrayEquals(new byte[] {7, 7, 7, 7, 7, 7}, second.getBytes());
        assertArrayEquals(PIXELS, first.getBytes());
        // The two images, and the view of each that Java holds.
        assertEquals(images + 4, RouterControl.liveImages());
        first.close();
        second.close();
    }

    @Test
    void creationArgumentsAreTestedInOrder() {
        assertEquals("instance is null", assertThrows(NullPointerException.class,
                () -> DeformationResistedBarcode.nativeCreateInstance(0, null, null, 0, 1)).getMessage());
        assertEquals("jImageData is null", assertThrows(NullPointerException.class,
                () -> new DeformationResistedBarcode(null, null, 0)).getMessage());
        try (Quadrilateral nowhere = location()) {
            assertEquals("location is null", assertThrows(NullPointerException.class,
                    () -> new DeformationResistedBarcode(gray(PIXELS), null, 0)).getMessage());
            ImageDataForNative closed;
            try (ScaledBarcodeImageUnit unit = Barcodes.unit(Barcodes.SCALED_IMAGE, ScaledBarcodeImageUnit.class)) {
                unit.setImageData(gray(PIXELS));
                closed = (ImageDataForNative) unit.getImageData();
            }
            closed.close();
            assertThrows(NullPointerException.class, () -> new DeformationResistedBarcode(closed, nowhere, 0));
        }
        DeformationResistedBarcode.nativeDestroyInstance(0);
    }
}
