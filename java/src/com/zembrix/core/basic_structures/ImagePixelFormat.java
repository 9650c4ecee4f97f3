package com.zembrix.core.basic_structures;

/**
 * The pixel formats of an {@link ImageData}: how its bytes hold the pixels. Rows run top to
 * bottom, {@code stride} bytes each (at least the bytes a row's pixels take; the rest is padding).
 * Images the SDK reads from files are {@link #IPF_GRAYSCALED}, {@link #IPF_RGB_888} or
 * {@link #IPF_ARGB_8888}.
 *
 * <p>Holds constants only; safe to use from any thread.
 */
public final class ImagePixelFormat {
    /**
     * One bit a pixel, the highest bit of each byte first; a set bit is white. Rows start on a
     * whole byte.
     */
    public static final int IPF_BINARY = 0;
    /** As {@link #IPF_BINARY}, but a set bit is black. */
    public static final int IPF_BINARYINVERTED = 1;
    /** One byte of luminance a pixel, 0 black to 255 white. */
    public static final int IPF_GRAYSCALED = 2;
    /**
     * A plane of one luminance byte a pixel, followed by interleaved V and U bytes for each two by
     * two block of pixels.
     */
    public static final int IPF_NV21 = 3;
    /** Two bytes a pixel, a little-endian 16-bit word: 5 bits red (highest), 6 green, 5 blue. */
    public static final int IPF_RGB_565 = 4;
    /** Two bytes a pixel, a little-endian 16-bit word: 5 bits each of red (highest), green, blue. */
    public static final int IPF_RGB_555 = 5;
    /** Three bytes a pixel: red, green, blue. */
    public static final int IPF_RGB_888 = 6;
    /** Four bytes a pixel: alpha (not premultiplied), red, green, blue. */
    public static final int IPF_ARGB_8888 = 7;

    private ImagePixelFormat() {
    }
}
