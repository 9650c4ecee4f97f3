package com.zembrix.test;

/**
 * Global and weak global references made through JNI and not yet deleted, counted from the first
 * call of {@link #startCounting()} on, in the control library that {@link StandInControl} loads.
 */
public final class JniReferences {
    static {
        StandInControl.load();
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
