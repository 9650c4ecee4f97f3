package com.zembrix.kex;

import com.zembrix.core.basic_structures.NativeLibrary;

/** Module-wide native housekeeping of the barcode-reader module. */
public final class NativeLoader {
    private NativeLoader() {
    }

    /**
     * Gives back every counted reference that Java still holds on the module's decoded-barcodes
     * results, elements and units. Java objects that still refer to them must not be used
     * afterwards.
     */
    public static void moduleRelease() {
        NativeLibrary.load();
        nativeModuleRelease();
    }

    private static native void nativeModuleRelease();
}
