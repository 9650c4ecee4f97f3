package com.zembrix.pul;

/** The router's manager of the items buffered across frames; the router owns the native manager. */
public final class BufferedItemsManager {
    // Address of the router's native manager, set by the bridge right after construction.
    private long mInstance;

    BufferedItemsManager() {
    }

    @Override
    public String toString() {
        return "BufferedItemsManager[" + Long.toHexString(mInstance) + "]";
    }
}
