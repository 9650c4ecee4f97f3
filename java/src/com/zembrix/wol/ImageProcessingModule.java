package com.zembrix.wol;

import com.zembrix.core.basic_structures.CoreModule;
import com.zembrix.core.basic_structures.NativeLibrary;

/**
 * The image-processing module: its version and the module it relies on. Safe to use from any
 * thread.
 */
public final class ImageProcessingModule {
    private ImageProcessingModule() {
    }

    /**
     * The version of the SDK's image-processing library.
     *
     * @return the version text
     */
    public static String getVersion() {
        NativeLibrary.load();
        return nativeGetVersion();
    }

    /**
     * Whether the core module is available, as
     * {@link com.zembrix.core.basic_structures.CoreModule#loadCoreModule()} answers.
     *
     * @return the answer
     */
    public static boolean loadCoreModule() {
        return CoreModule.loadCoreModule();
    }

    private static native String nativeGetVersion();
}
