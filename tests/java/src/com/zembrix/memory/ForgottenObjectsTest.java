package com.zembrix.memory;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.zembrix.test.ChildJvm;
import java.nio.charset.StandardCharsets;
import java.util.List;
import java.util.concurrent.TimeUnit;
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
        List<String> command = ChildJvm.command(ForgottenObjects.class, kind.name(), Integer.toString(ROUNDS));
        command.add(1, "-Xmx64m");
        Process child = new ProcessBuilder(command).redirectErrorStream(true).start();
        if (!child.waitFor(240, TimeUnit.SECONDS)) {
            child.destroyForcibly();
        }
        String output = new String(child.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        assertEquals(0, child.waitFor(), output);
        assertFalse(output.contains("WARNING in native method"), output);
        String[] lines = output.strip().split("\n");
        long peakKb = Long.parseLong(lines[lines.length - 1].strip());
        assertTrue(peakKb < PEAK_KB, "peak resident size " + peakKb + " kB\n" + output);
    }
}
