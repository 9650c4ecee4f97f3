package com.zembrix.core.intermediate_results;


/**
 * The units that one task produced, lent by the SDK for the callback that delivers it: afterwards
 * it is detached and every call raises {@link NullPointerException}. The units it hands out are
 * objects of their own, which stay usable until they are closed.
 *
 * <p>Safe to use from several threads during the callback.
 */
public final class IntermediateResult {
    // Address of the borrowed native result, read and zeroed by the bridge under this object's
    // monitor, so a call in flight finishes before the result is detached.
    private long nativeResult;

    IntermediateResult(long nativeResult) {
        this.nativeResult = nativeResult;
    }

    /**
     * The number of units.
     *
     * @return the count
     */
    public synchronized int getCount() {
        return nativeGetCount(nativeResult);
    }

    /**
     * The unit at {@code index} as an object of its type's class (see
     * {@link IntermediateResultUnitType}), to close.
     *
     * @param index from 0 to {@link #getCount()} - 1
     * @return the unit; null for a unit of a type that no class stands for
     * @throws ArrayIndexOutOfBoundsException when the index is out of range
     */
    public synchronized IntermediateResultUnit getIntermediateResultUnit(int index) {
        return nativeGetIntermediateResultUnit(nativeResult, index);
    }

    static native int nativeGetCount(long nativeResult);

    static native IntermediateResultUnit nativeGetIntermediateResultUnit(long nativeResult, int index);
}
