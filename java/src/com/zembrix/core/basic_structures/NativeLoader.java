package com.zembrix.core.basic_structures;

/** Module-wide native housekeeping of the core. */
public final class NativeLoader {
    private NativeLoader() {
    }

    /**
     * Gives back every counted reference that Java still holds on the core's native items,
     * elements and units. Java objects that still refer to them must not be used afterwards.
     */
    public static void moduleRelease() {
        NativeLibrary.load();
        nativeModuleRelease();
    }

    private static native void nativeModuleRelease();
}
