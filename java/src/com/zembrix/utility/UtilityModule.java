package com.zembrix.utility;

import com.zembrix.core.basic_structures.CoreModule;
import com.zembrix.core.basic_structures.NativeLibrary;

/** The utility module: its version and the modules it relies on. */
public final class UtilityModule {
    private UtilityModule() {
    }

    /** The version text of the SDK's utility library. */
    public static String getVersion() {
        NativeLibrary.load();
        return nativeGetVersion();
    }

    public static boolean loadCoreModule() {
        return CoreModule.loadCoreModule();
    }

    public static boolean loadBarcodeReaderModule() {
        return CoreModule.loadBarcodeReaderModule();
    }

    public static boolean loadOrvantaRouterModule() {
        return CoreModule.loadOrvantaRouterModule();
    }

    public static boolean loadCodeParserModule() {
        return CoreModule.loadCodeParserModule();
    }

    public static boolean loadDocumentNormalizerModule() {
        return CoreModule.loadDocumentNormalizerModule();
    }

    public static boolean loadLabelRecognizerModule() {
        return CoreModule.loadLabelRecognizerModule();
    }

    private static native String nativeGetVersion();
}
