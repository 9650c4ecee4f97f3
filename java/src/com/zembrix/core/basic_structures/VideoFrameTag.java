package com.zembrix.core.basic_structures;

import java.util.Objects;

/**
 * An image taken from a video frame; compared by value. Its fields are plain fields: not safe to
 * change while another thread reads them.
 */
public final class VideoFrameTag extends ImageTag {
    /** The frame's quality, one of {@link VideoFrameQuality}. */
    public int quality;
    /** Whether the image is a part of the frame. */
    public boolean isCropped;
    /** The part of the frame that was kept, or null. */
    public Rect cropRegion;
    /** The width of the whole frame, in pixels. */
    public int originalWidth;
    /** The height of the whole frame, in pixels. */
    public int originalHeight;

    /**
     * A tag of a video frame.
     *
     * @param quality one of {@link VideoFrameQuality}
     * @param isCropped whether the image is a part of the frame
     * @param cropRegion the part kept, or null
     * @param originalWidth the width of the whole frame
     * @param originalHeight the height of the whole frame
     */
    public VideoFrameTag(int quality, boolean isCropped, Rect cropRegion, int originalWidth,
            int originalHeight) {
        this.quality = quality;
        this.isCropped = isCropped;
        this.cropRegion = cropRegion;
        this.originalWidth = originalWidth;
        this.originalHeight = originalHeight;
    }

    @Override
    public int getType() {
        return ImageTagType.ITT_VIDEO_FRAME;
    }

    /** A copy with its own crop region. */
    @Override
    public VideoFrameTag clone() {
        VideoFrameTag copy = (VideoFrameTag) super.clone();
        if (cropRegion != null) {
            copy.cropRegion = new Rect();
            copy.cropRegion.left = cropRegion.left;
            copy.cropRegion.top = cropRegion.top;
            copy.cropRegion.right = cropRegion.right;
            copy.cropRegion.bottom = cropRegion.bottom;
            copy.cropRegion.id = cropRegion.id;
        }
        return copy;
    }

    @Override
    public boolean equals(Object other) {
        if (!(other instanceof VideoFrameTag)) {
            return false;
        }
        VideoFrameTag tag = (VideoFrameTag) other;
        return imageId == tag.imageId && mode == tag.mode && quality == tag.quality
                && isCropped == tag.isCropped && Objects.equals(cropRegion, tag.cropRegion)
                && originalWidth == tag.originalWidth && originalHeight == tag.originalHeight;
    }

    @Override
    public int hashCode() {
        return Objects.hash(imageId, mode, quality, isCropped, cropRegion, originalWidth, originalHeight);
    }

    @Override
    public String toString() {
        return "VideoFrameTag[imageId=" + imageId + ", mode=" + mode + ", quality=" + quality
                + ", isCropped=" + isCropped + ", cropRegion=" + cropRegion + ", originalWidth="
                + originalWidth + ", originalHeight=" + originalHeight + "]";
    }
}
