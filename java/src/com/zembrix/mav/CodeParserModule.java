package com.zembrix.mav;

import com.zembrix.core.basic_structures.NativeLibrary;

/** The code-parser module, whose bridge lives in a sibling library loaded on first use. */
public final class CodeParserModule {
    /** System property holding an explicit path of the sibling library. */
    public static final String LIBRARY_PATH_PROPERTY = "com.zembrix.mav.library";

    private CodeParserModule() {
    }

    /** Path of the module's bridge library, or null when it is not found. */
    public static String getJniLibPathname() {
        return NativeLibrary.locate(LIBRARY_PATH_PROPERTY, "ZembrixCodeParserJni");
    }
}
