package com.zembrix.core.intermediate_results;


/**
 * The units that one task produced, lent by the SDK for the callback that delivers it: afterwards
 * it is detached and every call raises {@link NullPointerException}. The units it hands out are
 * objects of their own, which stay usable until they are closed.
 */
public final class IntermediateResult {
    // Address of the borrowed native result, read and zeroed by the bridge under this object's
    // monitor, so a call in flight finishes before the result is detached.
    private long nativeResult;

    IntermediateResult(long nativeResult) {
        this.nativeResult = nativeResult;
    }

    public synchronized int getCount() {
        return nativeGetCount(nativeResult);
    }

    /**
     * The unit at {@code index} as an object of its type's class, to close; null for a unit of a
     * type that no class stands for.
     *
     * @throws ArrayIndexOutOfBoundsException when the index is out of range
     */
    public synchronized IntermediateResultUnit getIntermediateResultUnit(int index) {
        return nativeGetIntermediateResultUnit(nativeResult, index);
    }

    static native int nativeGetCount(long nativeResult);

    static native IntermediateResultUnit nativeGetIntermediateResultUnit(long nativeResult, int index);
}
