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
 * Objects that take a native reference, made while the Java heap runs out at every step of their
 * making in turn: whichever allocation fails, nothing native stays counted once all is closed.
 */
class HeapExhaustedTest {
    @ParameterizedTest(name = "{0}")
    @EnumSource(HeapExhausted.Kind.class)
    void anObjectThatFailsToBeMadeKeepsNothingNative(HeapExhausted.Kind kind) throws Exception {
        List<String> command = ChildJvm.command(HeapExhausted.class, kind.name(), "2");
        command.addAll(1, List.of("-XX:+UseSerialGC", "-Xmx24m"));
        Process child = new ProcessBuilder(command).redirectErrorStream(true).start();
        if (!child.waitFor(240, TimeUnit.SECONDS)) {
            child.destroyForcibly();
        }
        String output = new String(child.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        assertEquals(0, child.waitFor(), output);
        assertFalse(output.contains("WARNING in native method"), output);
        assertTrue(output.contains("failed "), output);
        assertTrue(output.strip().endsWith("live 0 0 0"), output);
    }
}
