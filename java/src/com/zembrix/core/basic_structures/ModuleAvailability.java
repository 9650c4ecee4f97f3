package com.zembrix.core.basic_structures;

import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.function.Supplier;

/**
 * Answers whether an SDK module can be used. A module is switched off with the system property
 * {@code com.zembrix.<module>.enabled=false}. A module that lives in a sibling library is
 * available when that library is found and loads; a library that fails to load raises its
 * {@link UnsatisfiedLinkError}.
 */
final class ModuleAvailability {
    private static final Map<String, AtomicInteger> CALLS = new ConcurrentHashMap<>();

    private ModuleAvailability() {
    }

    static boolean check(String module, Supplier<String> siblingLibrary) {
        CALLS.computeIfAbsent(module, key -> new AtomicInteger()).incrementAndGet();
        if ("false".equalsIgnoreCase(System.getProperty("com.zembrix." + module + ".enabled"))) {
            return false;
        }
        if (siblingLibrary == null) {
            return true;
        }
        String path = siblingLibrary.get();
        if (path == null) {
            return false;
        }
        System.load(path);
        return true;
    }

    /** How often a module was asked about; for diagnostics. */
    static int callCount(String module) {
        AtomicInteger calls = CALLS.get(module);
        return calls == null ? 0 : calls.get();
    }
}
