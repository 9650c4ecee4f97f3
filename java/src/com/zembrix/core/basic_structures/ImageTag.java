package com.zembrix.core.basic_structures;

/**
 * Where an image came from: a {@link FileImageTag} or a {@link VideoFrameTag}. The native side
 * keeps and hands back clones of a tag, so {@link #clone()} must give an independent copy of the
 * same class.
 *
 * <p>Its fields are plain fields: not safe to change while another thread reads them.
 */
public abstract class ImageTag implements Cloneable {
    /** {@link #getType()} of a {@link FileImageTag}: {@link ImageTagType#ITT_FILE_IMAGE}. */
    public static final int TYPE_FILE = ImageTagType.ITT_FILE_IMAGE;
    /** {@link #getType()} of a {@link VideoFrameTag}: {@link ImageTagType#ITT_VIDEO_FRAME}. */
    public static final int TYPE_VIDEO_FRAME = ImageTagType.ITT_VIDEO_FRAME;

    /**
     * An id of the image, which an image source adapter can find it by
     * ({@link ImageSourceAdapter#hasImage(int)}); 0 unless set.
     */
    public int imageId;
    /** How far from the camera the image was taken, one of {@link ImageCaptureDistanceMode}. */
    public int mode;

    /** A tag of image id 0 and mode {@link ImageCaptureDistanceMode#ICDM_NEAR}. */
    protected ImageTag() {
    }

    /**
     * The kind of tag.
     *
     * @return one of {@link ImageTagType}
     */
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
