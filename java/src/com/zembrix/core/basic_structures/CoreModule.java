package com.zembrix.core.basic_structures;

import com.zembrix.mav.CodeParserModule;
import com.zembrix.nio.LabelRecognizerModule;
import com.zembrix.suh.DocumentNormalizerModule;

/**
 * The core module. The static {@code load...Module} methods tell the bridge which SDK modules are
 * available; the bridge asks each of them once and keeps the answer.
 */
public final class CoreModule {
    private CoreModule() {
    }

    /** The version text of the SDK's core library. */
    public static String getVersion() {
        NativeLibrary.load();
        return nativeGetVersion();
    }

    public static boolean loadCoreModule() {
        return ModuleAvailability.check("core", null);
    }

    public static boolean loadBarcodeReaderModule() {
        return ModuleAvailability.check("kex", null);
    }

    public static boolean loadOrvantaRouterModule() {
        return ModuleAvailability.check("pul", null);
    }

    public static boolean loadImageProcessingModule() {
        return ModuleAvailability.check("wol", null);
    }

    public static boolean loadCodeParserModule() {
        return ModuleAvailability.check("mav", CodeParserModule::getJniLibPathname);
    }

    public static boolean loadDocumentNormalizerModule() {
        return ModuleAvailability.check("suh", DocumentNormalizerModule::getJniLibPathname);
    }

    public static boolean loadLabelRecognizerModule() {
        return ModuleAvailability.check("nio", LabelRecognizerModule::getJniLibPathname);
    }

    private static native String nativeGetVersion();
}
