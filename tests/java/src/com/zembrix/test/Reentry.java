package com.zembrix.test;

import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;

/**
 * Java methods that come back into the bridge while the bridge is inside the one-time step that
 * called them: a loader check, a class lookup, a table binder, a delayed value.
 */
public final class Reentry {
    private static final Set<String> ENTERED = ConcurrentHashMap.newKeySet();

    private Reentry() {
    }

    /** Bound by the scenario: runs the bridge's one-time step named {@code step} again. */
    public static native int probe(String step);

    /** The first call for a step comes back into the bridge through {@link #probe}; later calls do not. */
    public static int reenterOnce(String step) {
        return ENTERED.add(step) ? probe(step) : 0;
    }

    // The start-up table's loader checks, as the scenario points the bridge at them.

    public static boolean loadCoreModule() {
        return true;
    }

    public static boolean loadBarcodeReaderModule() {
        return true;
    }

    public static boolean loadOrvantaRouterModule() {
        return true;
    }

    public static boolean loadCodeParserModule() {
        reenterOnce("loader check");
        return true;
    }

    public static boolean loadDocumentNormalizerModule() {
        return true;
    }

    public static boolean loadImageProcessingModule() {
        return true;
    }

    public static boolean loadLabelRecognizerModule() {
        return true;
    }
}
