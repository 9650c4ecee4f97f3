package com.zembrix.memory;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.EnumSource;

/**
 * A native image is counted once, however many Java objects show it: 24 MiB of images shown by
 * three or four objects each cost no collection, while 96 MiB of images of their own do. Once the
 * last object of each image is closed or cleaned, nothing of them stays counted: 56 MiB of fresh
 * results held afterwards cost no collection either.
 */
class SharedImagesTest {
    private static final Pattern SHOWN = Pattern.compile("shown (\\d+)");
    private static final Pattern AFTER = Pattern.compile("after (\\d+)");

    @ParameterizedTest(name = "{0}")
    @EnumSource(SharedImages.Way.class)
    void anImageIsCountedOnceWhateverShowsIt(SharedImages.Way way) throws Exception {
        String output = Children.run(SharedImages.class, HeldResultsTest.JVM, way.name());
        long shown = collections(SHOWN, output);
        if (way == SharedImages.Way.DISTINCT_IMAGES) {
            assertTrue(shown >= 1, output);
        } else {
            assertEquals(0, shown, output);
        }
        assertEquals(0, collections(AFTER, output), output);
    }

    static long collections(Pattern pattern, String output) {
        Matcher found = pattern.matcher(output);
        assertTrue(found.find(), output);
        return Long.parseLong(found.group(1));
    }
}
