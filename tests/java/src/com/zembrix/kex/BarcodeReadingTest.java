package com.zembrix.kex;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.zembrix.core.basic_structures.ImagePixelFormat;
import com.zembrix.core.basic_structures.NativeLibrary;
import com.zembrix.core.basic_structures.Point;
import com.zembrix.core.basic_structures.Quadrilateral;
import com.zembrix.test.BarcodeControl;
import com.zembrix.wol.ImageProcessingModule;
import java.nio.charset.StandardCharsets;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/** Barcodes encoded at test time, decoded by the stand-in and read through the bridge. */
class BarcodeReadingTest {
    static final long CODE_128 = BarcodeFormat.BF_CODE_128;
    static final long EAN_13 = BarcodeFormat.BF_EAN_13;
    static final long PDF417 = BarcodeFormat.BF_PDF417;
    static final long QR_CODE = BarcodeFormat.BF_QR_CODE;
    static final long DATAMATRIX = BarcodeFormat.BF_DATAMATRIX;
    static final long AZTEC = BarcodeFormat.BF_AZTEC;

    static final int GRAYSCALED = ImagePixelFormat.IPF_GRAYSCALED;

    private long items;
    private long results;
    private long details;

    @BeforeAll
    static void load() {
        NativeLibrary.load();
    }

    @BeforeEach
    void countLiveObjects() {
        items = BarcodeControl.liveItems();
        results = BarcodeControl.liveResults();
        details = BarcodeControl.liveDetails();
    }

    @AfterEach
    void nothingIsLeftAlive() {
        assertEquals(items, BarcodeControl.liveItems(), "items");
        assertEquals(results, BarcodeControl.liveResults(), "results");
        assertEquals(details, BarcodeControl.liveDetails(), "details");
    }

    /** The Java result of the stand-in's decoding; the maker's reference is given back at once. */
    static DecodedBarcodesResult decode(byte[] pixels, int width, int height, int stride, int format) {
        long address = BarcodeControl.decode(pixels, width, height, stride, format);
        try {
            return new DecodedBarcodesResult(address);
        } finally {
            BarcodeControl.releaseResult(address);
        }
    }

    static DecodedBarcodesResult decode(BarcodeControl.Image image) {
        return decode(image.pixels, image.width, image.height, image.width, GRAYSCALED);
    }

    /** The one item of the result, with its location checked to lie inside the image. */
    static void expectOneBarcodeInside(DecodedBarcodesResult result, BarcodeControl.Image image, long format,
            String formatString, byte[] bytes) {
        assertEquals(1, result.getItemsCount());
        try (BarcodeResultItem item = result.getItem(0);
                Quadrilateral location = item.getLocation()) {
            assertEquals(2, item.getType());
            assertEquals(format, item.getFormat());
            assertEquals(formatString, item.getFormatString());
            assertArrayEquals(bytes, item.getBytes());
            assertEquals(100, item.getConfidence());
            for (Point point : location.points) {
                assertTrue(point.getX() >= 0 && point.getX() < image.width, "x " + point.getX());
                assertTrue(point.getY() >= 0 && point.getY() < image.height, "y " + point.getY());
            }
            assertTrue(location.getArea() > 0);
        }
    }

    static Stream<Arguments> symbologies() {
        return Stream.of(
                Arguments.of(QR_CODE, "QR_CODE", "Hello QR 123", QRCodeDetails.class),
                Arguments.of(DATAMATRIX, "DATAMATRIX", "Hello DataMatrix", DataMatrixDetails.class),
                Arguments.of(PDF417, "PDF417", "Hello PDF417 symbol", PDF417Details.class),
                Arguments.of(AZTEC, "AZTEC", "Hello Aztec", AztecDetails.class),
                Arguments.of(CODE_128, "CODE_128", "Code-128 0042", OneDCodeDetails.class));
    }

    @ParameterizedTest
    @MethodSource("symbologies")
    void eachSymbologyComesBackWithItsTextBytesFormatLocationAndDetails(long format, String formatString,
            String text, Class<?> detailsClass) {
        BarcodeControl.Image image = BarcodeControl.encodeText(format, text);
        try (DecodedBarcodesResult result = decode(image)) {
            expectOneBarcodeInside(result, image, format, formatString, text.getBytes(StandardCharsets.US_ASCII));
            try (BarcodeResultItem item = result.getItem(0)) {
                assertEquals(text, item.getText());
                assertSame(detailsClass, item.getDetails().getClass());
            }
        }
    }

    @Test
    void textOutsideTheBasicPlaneArrivesWholeAndTheBytesStayRaw() {
        String text = "smile \uD83D\uDE00, euro \u20AC, \uD842\uDFB7";
        BarcodeControl.Image image = BarcodeControl.encodeText(QR_CODE, text);
        try (DecodedBarcodesResult result = decode(image)) {
            expectOneBarcodeInside(result, image, QR_CODE, "QR_CODE", text.getBytes(StandardCharsets.UTF_8));
            try (BarcodeResultItem item = result.getItem(0)) {
                assertEquals(text, item.getText());
            }
        }
    }

    @Test
    void binaryContentComesBackByteForByte() {
        byte[] bytes = new byte[256];
        for (int i = 0; i < bytes.length; i++) {
            bytes[i] = (byte) (255 - i);
        }
        BarcodeControl.Image image = BarcodeControl.encodeBytes(QR_CODE, bytes);
        try (DecodedBarcodesResult result = decode(image)) {
            expectOneBarcodeInside(result, image, QR_CODE, "QR_CODE", bytes);
        }
    }

    @Test
    void detailsTheDecoderReportsAreFilledTheRestKeepDefaults() {
        BarcodeControl.Image ean = BarcodeControl.encodeText(EAN_13, "5901234123457");
        try (DecodedBarcodesResult result = decode(ean);
                BarcodeResultItem item = result.getItem(0)) {
            OneDCodeDetails oneD = (OneDCodeDetails) item.getDetails();
            assertArrayEquals(new byte[] {'7'}, oneD.checkDigitBytes);
            assertArrayEquals(new byte[0], oneD.startCharsBytes);
            assertArrayEquals(new float[] {0f, 0f}, oneD.middlePatternRange);
        }
        BarcodeControl.Image qr = BarcodeControl.encodeText(QR_CODE, "details");
        try (DecodedBarcodesResult result = decode(qr);
                BarcodeResultItem item = result.getItem(0)) {
            QRCodeDetails details = (QRCodeDetails) item.getDetails();
            assertTrue(details.errorCorrectionLevel >= 0 && details.errorCorrectionLevel <= 3);
            assertEquals(2, details.model);
            assertEquals(1, details.page);
            assertEquals(1, details.totalPage);
            assertArrayEquals(new byte[0], details.codewords);
        }
        BarcodeControl.Image pdf417 = BarcodeControl.encodeText(PDF417, "details");
        try (DecodedBarcodesResult result = decode(pdf417);
                BarcodeResultItem item = result.getItem(0)) {
            PDF417Details details = (PDF417Details) item.getDetails();
            assertEquals(1, details.hasLeftRowIndicator);
            assertEquals(1, details.hasRightRowIndicator);
            assertArrayEquals(new int[0], details.codewords);
        }
    }

    @Test
    void anImageWithoutABarcodeGivesAResultWithoutItems() {
        byte[] blank = new byte[120 * 80];
        java.util.Arrays.fill(blank, (byte) 0xFF);
        try (DecodedBarcodesResult result = decode(blank, 120, 80, 120, GRAYSCALED)) {
            assertEquals(0, result.getItemsCount());
            assertEquals(0, result.getItems().length);
            assertEquals(0, result.getErrorCode());
        }
    }

    /** The grayscale image in each pixel format the stand-in reads, with a padded stride. */
    static Stream<Arguments> pixelFormats() {
        return Stream.of(
                Arguments.of("binary", 0), Arguments.of("binary inverted", 1), Arguments.of("grayscaled", 2),
                Arguments.of("NV21", 3), Arguments.of("RGB 565", 4), Arguments.of("RGB 555", 5),
                Arguments.of("RGB 888", 6), Arguments.of("ARGB 8888", 7));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("pixelFormats")
    void everyPixelFormatIsRead(String name, int format) {
        BarcodeControl.Image image = BarcodeControl.encodeText(QR_CODE, name);
        int width = image.width;
        int height = image.height;
        int bitsPerPixel = new int[] {1, 1, 8, 8, 16, 16, 24, 32}[format];
        int stride = (width * bitsPerPixel + 7) / 8 + 3;
        int rows = format == 3 ? height + (height + 1) / 2 : height;
        byte[] pixels = new byte[stride * rows];
        for (int y = 0; y < height; y++) {
            for (int x = 0; x < width; x++) {
                int gray = image.pixels[y * width + x] & 0xFF;
                boolean white = gray > 127;
                int at = y * stride;
                switch (format) {
                    case 0, 1:
                        if (white == (format == 0)) {
                            pixels[at + x / 8] |= (byte) (0x80 >> (x % 8));
                        }
                        break;
                    case 2, 3:
                        pixels[at + x] = (byte) gray;
                        break;
                    case 4: {
                        int value = ((gray >> 3) << 11) | ((gray >> 2) << 5) | (gray >> 3);
                        pixels[at + 2 * x] = (byte) value;
                        pixels[at + 2 * x + 1] = (byte) (value >> 8);
                        break;
                    }
                    case 5: {
                        int value = ((gray >> 3) << 10) | ((gray >> 3) << 5) | (gray >> 3);
                        pixels[at + 2 * x] = (byte) value;
                        pixels[at + 2 * x + 1] = (byte) (value >> 8);
                        break;
                    }
                    case 6:
                        pixels[at + 3 * x] = (byte) gray;
                        pixels[at + 3 * x + 1] = (byte) gray;
                        pixels[at + 3 * x + 2] = (byte) gray;
                        break;
                    default:
                        pixels[at + 4 * x] = (byte) 0xFF;
                        pixels[at + 4 * x + 1] = (byte) gray;
                        pixels[at + 4 * x + 2] = (byte) gray;
                        pixels[at + 4 * x + 3] = (byte) gray;
                        break;
                }
            }
        }
        try (DecodedBarcodesResult result = decode(pixels, width, height, stride, format)) {
            assertEquals(1, result.getItemsCount());
            try (BarcodeResultItem item = result.getItem(0)) {
                assertEquals(name, item.getText());
            }
        }
        // Bytes that cannot hold what the sizes say are not read.
        byte[] shortPixels = java.util.Arrays.copyOf(pixels, stride * height - 1);
        try (DecodedBarcodesResult result = decode(shortPixels, width, height, stride, format)) {
            assertEquals(0, result.getItemsCount());
        }
    }

    @Test
    void moduleVersions() {
        assertEquals("11.0.10.1212", BarcodeReaderModule.getVersion());
        assertEquals("3.0.10.1212", ImageProcessingModule.getVersion());
    }
}
