package com.zembrix.core.intermediate_results;

/**
 * One unit of an intermediate result. It borrows the native unit at {@code nativeResultUnit},
 * which stays valid only while the SDK keeps the unit.
 */
public class IntermediateResultUnit {
    /** Address of the borrowed native unit; 0 once the unit is detached. */
    protected long nativeResultUnit;

    protected IntermediateResultUnit(long nativeResultUnit) {
        this.nativeResultUnit = nativeResultUnit;
    }
}
