package com.zembrix.core.intermediate_results;

/**
 * The units that one task produced. It borrows the native result at {@code nativeResult}, which
 * is valid only during the callback that delivered it; afterwards the field is 0.
 */
public final class IntermediateResult {
    /** Address of the borrowed native result; 0 once the result is detached. */
    long nativeResult;

    IntermediateResult(long nativeResult) {
        this.nativeResult = nativeResult;
    }
}
