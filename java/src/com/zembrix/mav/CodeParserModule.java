package com.zembrix.mav;

import com.zembrix.core.basic_structures.NativeLibrary;

/**
 * The code-parser module, whose bridge lives in a sibling library loaded on first use. Safe to use
 * from any thread.
 */
public final class CodeParserModule {
    /** System property holding an explicit path of the sibling library. */
    public static final String LIBRARY_PATH_PROPERTY = "com.zembrix.mav.library";

    private CodeParserModule() {
    }

    /**
     * The path of the module's bridge library: the system property {@code com.zembrix.mav.library}
     * when set, else the library next to the bridge or on {@code java.library.path}.
     *
     * @return the absolute path, or null when the library is not found
     */
    public static String getJniLibPathname() {
        return NativeLibrary.locate(LIBRARY_PATH_PROPERTY, "ZembrixCodeParserJni");
    }
}
