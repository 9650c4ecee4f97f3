package com.zembrix.suh;

import com.zembrix.core.basic_structures.NativeLibrary;

/** The document-normalizer module, whose bridge lives in a sibling library loaded on first use. */
public final class DocumentNormalizerModule {
    /** System property holding an explicit path of the sibling library. */
    public static final String LIBRARY_PATH_PROPERTY = "com.zembrix.suh.library";

    private DocumentNormalizerModule() {
    }

    /** Path of the module's bridge library, or null when it is not found. */
    public static String getJniLibPathname() {
        return NativeLibrary.locate(LIBRARY_PATH_PROPERTY, "ZembrixDocumentNormalizerJni");
    }
}
