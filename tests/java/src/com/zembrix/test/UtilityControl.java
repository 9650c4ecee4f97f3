package com.zembrix.test;

/**
 * The stand-in's count for the utility suites, in the control library that {@link StandInControl}
 * loads: buffers that SDK calls handed out and {@code FreeBytes} has not freed. Live images are
 * {@link RouterControl#liveImages()}.
 */
public final class UtilityControl {
    static {
        StandInControl.load();
    }

    private UtilityControl() {
    }

    public static native long liveCallerBuffers();
}
