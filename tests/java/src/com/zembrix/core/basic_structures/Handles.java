package com.zembrix.core.basic_structures;

/** The handle a native object's Java wrapper holds, for tests that call natives directly. */
public final class Handles {
    private Handles() {
    }

    /** The handle, or 0 once the wrapper is closed or stale. */
    public static long of(NativeObject object) {
        long handle = object.acquire();
        object.release();
        return handle;
    }
}
