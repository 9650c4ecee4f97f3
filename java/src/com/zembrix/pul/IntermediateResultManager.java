package com.zembrix.pul;

/** The router's manager of intermediate results; a view that the router owns. */
public final class IntermediateResultManager {
    // Address of the router's native manager.
    private final long mInstance;

    IntermediateResultManager(long instance) {
        mInstance = instance;
    }

    @Override
    public String toString() {
        return "IntermediateResultManager[" + Long.toHexString(mInstance) + "]";
    }
}
