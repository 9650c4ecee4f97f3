package com.zembrix.pul;

import com.zembrix.core.basic_structures.CoreModule;
import com.zembrix.core.basic_structures.NativeLibrary;

/**
 * The router module: its version and the modules it relies on, as
 * {@link com.zembrix.core.basic_structures.CoreModule} answers for them. Safe to use from any
 * thread.
 */
public final class OrvantaRouterModule {
    private OrvantaRouterModule() {
    }

    /**
     * The version of the SDK's router library.
     *
     * @return the version text
     */
    public static String getVersion() {
        NativeLibrary.load();
        return nativeGetVersion();
    }

    /**
     * Whether the core module is available.
     *
     * @return the answer of {@link com.zembrix.core.basic_structures.CoreModule#loadCoreModule()}
     */
    public static boolean loadCoreModule() {
        return CoreModule.loadCoreModule();
    }

    /**
     * Whether the barcode-reader module is available.
     *
     * @return the answer of
     *   {@link com.zembrix.core.basic_structures.CoreModule#loadBarcodeReaderModule()}
     */
    public static boolean loadBarcodeReaderModule() {
        return CoreModule.loadBarcodeReaderModule();
    }

    /**
     * Whether the code-parser module is available.
     *
     * @return the answer of
     *   {@link com.zembrix.core.basic_structures.CoreModule#loadCodeParserModule()}
     */
    public static boolean loadCodeParserModule() {
        return CoreModule.loadCodeParserModule();
    }

    /**
     * Whether the document-normalizer module is available.
     *
     * @return the answer of
     *   {@link com.zembrix.core.basic_structures.CoreModule#loadDocumentNormalizerModule()}
     */
    public static boolean loadDocumentNormalizerModule() {
        return CoreModule.loadDocumentNormalizerModule();
    }

    /**
     * Whether the label-recognizer module is available.
     *
     * @return the answer of
     *   {@link com.zembrix.core.basic_structures.CoreModule#loadLabelRecognizerModule()}
     */
    public static boolean loadLabelRecognizerModule() {
        return CoreModule.loadLabelRecognizerModule();
    }

    private static native String nativeGetVersion();
}
