package com.zembrix.utility;

import static com.zembrix.test.Shapes.quad;
import static com.zembrix.utility.Images.ARGB_8888;
import static com.zembrix.utility.Images.BINARY;
import static com.zembrix.utility.Images.GRAYSCALED;
import static com.zembrix.utility.Images.RGB_888;
import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.zembrix.core.ErrorCode;
import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.ImageDataForNative;
import com.zembrix.core.basic_structures.Point;
import com.zembrix.core.basic_structures.Quadrilateral;
import com.zembrix.core.basic_structures.Rect;
import com.zembrix.kex.BarcodeFormat;
import com.zembrix.kex.BarcodeResultItem;
import com.zembrix.kex.DecodedBarcodesResult;
import com.zembrix.pul.CapturedResult;
import com.zembrix.pul.OrvantaRouter;
import com.zembrix.test.BarcodeControl;
import com.zembrix.test.RouterControl;
import java.awt.Color;
import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.geom.AffineTransform;
import java.awt.geom.Point2D;
import java.awt.image.BufferedImage;
import java.util.Random;
import java.util.function.Function;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

class ImageProcessorTest {
    private static final int NULL_POINTER = ErrorCode.EC_NULL_POINTER;
    private static final int PARAMETER_VALUE_INVALID = ErrorCode.EC_PARAMETER_VALUE_INVALID;
    private static final long CODE_128 = BarcodeFormat.BF_CODE_128;

    private ImageProcessor processor;
    private long images;

    @BeforeEach
    void create() {
        processor = new ImageProcessor();
        images = RouterControl.liveImages();
    }

    @AfterEach
    void nothingIsLeftAlive() {
        processor.close();
        assertEquals(images, RouterControl.liveImages(), "images");
    }

    private static Rect rect(int left, int top, int right, int bottom) {
        Rect rect = new Rect();
        rect.left = left;
        rect.top = top;
        rect.right = right;
        rect.bottom = bottom;
        return rect;
    }

    /** The rows [top, top + height) and columns [left, left + width) of an image, without padding. */
    private static byte[] part(ImageData image, int left, int top, int width, int height) {
        int channels = Images.channels(image.getImagePixelFormat());
        byte[] part = new byte[width * height * channels];
        for (int y = 0; y < height; y++) {
            System.arraycopy(image.getBytes(), (top + y) * image.getStride() + left * channels, part,
                    y * width * channels, width * channels);
        }
        return part;
    }

    // --- crops ---

    @ParameterizedTest(name = "format {0}")
    @MethodSource("byteFormats")
    void aCropGivesExactlyTheBytesInsideTheRectangle(int format) {
        ImageData image = Images.noise(17, 11, format, format);
        try (ImageDataForNative inside = Images.madeBySdk(processor.cropImage(image, rect(3, 2, 9, 7)));
                ImageDataForNative cut = Images.madeBySdk(processor.cropImage(image, rect(-5, -4, 4, 3)));
                Quadrilateral slanted = quad(12, 1, 16, 5, 13, 10, 10, 4);
                ImageDataForNative byQuad = Images.madeBySdk(processor.cropImage(image, slanted))) {
            assertEquals(format, inside.getImagePixelFormat());
            assertEquals(7, inside.getWidth());
            assertEquals(6, inside.getHeight());
            assertArrayEquals(part(image, 3, 2, 7, 6), Images.rows(inside));
            // Cut to the image.
            assertArrayEquals(part(image, 0, 0, 5, 4), Images.rows(cut));
            // The quadrilateral's bounding rectangle.
            assertArrayEquals(part(image, 10, 1, 7, 10), Images.rows(byQuad));
        }
    }

    static Stream<Integer> byteFormats() {
        return Stream.of(GRAYSCALED, RGB_888, ARGB_8888);
    }

    @Test
    void cropFailuresRaiseTheSdkCodes() {
        ImageData image = Images.noise(8, 8, GRAYSCALED, 1);
        Object[][] cases = {
            {(Executable) () -> processor.cropImage(image, rect(8, 0, 12, 4)), PARAMETER_VALUE_INVALID},
            {(Executable) () -> processor.cropImage(image, rect(5, 5, 4, 6)), PARAMETER_VALUE_INVALID},
            {(Executable) () -> processor.cropImage(null, rect(0, 0, 4, 4)), NULL_POINTER},
            {(Executable) () -> processor.cropAndDeskewImage(null, quad(0, 0, 4, 0, 4, 4, 0, 4)), NULL_POINTER},
            {(Executable) () -> processor.cropAndDeskewImage(image, quad(1, 1, 1, 1, 1, 1, 1, 1)),
                PARAMETER_VALUE_INVALID},
            {(Executable) () -> processor.cropAndDeskewImage(image, quad(0, 0, 4, 0, 4, 4, 0, 4), -1),
                PARAMETER_VALUE_INVALID},
            {(Executable) () -> processor.cropAndDeskewImage(image, quad(0, 0, 4, 0, 4, 4, 0, 4), 1 << 20, 1 << 20),
                PARAMETER_VALUE_INVALID},
        };
        for (Object[] c : cases) {
            UtilityException raised = assertThrows(UtilityException.class, (Executable) c[0]);
            assertEquals((int) c[1], raised.getErrorCode(), raised.getMessage());
        }
    }

    @Test
    void aGeometryArgumentThatCannotBeReadRaisesAndTheSdkIsNotCalled() {
        ImageData image = Images.noise(8, 8, GRAYSCALED, 1);
        Quadrilateral missingPoint = quad(0, 0, 4, 0, 4, 4, 0, 4);
        missingPoint.points[2].close();
        try {
            Executable[] calls = {
                () -> processor.cropImage(image, (Rect) null),
                () -> processor.cropImage(image, (Quadrilateral) null),
                () -> processor.cropAndDeskewImage(image, null),
                () -> processor.cropImage(image, missingPoint),
                () -> processor.cropAndDeskewImage(image, missingPoint, 4, 4, 1),
            };
            for (Executable call : calls) {
                assertThrows(NullPointerException.class, call);
            }
        } finally {
            missingPoint.close();
        }
    }

    @Test
    void deskewingAnAxisAlignedQuadrilateralIsACropAndTheCountsPickItsSizes() {
        ImageData image = Images.noise(12, 9, RGB_888, 8);
        try (Quadrilateral square = quad(2, 1, 8, 1, 8, 6, 2, 6);
                ImageDataForNative plain = Images.madeBySdk(processor.cropAndDeskewImage(image, square));
                ImageDataForNative padded = Images.madeBySdk(processor.cropAndDeskewImage(image, square, 7, 6, 1));
                ImageDataForNative wide = Images.madeBySdk(processor.cropAndDeskewImage(image, square, 13))) {
            assertArrayEquals(part(image, 2, 1, 7, 6), Images.rows(plain));
            assertArrayEquals(part(image, 1, 0, 9, 8), Images.rows(padded));
            assertEquals(13, wide.getWidth());
            assertEquals(6, wide.getHeight());
            // Any count but 3 to 6 gives null and raises nothing.
            assertNull(NativeCalls.call(ImageProcessor.class, "nativeCropAndDeskewImage",
                    new Class<?>[] {ImageData.class, Quadrilateral.class, int.class, int.class, int.class, int.class},
                    image, square, 0, 0, 0, 7));
        }
    }

    // A linear symbol turned by 30 degrees on a larger page is read again once its quadrilateral is
    // cropped and deskewed.
    @Test
    void aRotatedBarcodeDeskewedByItsQuadrilateralIsReadAgain() {
        String text = "DESKEW-2024";
        BarcodeControl.Image symbol = BarcodeControl.encodeText(CODE_128, text);
        BufferedImage upright = new BufferedImage(symbol.width, symbol.height, BufferedImage.TYPE_BYTE_GRAY);
        upright.getRaster().setPixels(0, 0, symbol.width, symbol.height, toInts(symbol.pixels));
        int size = (int) Math.ceil(Math.hypot(symbol.width, symbol.height)) + 40;
        BufferedImage page = new BufferedImage(size, size, BufferedImage.TYPE_BYTE_GRAY);
        Graphics2D graphics = page.createGraphics();
        graphics.setColor(Color.WHITE);
        graphics.fillRect(0, 0, size, size);
        graphics.setRenderingHint(RenderingHints.KEY_INTERPOLATION, RenderingHints.VALUE_INTERPOLATION_BILINEAR);
        AffineTransform turn = AffineTransform.getRotateInstance(Math.toRadians(30), size / 2.0, size / 2.0);
        turn.translate((size - symbol.width) / 2.0, (size - symbol.height) / 2.0);
        graphics.drawImage(upright, turn, null);
        graphics.dispose();
        byte[] pixels = new byte[size * size];
        page.getRaster().getDataElements(0, 0, size, size, pixels);
        ImageData rotated = new ImageData(pixels, size, size, size, GRAYSCALED, 0, null);

        double[][] corners = {{0, 0}, {symbol.width - 1, 0}, {symbol.width - 1, symbol.height - 1},
            {0, symbol.height - 1}};
        int[] xy = new int[8];
        for (int i = 0; i < 4; i++) {
            Point2D at = turn.transform(new Point2D.Double(corners[i][0], corners[i][1]), null);
            xy[2 * i] = (int) Math.round(at.getX());
            xy[2 * i + 1] = (int) Math.round(at.getY());
        }
        try (OrvantaRouter router = new OrvantaRouter();
                Quadrilateral location = quad(xy);
                ImageDataForNative deskewed = Images.madeBySdk(processor.cropAndDeskewImage(rotated, location));
                CapturedResult result = router.capture(deskewed)) {
            assertTrue(Math.abs(deskewed.getWidth() - symbol.width) <= 1, "width " + deskewed.getWidth());
            assertTrue(Math.abs(deskewed.getHeight() - symbol.height) <= 1, "height " + deskewed.getHeight());
            assertEquals(0, result.getErrorCode(), result.getErrorString());
            try (DecodedBarcodesResult decoded = result.getDecodedBarcodesResult()) {
                assertEquals(1, decoded.getItemsCount());
                try (BarcodeResultItem barcode = decoded.getItem(0)) {
                    assertEquals(text, barcode.getText());
                }
            }
        }
    }

    private static int[] toInts(byte[] bytes) {
        int[] values = new int[bytes.length];
        for (int i = 0; i < bytes.length; i++) {
            values[i] = bytes[i] & 0xFF;
        }
        return values;
    }

    // --- gray and binary conversions ---

    static Stream<Arguments> grayWeights() {
        return Stream.of(
                Arguments.of("red alone", 1f, 0f, 0f, 0),
                Arguments.of("green alone", 0f, 1f, 0f, 0),
                Arguments.of("blue alone", 0f, 0f, 1f, 0),
                Arguments.of("defaults", 0.3f, 0.59f, 0.11f, 1),
                Arguments.of("saturating", 0.9f, 0.9f, 0.9f, 1),
                Arguments.of("weights of 1e7", 1e7f, 1e7f, 1e7f, 0),
                Arguments.of("a weight of -1e7", -1e7f, 0f, 0f, 0),
                Arguments.of("the largest floats against each other", Float.MAX_VALUE, -Float.MAX_VALUE, 0f, 0),
                Arguments.of("a tiny weight", Float.MIN_VALUE, 0f, 0f, 0));
    }

    // Alpha plays no part; results are held to [0, 255] whatever finite weights; a weight of 1 gives
    // its channel exactly, others round to within 1.
    @ParameterizedTest(name = "{0}")
    @MethodSource("grayWeights")
    void grayFollowsItsWeights(String name, float r, float g, float b, int tolerance) {
        for (int format : new int[] {RGB_888, ARGB_8888}) {
            ImageData image = Images.noise(16, 8, format, 11);
            int first = format == ARGB_8888 ? 1 : 0;
            ImageData made = "defaults".equals(name) ? processor.convertToGray(image)
                    : processor.convertToGray(image, r, g, b);
            try (ImageDataForNative gray = Images.madeBySdk(made)) {
                assertEquals(GRAYSCALED, gray.getImagePixelFormat());
                byte[] bytes = gray.getBytes();
                byte[] source = image.getBytes();
                for (int y = 0; y < 8; y++) {
                    for (int x = 0; x < 16; x++) {
                        double weighted = (double) r * Images.sample(image, source, x, y, first)
                                + (double) g * Images.sample(image, source, x, y, first + 1)
                                + (double) b * Images.sample(image, source, x, y, first + 2);
                        long expected = Math.max(0, Math.min(255, Math.round(weighted)));
                        int actual = Images.sample(gray, bytes, x, y, 0);
                        assertTrue(Math.abs(expected - actual) <= tolerance,
                                name + " at " + x + "," + y + ": " + expected + " vs " + actual);
                    }
                }
            }
        }
    }

    private static int[] gradient(int width, int height) {
        int[] values = new int[width * height];
        for (int i = 0; i < values.length; i++) {
            values[i] = i % width;
        }
        return values;
    }

    @Test
    void globalBinarisationIsWhiteExactlyAboveTheThreshold() {
        ImageData ramp = Images.gray(256, 2, gradient(256, 2));
        try (ImageDataForNative plain = Images.madeBySdk(processor.convertToBinaryGlobal(ramp, 100));
                ImageDataForNative inverted = Images.madeBySdk(processor.convertToBinaryGlobal(ramp, 100, true))) {
            assertEquals(BINARY, plain.getImagePixelFormat());
            assertEquals(BINARY, inverted.getImagePixelFormat());
            byte[] bits = plain.getBytes();
            byte[] invertedBits = inverted.getBytes();
            for (int y = 0; y < 2; y++) {
                for (int x = 0; x < 256; x++) {
                    assertEquals(x > 100, Images.white(plain, bits, x, y), "at " + x);
                    assertEquals(x <= 100, Images.white(inverted, invertedBits, x, y), "inverted at " + x);
                }
            }
        }
    }

    @Test
    void otsuSplitsTwoLevelsOfAnyLayoutAndLocalBinarisationFindsDarkLinesOnAGradient() {
        Random random = new Random(5);
        int[] twoLevels = new int[40 * 10];
        boolean[] bright = new boolean[twoLevels.length];
        for (int i = 0; i < twoLevels.length; i++) {
            bright[i] = random.nextBoolean();
            twoLevels[i] = (bright[i] ? 190 : 40) + random.nextInt(21) - 10;
        }
        // Dark one-pixel lines every 8 columns on a background that brightens from 60 to 220.
        int[] lined = new int[64 * 16];
        for (int i = 0; i < lined.length; i++) {
            int x = i % 64;
            lined[i] = 60 + x * 160 / 63 - (x % 8 == 3 ? 50 : 0);
        }
        try (ImageDataForNative otsu = Images.madeBySdk(
                    processor.convertToBinaryGlobal(Images.gray(40, 10, twoLevels)));
                ImageDataForNative local = Images.madeBySdk(
                    processor.convertToBinaryLocal(Images.gray(64, 16, lined), 15, 10));
                ImageDataForNative byDefault = Images.madeBySdk(
                    processor.convertToBinaryLocal(Images.noise(9, 9, RGB_888, 3)))) {
            byte[] bits = otsu.getBytes();
            for (int i = 0; i < twoLevels.length; i++) {
                assertEquals(bright[i], Images.white(otsu, bits, i % 40, i / 40), "otsu at " + i);
            }
            byte[] localBits = local.getBytes();
            for (int i = 0; i < lined.length; i++) {
                assertEquals(i % 64 % 8 != 3, Images.white(local, localBits, i % 64, i / 64), "local at " + i);
            }
            assertEquals(BINARY, byDefault.getImagePixelFormat());
            assertEquals(9, byDefault.getWidth());
        }
    }

    /** How many of the block's rows (or columns) around `center` fall on `index`, the image continued by its border. */
    private static long times(long center, long radius, int index, int size) {
        long low = center - radius;
        long high = center + radius;
        if (size == 1) {
            return high - low + 1;
        }
        if (index == 0) {
            return Math.max(0, Math.min(high, 0) - low + 1);
        }
        if (index == size - 1) {
            return Math.max(0, high - Math.max(low, size - 1) + 1);
        }
        return low <= index && index <= high ? 1 : 0;
    }

    static Stream<Arguments> localBlocks() {
        return Stream.of(
                Arguments.of(13, 7, 3, 0, false), Arguments.of(13, 7, 5, 7, false), Arguments.of(13, 7, 15, -9, false),
                Arguments.of(13, 7, 29, 3, true), Arguments.of(13, 7, 1001, 0, false),
                Arguments.of(13, 7, (1 << 27) + 1, 255, false), Arguments.of(13, 7, (1 << 27) + 1, -255, true),
                Arguments.of(1, 9, 7, 2, false), Arguments.of(9, 1, 99, -1, false), Arguments.of(1, 1, 3, 0, false));
    }

    // Every pixel against the exact mean of its block, the image continued past its borders by its
    // border pixels, whatever the block's size against the image's.
    @ParameterizedTest(name = "{0}x{1}, block {2}, compensation {3}, inverted {4}")
    @MethodSource("localBlocks")
    void localBinarisationComparesEachPixelWithTheExactMeanOfItsBlock(int width, int height, int block,
            int compensation, boolean invert) {
        Random random = new Random(block * 31L + width);
        int[] values = new int[width * height];
        for (int i = 0; i < values.length; i++) {
            values[i] = random.nextInt(256);
        }
        try (ImageDataForNative binary = Images.madeBySdk(
                processor.convertToBinaryLocal(Images.gray(width, height, values), block, compensation, invert))) {
            byte[] bits = binary.getBytes();
            long radius = block / 2;
            for (int y = 0; y < height; y++) {
                for (int x = 0; x < width; x++) {
                    long sum = 0;
                    for (int row = 0; row < height; row++) {
                        long rows = times(y, radius, row, height);
                        for (int column = 0; column < width && rows > 0; column++) {
                            sum += rows * times(x, radius, column, width) * values[row * width + column];
                        }
                    }
                    boolean above = (values[y * width + x] + (long) compensation) * block * block > sum;
                    assertEquals(above != invert, Images.white(binary, bits, x, y), "at " + x + "," + y);
                }
            }
        }
    }

    // --- adjustments and filters ---

    static Stream<Arguments> adjustments() {
        Function<ImageProcessor, Function<ImageData, ImageData>> brighter = p -> i -> p.adjustBrightness(i, 20);
        return Stream.of(
                Arguments.of("brightness +20", (Adjust) (p, i) -> p.adjustBrightness(i, 20), 100, 151),
                Arguments.of("brightness -100", (Adjust) (p, i) -> p.adjustBrightness(i, -100), 100, 0),
                Arguments.of("brightness +100", (Adjust) (p, i) -> p.adjustBrightness(i, 100), 100, 255),
                Arguments.of("contrast +100", (Adjust) (p, i) -> p.adjustContrast(i, 100), 100, 72),
                Arguments.of("contrast -100", (Adjust) (p, i) -> p.adjustContrast(i, -100), 30, 128),
                Arguments.of("contrast 0", (Adjust) (p, i) -> p.adjustContrast(i, 0), 30, 30),
                Arguments.of("smooth", (Adjust) (p, i) -> p.filterImage(i, ImageProcessor.FILTER_SMOOTH), 77, 77),
                Arguments.of("sharpen", (Adjust) (p, i) -> p.filterImage(i, ImageProcessor.FILTER_SHARPEN), 77, 77),
                Arguments.of("high pass", (Adjust) (p, i) -> p.filterImage(i, ImageProcessor.FILTER_HIGH_PASS), 77, 0));
    }

    @FunctionalInterface
    interface Adjust {
        ImageData apply(ImageProcessor processor, ImageData image);
    }

    // On a uniform image every colour channel takes the same new value; alpha is kept.
    @ParameterizedTest(name = "{0}")
    @MethodSource("adjustments")
    void adjustmentsAndFiltersChangeTheColourChannelsOnly(String name, Adjust adjust, int before, int after) {
        ImageData image = Images.filled(6, 5, ARGB_8888, before);
        image.getBytes()[0] = 77;
        try (ImageDataForNative made = Images.madeBySdk(adjust.apply(processor, image))) {
            assertEquals(ARGB_8888, made.getImagePixelFormat());
            byte[] bytes = made.getBytes();
            assertEquals(77, bytes[0] & 0xFF, "alpha kept");
            for (int i = 1; i < bytes.length; i++) {
                if (i % 4 == 0) {
                    assertEquals(255, bytes[i] & 0xFF, "alpha at " + i);
                } else {
                    assertEquals(after, bytes[i] & 0xFF, name + " at " + i);
                }
            }
        }
    }

    @Test
    void filtersSpreadOrSingleOutALonePoint() {
        int[] values = new int[5 * 5];
        values[12] = 90;
        ImageData point = Images.gray(5, 5, values);
        try (ImageDataForNative smooth = Images.madeBySdk(processor.filterImage(point, ImageProcessor.FILTER_SMOOTH));
                ImageDataForNative edges = Images.madeBySdk(
                    processor.filterImage(point, ImageProcessor.FILTER_HIGH_PASS))) {
            assertEquals(10, smooth.getBytes()[6] & 0xFF);
            assertEquals(10, smooth.getBytes()[12] & 0xFF);
            assertEquals(0, smooth.getBytes()[0] & 0xFF);
            assertEquals(255, edges.getBytes()[12] & 0xFF);
            assertEquals(0, edges.getBytes()[7] & 0xFF);
        }
    }

    // --- fixed messages ---

    static Stream<Arguments> fixedMessages() {
        ImageData image = Images.noise(4, 4, RGB_888, 2);
        Class<?>[] gray = {ImageData.class, float.class, float.class, float.class, int.class};
        Class<?>[] global = {ImageData.class, int.class, boolean.class, int.class};
        Class<?>[] local = {ImageData.class, int.class, int.class, boolean.class, int.class};
        return Stream.of(
                Arguments.of("brightness above 100", (Executable) () -> new ImageProcessor().adjustBrightness(image, 101),
                        "Failed to adjust brightness."),
                Arguments.of("brightness of no image", (Executable) () -> new ImageProcessor().adjustBrightness(null, 1),
                        "Failed to adjust brightness."),
                Arguments.of("contrast below -100", (Executable) () -> new ImageProcessor().adjustContrast(image, -101),
                        "Failed to adjust contrast."),
                Arguments.of("unknown filter", (Executable) () -> new ImageProcessor().filterImage(image, 3),
                        "Failed to filter image."),
                Arguments.of("weight that is no number",
                        (Executable) () -> new ImageProcessor().convertToGray(image, Float.NaN, 0f, 0f),
                        "Failed to convert image to gray."),
                Arguments.of("gray count 3",
                        (Executable) () -> NativeCalls.call(ImageProcessor.class, "nativeConvertToGray", gray, image,
                                1f, 0f, 0f, 3),
                        "Failed to convert image to gray."),
                Arguments.of("threshold above 255",
                        (Executable) () -> new ImageProcessor().convertToBinaryGlobal(image, 256),
                        "Failed to convert image to binary global."),
                Arguments.of("global count 5",
                        (Executable) () -> NativeCalls.call(ImageProcessor.class, "nativeConvertToBinaryGlobal", global,
                                image, 100, false, 5),
                        "Failed to convert image to binary global."),
                Arguments.of("even block size",
                        (Executable) () -> new ImageProcessor().convertToBinaryLocal(image, 4),
                        "Failed to convert image to binary local."),
                Arguments.of("block past the longest side an image may have",
                        (Executable) () -> new ImageProcessor().convertToBinaryLocal(image, (1 << 27) + 3),
                        "Failed to convert image to binary local."),
                Arguments.of("block of the largest int",
                        (Executable) () -> new ImageProcessor().convertToBinaryLocal(image, Integer.MAX_VALUE),
                        "Failed to convert image to binary local."),
                Arguments.of("local count 1",
                        (Executable) () -> NativeCalls.call(ImageProcessor.class, "nativeConvertToBinaryLocal", local,
                                image, 5, 0, false, 1),
                        "Failed to convert image to binary local."));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("fixedMessages")
    void noImageFromTheSdkRaisesTheFixedMessage(String name, Executable call, String message) {
        NullPointerException raised = assertThrows(NullPointerException.class, call);
        assertEquals(message, raised.getMessage());
    }

    @Test
    void theCountsOfTheConvertersPickTheirDefaults() {
        ImageData ramp = Images.gray(256, 1, gradient(256, 1));
        Class<?>[] global = {ImageData.class, int.class, boolean.class, int.class};
        // Count 3 takes the threshold and leaves the flag false; count 4 takes the flag as well.
        try (ImageDataForNative three = Images.madeBySdk((ImageData) NativeCalls.call(ImageProcessor.class,
                    "nativeConvertToBinaryGlobal", global, ramp, 200, true, 3));
                ImageDataForNative four = Images.madeBySdk((ImageData) NativeCalls.call(ImageProcessor.class,
                    "nativeConvertToBinaryGlobal", global, ramp, 200, true, 4))) {
            assertTrue(Images.white(three, three.getBytes(), 201, 0));
            assertTrue(!Images.white(four, four.getBytes(), 201, 0));
        }
    }
}
