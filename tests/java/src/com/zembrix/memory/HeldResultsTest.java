package com.zembrix.memory;

import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.Arrays;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.stream.Stream;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * A service that keeps results open, whatever they hold against the limit, pays for a collection
 * only while what it holds grows: once held, its captures cost none, or one for the first capture
 * that passes the limit.
 */
class HeldResultsTest {
    static final int CAPTURES = 40;
    // A heap of 256 MiB: the limit is 64 MiB.
    static final List<String> JVM = List.of("-Xmx256m", "-XX:+UseSerialGC");
    private static final Pattern COLLECTIONS = Pattern.compile("collections (\\d+)");

    static Stream<Arguments> services() {
        return Arrays.stream(HeldResults.Amount.values())
                .flatMap(amount -> Arrays.stream(HeldResults.Capture.values()).map(way -> Arguments.of(amount, way)));
    }

    @ParameterizedTest(name = "{0}, {1}")
    @MethodSource("services")
    void capturesWithResultsHeldCostAtMostOneCollection(HeldResults.Amount amount, HeldResults.Capture capture)
            throws Exception {
        String output = Children.run(HeldResults.class, JVM, amount.name(), capture.name(), Integer.toString(CAPTURES));
        Matcher found = COLLECTIONS.matcher(output);
        assertTrue(found.find(), output);
        assertTrue(Long.parseLong(found.group(1)) <= 1, output);
    }
}
