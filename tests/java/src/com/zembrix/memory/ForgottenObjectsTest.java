package com.zembrix.memory;

import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.List;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.EnumSource;

/**
 * Objects that hold large native images and are never closed give their memory back in time: a
 * child JVM with a small heap forgets about 2 GB of them, and its peak stays far below that.
 */
class ForgottenObjectsTest {
    static final int ROUNDS = 300;
    // Room for the JVM, the objects not collected yet and, in the sanitizer build, its quarantine.
    static final long PEAK_KB = 1_000_000;

    @ParameterizedTest(name = "{0}")
    @EnumSource(ForgottenObjects.Kind.class)
    void forgottenObjectsDoNotExhaustNativeMemory(ForgottenObjects.Kind kind) throws Exception {
        String output = Children.run(ForgottenObjects.class, List.of("-Xmx64m"), kind.name(), Integer.toString(ROUNDS));
        String[] lines = output.strip().split("\n");
        long peakKb = Long.parseLong(lines[lines.length - 1].strip());
        assertTrue(peakKb < PEAK_KB, "peak resident size " + peakKb + " kB\n" + output);
    }
}
