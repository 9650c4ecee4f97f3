package com.zembrix.settings;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertInstanceOf;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.zembrix.core.ErrorCode;
import com.zembrix.core.basic_structures.CapturedResultItem;
import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.OriginalImageResultItem;
import com.zembrix.core.basic_structures.Point;
import com.zembrix.core.basic_structures.Quadrilateral;
import com.zembrix.kex.BarcodeFormat;
import com.zembrix.kex.BarcodeResultItem;
import com.zembrix.kex.OneDCodeDetails;
import com.zembrix.pul.CapturedResult;
import com.zembrix.pul.OrvantaException;
import com.zembrix.pul.OrvantaRouter;
import com.zembrix.pul.SimplifiedOrvantaSettings;
import com.zembrix.test.BarcodeControl;
import com.zembrix.test.Shapes;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Set;
import java.util.TreeSet;
import java.util.function.Consumer;
import java.util.stream.Collectors;
import java.util.stream.IntStream;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/** What the settings of a template change in the captures that run it. */
class SettingsCaptureTest {
    static final long CODE_39 = BarcodeFormat.BF_CODE_39;
    static final long CODE_128 = BarcodeFormat.BF_CODE_128;
    static final long EAN_13 = BarcodeFormat.BF_EAN_13;
    static final long QR_CODE = BarcodeFormat.BF_QR_CODE;

    /** A barcode that a capture found: its text, its format and the bounds of its location. */
    record Found(String text, String format, int left, int top, int right, int bottom) {
    }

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

    private void set(Consumer<SimplifiedOrvantaSettings> change) {
        SimplifiedOrvantaSettings settings = router.getSimplifiedSettings("Default");
        change.accept(settings);
        router.updateSettings("Default", settings);
    }

    private static List<Found> barcodes(CapturedResult result) {
        List<Found> found = new ArrayList<>();
        for (int i = 0; i < result.getItemsCount(); i++) {
            try (CapturedResultItem item = result.getItem(i)) {
                if (!(item instanceof BarcodeResultItem)) {
                    continue;
                }
                BarcodeResultItem barcode = (BarcodeResultItem) item;
                try (Quadrilateral location = barcode.getLocation()) {
                    int left = Integer.MAX_VALUE;
                    int top = Integer.MAX_VALUE;
                    int right = Integer.MIN_VALUE;
                    int bottom = Integer.MIN_VALUE;
                    for (Point point : location.points) {
                        left = Math.min(left, point.getX());
                        top = Math.min(top, point.getY());
                        right = Math.max(right, point.getX());
                        bottom = Math.max(bottom, point.getY());
                    }
                    found.add(new Found(barcode.getText(), barcode.getFormatString(), left, top, right, bottom));
                }
            }
        }
        return found;
    }

    private List<Found> capture(ImageData image) {
        try (CapturedResult result = router.capture(image, "Default")) {
            assertEquals(0, result.getErrorCode(), result.getErrorString());
            return barcodes(result);
        }
    }

    private static Set<String> texts(List<Found> found) {
        return found.stream().map(Found::text).collect(Collectors.toCollection(TreeSet::new));
    }

    // A QR code above a Code 128; no side longer than the decoder's own downscaling threshold.
    private static final String QR_TEXT = "QR over 128";
    private static final String CODE_128_TEXT = "UNDER-QR-77";

    private static ImageData qrAbove128() {
        return new Canvas(460, 400)
                .put(BarcodeControl.encodeText(QR_CODE, QR_TEXT), 20, 10, 1)
                .put(BarcodeControl.encodeText(CODE_128, CODE_128_TEXT), 30, 280, 1)
                .image();
    }

    static Stream<Arguments> formatMasks() {
        return Stream.of(
                Arguments.of(-1L, Set.of(QR_TEXT, CODE_128_TEXT)),
                Arguments.of(QR_CODE | CODE_128, Set.of(QR_TEXT, CODE_128_TEXT)),
                Arguments.of(CODE_128, Set.of(CODE_128_TEXT)),
                Arguments.of(QR_CODE | EAN_13, Set.of(QR_TEXT)),
                Arguments.of(0L, Set.of()));
    }

    @ParameterizedTest
    @MethodSource("formatMasks")
    void theFormatsRestrictWhatIsDecoded(long formats, Set<String> expected) {
        set(s -> s.barcodeSettings.barcodeFormatIds = formats);
        assertEquals(expected, texts(capture(qrAbove128())));
    }

    static Stream<Arguments> textFilters() {
        return Stream.of(
                Arguments.of("nothing", (Consumer<SimplifiedOrvantaSettings>) s -> { }, Set.of("AB12", "XY7", "AB123456")),
                Arguments.of("pattern", (Consumer<SimplifiedOrvantaSettings>) s ->
                        s.barcodeSettings.barcodeTextRegExPattern = "AB\\d+", Set.of("AB12", "AB123456")),
                Arguments.of("pattern of the whole text", (Consumer<SimplifiedOrvantaSettings>) s ->
                        s.barcodeSettings.barcodeTextRegExPattern = "B1", Set.of()),
                Arguments.of("length", (Consumer<SimplifiedOrvantaSettings>) s ->
                        s.barcodeSettings.minBarcodeTextLength = 4, Set.of("AB12", "AB123456")),
                Arguments.of("pattern and length", (Consumer<SimplifiedOrvantaSettings>) s -> {
                    s.barcodeSettings.barcodeTextRegExPattern = "AB.*";
                    s.barcodeSettings.minBarcodeTextLength = 5;
                }, Set.of("AB123456")),
                Arguments.of("confidence", (Consumer<SimplifiedOrvantaSettings>) s ->
                        s.barcodeSettings.minResultConfidence = 100, Set.of("AB12", "XY7", "AB123456")));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("textFilters")
    void textFiltersDropWhatTheyRefuse(String what, Consumer<SimplifiedOrvantaSettings> change, Set<String> expected) {
        ImageData image = new Canvas(440, 400)
                .put(BarcodeControl.encodeText(CODE_128, "AB12"), 20, 0, 1)
                .put(BarcodeControl.encodeText(CODE_128, "XY7"), 20, 140, 1)
                .put(BarcodeControl.encodeText(CODE_128, "AB123456"), 20, 290, 1)
                .image();
        set(change);
        assertEquals(expected, texts(capture(image)));
    }

    @Test
    void theExpectedCountBoundsHowManyAreGiven() {
        ImageData image = new Canvas(440, 400)
                .put(BarcodeControl.encodeText(CODE_128, "AB12"), 20, 0, 1)
                .put(BarcodeControl.encodeText(CODE_128, "XY7"), 20, 140, 1)
                .put(BarcodeControl.encodeText(CODE_128, "AB123456"), 20, 290, 1)
                .image();
        set(s -> s.barcodeSettings.expectedBarcodesCount = 2);
        List<Found> found = capture(image);
        assertEquals(2, found.size());
        assertTrue(Set.of("AB12", "XY7", "AB123456").containsAll(texts(found)));
    }

    static Stream<Arguments> regions() {
        return Stream.of(
                Arguments.of(1, new int[] {0, 0, 100, 0, 100, 60, 0, 60}, QR_TEXT),
                Arguments.of(1, new int[] {0, 65, 100, 65, 100, 100, 0, 100}, CODE_128_TEXT),
                Arguments.of(0, new int[] {0, 0, 459, 0, 459, 250, 0, 250}, QR_TEXT),
                Arguments.of(0, new int[] {0, 260, 459, 260, 459, 399, 0, 399}, CODE_128_TEXT),
                // Cut across the rows: the Code 128 loses its end, the QR code is read whole.
                Arguments.of(0, new int[] {0, 0, 300, 0, 300, 399, 0, 399}, QR_TEXT),
                Arguments.of(1, new int[] {3, 0, 66, 0, 66, 100, 3, 100}, QR_TEXT),
                // Not a rectangle: the bounding rectangle holds both, the region only the QR code.
                Arguments.of(0, new int[] {0, 0, 459, 0, 459, 10, 0, 399}, QR_TEXT));
    }

    // Only the region is read; what is found there is located in the whole image's pixels.
    @ParameterizedTest
    @MethodSource("regions")
    void aRegionOfInterestLimitsWhereBarcodesAreRead(int percent, int[] points, String expected) {
        set(s -> {
            s.roiMeasuredInPercentage = percent;
            s.roi = Shapes.quad(points);
        });
        List<Found> found = capture(qrAbove128());
        assertEquals(Set.of(expected), texts(found));
        Found barcode = found.get(0);
        if (expected.equals(CODE_128_TEXT)) {
            assertTrue(barcode.left() >= 30 && barcode.right() < 430, barcode.toString());
            assertTrue(barcode.top() >= 280 && barcode.bottom() < 380, barcode.toString());
        } else {
            assertTrue(barcode.left() >= 20 && barcode.right() < 260, barcode.toString());
            assertTrue(barcode.top() >= 10 && barcode.bottom() < 250, barcode.toString());
        }
    }

    static Stream<Arguments> regionsOfOtherThanFourPoints() {
        List<Arguments> cases = new ArrayList<>();
        for (int count = 0; count <= 9; count++) {
            if (count != 8) {
                String points = IntStream.range(0, count).mapToObj(i -> i % 2 == 0 ? "0" : "60")
                        .collect(Collectors.joining(", ", "[", "]"));
                for (boolean fromFile : new boolean[] {false, true}) {
                    cases.add(Arguments.of(points, fromFile));
                }
            }
        }
        return cases.stream();
    }

    // A region missing coordinates would read where they fall as 0, finding nothing in any capture:
    // the settings are refused as they load, naming the region, and the templates stay.
    @ParameterizedTest(name = "{0}, from a file: {1}")
    @MethodSource("regionsOfOtherThanFourPoints")
    void aRegionOfOtherThanFourPointsIsRefusedAsTheSettingsLoad(String points, boolean fromFile, @TempDir Path dir)
            throws IOException {
        String text = "{\"Templates\": [{\"Name\": \"Default\", \"RegionOfInterest\": {\"Points\": " + points
                + "}}]}";
        Path file = Files.writeString(dir.resolve("region.json"), text);
        String before = router.outputSettings(null, true);
        OrvantaException e = assertThrows(OrvantaException.class, () -> {
            if (fromFile) {
                router.initSettingsFromFile(file.toString());
            } else {
                router.initSettings(text);
            }
        });
        assertEquals(ErrorCode.EC_JSON_TYPE_INVALID, e.getErrorCode());
        assertEquals("\"Points\" of \"RegionOfInterest\" of template \"Default\" must be an array of 8 integers, "
                + "x and y of each point.", e.getMessage());
        assertEquals(before, router.outputSettings(null, true));
        assertEquals(Set.of(QR_TEXT, CODE_128_TEXT), texts(capture(qrAbove128())));
    }

    @Test
    void theOriginalImageComesWhenTheTemplateAsksForIt() {
        ImageData image = qrAbove128();
        for (int output : new int[] {1, 0}) {
            set(s -> s.outputOriginalImage = output);
            try (CapturedResult result = router.capture(image, "Default")) {
                assertEquals(2 + output, result.getItemsCount());
                if (output == 1) {
                    try (CapturedResultItem first = result.getItem(0)) {
                        OriginalImageResultItem original = assertInstanceOf(OriginalImageResultItem.class, first);
                        assertArrayEquals(image.getBytes(), original.getImageData().getBytes());
                    }
                }
            }
        }
    }

    // A 1200-pixel square: a QR code of 5-pixel modules and one of 12-pixel modules.
    @Test
    void largeImagesAreScaledDownPastTheThreshold() {
        ImageData image = new Canvas(1200, 1200)
                .put(BarcodeControl.encodeText(QR_CODE, "small QR"), 40, 40, 1)
                .put(BarcodeControl.encodeText(QR_CODE, "big QR"), 500, 500, 2)
                .image();
        assertEquals(Set.of("small QR", "big QR"), texts(capture(image)));
        set(s -> s.barcodeSettings.scaleDownThreshold = 0);
        assertEquals(Set.of("small QR", "big QR"), texts(capture(image)));

        // Scaled to a twelfth, the small code's modules are smaller than a pixel; the big one is
        // still read, and located in the image's own pixels.
        set(s -> s.barcodeSettings.scaleDownThreshold = 100);
        List<Found> found = capture(image);
        assertEquals(Set.of("big QR"), texts(found));
        Found big = found.get(0);
        assertTrue(big.left() >= 500 && big.top() >= 500 && big.right() < 980 && big.bottom() < 980, big.toString());
    }

    @Test
    void aCaptureThatRunsOutOfTimeSaysSoAndKeepsNoBarcode() {
        set(s -> s.timeout = 0);
        try (CapturedResult result = router.capture(qrAbove128(), "Default")) {
            assertEquals(-10026, result.getErrorCode());
            assertEquals("The capture ran out of time before its tasks ended.", result.getErrorString());
            assertTrue(barcodes(result).isEmpty());
        }
        set(s -> s.timeout = 60000);
        assertEquals(2, capture(qrAbove128()).size());
    }

    // Options that only the template's text holds reach the decoder, and outlive an update.
    @Test
    void code39ExtendedModeComesFromTheTemplate() {
        assertEquals(0, router.initSettings("{\"Templates\": [{\"Name\": \"Default\"}, {\"Name\": \"Extended\","
                + " \"BarcodeReaderSettings\": {\"Code39ExtendedMode\": 1}}]}").getErrorCode());
        SimplifiedOrvantaSettings settings = router.getSimplifiedSettings("Extended");
        settings.timeout = 30000;
        router.updateSettings("Extended", settings);
        ImageData image = new Canvas(440, 140).put(BarcodeControl.encodeText(CODE_39, "+A+B+C"), 20, 20, 1).image();
        assertEquals(Set.of("+A+B+C"), texts(capture(image)));
        try (CapturedResult result = router.capture(image, "Extended")) {
            assertEquals(Set.of("abc"), texts(barcodes(result)));
        }
    }

    // An EAN-13 symbol, alone or followed by the two-digit add-on "12".
    private static ImageData ean13(boolean withAddOn) {
        String main = Canvas.modules(BarcodeControl.encodeText(EAN_13, "5901234123457"), 95);
        // Guard, the L patterns of 1 and 2 (12 is a multiple of 4), with the separator between.
        String addOn = "1011" + "0011001" + "01" + "0010011";
        Canvas canvas = new Canvas(440, 120).bars(main, 30, 20, 3, 80);
        if (withAddOn) {
            canvas.bars(addOn, 30 + (95 + 9) * 3, 30, 3, 70);
        }
        return canvas.image();
    }

    static Stream<Arguments> addOnModes() {
        return Stream.of(
                // Unset, the add-on is not read: it is an explicit choice.
                Arguments.of(null, Set.of("5901234123457"), Set.of("5901234123457")),
                Arguments.of("Ignore", Set.of("5901234123457"), Set.of("5901234123457")),
                Arguments.of("Read", Set.of("5901234123457 12"), Set.of("5901234123457")),
                Arguments.of("Require", Set.of("5901234123457 12"), Set.of()));
    }

    @ParameterizedTest
    @MethodSource("addOnModes")
    void eanAddOnsAreHandledAsTheTemplateSays(String mode, Set<String> withAddOn, Set<String> without) {
        String addOn = mode == null ? "" : "\"EanUpcAddOn\": \"" + mode + "\"";
        assertEquals(0, router.initSettings("{\"Templates\": [{\"Name\": \"Default\", \"BarcodeReaderSettings\":"
                + " {" + addOn + "}}]}").getErrorCode());
        set(s -> s.barcodeSettings.barcodeFormatIds = EAN_13);
        assertEquals(withAddOn, texts(capture(ean13(true))));
        assertEquals(without, texts(capture(ean13(false))));
    }

    @Test
    void theCheckDigitIsTheMainSymbolsWithAnAddOn() {
        assertEquals(0, router.initSettings("{\"Templates\": [{\"Name\": \"Default\", \"BarcodeReaderSettings\":"
                + " {\"EanUpcAddOn\": \"Read\"}}]}").getErrorCode());
        try (CapturedResult result = router.capture(ean13(true), "Default")) {
            assertEquals(1, result.getItemsCount());
            try (BarcodeResultItem item = (BarcodeResultItem) result.getItem(0)) {
                assertEquals("5901234123457 12", item.getText());
                assertArrayEquals(new byte[] {'7'}, ((OneDCodeDetails) item.getDetails()).checkDigitBytes);
            }
        }
    }
}
