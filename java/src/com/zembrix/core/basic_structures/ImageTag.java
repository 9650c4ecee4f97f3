package com.zembrix.core.basic_structures;

/**
 * Where an image came from. The native side keeps and hands back clones of a tag, so
 * {@link #clone()} must give an independent copy of the same class.
 */
public abstract class ImageTag implements Cloneable {
    /** {@link #getType()} of a {@link FileImageTag}: {@link ImageTagType#ITT_FILE_IMAGE}. */
    public static final int TYPE_FILE = ImageTagType.ITT_FILE_IMAGE;
    /** {@link #getType()} of a {@link VideoFrameTag}: {@link ImageTagType#ITT_VIDEO_FRAME}. */
    public static final int TYPE_VIDEO_FRAME = ImageTagType.ITT_VIDEO_FRAME;

    public int imageId;
    /** The SDK's capture distance mode code. */
    public int mode;

    protected ImageTag() {
    }

    /** {@link #TYPE_FILE} or {@link #TYPE_VIDEO_FRAME}. */
    public abstract int getType();

    /** An independent copy of the same class. */
    @Override
    public ImageTag clone() {
        try {
            return (ImageTag) super.clone();
        } catch (CloneNotSupportedException e) {
            throw new AssertionError(e);
        }
    }
}
