package com.zembrix.test;

/**
 * The stand-in's counts for the utility suites, in the control library that {@link StandInControl}
 * loads: live images, and buffers that SDK calls handed out and {@code FreeBytes} has not freed.
 */
public final class UtilityControl {
    static {
        StandInControl.load();
    }

    private UtilityControl() {
    }

    public static native long liveImages();

    public static native long liveCallerBuffers();
}
