package com.zembrix.nio;

import com.zembrix.core.basic_structures.NativeLibrary;

/**
 * The label-recognizer module, whose bridge lives in a sibling library loaded on first use. Safe to
 * use from any thread.
 */
public final class LabelRecognizerModule {
    /** System property holding an explicit path of the sibling library. */
    public static final String LIBRARY_PATH_PROPERTY = "com.zembrix.nio.library";

    private LabelRecognizerModule() {
    }

    /**
     * The path of the module's bridge library: the system property {@code com.zembrix.nio.library}
     * when set, else the library next to the bridge or on {@code java.library.path}.
     *
     * @return the absolute path, or null when the library is not found
     */
    public static String getJniLibPathname() {
        return NativeLibrary.locate(LIBRARY_PATH_PROPERTY, "ZembrixLabelRecognizerJni");
    }
}
