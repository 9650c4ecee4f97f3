package com.zembrix.pul;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;

import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.ImagePixelFormat;
import java.util.function.UnaryOperator;
import java.util.stream.Stream;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/** The hash id of a captured image tells images apart by every byte and by their layout. */
class ImageHashIdTest {
    private static final int GRAYSCALED = ImagePixelFormat.IPF_GRAYSCALED;
    // 37 bytes a row: the pixels end neither on a multiple of 8 nor of 32.
    private static final int WIDTH = 37;
    private static final int HEIGHT = 11;

    private static byte[] pixels() {
        byte[] bytes = new byte[WIDTH * HEIGHT];
        for (int i = 0; i < bytes.length; i++) {
            bytes[i] = (byte) (i * 7 + 3);
        }
        return bytes;
    }

    private static ImageData image(byte[] bytes, int width, int height) {
        return new ImageData(bytes, width, height, width, GRAYSCALED, 0, null);
    }

    private static String hashId(ImageData image) {
        try (OrvantaRouter router = new OrvantaRouter(); CapturedResult result = router.capture(image)) {
            assertEquals(0, result.getErrorCode(), result.getErrorString());
            return result.getOriginalImageHashId();
        }
    }

    private static UnaryOperator<byte[]> flip(int index) {
        return bytes -> {
            byte[] changed = bytes.clone();
            changed[index] ^= 1;
            return changed;
        };
    }

    static Stream<Arguments> changes() {
        int last = WIDTH * HEIGHT - 1;
        return Stream.of(
                Arguments.of("first byte", image(flip(0).apply(pixels()), WIDTH, HEIGHT)),
                Arguments.of("a byte of the first block", image(flip(13).apply(pixels()), WIDTH, HEIGHT)),
                Arguments.of("a byte past the last whole block", image(flip(last - 10).apply(pixels()), WIDTH, HEIGHT)),
                Arguments.of("last byte", image(flip(last).apply(pixels()), WIDTH, HEIGHT)),
                Arguments.of("the same bytes, other sizes", image(pixels(), HEIGHT, WIDTH)));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("changes")
    void anyChangeGivesAnotherIdAndTheSameImageTheSameId(String change, ImageData changed) {
        String original = hashId(image(pixels(), WIDTH, HEIGHT));
        assertEquals(original, hashId(image(pixels(), WIDTH, HEIGHT)));
        assertNotEquals(original, hashId(changed));
    }
}
