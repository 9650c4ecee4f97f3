package com.zembrix.utility;

import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.NativeLibrary;
import com.zembrix.core.basic_structures.NativeObject;
import com.zembrix.core.basic_structures.Quadrilateral;
import com.zembrix.core.basic_structures.Rect;

/**
 * Crops, deskews, adjusts, filters, greys and binarises images through the SDK's utility library.
 * Every operation returns a new image whose pixels stay in native memory; the given image is not
 * changed. {@code IPF_RGB_565}, {@code IPF_RGB_555} and {@code IPF_NV21} images are read as
 * {@code IPF_RGB_888} ones ({@link com.zembrix.core.basic_structures.ImagePixelFormat}). The crops
 * raise {@link UtilityException} for the SDK's errors; the other operations raise
 * {@link NullPointerException} with a fixed message when the SDK makes no image (an image it cannot
 * read, an argument out of range). A closed object raises {@link NullPointerException}.
 *
 * <p>Stateless: safe to use from several threads.
 */
public final class ImageProcessor extends NativeObject {
    /** {@link FilterType#FT_HIGH_PASS}. */
    public static final int FILTER_HIGH_PASS = FilterType.FT_HIGH_PASS;
    /** {@link FilterType#FT_SHARPEN}. */
    public static final int FILTER_SHARPEN = FilterType.FT_SHARPEN;
    /** {@link FilterType#FT_SMOOTH}. */
    public static final int FILTER_SMOOTH = FilterType.FT_SMOOTH;

    /** An object of the SDK's image processor; close it when done. */
    public ImageProcessor() {
        own(ImageProcessor::create, ImageProcessor::nativeDestroyInstance, null);
    }

    private static long create() {
        NativeLibrary.load();
        return nativeCreateInstance();
    }

    /**
     * The part of the image inside the rectangle, right and bottom included, cut to the image, in
     * the image's own format.
     *
     * @param image the image
     * @param rect the rectangle
     * @return the new image
     * @throws UtilityException when the SDK refuses it: no image, or a rectangle that holds none of
     *   it
     */
    public ImageData cropImage(ImageData image, Rect rect) {
        long h = acquire();
        acquire(image);
        try {
            return nativeCropImageByRect(h, image, rect);
        } finally {
            release(image);
            release();
        }
    }

    /**
     * The part of the image inside the quadrilateral's bounding rectangle.
     *
     * @param image the image
     * @param quad the quadrilateral; the caller keeps it
     * @return the new image
     * @throws UtilityException when the SDK refuses it: no image, or a rectangle that holds none of
     *   it
     */
    public ImageData cropImage(ImageData image, Quadrilateral quad) {
        long h = acquire();
        acquire(image);
        NativeObject[] points = acquireQuad(quad);
        try {
            return nativeCropImageByQuad(h, image, quad);
        } finally {
            releaseAll(points);
            release(image);
            release();
        }
    }

    /**
     * The quadrilateral (points in order from its top-left corner, on pixel centres) mapped onto an
     * upright rectangle one pixel longer than its longer opposite sides, bilinear, in the image's
     * format (binary images as gray).
     *
     * @param image the image
     * @param quad the quadrilateral; the caller keeps it
     * @return the new image
     * @throws UtilityException when the SDK refuses it: no image, a degenerate quadrilateral, a
     *   result too large
     */
    public ImageData cropAndDeskewImage(ImageData image, Quadrilateral quad) {
        return cropAndDeskew(image, quad, 0, 0, 0, 3);
    }

    /**
     * As {@link #cropAndDeskewImage(ImageData, Quadrilateral)}, the rectangle {@code dstWidth}
     * wide.
     *
     * @param image the image
     * @param quad the quadrilateral; the caller keeps it
     * @param dstWidth the width in pixels; 0 as without it
     * @return the new image
     * @throws UtilityException when the SDK refuses it, a negative width included
     */
    public ImageData cropAndDeskewImage(ImageData image, Quadrilateral quad, int dstWidth) {
        return cropAndDeskew(image, quad, dstWidth, 0, 0, 4);
    }

    /**
     * As {@link #cropAndDeskewImage(ImageData, Quadrilateral)}, the rectangle {@code dstWidth} by
     * {@code dstHeight}.
     *
     * @param image the image
     * @param quad the quadrilateral; the caller keeps it
     * @param dstWidth the width in pixels; 0 as without it
     * @param dstHeight the height in pixels; 0 as without it
     * @return the new image
     * @throws UtilityException when the SDK refuses it, negative sizes included
     */
    public ImageData cropAndDeskewImage(ImageData image, Quadrilateral quad, int dstWidth, int dstHeight) {
        return cropAndDeskew(image, quad, dstWidth, dstHeight, 0, 5);
    }

    /**
     * As {@link #cropAndDeskewImage(ImageData, Quadrilateral, int, int)}, with {@code padding}
     * pixels of the image kept around the rectangle on every side.
     *
     * @param image the image
     * @param quad the quadrilateral; the caller keeps it
     * @param dstWidth the width in pixels; 0 as without it
     * @param dstHeight the height in pixels; 0 as without it
     * @param padding pixels on every side, 0 or more
     * @return the new image
     * @throws UtilityException when the SDK refuses it, negative sizes or padding included
     */
    public ImageData cropAndDeskewImage(ImageData image, Quadrilateral quad, int dstWidth, int dstHeight,
            int padding) {
        return cropAndDeskew(image, quad, dstWidth, dstHeight, padding, 6);
    }

    private ImageData cropAndDeskew(ImageData image, Quadrilateral quad, int dstWidth, int dstHeight, int padding,
            int count) {
        long h = acquire();
        acquire(image);
        NativeObject[] points = acquireQuad(quad);
        try {
            return nativeCropAndDeskewImage(h, image, quad, dstWidth, dstHeight, padding, count);
        } finally {
            releaseAll(points);
            release(image);
            release();
        }
    }

    /**
     * The image with {@code brightness * 255 / 100} added to every colour channel.
     *
     * @param image the image
     * @param brightness -100 to 100
     * @return the new image
     * @throws NullPointerException with the message "Failed to adjust brightness." when the SDK
     *   makes no image: one it cannot read, an argument out of range
     */
    public ImageData adjustBrightness(ImageData image, int brightness) {
        long h = acquire();
        acquire(image);
        try {
            return nativeAdjustBrightness(h, image, brightness);
        } finally {
            release(image);
            release();
        }
    }

    /**
     * The image with every colour channel scaled about 128 by {@code (100 + contrast) / 100}.
     *
     * @param image the image
     * @param contrast -100 to 100
     * @return the new image
     * @throws NullPointerException with the message "Failed to adjust contrast." when the SDK makes
     *   no image: one it cannot read, an argument out of range
     */
    public ImageData adjustContrast(ImageData image, int contrast) {
        long h = acquire();
        acquire(image);
        try {
            return nativeAdjustContrast(h, image, contrast);
        } finally {
            release(image);
            release();
        }
    }

    /**
     * The image through a 3x3 filter; borders are reflected, alpha is kept.
     *
     * @param image the image
     * @param filterType one of {@link FilterType}
     * @return the new image
     * @throws NullPointerException with the message "Failed to filter image." when the SDK makes no
     *   image: one it cannot read, an argument out of range
     */
    public ImageData filterImage(ImageData image, int filterType) {
        long h = acquire();
        acquire(image);
        try {
            return nativeFilterImage(h, image, filterType);
        } finally {
            release(image);
            release();
        }
    }

    /**
     * The image in gray ({@code IPF_GRAYSCALED}) of 0.3 red, 0.59 green and 0.11 blue; a gray image
     * is copied.
     *
     * @param image the image
     * @return the new image
     * @throws NullPointerException with the message "Failed to convert image to gray." when the SDK
     *   makes no image: one it cannot read, an argument out of range
     */
    public ImageData convertToGray(ImageData image) {
        return convertToGray(image, 0, 0, 0, 2);
    }

    /**
     * The image in gray of {@code r * red + g * green + b * blue}, rounded and held to 0 to 255.
     *
     * @param image the image
     * @param r the weight of red
     * @param g the weight of green
     * @param b the weight of blue
     * @return the new image
     * @throws NullPointerException with the message "Failed to convert image to gray." when the SDK
     *   makes no image: one it cannot read, an argument out of range or weights that are no finite
     *   numbers
     */
    public ImageData convertToGray(ImageData image, float r, float g, float b) {
        return convertToGray(image, r, g, b, 5);
    }

    private ImageData convertToGray(ImageData image, float r, float g, float b, int count) {
        long h = acquire();
        acquire(image);
        try {
            return nativeConvertToGray(h, image, r, g, b, count);
        } finally {
            release(image);
            release();
        }
    }

    /**
     * The image in black and white ({@code IPF_BINARY}): white where its gray is above Otsu's
     * threshold.
     *
     * @param image the image
     * @return the new image
     * @throws NullPointerException with the message "Failed to convert image to binary global."
     *   when the SDK makes no image: one it cannot read, an argument out of range
     */
    public ImageData convertToBinaryGlobal(ImageData image) {
        return convertToBinaryGlobal(image, 0, false, 2);
    }

    /**
     * The image in black and white: white where its gray is above the threshold.
     *
     * @param image the image
     * @param threshold 0 to 255; -1 for Otsu's threshold
     * @return the new image
     * @throws NullPointerException with the message "Failed to convert image to binary global."
     *   when the SDK makes no image: one it cannot read, an argument out of range
     */
    public ImageData convertToBinaryGlobal(ImageData image, int threshold) {
        return convertToBinaryGlobal(image, threshold, false, 3);
    }

    /**
     * As {@link #convertToBinaryGlobal(ImageData, int)}, black and white swapped when inverted.
     *
     * @param image the image
     * @param threshold 0 to 255; -1 for Otsu's threshold
     * @param invert whether black and white are swapped
     * @return the new image
     * @throws NullPointerException with the message "Failed to convert image to binary global."
     *   when the SDK makes no image: one it cannot read, an argument out of range
     */
    public ImageData convertToBinaryGlobal(ImageData image, int threshold, boolean invert) {
        return convertToBinaryGlobal(image, threshold, invert, 4);
    }

    private ImageData convertToBinaryGlobal(ImageData image, int threshold, boolean invert, int count) {
        long h = acquire();
        acquire(image);
        try {
            return nativeConvertToBinaryGlobal(h, image, threshold, invert, count);
        } finally {
            release(image);
            release();
        }
    }

    /**
     * The image in black and white ({@code IPF_BINARY}): white where its gray is above the mean of
     * the pixel's 5 by 5 neighbourhood.
     *
     * @param image the image
     * @return the new image
     * @throws NullPointerException with the message "Failed to convert image to binary local." when
     *   the SDK makes no image: one it cannot read, an argument out of range
     */
    public ImageData convertToBinaryLocal(ImageData image) {
        return convertToBinaryLocal(image, 0, 0, false, 2);
    }

    /**
     * As {@link #convertToBinaryLocal(ImageData)}, against the mean of a {@code blockSize} square.
     *
     * @param image the image
     * @param blockSize odd, at least 3; 0 for 5
     * @return the new image
     * @throws NullPointerException with the message "Failed to convert image to binary local." when
     *   the SDK makes no image: one it cannot read, an argument out of range
     */
    public ImageData convertToBinaryLocal(ImageData image, int blockSize) {
        return convertToBinaryLocal(image, blockSize, 0, false, 3);
    }

    /**
     * As {@link #convertToBinaryLocal(ImageData, int)}: white where the gray is above the mean less
     * {@code compensation}.
     *
     * @param image the image
     * @param blockSize odd, at least 3; 0 for 5
     * @param compensation -255 to 255
     * @return the new image
     * @throws NullPointerException with the message "Failed to convert image to binary local." when
     *   the SDK makes no image: one it cannot read, an argument out of range
     */
    public ImageData convertToBinaryLocal(ImageData image, int blockSize, int compensation) {
        return convertToBinaryLocal(image, blockSize, compensation, false, 4);
    }

    /**
     * As {@link #convertToBinaryLocal(ImageData, int, int)}, black and white swapped when inverted.
     *
     * @param image the image
     * @param blockSize odd, at least 3; 0 for 5
     * @param compensation -255 to 255
     * @param invert whether black and white are swapped
     * @return the new image
     * @throws NullPointerException with the message "Failed to convert image to binary local." when
     *   the SDK makes no image: one it cannot read, an argument out of range
     */
    public ImageData convertToBinaryLocal(ImageData image, int blockSize, int compensation, boolean invert) {
        return convertToBinaryLocal(image, blockSize, compensation, invert, 5);
    }

    private ImageData convertToBinaryLocal(ImageData image, int blockSize, int compensation, boolean invert,
            int count) {
        long h = acquire();
        acquire(image);
        try {
            return nativeConvertToBinaryLocal(h, image, blockSize, compensation, invert, count);
        } finally {
            release(image);
            release();
        }
    }

    private static NativeObject[] acquireQuad(Quadrilateral quad) {
        return quad == null ? null : acquireGeometry(new Quadrilateral[] {quad});
    }

    private static native long nativeCreateInstance();

    private static native void nativeDestroyInstance(long instance);

    private static native ImageData nativeCropImageByRect(long instance, ImageData image, Rect rect);

    private static native ImageData nativeCropImageByQuad(long instance, ImageData image, Quadrilateral quad);

    private static native ImageData nativeCropAndDeskewImage(long instance, ImageData image, Quadrilateral quad,
            int dstWidth, int dstHeight, int padding, int count);

    private static native ImageData nativeAdjustBrightness(long instance, ImageData image, int brightness);

    private static native ImageData nativeAdjustContrast(long instance, ImageData image, int contrast);

    private static native ImageData nativeFilterImage(long instance, ImageData image, int filterType);

    private static native ImageData nativeConvertToGray(long instance, ImageData image, float r, float g, float b,
            int count);

    private static native ImageData nativeConvertToBinaryGlobal(long instance, ImageData image, int threshold,
            boolean invert, int count);

    private static native ImageData nativeConvertToBinaryLocal(long instance, ImageData image, int blockSize,
            int compensation, boolean invert, int count);
}
