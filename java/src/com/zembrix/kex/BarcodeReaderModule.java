package com.zembrix.kex;

import com.zembrix.core.basic_structures.CoreModule;
import com.zembrix.core.basic_structures.NativeLibrary;

/** The barcode-reader module: its version and the module it relies on. */
public final class BarcodeReaderModule {
    private BarcodeReaderModule() {
    }

    /** The version text of the SDK's barcode-reader library. */
    public static String getVersion() {
        NativeLibrary.load();
        return nativeGetVersion();
    }

    public static boolean loadCoreModule() {
        return CoreModule.loadCoreModule();
    }

    private static native String nativeGetVersion();
}
