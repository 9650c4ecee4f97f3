package com.zembrix.pul;

import com.zembrix.core.basic_structures.NativeLibrary;

/** Module-wide native housekeeping of the router. */
public final class NativeLoader {
    private NativeLoader() {
    }

    /**
     * Gives back every counted reference that Java still holds on the router's native captured
     * results. Results not yet closed must not be used afterwards; closing them does nothing.
     */
    public static void moduleRelease() {
        NativeLibrary.load();
        nativeModuleRelease();
    }

    private static native void nativeModuleRelease();
}
