package com.zembrix.kex.intermediate_results;

import static com.zembrix.kex.intermediate_results.Barcodes.corners;
import static com.zembrix.test.Shapes.quad;
import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotSame;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;

import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.ImageDataForNative;
import com.zembrix.core.basic_structures.NativeLibrary;
import com.zembrix.core.basic_structures.Quadrilateral;
import com.zembrix.core.intermediate_results.IntermediateResultUnit;
import com.zembrix.core.intermediate_results.RegionObjectElement;
import com.zembrix.kex.BarcodeReaderException;
import com.zembrix.kex.NativeLoader;
import com.zembrix.test.BarcodeControl;
import com.zembrix.test.RouterControl;
import com.zembrix.test.UnitControl;
import java.util.List;
import java.util.function.BiConsumer;
import java.util.function.Consumer;
import java.util.function.Function;
import java.util.function.Supplier;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

class BarcodeElementsTest {
    private static final int[] CORNERS = {3, 4, 30, 4, 30, 40, 3, 40};

    private long elements;

    @BeforeAll
    static void load() {
        NativeLibrary.load();
    }

    @BeforeEach
    void countElements() {
        elements = UnitControl.liveElements();
    }

    @AfterEach
    void nothingIsLeftAlive() {
        assertEquals(elements, UnitControl.liveElements());
    }

    private static Arguments edit(String what, Consumer<DecodedBarcodeElement> change,
            Function<DecodedBarcodeElement, Object> read, Object expected) {
        return Arguments.of(what, change, read, expected);
    }

    // Each setter of a new decoded barcode and what reading it back gives.
    static Stream<Arguments> decodedEdits() {
        String outsideTheBmp = "text \uD83D\uDE80 \u00E9";
        return Stream.of(
                edit("format", e -> e.setFormat(Barcodes.AZTEC), DecodedBarcodeElement::getFormat, Barcodes.AZTEC),
                edit("format name", e -> e.setFormat(Barcodes.AZTEC), DecodedBarcodeElement::getFormatString,
                        "AZTEC"),
                edit("a mask has no name", e -> e.setFormat(Barcodes.AZTEC | Barcodes.QR_CODE),
                        DecodedBarcodeElement::getFormatString, ""),
                edit("text", e -> e.setText(outsideTheBmp), DecodedBarcodeElement::getText, outsideTheBmp),
                edit("null text", e -> {
                    e.setText("before");
                    e.setText(null);
                }, DecodedBarcodeElement::getText, ""),
                edit("bytes", e -> e.setBytes(new byte[] {0, -1, 65}), e -> List.of(e.getBytes()[0], e.getBytes()[1],
                        e.getBytes()[2]), List.of((byte) 0, (byte) -1, (byte) 65)),
                edit("null bytes", e -> {
                    e.setBytes(new byte[] {1, 2});
                    e.setBytes(null);
                }, e -> e.getBytes().length, 0),
                edit("confidence", e -> e.setConfidence(87), DecodedBarcodeElement::getConfidence, 87),
                edit("location", e -> e.setLocation(quad(3, 4, 30, 4, 30, 40, 3, 40)),
                        e -> List.of(corners(e.getLocation())[2], corners(e.getLocation())[7]), List.of(30, 40)));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("decodedEdits")
    void anEditOfANewDecodedBarcodeReadsBack(String what, Consumer<DecodedBarcodeElement> change,
            Function<DecodedBarcodeElement, Object> read, Object expected) {
        try (DecodedBarcodeElement element = new DecodedBarcodeElement()) {
            assertEquals(2, element.getElementType());
            assertEquals(elements + 1, UnitControl.liveElements());
            change.accept(element);
            assertEquals(expected, read.apply(element));
        }
    }

    @Test
    void aNewDecodedBarcodeStartsEmpty() {
        try (DecodedBarcodeElement element = new DecodedBarcodeElement()) {
            assertEquals(0L, element.getFormat());
            assertEquals("", element.getText());
            assertArrayEquals(new byte[0], element.getBytes());
            assertNull(element.getDetails());
            assertEquals(0, element.getExtendedBarcodeResultsCount());
            assertEquals("index is out of range: [0, -1]",
                    assertThrows(ArrayIndexOutOfBoundsException.class, () -> element.getExtendedBarcodeResult(0))
                            .getMessage());
        }
    }

    @Test
    void aNewLocalizedBarcodeIsEditedAndReadBack() {
        try (LocalizedBarcodeElement element = new LocalizedBarcodeElement()) {
            assertEquals(1, element.getElementType());
            element.setPossibleFormats(Barcodes.QR_CODE | Barcodes.CODE_128);
            element.setLocation(quad(3, 4, 30, 4, 30, 40, 3, 40));
            assertEquals(Barcodes.QR_CODE | Barcodes.CODE_128, element.getPossibleFormats());
            assertEquals("CODE_128,QR_CODE", element.getPossibleFormatsString());
            assertArrayEquals(CORNERS, corners(element.getLocation()));
            try (LocalizedBarcodeElement copy = element.clone()) {
                copy.setPossibleFormats(Barcodes.AZTEC);
                assertEquals(Barcodes.AZTEC, copy.getPossibleFormats());
                assertEquals(Barcodes.QR_CODE | Barcodes.CODE_128, element.getPossibleFormats());
                assertArrayEquals(CORNERS, corners(copy.getLocation()));
            }
        }
    }

    @Test
    void aTextHoldingNulIsRefusedAndTheTextStays() {
        try (DecodedBarcodeElement element = new DecodedBarcodeElement()) {
            element.setText("kept");
            assertEquals("text holds U+0000",
                    assertThrows(IllegalArgumentException.class, () -> element.setText("cut\0short")).getMessage());
            assertEquals("kept", element.getText());
        }
    }

    // Both location setters test their element first, then the location, then the SDK's code.
    static Stream<Arguments> locationSetters() {
        return Stream.of(
                Arguments.of((Supplier<RegionObjectElement>) LocalizedBarcodeElement::new,
                        (BiConsumer<RegionObjectElement, Quadrilateral>) (e, q) ->
                                ((LocalizedBarcodeElement) e).setLocation(q)),
                Arguments.of((Supplier<RegionObjectElement>) DecodedBarcodeElement::new,
                        (BiConsumer<RegionObjectElement, Quadrilateral>) (e, q) ->
                                ((DecodedBarcodeElement) e).setLocation(q)));
    }

    @ParameterizedTest
    @MethodSource("locationSetters")
    void aLocationSetterRaisesForNullsAndTheSdksCode(Supplier<RegionObjectElement> make,
            BiConsumer<RegionObjectElement, Quadrilateral> setLocation) {
        RegionObjectElement element = make.get();
        assertEquals("location is null",
                assertThrows(NullPointerException.class, () -> setLocation.accept(element, null)).getMessage());
        UnitControl.injectElementErrorCode(Barcodes.address(element), -10038);
        BarcodeReaderException refused = assertThrows(BarcodeReaderException.class,
                () -> setLocation.accept(element, quad(1, 1, 2, 1, 2, 2, 1, 2)));
        assertEquals(-10038, refused.getErrorCode());
        element.close();
        assertEquals("nativeElement is null",
                assertThrows(NullPointerException.class, () -> setLocation.accept(element, null)).getMessage());
    }

    @Test
    void aSamplingImageOutlivesItsElementAndTheModulesRelease() {
        long images = RouterControl.liveImages();
        BarcodeControl.Image symbol = BarcodeControl.encodeText(Barcodes.QR_CODE, "sampled");
        List<IntermediateResultUnit> units = Barcodes.unitsOf(symbol);
        ImageData sampling;
        byte[] expected;
        try {
            DecodedBarcodesUnit decoded = Barcodes.first(units, DecodedBarcodesUnit.class);
            try (DecodedBarcodeElement element = decoded.getDecodedBarcode(0);
                    ExtendedBarcodeResult reading = element.getExtendedBarcodeResult(0)) {
                assertEquals("sampled", reading.getText());
                assertEquals(100, reading.getClarity());
                assertEquals(0, reading.getDeformation());
                long address = Barcodes.address(reading);
                int references = UnitControl.elementReferenceCount(address);
                sampling = reading.getSamplingImage();
                assertEquals(references + 1, UnitControl.elementReferenceCount(address));
                expected = sampling.getBytes();
                try (ExtendedBarcodeResult copy = reading.clone()) {
                    assertNotSame(reading, copy);
                    assertEquals("sampled", copy.getText());
                }
            }
        } finally {
            Barcodes.closeAll(units);
        }
        // The image alone keeps its reading alive (and the localized barcode that the reading refers
        // to), also through the module's release.
        assertEquals(elements + 2, UnitControl.liveElements());
        NativeLoader.moduleRelease();
        assertArrayEquals(expected, sampling.getBytes());
        ((ImageDataForNative) sampling).close();
        assertEquals(elements, UnitControl.liveElements());
        assertEquals(images, RouterControl.liveImages());
    }
}
