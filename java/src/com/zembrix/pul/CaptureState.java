package com.zembrix.pul;

/**
 * The states of a router's continuous capturing, as a {@link CaptureStateListener} is told them.
 *
 * <p>Holds constants only; safe to use from any thread.
 */
public final class CaptureState {
    /** Capturing has stopped: its threads have ended (told from the last of them). */
    public static final int CSS_STOPPED = 0;
    /** Capturing has started. */
    public static final int CSS_STARTED = 1;
    /** Capturing is paused: nothing is fetched. */
    public static final int CSS_PAUSED = 2;
    /** Capturing goes on after a pause. */
    public static final int CSS_RESUMED = 3;

    private CaptureState() {
    }
}
