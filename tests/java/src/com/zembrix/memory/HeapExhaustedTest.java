package com.zembrix.memory;

import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.List;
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
        String output = Children.run(HeapExhausted.class, List.of("-XX:+UseSerialGC", "-Xmx24m"), kind.name(), "2");
        assertTrue(output.contains("failed "), output);
        assertTrue(output.strip().endsWith("live 0 0 0"), output);
    }
}
