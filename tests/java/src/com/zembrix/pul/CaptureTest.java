package com.zembrix.pul;

import static com.zembrix.pul.ImageFixtures.ARGB_8888;
import static com.zembrix.pul.ImageFixtures.GRAYSCALED;
import static com.zembrix.pul.ImageFixtures.RGB_888;
import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertInstanceOf;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.zembrix.core.basic_structures.CapturedResultItem;
import com.zembrix.core.basic_structures.FileImageTag;
import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.ImageTag;
import com.zembrix.core.basic_structures.OriginalImageResultItem;
import com.zembrix.test.StoredPictures;
import java.awt.image.BufferedImage;
import java.io.IOException;
import java.lang.reflect.Field;
import java.lang.reflect.Method;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Random;
import java.util.function.Function;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

class CaptureTest {
    // The capturing template asks for the original image; "Plain" does not.
    private static final String SETTINGS = "{\"Templates\": [{\"Name\": \"WithImage\", \"OutputOriginalImage\": 1},"
            + " {\"Name\": \"Plain\"}]}";

    @TempDir
    Path dir;

    private OrvantaRouter router;

    @BeforeEach
    void createRouter() {
        router = new OrvantaRouter();
        assertEquals(0, router.initSettings(SETTINGS).getErrorCode());
    }

    @AfterEach
    void closeRouter() {
        router.close();
    }

    private Path write(String name, byte[] bytes) throws IOException {
        Path path = dir.resolve(name);
        Files.write(path, bytes);
        return path;
    }

    /** The image the result holds as its only item, or null when it holds no item. */
    private static ImageData originalImage(CapturedResult result) {
        if (result.getItemsCount() == 0) {
            return null;
        }
        assertEquals(1, result.getItemsCount());
        try (CapturedResultItem item = result.getItem(0)) {
            OriginalImageResultItem original = assertInstanceOf(OriginalImageResultItem.class, item);
            return original.getImageData();
        }
    }

    private static void assertSameImage(ImageData expected, ImageData actual) {
        assertNotNull(actual);
        assertEquals(expected.getWidth(), actual.getWidth());
        assertEquals(expected.getHeight(), actual.getHeight());
        assertEquals(expected.getStride(), actual.getStride());
        assertEquals(expected.getImagePixelFormat(), actual.getImagePixelFormat());
        assertEquals(0, actual.getOrientation());
        assertArrayEquals(expected.getBytes(), actual.getBytes());
    }

    enum Source {
        FILE, BYTES, IMAGE_DATA
    }

    static Stream<Arguments> formatsAndSources() {
        List<Arguments> cases = new ArrayList<>();
        for (String format : List.of("png", "jpeg", "bmp")) {
            for (Source source : Source.values()) {
                cases.add(Arguments.of(format, source));
            }
        }
        return cases.stream();
    }

    // A JPEG is compared with what the JDK's decoder reads from the same bytes.
    @ParameterizedTest(name = "{0} from {1}")
    @MethodSource("formatsAndSources")
    void captureGivesTheImageBackWhenTheTemplateAsksForIt(String format, Source source) throws IOException {
        byte[] encoded = ImageFixtures.encode(ImageFixtures.colourImage(37, 23, 7), format);
        Path path = write("picture." + format, encoded);
        ImageTag sourceTag = new FileImageTag("memory/\uD83D\uDCF7.raw", 4, 9);
        ImageData given = ImageFixtures.pixels(ImageFixtures.decode(encoded), RGB_888, sourceTag);
        Function<String, CapturedResult> capture;
        ImageTag expectedTag;
        switch (source) {
            case FILE:
                String file = path.toString();
                capture = name -> name == null ? router.capture(file) : router.capture(file, name);
                expectedTag = new FileImageTag(path.toString(), 0, 1);
                break;
            case BYTES:
                capture = name -> name == null ? router.capture(encoded) : router.capture(encoded, name);
                expectedTag = new FileImageTag(null, 0, 1);
                break;
            default:
                capture = name -> name == null ? router.capture(given) : router.capture(given, name);
                expectedTag = sourceTag;
                break;
        }
        ImageData expected = ImageFixtures.pixels(ImageFixtures.decode(encoded), RGB_888, null);
        // Without a template name the capturing template runs.
        for (String template : Arrays.asList(null, "WithImage", "Plain")) {
            try (CapturedResult result = capture.apply(template)) {
                assertEquals(0, result.getErrorCode(), result.getErrorString());
                assertEquals("", result.getErrorString());
                assertEquals(expectedTag, result.getOriginalImageTag());
                assertEquals(16, result.getOriginalImageHashId().length());
                ImageData image = originalImage(result);
                if ("Plain".equals(template)) {
                    assertNull(image);
                } else {
                    assertSameImage(expected, image);
                    assertEquals(expectedTag, image.getImageTag());
                }
            }
        }
    }

    static Stream<Arguments> channelLayouts() {
        return Stream.of(
                Arguments.of("gray png", "png", ImageFixtures.grayImage(9, 4, 3), GRAYSCALED),
                Arguments.of("gray jpeg", "jpeg", ImageFixtures.grayImage(16, 8, 3), GRAYSCALED),
                Arguments.of("translucent png", "png", ImageFixtures.translucentImage(5, 6, 3), ARGB_8888),
                Arguments.of("gray tiff", "tiff", ImageFixtures.grayImage(6, 3, 3), GRAYSCALED),
                Arguments.of("colour tiff", "tiff", ImageFixtures.colourImage(6, 3, 3), RGB_888),
                Arguments.of("translucent tiff", "tiff", ImageFixtures.translucentImage(6, 3, 3), ARGB_8888));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("channelLayouts")
    void imagesKeepTheirChannels(String name, String format, BufferedImage image, int pixelFormat) {
        byte[] encoded = ImageFixtures.encode(image, format);
        try (CapturedResult result = router.capture(encoded)) {
            assertEquals(0, result.getErrorCode(), result.getErrorString());
            assertSameImage(ImageFixtures.pixels(ImageFixtures.decode(encoded), pixelFormat, null),
                    originalImage(result));
        }
    }

    @Test
    void everyPageOfATiffGivesAResultWithItsTag() throws IOException {
        List<BufferedImage> pages = List.of(ImageFixtures.colourImage(20, 10, 1), ImageFixtures.grayImage(7, 5, 2),
                ImageFixtures.colourImage(3, 9, 3));
        byte[] encoded = ImageFixtures.encodeTiff(pages);
        Path path = write("pages.tiff", encoded);
        for (boolean fromFile : new boolean[] {true, false}) {
            CapturedResult[] results = fromFile ? router.captureMultiPages(path.toString())
                    : router.captureMultiPages(encoded, "WithImage");
            String filePath = fromFile ? path.toString() : null;
            assertEquals(3, results.length);
            for (int page = 0; page < 3; page++) {
                try (CapturedResult result = results[page]) {
                    assertEquals(0, result.getErrorCode(), result.getErrorString());
                    assertEquals(new FileImageTag(filePath, page, 3), result.getOriginalImageTag());
                    int format = page == 1 ? GRAYSCALED : RGB_888;
                    assertSameImage(ImageFixtures.pixels(pages.get(page), format, null), originalImage(result));
                }
            }
        }
        // A single capture reads the first page.
        try (CapturedResult first = router.capture(path.toString())) {
            assertEquals(new FileImageTag(path.toString(), 0, 3), first.getOriginalImageTag());
            assertSameImage(ImageFixtures.pixels(pages.get(0), RGB_888, null), originalImage(first));
        }
        // A single-page file gives an array of one.
        byte[] png = ImageFixtures.encode(pages.get(2), "png");
        CapturedResult[] single = router.captureMultiPages(png, "Plain");
        assertEquals(1, single.length);
        assertEquals(new FileImageTag(null, 0, 1), single[0].getOriginalImageTag());
        single[0].close();
    }

    // More pages than one native frame may hold local references for: each element's reference
    // must go once it is stored.
    @Test
    void aLongDocumentComesBackWhole() {
        List<BufferedImage> pages = new ArrayList<>();
        for (int page = 0; page < 40; page++) {
            pages.add(ImageFixtures.colourImage(2, 1 + page % 3, page));
        }
        CapturedResult[] results = router.captureMultiPages(ImageFixtures.encodeTiff(pages), "Plain");
        assertEquals(40, results.length);
        for (int page = 0; page < 40; page++) {
            assertEquals(new FileImageTag(null, page, 40), results[page].getOriginalImageTag());
            results[page].close();
        }
    }

    static Stream<Arguments> failures() {
        byte[] random = new byte[4096];
        new Random(11).nextBytes(random);
        random[0] = 'x';
        byte[] png = ImageFixtures.encode(ImageFixtures.colourImage(30, 30, 1), "png");
        byte[] truncatedPng = Arrays.copyOf(png, 60);
        byte[] jpeg = ImageFixtures.encode(ImageFixtures.colourImage(30, 30, 1), "jpeg");
        byte[] truncatedJpeg = Arrays.copyOf(jpeg, 20);
        // Whole, but its data meets an end marker half way.
        byte[] damagedJpeg = ImageFixtures.withMarkerInScanData(jpeg, (byte) 0xD9);
        // A few hundred bytes claiming more pixels than a capture takes; refused before decoding.
        byte[] hugeJpeg = ImageFixtures.progressiveJpegClaiming(ImageFixtures.colourImage(16, 16, 1), 20000, 14000);
        byte[] brokenTiff = {'I', 'I', 42, 0, (byte) 0xFF, (byte) 0xFF, 0, 0};
        // A few hundred kilobytes that took seconds a scan: refused before the scans past the bound.
        BufferedImage white = new BufferedImage(1024, 1024, BufferedImage.TYPE_INT_RGB);
        white.getGraphics().fillRect(0, 0, 1024, 1024);
        byte[] manyScans = StoredPictures.progressiveJpegOfScans(white, 20000);
        String missing = "/nonexistent/\uD83D\uDCF7.png";
        return Stream.of(
                Arguments.of("missing file", -10005, missing,
                        (Function<OrvantaRouter, CapturedResult>) r -> r.capture(missing),
                        (Function<OrvantaRouter, CapturedResult[]>) r -> r.captureMultiPages(missing)),
                // A device would never end: only regular files are read.
                Arguments.of("device", -10006, "/dev/zero is not a regular file",
                        (Function<OrvantaRouter, CapturedResult>) r -> r.capture("/dev/zero"),
                        (Function<OrvantaRouter, CapturedResult[]>) r -> r.captureMultiPages("/dev/zero")),
                Arguments.of("random bytes", -10006, "not supported",
                        (Function<OrvantaRouter, CapturedResult>) r -> r.capture(random),
                        (Function<OrvantaRouter, CapturedResult[]>) r -> r.captureMultiPages(random)),
                // An empty Java array reaches the SDK as no data, like a null one.
                Arguments.of("no bytes", -10002, "null",
                        (Function<OrvantaRouter, CapturedResult>) r -> r.capture(new byte[0]),
                        (Function<OrvantaRouter, CapturedResult[]>) r -> r.captureMultiPages(new byte[0])),
                Arguments.of("null bytes", -10002, "null",
                        (Function<OrvantaRouter, CapturedResult>) r -> r.capture((byte[]) null),
                        (Function<OrvantaRouter, CapturedResult[]>) r -> r.captureMultiPages((byte[]) null)),
                Arguments.of("truncated png", -10012, "PNG",
                        (Function<OrvantaRouter, CapturedResult>) r -> r.capture(truncatedPng),
                        (Function<OrvantaRouter, CapturedResult[]>) r -> r.captureMultiPages(truncatedPng)),
                Arguments.of("truncated jpeg", -10012, "JPEG image: it is truncated",
                        (Function<OrvantaRouter, CapturedResult>) r -> r.capture(truncatedJpeg),
                        (Function<OrvantaRouter, CapturedResult[]>) r -> r.captureMultiPages(truncatedJpeg)),
                Arguments.of("damaged jpeg", -10012, "JPEG image: it is damaged",
                        (Function<OrvantaRouter, CapturedResult>) r -> r.capture(damagedJpeg),
                        (Function<OrvantaRouter, CapturedResult[]>) r -> r.captureMultiPages(damagedJpeg)),
                Arguments.of("jpeg claiming a huge size", -10012, "JPEG image: it is too large",
                        (Function<OrvantaRouter, CapturedResult>) r -> r.capture(hugeJpeg),
                        (Function<OrvantaRouter, CapturedResult[]>) r -> r.captureMultiPages(hugeJpeg)),
                Arguments.of("jpeg of 20000 scans", -10012, "JPEG image: its scans would decode more than",
                        (Function<OrvantaRouter, CapturedResult>) r -> r.capture(manyScans),
                        (Function<OrvantaRouter, CapturedResult[]>) r -> r.captureMultiPages(manyScans)),
                Arguments.of("broken tiff", -10012, "TIFF",
                        (Function<OrvantaRouter, CapturedResult>) r -> r.capture(brokenTiff),
                        (Function<OrvantaRouter, CapturedResult[]>) r -> r.captureMultiPages(brokenTiff)),
                Arguments.of("unknown template", -10036, "\u00DCber",
                        (Function<OrvantaRouter, CapturedResult>) r -> r.capture(png, "\u00DCber"),
                        (Function<OrvantaRouter, CapturedResult[]>) r -> r.captureMultiPages(png, "\u00DCber")));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("failures")
    void aFailedCaptureGivesAResultCarryingTheError(String name, int code, String inMessage,
            Function<OrvantaRouter, CapturedResult> capture, Function<OrvantaRouter, CapturedResult[]> captureAll) {
        CapturedResult[] all = captureAll.apply(router);
        assertEquals(1, all.length);
        for (CapturedResult result : List.of(capture.apply(router), all[0])) {
            try (result) {
                assertEquals(code, result.getErrorCode());
                assertTrue(result.getErrorString().contains(inMessage), result.getErrorString());
                assertEquals(0, result.getItemsCount());
            }
        }
    }

    static Stream<Arguments> picturesStoredOtherwise() {
        BufferedImage picture = ImageFixtures.colourImage(19, 11, 5);
        return StoredPictures.storedEveryWay(picture).entrySet().stream()
                .map(file -> Arguments.of(file.getKey(), file.getValue(), picture));
    }

    // As a viewer shows them, from a file, from bytes and as every page.
    @ParameterizedTest(name = "{0}")
    @MethodSource("picturesStoredOtherwise")
    void picturesStoredOtherwiseAreCapturedAsShown(String name, byte[] encoded, BufferedImage shown)
            throws IOException {
        Path path = write(name.replace(' ', '-'), encoded);
        ImageData expected = ImageFixtures.pixels(shown, RGB_888, null);
        List<CapturedResult> results = new ArrayList<>(List.of(router.capture(path.toString()),
                router.capture(encoded)));
        results.addAll(Arrays.asList(router.captureMultiPages(path.toString())));
        for (CapturedResult result : results) {
            try (result) {
                assertEquals(0, result.getErrorCode(), result.getErrorString());
                assertSameImage(expected, originalImage(result));
            }
        }
    }

    @Test
    void aDamagedPageOfATiffFailsAlone() {
        byte[] encoded = ImageFixtures.encodeTiff(
                List.of(ImageFixtures.colourImage(4, 4, 1), ImageFixtures.colourImage(4, 4, 2)));
        // The second page's strip offset points past the end of the bytes.
        byte[] damaged = encoded.clone();
        int secondDirectory = ImageFixtures.secondTiffDirectory(damaged);
        ImageFixtures.setTiffEntry(damaged, secondDirectory, 273, damaged.length + 1000);
        CapturedResult[] results = router.captureMultiPages(damaged);
        assertEquals(2, results.length);
        try (CapturedResult good = results[0]; CapturedResult bad = results[1]) {
            assertEquals(0, good.getErrorCode());
            assertEquals(-10012, bad.getErrorCode());
            assertEquals(new FileImageTag(null, 1, 2), bad.getOriginalImageTag());
        }
    }

    @Test
    void anImageWhoseSizesDoNotFitItsPixelFormatIsRefusedInTheResult() {
        ImageData unknownFormat = new ImageData(new byte[12], 2, 2, 6, 99, 0, null);
        try (CapturedResult result = router.capture(unknownFormat)) {
            assertEquals(-10038, result.getErrorCode());
        }
    }

    private static void assertNullPointer(String name, Executable call) {
        NullPointerException raised = assertThrows(NullPointerException.class, call);
        assertEquals(name + " is null", raised.getMessage());
    }

    @Test
    void missingArgumentsRaiseBeforeAnythingIsRead() {
        byte[] png = ImageFixtures.encode(ImageFixtures.colourImage(3, 3, 1), "png");
        ImageData image = ImageFixtures.pixels(ImageFixtures.colourImage(3, 3, 1), RGB_888, null);
        // A named template that is null is refused ahead of the input, also a null one.
        assertNullPointer("templateName", () -> router.capture((String) null, null));
        assertNullPointer("templateName", () -> router.capture(png, null));
        assertNullPointer("templateName", () -> router.capture((ImageData) null, null));
        assertNullPointer("templateName", () -> router.captureMultiPages("x.tiff", null));
        assertNullPointer("templateName", () -> router.captureMultiPages(png, null));
        assertNullPointer("image", () -> router.capture((ImageData) null));
        assertNullPointer("image", () -> router.capture((ImageData) null, "Plain"));
        ImageData tooShort = new ImageData(new byte[8], 3, 3, 3, GRAYSCALED, 0, null);
        assertThrows(IllegalArgumentException.class, () -> router.capture(tooShort));

        OrvantaRouter closed = new OrvantaRouter();
        closed.close();
        for (Executable call : List.<Executable>of(() -> closed.capture("x.png"), () -> closed.capture(png),
                () -> closed.capture(image), () -> closed.captureMultiPages("x.tiff"),
                () -> closed.captureMultiPages(png))) {
            assertNullPointer("instance", call);
        }
    }

    // The bridge's own argument counts, reached past the public overloads.
    @Test
    void withoutATemplateNameTheJavaTemplateArgumentIsNotRead() throws Exception {
        Method capture = OrvantaRouter.class.getDeclaredMethod("nativeCaptureFromBytes", long.class,
                byte[].class, String.class, int.class);
        capture.setAccessible(true);
        Field instance = OrvantaRouter.class.getDeclaredField("mInstance");
        instance.setAccessible(true);
        long handle = instance.getLong(router);
        byte[] png = ImageFixtures.encode(ImageFixtures.colourImage(3, 3, 1), "png");
        // Count 2 runs the capturing template whatever name is passed; count 3 runs the named one.
        try (CapturedResult result = (CapturedResult) capture.invoke(router, handle, png, "Nope", 2)) {
            assertEquals(0, result.getErrorCode());
            assertEquals(1, result.getItemsCount());
        }
        try (CapturedResult result = (CapturedResult) capture.invoke(router, handle, png, "Nope", 3)) {
            assertEquals(-10036, result.getErrorCode());
        }
        // Other counts pass the name as given: null means the capturing template.
        try (CapturedResult result = (CapturedResult) capture.invoke(router, handle, png, null, 4)) {
            assertEquals(0, result.getErrorCode());
            assertEquals(1, result.getItemsCount());
        }
    }

    @Test
    void itemIndicesAreChecked() {
        byte[] png = ImageFixtures.encode(ImageFixtures.colourImage(3, 3, 1), "png");
        try (CapturedResult empty = router.capture(png, "Plain"); CapturedResult one = router.capture(png)) {
            for (int index : new int[] {0, -1, 1}) {
                ArrayIndexOutOfBoundsException raised =
                        assertThrows(ArrayIndexOutOfBoundsException.class, () -> empty.getItem(index));
                assertEquals("index is out of range: [0, -1]", raised.getMessage());
            }
            for (int index : new int[] {-1, 1, Integer.MIN_VALUE}) {
                ArrayIndexOutOfBoundsException raised =
                        assertThrows(ArrayIndexOutOfBoundsException.class, () -> one.getItem(index));
                assertEquals("index is out of range: [0, 0]", raised.getMessage());
            }
            assertEquals(0, empty.getItems().length);
            assertEquals(1, one.getItems().length);
            one.getItems()[0].close();
        }
    }

    @Test
    void itemsMoveBetweenResults() {
        byte[] png = ImageFixtures.encode(ImageFixtures.colourImage(3, 3, 1), "png");
        try (CapturedResult from = router.capture(png); CapturedResult to = router.capture(png, "Plain");
                CapturedResultItem item = from.getItem(0)) {
            assertTrue(from.hasItem(item));
            assertFalse(to.hasItem(item));
            assertFalse(to.hasItem(null));
            to.addItem(item);
            from.removeItem(item);
            assertTrue(to.hasItem(item));
            assertFalse(from.hasItem(item));
            assertEquals(0, from.getItemsCount());
            assertEquals(1, to.getItemsCount());

            // The SDK refuses an item twice, one it does not hold, and no item: OrvantaException
            // with the SDK's code and text. Removing no item is refused before the SDK is asked.
            OrvantaException twice = assertThrows(OrvantaException.class, () -> to.addItem(item));
            assertEquals(-10038, twice.getErrorCode());
            assertEquals("The parameter value is invalid or out of range.", twice.getMessage());
            assertEquals(-10038, assertThrows(OrvantaException.class, () -> from.removeItem(item)).getErrorCode());
            assertEquals(-10002, assertThrows(OrvantaException.class, () -> to.addItem(null)).getErrorCode());
            assertNullPointer("item", () -> to.removeItem(null));
            assertEquals(1, to.getItemsCount());
        }
    }

    @Test
    void typedPartsComeFromTheirModules() {
        byte[] png = ImageFixtures.encode(ImageFixtures.colourImage(3, 3, 1), "png");
        try (CapturedResult result = router.capture(png)) {
            assertNull(result.getDecodedBarcodesResult());
            // The label, document and parser libraries are not present in this suite.
            for (Object[] entry : new Object[][] {
                    {"MakeJRecognizedTextLinesResult", (Executable) result::getRecognizedTextLinesResult},
                    {"MakeJProcessedDocumentResult", (Executable) result::getProcessedDocumentResult},
                    {"MakeJParsedResult", (Executable) result::getParsedResult}}) {
                UnsatisfiedLinkError raised = assertThrows(UnsatisfiedLinkError.class, (Executable) entry[1]);
                assertEquals(entry[0] + " not found", raised.getMessage());
            }
        }
    }

    @Test
    void closedResultsRaiseOnUse() {
        CapturedResult result = router.capture(ImageFixtures.encode(ImageFixtures.colourImage(3, 3, 1), "png"));
        result.close();
        result.close();
        assertNullPointer("nativeResult", result::getItemsCount);
        assertNullPointer("nativeResult", () -> result.getItem(0));
        assertNullPointer("nativeResult", result::getDecodedBarcodesResult);
        assertNullPointer("nativeResult", result::getErrorCode);
    }

    @Test
    void notAnImageFileIsRefusedByItsBytesNotItsName() throws IOException {
        Path text = write("notes.png", "just text".getBytes(StandardCharsets.UTF_8));
        try (CapturedResult result = router.capture(text.toString())) {
            assertEquals(-10006, result.getErrorCode());
        }
        Path png = write("picture.jpg", ImageFixtures.encode(ImageFixtures.colourImage(3, 3, 1), "png"));
        try (CapturedResult result = router.capture(png.toString())) {
            assertEquals(0, result.getErrorCode());
        }
    }
}
