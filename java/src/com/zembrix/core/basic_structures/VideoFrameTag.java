package com.zembrix.core.basic_structures;

import java.util.Objects;

/** An image taken from a video frame; compared by value. */
public final class VideoFrameTag extends ImageTag {
    /** The SDK's frame quality code. */
    public int quality;
    public boolean isCropped;
    /** The part of the frame that was kept, or null. */
    public Rect cropRegion;
    public int originalWidth;
    public int originalHeight;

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
        return TYPE_VIDEO_FRAME;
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
