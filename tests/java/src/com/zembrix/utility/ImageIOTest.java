package com.zembrix.utility;

import static com.zembrix.utility.Images.ARGB_8888;
import static com.zembrix.utility.Images.GRAYSCALED;
import static com.zembrix.utility.Images.RGB_888;
import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.zembrix.core.ErrorCode;
import com.zembrix.core.basic_structures.FileImageTag;
import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.ImageDataForNative;
import com.zembrix.test.RouterControl;
import com.zembrix.test.StoredPictures;
import com.zembrix.test.UtilityControl;
import java.awt.image.BufferedImage;
import java.io.ByteArrayInputStream;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Base64;
import java.util.List;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

class ImageIOTest {
    private static final int NULL_POINTER = ErrorCode.EC_NULL_POINTER;
    private static final int FILE_NOT_FOUND = ErrorCode.EC_FILE_NOT_FOUND;
    private static final int FILE_TYPE_NOT_SUPPORTED = ErrorCode.EC_FILE_TYPE_NOT_SUPPORTED;
    private static final int IMAGE_READ_FAILED = ErrorCode.EC_IMAGE_READ_FAILED;
    private static final int FILE_SAVE_FAILED = ErrorCode.EC_FILE_SAVE_FAILED;
    private static final int BASE64_INVALID = ErrorCode.EC_BASE64_INVALID;

    @TempDir
    Path dir;

    private ImageIO io;
    private long images;
    private long buffers;

    @BeforeEach
    void create() {
        io = new ImageIO();
        images = RouterControl.liveImages();
        buffers = UtilityControl.liveCallerBuffers();
    }

    @AfterEach
    void nothingIsLeftAlive() {
        io.close();
        assertEquals(images, RouterControl.liveImages(), "images");
        assertEquals(buffers, UtilityControl.liveCallerBuffers(), "buffers");
    }

    enum Road {
        FILE, MEMORY, BASE64
    }

    static Stream<Arguments> losslessRoundTrips() {
        List<Arguments> cases = new ArrayList<>();
        for (int format : new int[] {GRAYSCALED, RGB_888, ARGB_8888}) {
            for (Road road : Road.values()) {
                cases.add(Arguments.of("png", ImageIO.FORMAT_PNG, format, road));
                cases.add(Arguments.of("tiff", ImageIO.FORMAT_TIFF, format, road));
            }
        }
        return cases.stream();
    }

    private ImageData roundTrip(ImageData image, String extension, int format, Road road) {
        switch (road) {
            case FILE:
                String path = dir.resolve("picture." + extension).toString();
                io.saveToFile(image, path);
                return io.readFromFile(path);
            case MEMORY:
                return io.readFromMemory(io.saveToMemory(image, format));
            default:
                return io.readFromBase64String(io.saveToBase64String(image, format));
        }
    }

    @ParameterizedTest(name = "{0} of format {2} through {3}")
    @MethodSource("losslessRoundTrips")
    void aLosslessRoundTripGivesEveryPixelBack(String extension, int fileFormat, int pixelFormat, Road road) {
        ImageData image = Images.noise(23, 9, pixelFormat, pixelFormat * 31L + road.ordinal());
        try (ImageDataForNative read = Images.madeBySdk(roundTrip(image, extension, fileFormat, road))) {
            assertEquals(23, read.getWidth());
            assertEquals(9, read.getHeight());
            assertEquals(pixelFormat, read.getImagePixelFormat());
            assertArrayEquals(Images.rows(image), Images.rows(read));
        }
    }

    @Test
    void aFileReadCarriesItsPathAndAnImageReadFromBytesNone() throws IOException {
        // Characters outside the BMP reach the file system as standard UTF-8.
        Path path = dir.resolve("\uD83D\uDCF7 caf\u00E9.png");
        ImageData image = Images.noise(4, 3, RGB_888, 5);
        io.saveToFile(image, path.toString());
        assertTrue(Files.isRegularFile(path));
        try (ImageDataForNative fromFile = Images.madeBySdk(io.readFromFile(path.toString()));
                ImageDataForNative fromBytes = Images.madeBySdk(io.readFromMemory(Files.readAllBytes(path)))) {
            assertEquals(new FileImageTag(path.toString(), 0, 1), fromFile.getImageTag());
            assertEquals(null, fromBytes.getImageTag());
            assertArrayEquals(Images.rows(fromFile), Images.rows(fromBytes));
        }
    }

    static Stream<Arguments> picturesStoredOtherwise() {
        BufferedImage picture = new BufferedImage(19, 11, BufferedImage.TYPE_INT_RGB);
        java.util.Random random = new java.util.Random(3);
        for (int y = 0; y < picture.getHeight(); y++) {
            for (int x = 0; x < picture.getWidth(); x++) {
                picture.setRGB(x, y, random.nextInt(1 << 24));
            }
        }
        return StoredPictures.storedEveryWay(picture).entrySet().stream()
                .map(file -> Arguments.of(file.getKey(), file.getValue(), picture));
    }

    // Read as a viewer shows it, and saved so in each lossless format: never mirrored or turned.
    @ParameterizedTest(name = "{0}")
    @MethodSource("picturesStoredOtherwise")
    void picturesStoredOtherwiseAreReadAndSavedAsShown(String name, byte[] encoded, BufferedImage shown) {
        byte[] expected = new byte[shown.getWidth() * shown.getHeight() * 3];
        for (int y = 0, i = 0; y < shown.getHeight(); y++) {
            for (int x = 0; x < shown.getWidth(); x++) {
                int rgb = shown.getRGB(x, y);
                expected[i++] = (byte) (rgb >> 16);
                expected[i++] = (byte) (rgb >> 8);
                expected[i++] = (byte) rgb;
            }
        }
        try (ImageDataForNative read = Images.madeBySdk(io.readFromMemory(encoded))) {
            assertEquals(shown.getWidth(), read.getWidth());
            assertEquals(shown.getHeight(), read.getHeight());
            assertArrayEquals(expected, Images.rows(read));
            for (int format : new int[] {ImageIO.FORMAT_PNG, ImageIO.FORMAT_TIFF, ImageIO.FORMAT_BMP}) {
                try (ImageDataForNative saved = Images.madeBySdk(io.readFromMemory(io.saveToMemory(read, format)))) {
                    assertArrayEquals(expected, Images.rows(saved), "saved in format " + format);
                }
            }
        }
    }

    // A few hundred kilobytes that took seconds a scan are refused on every road, before the scans
    // past the bound are read.
    @Test
    void aJpegOfThousandsOfScansIsRefused() throws IOException {
        BufferedImage white = new BufferedImage(1024, 1024, BufferedImage.TYPE_INT_RGB);
        white.getGraphics().fillRect(0, 0, 1024, 1024);
        byte[] jpeg = StoredPictures.progressiveJpegOfScans(white, 20000);
        String path = Files.write(dir.resolve("scans.jpg"), jpeg).toString();
        String base64 = Base64.getEncoder().encodeToString(jpeg);
        for (Runnable read : List.<Runnable>of(() -> io.readFromFile(path), () -> io.readFromMemory(jpeg),
                () -> io.readFromBase64String(base64))) {
            UtilityException raised = assertThrows(UtilityException.class, read::run);
            assertEquals(IMAGE_READ_FAILED, raised.getErrorCode(), raised.getMessage());
        }
    }

    static Stream<Arguments> javaReadableOutputs() {
        return Stream.of(
                Arguments.of("jpeg of colour", ImageIO.FORMAT_JPEG, RGB_888),
                Arguments.of("jpeg of gray", ImageIO.FORMAT_JPEG, GRAYSCALED),
                Arguments.of("jpeg of alpha", ImageIO.FORMAT_JPEG, ARGB_8888),
                Arguments.of("bmp of colour", ImageIO.FORMAT_BMP, RGB_888),
                Arguments.of("bmp of gray", ImageIO.FORMAT_BMP, GRAYSCALED));
    }

    // BMP keeps every pixel; JPEG is compared with a tolerance on a smooth image.
    @ParameterizedTest(name = "{0}")
    @MethodSource("javaReadableOutputs")
    void jpegAndBmpOutputsOpenInTheJdk(String name, int fileFormat, int pixelFormat) throws IOException {
        int width = 32;
        int height = 16;
        int channels = Images.channels(pixelFormat);
        byte[] bytes = new byte[width * height * channels];
        for (int y = 0; y < height; y++) {
            for (int x = 0; x < width; x++) {
                for (int c = 0; c < channels; c++) {
                    boolean alpha = pixelFormat == ARGB_8888 && c == 0;
                    bytes[(y * width + x) * channels + c] = (byte) (alpha ? 255 : 30 + 4 * x + 3 * y + 10 * c);
                }
            }
        }
        ImageData image = new ImageData(bytes, width, height, width * channels, pixelFormat, 0, null);
        byte[] encoded = io.saveToMemory(image, fileFormat);
        BufferedImage decoded = javax.imageio.ImageIO.read(new ByteArrayInputStream(encoded));
        assertNotNull(decoded, name);
        assertEquals(width, decoded.getWidth());
        assertEquals(height, decoded.getHeight());
        int tolerance = fileFormat == ImageIO.FORMAT_JPEG ? 6 : 0;
        for (int y = 0; y < height; y++) {
            for (int x = 0; x < width; x++) {
                int rgb = decoded.getRGB(x, y);
                int[] actual = {rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF};
                if (decoded.getRaster().getNumBands() == 1) {
                    // The JDK's colour model would convert a gray sample; compare the sample itself.
                    java.util.Arrays.fill(actual, decoded.getRaster().getSample(x, y, 0));
                }
                for (int c = 0; c < 3; c++) {
                    int source = channels == 1 ? 0 : pixelFormat == ARGB_8888 ? c + 1 : c;
                    int expected = bytes[(y * width + x) * channels + source] & 0xFF;
                    assertTrue(Math.abs(expected - actual[c]) <= tolerance,
                            name + " at " + x + "," + y + ": " + expected + " vs " + actual[c]);
                }
            }
        }
    }

    private static final String ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

    /** Base64 of a small gray PNG written by the JDK, chosen so that the text ends in padding. */
    private static String validPng() {
        for (int width = 1;; width++) {
            BufferedImage image = new BufferedImage(width, 2, BufferedImage.TYPE_BYTE_GRAY);
            java.io.ByteArrayOutputStream out = new java.io.ByteArrayOutputStream();
            try {
                javax.imageio.ImageIO.write(image, "png", out);
            } catch (IOException e) {
                throw new java.io.UncheckedIOException(e);
            }
            if (out.size() % 3 != 0) {
                return Base64.getEncoder().encodeToString(out.toByteArray());
            }
        }
    }

    private static String replaceAt(String text, int index, String with) {
        return text.substring(0, index) + with + text.substring(index + 1);
    }

    // The last character before the padding, with bits set that the padding says are unused.
    private static String strayBits(String valid) {
        int last = valid.indexOf('=') - 1;
        int value = ALPHABET.indexOf(valid.charAt(last)) | 1;
        return replaceAt(valid, last, String.valueOf(ALPHABET.charAt(value)));
    }

    static Stream<Arguments> badBase64() {
        String valid = validPng();
        int end = valid.length();
        return Stream.of(
                Arguments.of("a character too many", valid + "A"),
                Arguments.of("a character too few", valid.substring(0, end - 1)),
                Arguments.of("padding left out", valid.replace("=", "")),
                Arguments.of("three padding characters", valid.substring(0, end - 4) + "A==="),
                Arguments.of("padding inside", replaceAt(valid, 8, "=")),
                Arguments.of("padded-out bits set", strayBits(valid)),
                Arguments.of("a line break", replaceAt(valid, 8, "\n")),
                Arguments.of("a space", replaceAt(valid, 8, " ")),
                Arguments.of("the URL alphabet", replaceAt(valid, 8, "_")),
                Arguments.of("a character beyond ASCII", replaceAt(valid, 8, "\u00E9")),
                Arguments.of("a data URI", "data:image/png;base64," + valid),
                Arguments.of("only padding", "===="));
    }

    @Test
    void theTextTheBadBase64TableSpoilsReadsFine() {
        try (ImageDataForNative image = Images.madeBySdk(io.readFromBase64String(validPng()))) {
            assertEquals(2, image.getHeight());
            assertEquals(GRAYSCALED, image.getImagePixelFormat());
        }
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("badBase64")
    void badBase64RaisesItsCodeAndGivesNoImage(String name, String text) {
        UtilityException raised = assertThrows(UtilityException.class, () -> io.readFromBase64String(text));
        assertEquals(BASE64_INVALID, raised.getErrorCode());
        assertEquals("The Base64 text is invalid.", raised.getMessage());
    }

    @Test
    void base64WrittenHereIsStrictBase64OfTheEncodedBytes() {
        ImageData image = Images.noise(5, 4, ARGB_8888, 3);
        String text = io.saveToBase64String(image, ImageIO.FORMAT_PNG);
        assertTrue(text.matches("[A-Za-z0-9+/]*={0,2}") && text.length() % 4 == 0, text);
        assertArrayEquals(io.saveToMemory(image, ImageIO.FORMAT_PNG), Base64.getDecoder().decode(text));
    }

    @Test
    void readingFailuresRaiseTheSdkCodes() throws IOException {
        Path notAnImage = Files.write(dir.resolve("notes.png"), "just text".getBytes());
        byte[] png = io.saveToMemory(Images.noise(6, 6, RGB_888, 1), ImageIO.FORMAT_PNG);
        byte[] truncated = java.util.Arrays.copyOf(png, png.length / 2);
        Object[][] cases = {
            {(Runnable) () -> io.readFromFile(dir.resolve("missing.png").toString()), FILE_NOT_FOUND},
            {(Runnable) () -> io.readFromFile(dir.toString()), FILE_TYPE_NOT_SUPPORTED},
            {(Runnable) () -> io.readFromFile(null), NULL_POINTER},
            {(Runnable) () -> io.readFromFile(notAnImage.toString()), FILE_TYPE_NOT_SUPPORTED},
            {(Runnable) () -> io.readFromMemory(truncated), IMAGE_READ_FAILED},
            {(Runnable) () -> io.readFromMemory(new byte[0]), NULL_POINTER},
            {(Runnable) () -> io.readFromMemory(null), NULL_POINTER},
            {(Runnable) () -> io.readFromBase64String(null), NULL_POINTER},
            {(Runnable) () -> io.readFromBase64String(""), FILE_TYPE_NOT_SUPPORTED},
        };
        for (Object[] c : cases) {
            UtilityException raised = assertThrows(UtilityException.class, ((Runnable) c[0])::run);
            assertEquals((int) c[1], raised.getErrorCode(), raised.getMessage());
        }
    }

    @Test
    void writingFailuresRaiseTheSdkCodes() throws IOException {
        ImageData image = Images.noise(3, 3, GRAYSCALED, 2);
        Path existing = Files.write(dir.resolve("existing.png"), new byte[] {1, 2, 3});
        ImageData shortBytes = new ImageData(new byte[5], 3, 3, 3, GRAYSCALED, 0, null);
        Object[][] cases = {
            {(Runnable) () -> io.saveToFile(image, existing.toString(), false), FILE_SAVE_FAILED},
            {(Runnable) () -> io.saveToFile(image, dir.resolve("picture.gif").toString()), FILE_TYPE_NOT_SUPPORTED},
            {(Runnable) () -> io.saveToFile(image, dir.resolve("no/such/dir.png").toString()), FILE_SAVE_FAILED},
            {(Runnable) () -> io.saveToFile(null, dir.resolve("none.png").toString()), NULL_POINTER},
            {(Runnable) () -> io.saveToMemory(image, 4), FILE_TYPE_NOT_SUPPORTED},
            {(Runnable) () -> io.saveToMemory(null, ImageIO.FORMAT_PNG), NULL_POINTER},
            {(Runnable) () -> io.saveToBase64String(null, ImageIO.FORMAT_PNG), NULL_POINTER},
        };
        for (Object[] c : cases) {
            UtilityException raised = assertThrows(UtilityException.class, ((Runnable) c[0])::run);
            assertEquals((int) c[1], raised.getErrorCode(), raised.getMessage());
        }
        assertArrayEquals(new byte[] {1, 2, 3}, Files.readAllBytes(existing));
        // A Java image whose bytes cannot hold its rows never reaches the SDK.
        assertThrows(IllegalArgumentException.class, () -> io.saveToMemory(shortBytes, ImageIO.FORMAT_PNG));
    }

    @Test
    void textHoldingUPlus0000IsRefusedBeforeTheSdkCutsIt() {
        ImageData image = Images.noise(3, 3, GRAYSCALED, 2);
        Path cut = dir.resolve("cut");
        String path = cut + "\u0000.png";
        assertThrows(IllegalArgumentException.class, () -> io.saveToFile(image, path));
        assertThrows(IllegalArgumentException.class, () -> io.readFromFile(path));
        assertThrows(IllegalArgumentException.class, () -> io.readFromBase64String(validPng() + "\u0000AAAA"));
        assertTrue(!Files.exists(cut));
    }

    @Test
    void aClosedObjectRaisesAndCloseIsIdempotent() {
        ImageIO closed = new ImageIO();
        closed.close();
        closed.close();
        NullPointerException raised = assertThrows(NullPointerException.class,
                () -> closed.saveToMemory(Images.noise(2, 2, GRAYSCALED, 1), ImageIO.FORMAT_PNG));
        assertEquals("instance is null", raised.getMessage());
    }
}
