package com.zembrix.core.basic_structures;

import com.zembrix.mav.CodeParserModule;
import com.zembrix.nio.LabelRecognizerModule;
import com.zembrix.suh.DocumentNormalizerModule;

/**
 * The core module. The static {@code load...Module} methods tell the bridge which SDK modules are
 * available; the bridge asks each of them once and keeps the answer. A module is switched off with
 * the system property {@code com.zembrix.<module>.enabled=false}. Safe to use from any thread.
 */
public final class CoreModule {
    private CoreModule() {
    }

    /**
     * The version of the SDK's core library.
     *
     * @return the version text
     */
    public static String getVersion() {
        NativeLibrary.load();
        return nativeGetVersion();
    }

    /**
     * Whether the core module is available: unless {@code com.zembrix.core.enabled} is false.
     *
     * @return the answer
     */
    public static boolean loadCoreModule() {
        return ModuleAvailability.check("core", null);
    }

    /**
     * Whether the barcode-reader module is available: unless {@code com.zembrix.kex.enabled} is
     * false.
     *
     * @return the answer
     */
    public static boolean loadBarcodeReaderModule() {
        return ModuleAvailability.check("kex", null);
    }

    /**
     * Whether the router module is available: unless {@code com.zembrix.pul.enabled} is false.
     *
     * @return the answer
     */
    public static boolean loadOrvantaRouterModule() {
        return ModuleAvailability.check("pul", null);
    }

    /**
     * Whether the image-processing module is available: unless {@code com.zembrix.wol.enabled} is
     * false.
     *
     * @return the answer
     */
    public static boolean loadImageProcessingModule() {
        return ModuleAvailability.check("wol", null);
    }

    /**
     * Whether the code-parser module is available: unless {@code com.zembrix.mav.enabled} is false,
     * when its bridge library is found (and then loaded).
     *
     * @return the answer
     * @throws UnsatisfiedLinkError when the library is found but does not load
     */
    public static boolean loadCodeParserModule() {
        return ModuleAvailability.check("mav", CodeParserModule::getJniLibPathname);
    }

    /**
     * Whether the document-normalizer module is available: unless {@code com.zembrix.suh.enabled}
     * is false, when its bridge library is found (and then loaded).
     *
     * @return the answer
     * @throws UnsatisfiedLinkError when the library is found but does not load
     */
    public static boolean loadDocumentNormalizerModule() {
        return ModuleAvailability.check("suh", DocumentNormalizerModule::getJniLibPathname);
    }

    /**
     * Whether the label-recognizer module is available: unless {@code com.zembrix.nio.enabled} is
     * false, when its bridge library is found (and then loaded).
     *
     * @return the answer
     * @throws UnsatisfiedLinkError when the library is found but does not load
     */
    public static boolean loadLabelRecognizerModule() {
        return ModuleAvailability.check("nio", LabelRecognizerModule::getJniLibPathname);
    }

    private static native String nativeGetVersion();
}
