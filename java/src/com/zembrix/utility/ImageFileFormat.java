package com.zembrix.utility;

/**
 * The encoded image formats that {@link ImageIO#saveToMemory(com.zembrix.core.basic_structures.ImageData, int)}
 * and {@link ImageIO#saveToBase64String(com.zembrix.core.basic_structures.ImageData, int)} write.
 *
 * <p>Holds constants only; safe to use from any thread.
 */
public final class ImageFileFormat {
    /** JPEG, without alpha. */
    public static final int IFF_JPEG = 0;
    /** PNG. */
    public static final int IFF_PNG = 1;
    /** BMP; gray images are written as RGB. */
    public static final int IFF_BMP = 2;
    /** TIFF. */
    public static final int IFF_TIFF = 3;

    private ImageFileFormat() {
    }
}
