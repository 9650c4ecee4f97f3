package com.zembrix.pul;

import com.zembrix.core.basic_structures.CoreModule;
import com.zembrix.core.basic_structures.NativeLibrary;

/** The router module: its version and the modules it relies on. */
public final class OrvantaRouterModule {
    private OrvantaRouterModule() {
    }

    /** The version text of the SDK's router library. */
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
