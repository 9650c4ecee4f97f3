package com.zembrix.memory;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.regex.Pattern;
import org.junit.jupiter.api.Test;

/**
 * Results made on the router's threads past the limit get their collections, and no callback's
 * thread waits for one: not a sleep, wait or park from its attachment to the end of its callback.
 */
class CallbackWaitsTest {
    @Test
    void noCallbackThreadWaitsForACollection() throws Exception {
        String output = Children.run(CallbackWaits.class, HeldResultsTest.JVM);
        assertEquals(0, SharedImagesTest.collections(Pattern.compile("waits (\\d+)"), output), output);
        assertTrue(SharedImagesTest.collections(Pattern.compile("collections (\\d+)"), output) >= 1, output);
    }
}
