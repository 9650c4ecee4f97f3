package com.zembrix.core.basic_structures;

/**
 * What an image source adapter does when an image is added to a buffer that holds its maximum
 * count already: the values of
 * {@link ImageSourceAdapter#setBufferOverflowProtectionMode(int)}.
 *
 * <p>Holds constants only; safe to use from any thread.
 */
public final class BufferOverflowProtectionMode {
    /**
     * Waits until the buffer has room: a router takes an image, the buffer is cleared or its
     * maximum raised. The default.
     */
    public static final int BOPM_BLOCK = 0;
    /** Drops the oldest image to make room. */
    public static final int BOPM_UPDATE = 1;

    private BufferOverflowProtectionMode() {
    }
}
