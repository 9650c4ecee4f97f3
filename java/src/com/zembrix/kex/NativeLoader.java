package com.zembrix.kex;

import com.zembrix.core.basic_structures.NativeLibrary;
import com.zembrix.core.basic_structures.NativeObject;

/**
 * Module-wide native housekeeping of the barcode-reader module. Safe to use from any thread, but
 * see {@link #moduleRelease()}.
 */
public final class NativeLoader {
    /**
     * The generation of the Java objects that hold counts on this module's decoded-barcodes results, elements and units: those
     * made before a {@link #moduleRelease()} are inert after it.
     */
    public static final NativeObject.Generation GENERATION = new NativeObject.Generation();

    private NativeLoader() {
    }

    /**
     * Gives back every counted reference that Java still holds on the module's decoded-barcodes
     * results, elements and units. Java objects made before it raise {@link NullPointerException} on use
     * afterwards, and closing them does nothing.
     */
    public static void moduleRelease() {
        NativeLibrary.load();
        GENERATION.advance();
        nativeModuleRelease();
    }

    private static native void nativeModuleRelease();
}
