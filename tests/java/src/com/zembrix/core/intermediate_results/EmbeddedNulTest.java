package com.zembrix.core.intermediate_results;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.zembrix.core.basic_structures.NativeLibrary;
import com.zembrix.test.UnitControl;
import java.util.stream.Stream;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * Task names and hash ids holding U+0000 would reach the SDK cut short at that character: they
 * are refused, naming the argument, and the SDK is not called.
 */
class EmbeddedNulTest {
    @BeforeAll
    static void load() {
        NativeLibrary.load();
    }

    interface Call {
        void run(ObservationParameters parameters, IntermediateResultUnit unit);
    }

    static Stream<Arguments> calls() {
        return Stream.of(
                Arguments.of("an observed task added", "taskName", (Call) (p, u) -> p.addObservedTask("task\u0000x")),
                Arguments.of("an observed task removed", "taskName", (Call) (p, u) -> p.removeObservedTask("task\u0000")),
                Arguments.of("an observed task asked for", "taskName", (Call) (p, u) -> p.isTaskObserved("task\u0000x")),
                Arguments.of("a unit's hash id", "hashId", (Call) (p, u) -> u.setHashId("hash\u0000x")),
                Arguments.of("a unit's original image hash id", "hashId",
                        (Call) (p, u) -> u.setOriginalImageHashId("\u0000hash")));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("calls")
    void isRefusedNamingTheArgumentBeforeTheSdkIsCalled(String what, String argument, Call call) {
        long address = UnitControl.makeObservationParameters();
        try (IntermediateResultUnit unit = Units.make(IntermediateResultUnitType.IRUT_CONTOURS, ContoursUnit.class)) {
            ObservationParameters parameters = new ObservationParameters(address);
            parameters.addObservedTask("task");
            unit.setHashId("hash");
            unit.setOriginalImageHashId("hash");

            IllegalArgumentException raised =
                    assertThrows(IllegalArgumentException.class, () -> call.run(parameters, unit));
            assertEquals(argument + " holds U+0000", raised.getMessage());
            assertEquals("hash", unit.getHashId());
            assertEquals("hash", unit.getOriginalImageHashId());
            // "task" was not removed, and no cut name was added in its place.
            assertTrue(parameters.isTaskObserved("task"));
            parameters.removeObservedTask("task");
            assertFalse(parameters.isTaskObserved("task"));
        } finally {
            UnitControl.freeObservationParameters(address);
        }
    }
}
