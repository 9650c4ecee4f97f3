package com.zembrix.core.basic_structures;

/**
 * An image whose pixels are held in a Java byte array, in one of the {@link ImagePixelFormat}
 * formats. The array is kept as given, not copied; the native side copies it whenever it needs the
 * image, and refuses an array shorter than {@code stride * height} or negative sizes. Images that
 * the SDK makes reach Java as {@link ImageDataForNative}, whose pixels stay in native memory.
 *
 * <p>Its values never change: safe to share between threads as long as nobody changes the array.
 */
public class ImageData {
    private final byte[] bytes;
    private final int width;
    private final int height;
    private final int stride;
    private final int format;
    private final int orientation;
    private final ImageTag tag;

    /**
     * An image of the given pixels.
     *
     * @param bytes the pixels, {@code stride} bytes a row, rows top to bottom
     * @param width the width in pixels
     * @param height the height in pixels
     * @param stride the bytes of one row, padding included
     * @param format how the bytes hold the pixels, one of {@link ImagePixelFormat}
     * @param orientation a value kept with the image and handed back as given; 0 for images the SDK
     *   makes, which it does not rotate by it
     * @param tag where the image came from, or null
     */
    public ImageData(byte[] bytes, int width, int height, int stride, int format, int orientation,
            ImageTag tag) {
        this.bytes = bytes;
        this.width = width;
        this.height = height;
        this.stride = stride;
        this.format = format;
        this.orientation = orientation;
        this.tag = tag;
    }

    /**
     * The pixel array itself, not a copy.
     *
     * @return the pixels
     */
    public byte[] getBytes() {
        return bytes;
    }

    /**
     * The width.
     *
     * @return pixels
     */
    public int getWidth() {
        return width;
    }

    /**
     * The height.
     *
     * @return pixels
     */
    public int getHeight() {
        return height;
    }

    /**
     * The bytes of one row, padding included.
     *
     * @return bytes
     */
    public int getStride() {
        return stride;
    }

    /**
     * How the bytes hold the pixels.
     *
     * @return one of {@link ImagePixelFormat}
     */
    public int getImagePixelFormat() {
        return format;
    }

    /**
     * The orientation value given with the image.
     *
     * @return the value; 0 for images the SDK makes
     */
    public int getOrientation() {
        return orientation;
    }

    /**
     * Where the image came from.
     *
     * @return the tag, or null
     */
    public ImageTag getImageTag() {
        return tag;
    }

    /**
     * Called by the bridge to hand a native image over to Java without copying it: the new
     * {@link ImageDataForNative} takes over one share of the native image at {@code address},
     * which is valid only during this call.
     *
     * @param ownedByResult true when the image belongs to an intermediate result or element
     * @return the new image, or null when there was nothing to take over
     */
    static ImageData makeNativeImageData(long address, boolean ownedByResult) {
        ImageDataForNative image = new ImageDataForNative();
        return image.takeOver(address) ? image : null;
    }

    /**
     * Called by the bridge: the handle of a native-backed image, or 0 for an image whose pixels
     * live in Java.
     */
    static long getNativeInstance(ImageData image) {
        return image instanceof ImageDataForNative ? ((ImageDataForNative) image).instance() : 0;
    }
}
