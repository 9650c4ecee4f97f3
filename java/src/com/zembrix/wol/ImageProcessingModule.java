package com.zembrix.wol;

import com.zembrix.core.basic_structures.CoreModule;
import com.zembrix.core.basic_structures.NativeLibrary;

/** The image-processing module: its version and the module it relies on. */
public final class ImageProcessingModule {
    private ImageProcessingModule() {
    }

    /** The version text of the SDK's image-processing library. */
    public static String getVersion() {
        NativeLibrary.load();
        return nativeGetVersion();
    }

    public static boolean loadCoreModule() {
        return CoreModule.loadCoreModule();
    }

    private static native String nativeGetVersion();
}
