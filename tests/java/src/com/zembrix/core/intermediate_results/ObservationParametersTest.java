package com.zembrix.core.intermediate_results;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.zembrix.core.basic_structures.NativeLibrary;
import com.zembrix.test.UnitControl;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;

class ObservationParametersTest {
    @BeforeAll
    static void load() {
        NativeLibrary.load();
    }

    @Test
    void masksPassUnchangedAndTasksAreObservedOnceAdded() {
        long address = UnitControl.makeObservationParameters();
        try {
            ObservationParameters parameters = new ObservationParameters(address);
            assertEquals(-1L, parameters.getObservedResultUnitTypes());
            long wide = (1L << 32) | IntermediateResultUnitType.IRUT_GRAYSCALE_IMAGE | Long.MIN_VALUE;
            parameters.setObservedResultUnitTypes(wide);
            assertEquals(wide, parameters.getObservedResultUnitTypes());
            assertTrue(parameters.isResultUnitTypeObserved(1L << 32));
            assertFalse(parameters.isResultUnitTypeObserved(IntermediateResultUnitType.IRUT_BINARY_IMAGE));

            parameters.setResultUnitTypesOnlyForInput(wide);
            assertEquals(wide, parameters.getResultUnitTypesOnlyForInput());
            assertTrue(parameters.isResultUnitTypeOnlyForInput(Long.MIN_VALUE));
            assertFalse(parameters.isResultUnitTypeOnlyForInput(IntermediateResultUnitType.IRUT_CONTOURS));

            assertFalse(parameters.isTaskObserved("task-\uD83D\uDE00"));
            parameters.addObservedTask("task-\uD83D\uDE00");
            assertTrue(parameters.isTaskObserved("task-\uD83D\uDE00"));
            parameters.removeObservedTask("task-\uD83D\uDE00");
            assertFalse(parameters.isTaskObserved("task-\uD83D\uDE00"));
            // A null name reaches the SDK as a null pointer.
            parameters.addObservedTask(null);
            assertFalse(parameters.isTaskObserved(null));
        } finally {
            UnitControl.freeObservationParameters(address);
        }
        assertEquals("instance is null", assertThrows(NullPointerException.class,
                () -> new ObservationParameters(0).getObservedResultUnitTypes()).getMessage());
    }
}
