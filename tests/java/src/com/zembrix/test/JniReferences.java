package com.zembrix.test;

/**
 * Global and weak global references made through JNI and not yet deleted, counted from the first
 * call of {@link #startCounting()} on, in the control library that {@link StandInControl} loads.
 */
public final class JniReferences {
    static {
        String path = System.getProperty("zembrix.test.control.library");
        if (path == null || path.isEmpty()) {
            throw new IllegalStateException("zembrix.test.control.library is not set");
        }
        System.load(path);
    }

    private JniReferences() {
    }

    /** Starts counting, once for the process. */
    public static void startCounting() {
        if (!nativeStartCounting()) {
            throw new IllegalStateException("the JNI function table cannot be replaced");
        }
    }

    /** References made minus references deleted since counting started. */
    public static native long liveReferences();

    private static native boolean nativeStartCounting();
}
