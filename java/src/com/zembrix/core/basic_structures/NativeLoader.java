package com.zembrix.core.basic_structures;

/**
 * Module-wide native housekeeping of the core. Safe to use from any thread, but see
 * {@link #moduleRelease()}.
 */
public final class NativeLoader {
    /**
     * The generation of the Java objects that hold counts on this module's items, elements and units: those
     * made before a {@link #moduleRelease()} are inert after it.
     */
    public static final NativeObject.Generation GENERATION = new NativeObject.Generation();

    private NativeLoader() {
    }

    /**
     * Gives back every counted reference that Java still holds on the core's native items,
     * elements and units. Java objects made before it raise {@link NullPointerException} on use
     * afterwards, and closing them does nothing.
     */
    public static void moduleRelease() {
        NativeLibrary.load();
        GENERATION.advance();
        nativeModuleRelease();
    }

    private static native void nativeModuleRelease();
}
