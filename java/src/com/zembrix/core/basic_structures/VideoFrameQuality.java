package com.zembrix.core.basic_structures;

/**
 * The quality of a video frame: the values of {@link VideoFrameTag#quality}. The SDK keeps the
 * value with the image's tag.
 *
 * <p>Holds constants only; safe to use from any thread.
 */
public final class VideoFrameQuality {
    /** A sharp frame. */
    public static final int VFQ_HIGH = 0;
    /** A blurred or otherwise poor frame. */
    public static final int VFQ_LOW = 1;
    /** Not known. */
    public static final int VFQ_UNKNOWN = 2;

    private VideoFrameQuality() {
    }
}
