package com.zembrix.core.basic_structures;

/**
 * How far from the camera an image was taken: the values of {@link ImageTag#mode}. The SDK keeps
 * the value with the image's tag.
 *
 * <p>Holds constants only; safe to use from any thread.
 */
public final class ImageCaptureDistanceMode {
    /** Taken near; the default. */
    public static final int ICDM_NEAR = 0;
    /** Taken from far away. */
    public static final int ICDM_FAR = 1;

    private ImageCaptureDistanceMode() {
    }
}
