package com.zembrix.kex;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertInstanceOf;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.zembrix.core.basic_structures.CapturedResultItem;
import com.zembrix.core.basic_structures.Point;
import com.zembrix.core.basic_structures.Quadrilateral;
import com.zembrix.pul.CapturedResult;
import com.zembrix.pul.OrvantaRouter;
import com.zembrix.test.BarcodeControl;
import java.awt.image.BufferedImage;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.function.Supplier;
import java.util.stream.Stream;
import javax.imageio.ImageIO;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;
import org.junit.jupiter.params.provider.ValueSource;

/** Captures of image files and bytes that hold barcodes encoded at test time. */
class BarcodeCaptureTest {
    @TempDir
    Path dir;

    private OrvantaRouter router;
    private long items;
    private long results;

    @BeforeEach
    void createRouter() {
        router = new OrvantaRouter();
        items = BarcodeControl.liveItems();
        results = BarcodeControl.liveResults();
    }

    @AfterEach
    void nothingIsLeftAlive() {
        router.close();
        assertEquals(items, BarcodeControl.liveItems(), "items");
        assertEquals(results, BarcodeControl.liveResults(), "results");
    }

    /** The symbol as a PNG file's bytes, on a colour canvas wider than the symbol. */
    static byte[] png(BarcodeControl.Image symbol) throws IOException {
        return png(0, symbol);
    }

    /**
     * The symbols one below the other, {@code gap} pixels apart, as a PNG file's bytes, on a colour
     * canvas 30 pixels wider on either side and 20 taller above and below.
     */
    static byte[] png(int gap, BarcodeControl.Image... symbols) throws IOException {
        int width = 0;
        int height = -gap;
        for (BarcodeControl.Image symbol : symbols) {
            width = Math.max(width, symbol.width);
            height += symbol.height + gap;
        }
        BufferedImage image = new BufferedImage(width + 60, height + 40, BufferedImage.TYPE_INT_RGB);
        for (int y = 0; y < image.getHeight(); y++) {
            for (int x = 0; x < image.getWidth(); x++) {
                image.setRGB(x, y, 0xFFFFFF);
            }
        }
        int top = 20;
        for (BarcodeControl.Image symbol : symbols) {
            for (int y = 0; y < symbol.height; y++) {
                for (int x = 0; x < symbol.width; x++) {
                    int gray = symbol.pixels[y * symbol.width + x] & 0xFF;
                    image.setRGB(x + 30, y + top, gray << 16 | gray << 8 | gray);
                }
            }
            top += symbol.height + gap;
        }
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        ImageIO.write(image, "png", out);
        return out.toByteArray();
    }

    /** The one barcode of a capture, read both as a captured item and through its decoded part. */
    static void expectTheBarcode(CapturedResult captured, long format, String formatString, String text,
            Class<?> detailsClass, int width, int height) {
        assertEquals(0, captured.getErrorCode());
        assertEquals(1, captured.getItemsCount());
        byte[] bytes = text.getBytes(StandardCharsets.UTF_8);
        try (CapturedResultItem item = captured.getItem(0);
                DecodedBarcodesResult decoded = captured.getDecodedBarcodesResult()) {
            BarcodeResultItem barcode = assertInstanceOf(BarcodeResultItem.class, item);
            assertEquals(text, barcode.getText());
            assertArrayEquals(bytes, barcode.getBytes());
            assertEquals(format, barcode.getFormat());
            assertEquals(formatString, barcode.getFormatString());
            assertSame(detailsClass, barcode.getDetails().getClass());
            try (Quadrilateral location = barcode.getLocation()) {
                for (Point point : location.points) {
                    assertTrue(point.getX() >= 30 && point.getX() < width - 30, "x " + point.getX());
                    assertTrue(point.getY() >= 20 && point.getY() < height - 20, "y " + point.getY());
                }
            }

            assertEquals(captured.getOriginalImageHashId(), decoded.getOriginalImageHashId());
            assertEquals(1, decoded.getItemsCount());
            try (BarcodeResultItem same = decoded.getItem(0)) {
                assertTrue(captured.hasItem(same));
                assertEquals(text, same.getText());
            }
        }
    }

    static Stream<Arguments> symbologies() {
        return Stream.of(
                Arguments.of(BarcodeReadingTest.QR_CODE, "QR_CODE", "QR \uD83D\uDE00 caf\u00E9", QRCodeDetails.class),
                Arguments.of(BarcodeReadingTest.DATAMATRIX, "DATAMATRIX", "Matrix 2024", DataMatrixDetails.class),
                Arguments.of(BarcodeReadingTest.PDF417, "PDF417", "PDF417 from a file", PDF417Details.class),
                Arguments.of(BarcodeReadingTest.AZTEC, "AZTEC", "Aztec from a file", AztecDetails.class),
                Arguments.of(BarcodeReadingTest.CODE_128, "CODE_128", "CODE128-77", OneDCodeDetails.class));
    }

    @ParameterizedTest
    @MethodSource("symbologies")
    void aCaptureOfAFileAndOfItsBytesYieldsTheBarcode(long format, String formatString, String text,
            Class<?> detailsClass) throws IOException {
        BarcodeControl.Image symbol = BarcodeControl.encodeText(format, text);
        byte[] file = png(symbol);
        int width = symbol.width + 60;
        int height = symbol.height + 40;
        Path path = dir.resolve("barcode.png");
        Files.write(path, file);
        try (CapturedResult fromFile = router.capture(path.toString())) {
            expectTheBarcode(fromFile, format, formatString, text, detailsClass, width, height);
        }
        try (CapturedResult fromBytes = router.capture(file)) {
            expectTheBarcode(fromBytes, format, formatString, text, detailsClass, width, height);
        }
    }

    // Taller than the size above which zxing also reads a downscaled copy, where it meets the
    // symbol again: its own multi-symbol reading ends the process there.
    static Stream<Arguments> tallLinearSymbols() {
        return Stream.of(
                Arguments.of(BarcodeReadingTest.CODE_128, "CODE_128", "Tall 128"),
                Arguments.of(BarcodeReadingTest.EAN_13, "EAN_13", "5901234123457"));
    }

    @ParameterizedTest
    @MethodSource("tallLinearSymbols")
    void aTallLinearSymbolIsCapturedOnce(long format, String formatString, String text) throws IOException {
        BarcodeControl.Image symbol = BarcodeControl.encodeText(format, text, 700, 1500);
        try (CapturedResult captured = router.capture(png(symbol))) {
            expectTheBarcode(captured, format, formatString, text, OneDCodeDetails.class, symbol.width + 60,
                    symbol.height + 40);
        }
    }

    // A Code 128 40 pixels from a longer one that holds its text, as a label shows a serial number
    // beside a longer code that holds it: both are barcodes of the capture, either on top.
    @ParameterizedTest(name = "the longer first: {0}")
    @ValueSource(booleans = {true, false})
    void aSymbolBesideALongerOneHoldingItsTextIsCapturedToo(boolean longerFirst) throws IOException {
        BarcodeControl.Image longer = BarcodeControl.encodeText(BarcodeReadingTest.CODE_128, "ABCDEFGHIJKL");
        BarcodeControl.Image shorter = BarcodeControl.encodeText(BarcodeReadingTest.CODE_128, "DEFG");
        byte[] file = longerFirst ? png(40, longer, shorter) : png(40, shorter, longer);
        Path path = Files.write(dir.resolve("neighbours.png"), file);
        for (Supplier<CapturedResult> capture : List.<Supplier<CapturedResult>>of(() -> router.capture(path.toString()),
                () -> router.capture(file))) {
            try (CapturedResult captured = capture.get()) {
                assertEquals(0, captured.getErrorCode());
                List<String> found = new ArrayList<>();
                for (int i = 0; i < captured.getItemsCount(); i++) {
                    try (CapturedResultItem item = captured.getItem(i)) {
                        BarcodeResultItem barcode = assertInstanceOf(BarcodeResultItem.class, item);
                        assertEquals("CODE_128", barcode.getFormatString());
                        found.add(barcode.getText());
                    }
                }
                found.sort(null);
                assertEquals(List.of("ABCDEFGHIJKL", "DEFG"), found);
            }
        }
    }

    @Test
    void aCaptureWithoutABarcodeHasNoDecodedPart() throws IOException {
        BufferedImage blank = new BufferedImage(80, 60, BufferedImage.TYPE_BYTE_GRAY);
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        ImageIO.write(blank, "png", out);
        try (CapturedResult captured = router.capture(out.toByteArray())) {
            assertEquals(0, captured.getItemsCount());
            assertNull(captured.getDecodedBarcodesResult());
        }
    }
}
