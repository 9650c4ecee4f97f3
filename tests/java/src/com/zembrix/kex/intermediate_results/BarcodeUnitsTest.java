package com.zembrix.kex.intermediate_results;

import static com.zembrix.kex.intermediate_results.Barcodes.DOUBLE;
import static com.zembrix.kex.intermediate_results.Barcodes.corners;
import static com.zembrix.kex.intermediate_results.Barcodes.doubled;
import static com.zembrix.test.Shapes.quad;
import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;

import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.ImageDataForNative;
import com.zembrix.core.basic_structures.NativeLibrary;
import com.zembrix.core.basic_structures.Quadrilateral;
import com.zembrix.core.intermediate_results.IntermediateResultUnit;
import com.zembrix.core.intermediate_results.RegionObjectElement;
import com.zembrix.kex.BarcodeReaderException;
import com.zembrix.test.BarcodeControl;
import com.zembrix.test.RouterControl;
import com.zembrix.test.UnitControl;
import java.lang.reflect.Constructor;
import java.util.List;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.MethodSource;

class BarcodeUnitsTest {
    private static final int[] A = {1, 2, 11, 2, 11, 12, 1, 12};
    private static final int[] B = {5, 6, 15, 6, 15, 16, 5, 16};
    private static final int[] C = {20, 21, 30, 21, 30, 31, 20, 31};

    private long units;
    private long elements;
    private long zones;
    private long images;

    @BeforeAll
    static void load() {
        NativeLibrary.load();
    }

    @BeforeEach
    void countLiveObjects() {
        units = UnitControl.liveUnits();
        elements = UnitControl.liveElements();
        zones = com.zembrix.test.BarcodeUnitControl.liveCandidateZones();
        images = RouterControl.liveImages();
    }

    @AfterEach
    void nothingIsLeftAlive() {
        assertEquals(units, UnitControl.liveUnits(), "units");
        assertEquals(elements, UnitControl.liveElements(), "elements");
        assertEquals(zones, com.zembrix.test.BarcodeUnitControl.liveCandidateZones(), "zones");
        assertEquals(images, RouterControl.liveImages(), "images");
    }

    /** One list unit family: its items are made at given corners and read back as corners. */
    abstract static class Family {
        final String name;
        final long type;
        // The name the null-pointer exception gives a null item.
        final String nullItem;
        // Whether a null item is tested before the matrix.
        final boolean itemFirst;
        final boolean indexedSet;

        Family(String name, long type, String nullItem, boolean itemFirst, boolean indexedSet) {
            this.name = name;
            this.type = type;
            this.nullItem = nullItem;
            this.itemFirst = itemFirst;
            this.indexedSet = indexedSet;
        }

        abstract IntermediateResultUnit unit();

        abstract AutoCloseable item(int[] corners);

        // A null matrix takes the overload without one.
        abstract void add(IntermediateResultUnit unit, AutoCloseable item, double[] matrix);

        abstract void set(IntermediateResultUnit unit, int index, AutoCloseable item, double[] matrix);

        abstract int[] get(IntermediateResultUnit unit, int index);

        abstract void move(AutoCloseable item, int[] corners);

        abstract long count(IntermediateResultUnit unit);

        abstract void remove(IntermediateResultUnit unit, int index);

        abstract void removeAll(IntermediateResultUnit unit);

        @Override
        public String toString() {
            return name;
        }
    }

    static Stream<Family> families() {
        return Stream.of(new Family("candidate zones", Barcodes.CANDIDATE_ZONES, "jCandidateBarcodeZone", false, true) {
            IntermediateResultUnit unit() {
                return Barcodes.unit(type, CandidateBarcodeZonesUnit.class);
            }

            AutoCloseable item(int[] corners) {
                return new CandidateBarcodeZone(quad(corners), Barcodes.QR_CODE);
            }

            void add(IntermediateResultUnit unit, AutoCloseable item, double[] matrix) {
                CandidateBarcodeZonesUnit zones = (CandidateBarcodeZonesUnit) unit;
                if (matrix == null) {
                    zones.addCandidateBarcodeZone((CandidateBarcodeZone) item);
                } else {
                    zones.addCandidateBarcodeZone((CandidateBarcodeZone) item, matrix);
                }
            }

            void set(IntermediateResultUnit unit, int index, AutoCloseable item, double[] matrix) {
                CandidateBarcodeZonesUnit zones = (CandidateBarcodeZonesUnit) unit;
                if (matrix == null) {
                    zones.setCandidateBarcodeZone(index, (CandidateBarcodeZone) item);
                } else {
                    zones.setCandidateBarcodeZone(index, (CandidateBarcodeZone) item, matrix);
                }
            }

            void move(AutoCloseable item, int[] corners) {
                ((CandidateBarcodeZone) item).setLocation(quad(corners));
            }

            int[] get(IntermediateResultUnit unit, int index) {
                try (CandidateBarcodeZone zone = ((CandidateBarcodeZonesUnit) unit).getCandidateBarcodeZone(index)) {
                    assertEquals(Barcodes.QR_CODE, zone.getPossibleFormats());
                    return corners(zone.getLocation());
                }
            }

            long count(IntermediateResultUnit unit) {
                return ((CandidateBarcodeZonesUnit) unit).getCount();
            }

            void remove(IntermediateResultUnit unit, int index) {
                ((CandidateBarcodeZonesUnit) unit).removeCandidateBarcodeZone(index);
            }

            void removeAll(IntermediateResultUnit unit) {
                ((CandidateBarcodeZonesUnit) unit).removeAllCandidateBarcodeZones();
            }
        }, new Family("localized barcodes", Barcodes.LOCALIZED, "element", true, true) {
            IntermediateResultUnit unit() {
                return Barcodes.unit(type, LocalizedBarcodesUnit.class);
            }

            AutoCloseable item(int[] corners) {
                LocalizedBarcodeElement element = new LocalizedBarcodeElement();
                element.setLocation(quad(corners));
                element.setPossibleFormats(Barcodes.AZTEC);
                return element;
            }

            void add(IntermediateResultUnit unit, AutoCloseable item, double[] matrix) {
                LocalizedBarcodesUnit list = (LocalizedBarcodesUnit) unit;
                if (matrix == null) {
                    list.addLocalizedBarcode((LocalizedBarcodeElement) item);
                } else {
                    list.addLocalizedBarcode((LocalizedBarcodeElement) item, matrix);
                }
            }

            void set(IntermediateResultUnit unit, int index, AutoCloseable item, double[] matrix) {
                LocalizedBarcodesUnit list = (LocalizedBarcodesUnit) unit;
                if (matrix == null) {
                    list.setLocalizedBarcode(index, (LocalizedBarcodeElement) item);
                } else {
                    list.setLocalizedBarcode(index, (LocalizedBarcodeElement) item, matrix);
                }
            }

            void move(AutoCloseable item, int[] corners) {
                ((LocalizedBarcodeElement) item).setLocation(quad(corners));
            }

            int[] get(IntermediateResultUnit unit, int index) {
                try (LocalizedBarcodeElement element = ((LocalizedBarcodesUnit) unit).getLocalizedBarcode(index)) {
                    assertEquals(Barcodes.AZTEC, element.getPossibleFormats());
                    return corners(element.getLocation());
                }
            }

            long count(IntermediateResultUnit unit) {
                return ((LocalizedBarcodesUnit) unit).getCount();
            }

            void remove(IntermediateResultUnit unit, int index) {
                ((LocalizedBarcodesUnit) unit).removeLocalizedBarcode(index);
            }

            void removeAll(IntermediateResultUnit unit) {
                ((LocalizedBarcodesUnit) unit).removeAllLocalizedBarcodes();
            }
        }, new Family("decoded barcodes", Barcodes.DECODED, "element", true, false) {
            IntermediateResultUnit unit() {
                return Barcodes.unit(type, DecodedBarcodesUnit.class);
            }

            AutoCloseable item(int[] corners) {
                DecodedBarcodeElement element = new DecodedBarcodeElement();
                element.setLocation(quad(corners));
                element.setText("decoded");
                return element;
            }

            // The unit's one way in puts the barcode after the others.
            void add(IntermediateResultUnit unit, AutoCloseable item, double[] matrix) {
                DecodedBarcodesUnit list = (DecodedBarcodesUnit) unit;
                if (matrix == null) {
                    list.setDecodedBarcode((DecodedBarcodeElement) item);
                } else {
                    list.setDecodedBarcode((DecodedBarcodeElement) item, matrix);
                }
            }

            void set(IntermediateResultUnit unit, int index, AutoCloseable item, double[] matrix) {
                throw new UnsupportedOperationException();
            }

            void move(AutoCloseable item, int[] corners) {
                ((DecodedBarcodeElement) item).setLocation(quad(corners));
            }

            int[] get(IntermediateResultUnit unit, int index) {
                try (DecodedBarcodeElement element = ((DecodedBarcodesUnit) unit).getDecodedBarcode(index)) {
                    assertEquals("decoded", element.getText());
                    return corners(element.getLocation());
                }
            }

            long count(IntermediateResultUnit unit) {
                return ((DecodedBarcodesUnit) unit).getCount();
            }

            void remove(IntermediateResultUnit unit, int index) {
                ((DecodedBarcodesUnit) unit).removeDecodedBarcode(index);
            }

            void removeAll(IntermediateResultUnit unit) {
                ((DecodedBarcodesUnit) unit).removeAllDecodedBarcodes();
            }
        });
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("families")
    void itemsAreAddedWithAndWithoutAMatrixSetAndRemoved(Family family) throws Exception {
        try (IntermediateResultUnit unit = family.unit();
                AutoCloseable a = family.item(A);
                AutoCloseable b = family.item(B);
                AutoCloseable c = family.item(C)) {
            family.add(unit, a, null);
            // The unit keeps a copy: a change of the item does not reach it.
            family.move(a, C);
            family.add(unit, b, DOUBLE);
            assertEquals(2, family.count(unit));
            assertArrayEquals(A, family.get(unit, 0));
            assertArrayEquals(doubled(B), family.get(unit, 1));
            if (family.indexedSet) {
                family.set(unit, 0, c, null);
                assertArrayEquals(C, family.get(unit, 0));
                family.set(unit, 1, c, DOUBLE);
                assertArrayEquals(doubled(C), family.get(unit, 1));
                assertEquals(2, family.count(unit));
            }
            family.remove(unit, 0);
            assertEquals(1, family.count(unit));
            assertArrayEquals(family.indexedSet ? doubled(C) : doubled(B), family.get(unit, 0));
            family.add(unit, a, null);
            family.removeAll(unit);
            assertEquals(0, family.count(unit));
        }
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("families")
    void indexesOutsideTheListRaise(Family family) throws Exception {
        try (IntermediateResultUnit unit = family.unit(); AutoCloseable a = family.item(A)) {
            family.add(unit, a, null);
            for (int index : new int[] {-1, 1}) {
                assertEquals("index is out of range: [0, 0]",
                        assertThrows(ArrayIndexOutOfBoundsException.class, () -> family.get(unit, index))
                                .getMessage());
            }
            // Removal and setting leave the index to the SDK, which answers with its code.
            assertEquals(-10008,
                    assertThrows(BarcodeReaderException.class, () -> family.remove(unit, 3)).getErrorCode());
            if (family.indexedSet) {
                assertEquals(-10008, assertThrows(BarcodeReaderException.class, () -> family.set(unit, 3, a, null))
                        .getErrorCode());
            }
            assertEquals(1, family.count(unit));
        }
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("families")
    void theSdksCodesRaiseExceptForTheRemovalOfAll(Family family) throws Exception {
        try (IntermediateResultUnit unit = family.unit(); AutoCloseable a = family.item(A)) {
            family.add(unit, a, null);
            UnitControl.injectUnitErrorCode(Barcodes.address(unit), -10000);
            assertEquals(-10000,
                    assertThrows(BarcodeReaderException.class, () -> family.add(unit, a, DOUBLE)).getErrorCode());
            assertEquals(-10000,
                    assertThrows(BarcodeReaderException.class, () -> family.remove(unit, 0)).getErrorCode());
            family.removeAll(unit);
            assertEquals(0, family.count(unit));
        }
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("families")
    void nullsClosedItemsAndShortMatricesRaiseBeforeTheUnitChanges(Family family) throws Exception {
        try (IntermediateResultUnit unit = family.unit()) {
            assertEquals(family.nullItem + " is null",
                    assertThrows(NullPointerException.class, () -> family.add(unit, null, null)).getMessage());
            // A matrix given as null: the elements are tested before it, zones after it.
            String first = family.itemFirst ? family.nullItem : "jMatrixToOriginalImage";
            assertEquals(first + " is null",
                    assertThrows(NullPointerException.class, () -> add(family, unit, null)).getMessage());
            AutoCloseable a = family.item(A);
            assertThrows(IllegalArgumentException.class, () -> family.add(unit, a, new double[8]));
            a.close();
            assertEquals(family.nullItem + " is null",
                    assertThrows(NullPointerException.class, () -> family.add(unit, a, null)).getMessage());
            assertEquals(0, family.count(unit));
        }
    }

    // The matrix argument given as null while it counts as supplied.
    private static void add(Family family, IntermediateResultUnit unit, AutoCloseable item) {
        long h = Barcodes.address(unit);
        if (family.type == Barcodes.CANDIDATE_ZONES) {
            CandidateBarcodeZonesUnit.nativeAddCandidateBarcodeZone(h, (CandidateBarcodeZone) item, null, true);
        } else if (family.type == Barcodes.LOCALIZED) {
            LocalizedBarcodesUnit.nativeAddLocalizedBarcode(h, (LocalizedBarcodeElement) item, null, true);
        } else {
            DecodedBarcodesUnit.nativeSetDecodedBarcode(h, (DecodedBarcodeElement) item, null, true);
        }
    }

    @Test
    void aMatrixNotSuppliedIsTheIdentityWhateverTheArrayHolds() {
        try (CandidateBarcodeZonesUnit unit = Barcodes.unit(Barcodes.CANDIDATE_ZONES, CandidateBarcodeZonesUnit.class);
                CandidateBarcodeZone zone = new CandidateBarcodeZone(quad(A), 0)) {
            CandidateBarcodeZonesUnit.nativeAddCandidateBarcodeZone(Barcodes.address(unit), zone, new double[] {7},
                    false);
            try (CandidateBarcodeZone added = unit.getCandidateBarcodeZone(0)) {
                assertArrayEquals(A, corners(added.getLocation()));
            }
        }
    }

    /** A Java element of one class around a native element of another kind, as a lying SDK would give it. */
    private static <E extends RegionObjectElement> E misread(Class<E> kind, long address) throws Exception {
        Constructor<E> constructor = kind.getDeclaredConstructor(long.class);
        constructor.setAccessible(true);
        return constructor.newInstance(address);
    }

    @Test
    void anElementOfAnotherKindIsRefusedWithTheSdksCode() throws Exception {
        long predetected = UnitControl.makeElement(A, "General", 0, "", null, 0, 0, 0);
        try (LocalizedBarcodesUnit localized = Barcodes.unit(Barcodes.LOCALIZED, LocalizedBarcodesUnit.class);
                DecodedBarcodesUnit decoded = Barcodes.unit(Barcodes.DECODED, DecodedBarcodesUnit.class);
                LocalizedBarcodeElement notLocalized = misread(LocalizedBarcodeElement.class, predetected);
                LocalizedBarcodeElement real = new LocalizedBarcodeElement();
                DecodedBarcodeElement notDecoded = misread(DecodedBarcodeElement.class, Barcodes.address(real))) {
            assertEquals(-10038, assertThrows(BarcodeReaderException.class,
                    () -> localized.addLocalizedBarcode(notLocalized)).getErrorCode());
            assertEquals(-10038, assertThrows(BarcodeReaderException.class,
                    () -> decoded.setDecodedBarcode(notDecoded, DOUBLE)).getErrorCode());
            assertEquals(0, localized.getCount());
            assertEquals(0L, decoded.getCount());
        } finally {
            UnitControl.releaseElement(predetected);
        }
    }

    private static ImageData gray(byte... pixels) {
        return new ImageData(pixels, pixels.length, 1, pixels.length, Barcodes.GRAYSCALED, 0, null);
    }

    @Test
    void anImageOfTheScaledUnitStaysValidWhenReplacedAndAfterTheUnitGoes() {
        ImageDataForNative first;
        ImageDataForNative second;
        try (ScaledBarcodeImageUnit unit = Barcodes.unit(Barcodes.SCALED_IMAGE, ScaledBarcodeImageUnit.class)) {
            assertNull(unit.getImageData());
            unit.setImageData(gray((byte) 1, (byte) 2, (byte) 3));
            first = (ImageDataForNative) unit.getImageData();
            unit.setImageData(gray((byte) 9));
            second = (ImageDataForNative) unit.getImageData();
            assertArrayEquals(new byte[] {1, 2, 3}, first.getBytes());
            assertEquals("jImageData is null",
                    assertThrows(NullPointerException.class, () -> unit.setImageData(null)).getMessage());
            UnitControl.injectUnitErrorCode(Barcodes.address(unit), -10000);
            assertEquals(-10000, assertThrows(BarcodeReaderException.class, () -> unit.setImageData(gray((byte) 5)))
                    .getErrorCode());
        }
        assertEquals(units + 1, UnitControl.liveUnits());
        assertArrayEquals(new byte[] {1, 2, 3}, first.getBytes());
        assertArrayEquals(new byte[] {9}, second.getBytes());
        first.close();
        second.close();
    }

    private static int[] shifted(int[] corners, double[] translation) {
        int[] values = corners.clone();
        for (int i = 0; i < 8; i += 2) {
            values[i] += (int) translation[2];
            values[i + 1] += (int) translation[5];
        }
        return values;
    }

    @Test
    void theComplementedUnitShowsItsImageAndMapsItsLocation() {
        BarcodeControl.Image symbol = BarcodeControl.encodeText(Barcodes.QR_CODE, "complemented");
        List<IntermediateResultUnit> produced = Barcodes.unitsOf(symbol);
        ImageDataForNative image;
        try {
            ComplementedBarcodeImageUnit unit = Barcodes.first(produced, ComplementedBarcodeImageUnit.class);
            long h = Barcodes.address(unit);
            assertEquals("jImageData is null", assertThrows(NullPointerException.class,
                    () -> ComplementedBarcodeImageUnit.nativeGetImageData(h, null)).getMessage());
            image = (ImageDataForNative) unit.getImageData();
            int[] corners = corners(unit.getLocation());
            assertEquals(corners[4] - corners[0] + 1, image.getWidth());

            // Into the original image by the matrix, then into the unit's own (its rectangle's) by
            // its matrix.
            double[] toLocal = unit.getTransformMatrix(1);
            unit.setLocation(quad(A));
            assertArrayEquals(shifted(A, toLocal), corners(unit.getLocation()));
            unit.setLocation(quad(A), DOUBLE);
            int[] expected = shifted(doubled(A), toLocal);
            assertArrayEquals(expected, corners(unit.getLocation()));
            assertEquals("jLocation is null",
                    assertThrows(NullPointerException.class, () -> unit.setLocation(null, DOUBLE)).getMessage());
            assertEquals("jMatrixToOriginalImage is null", assertThrows(NullPointerException.class,
                    () -> ComplementedBarcodeImageUnit.nativeSetLocation(h, quad(A), null, true)).getMessage());
            assertThrows(IllegalArgumentException.class, () -> unit.setLocation(quad(B), new double[3]));
            UnitControl.injectUnitErrorCode(h, -10000);
            assertEquals(-10000, assertThrows(BarcodeReaderException.class, () -> unit.setLocation(quad(B)))
                    .getErrorCode());
            assertArrayEquals(expected, corners(unit.getLocation()));
        } finally {
            Barcodes.closeAll(produced);
        }
        assertEquals(image.getWidth() * image.getHeight(), image.getBytes().length);
        image.close();
    }

    @Test
    void theDeformationResistedUnitKeepsACopyOfTheBarcodeItIsGiven() {
        try (DeformationResistedBarcodeImageUnit unit =
                        Barcodes.unit(Barcodes.DEFORMATION_RESISTED, DeformationResistedBarcodeImageUnit.class);
                DeformationResistedBarcode given =
                        new DeformationResistedBarcode(gray((byte) 4, (byte) 5), quad(B), Barcodes.AZTEC)) {
            try (DeformationResistedBarcode empty = unit.getDeformationResistedBarcode()) {
                assertNull(empty.getImageData());
                assertEquals(0L, empty.getFormat());
            }
            unit.setDeformationResistedBarcode(given);
            given.setFormat(Barcodes.QR_CODE);
            try (DeformationResistedBarcode read = unit.getDeformationResistedBarcode()) {
                assertEquals(Barcodes.AZTEC, read.getFormat());
                assertArrayEquals(B, corners(read.getLocation()));
                ImageDataForNative image = (ImageDataForNative) read.getImageData();
                assertArrayEquals(new byte[] {4, 5}, image.getBytes());
                image.close();
            }
            unit.setDeformationResistedBarcode(given, DOUBLE);
            try (DeformationResistedBarcode read = unit.getDeformationResistedBarcode()) {
                assertEquals(Barcodes.QR_CODE, read.getFormat());
                assertArrayEquals(doubled(B), corners(read.getLocation()));
            }
            assertEquals("jBarcode is null", assertThrows(NullPointerException.class,
                    () -> unit.setDeformationResistedBarcode(null, DOUBLE)).getMessage());
            UnitControl.injectUnitErrorCode(Barcodes.address(unit), -10000);
            assertEquals(-10000, assertThrows(BarcodeReaderException.class,
                    () -> unit.setDeformationResistedBarcode(given)).getErrorCode());
        }
    }
}
