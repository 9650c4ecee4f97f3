package com.zembrix.pul;

/**
 * The states of a router's input, as an {@link ImageSourceStateListener} is told them.
 *
 * <p>Holds constants only; safe to use from any thread.
 */
public final class ImageSourceState {
    /** The input gave an image after it had none to give, or for the first time. */
    public static final int ISS_AVAILABLE = 0;
    /** The input has no image left and will have none; capturing stops by itself. */
    public static final int ISS_EXHAUSTED = 1;

    private ImageSourceState() {
    }
}
