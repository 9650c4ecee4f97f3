package com.zembrix.test;

/**
 * The stand-in's counts for the utility suites, in the control library that {@link StandInControl}
 * loads: live images, and buffers that SDK calls handed out and {@code FreeBytes} has not freed.
 */
public final class UtilityControl {
    static {
        String path = System.getProperty("zembrix.test.control.library");
        if (path == null || path.isEmpty()) {
            throw new IllegalStateException("zembrix.test.control.library is not set");
        }
        System.load(path);
    }

    private UtilityControl() {
    }

    public static native long liveImages();

    public static native long liveCallerBuffers();
}
