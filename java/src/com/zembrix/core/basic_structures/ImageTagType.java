package com.zembrix.core.basic_structures;

/**
 * The kinds of image tag, as {@link ImageTag#getType()} answers them.
 *
 * <p>Holds constants only; safe to use from any thread.
 */
public final class ImageTagType {
    /** A {@link FileImageTag}: the image was read from a file, or from one page of it. */
    public static final int ITT_FILE_IMAGE = 0;
    /** A {@link VideoFrameTag}: the image is a video frame. */
    public static final int ITT_VIDEO_FRAME = 1;

    private ImageTagType() {
    }
}
