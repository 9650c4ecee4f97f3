package com.zembrix.utility;

import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.NativeLibrary;
import com.zembrix.core.basic_structures.NativeObject;
import com.zembrix.core.basic_structures.Quadrilateral;
import com.zembrix.core.basic_structures.Rect;

/**
 * Crops, deskews, adjusts, filters, greys and binarises images through the SDK's utility library.
 * Every operation returns a new image whose pixels stay in native memory; the given image is not
 * changed. The crops raise {@link UtilityException} for the SDK's errors; the other operations
 * raise {@link NullPointerException} with a fixed message when the SDK makes no image (an image it
 * cannot read, an argument out of range). A closed object raises {@link NullPointerException}.
 */
public final class ImageProcessor extends NativeObject {
    /** {@link FilterType#FT_HIGH_PASS}. */
    public static final int FILTER_HIGH_PASS = FilterType.FT_HIGH_PASS;
    /** {@link FilterType#FT_SHARPEN}. */
    public static final int FILTER_SHARPEN = FilterType.FT_SHARPEN;
    /** {@link FilterType#FT_SMOOTH}. */
    public static final int FILTER_SMOOTH = FilterType.FT_SMOOTH;

    public ImageProcessor() {
        super(create(), ImageProcessor::nativeDestroyInstance, null);
    }

    private static long create() {
        NativeLibrary.load();
        return nativeCreateInstance();
    }

    /** The part of the image inside the rectangle, right and bottom included, cut to the image. */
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

    /** The part of the image inside the quadrilateral's bounding rectangle. */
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
     * The quadrilateral (points in order from its top-left corner) mapped onto an upright
     * rectangle as long and wide as its longer opposite sides.
     */
    public ImageData cropAndDeskewImage(ImageData image, Quadrilateral quad) {
        return cropAndDeskew(image, quad, 0, 0, 0, 3);
    }

    /** As {@link #cropAndDeskewImage(ImageData, Quadrilateral)}, the rectangle {@code dstWidth} wide. */
    public ImageData cropAndDeskewImage(ImageData image, Quadrilateral quad, int dstWidth) {
        return cropAndDeskew(image, quad, dstWidth, 0, 0, 4);
    }

    public ImageData cropAndDeskewImage(ImageData image, Quadrilateral quad, int dstWidth, int dstHeight) {
        return cropAndDeskew(image, quad, dstWidth, dstHeight, 0, 5);
    }

    /** With {@code padding} pixels of the image kept around the rectangle on every side. */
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

    /** Brightness from -100 to 100. */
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

    /** Contrast from -100 to 100. */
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

    /** One of the {@code FILTER_} filters. */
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

    /** Gray of 0.3 red, 0.59 green and 0.11 blue. */
    public ImageData convertToGray(ImageData image) {
        return convertToGray(image, 0, 0, 0, 2);
    }

    /** Gray of the weighted red, green and blue. */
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

    /** Black and white of the gray image by Otsu's threshold. */
    public ImageData convertToBinaryGlobal(ImageData image) {
        return convertToBinaryGlobal(image, 0, false, 2);
    }

    /** White where the gray is above the threshold (0 to 255; -1 for Otsu's). */
    public ImageData convertToBinaryGlobal(ImageData image, int threshold) {
        return convertToBinaryGlobal(image, threshold, false, 3);
    }

    /** As {@link #convertToBinaryGlobal(ImageData, int)}, black and white swapped when inverted. */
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

    /** Black and white against the mean of each pixel's 5 by 5 neighbourhood. */
    public ImageData convertToBinaryLocal(ImageData image) {
        return convertToBinaryLocal(image, 0, 0, false, 2);
    }

    /** Against the mean of a {@code blockSize} square (odd, at least 3; 0 for 5). */
    public ImageData convertToBinaryLocal(ImageData image, int blockSize) {
        return convertToBinaryLocal(image, blockSize, 0, false, 3);
    }

    /** White where the gray is above the mean less {@code compensation} (-255 to 255). */
    public ImageData convertToBinaryLocal(ImageData image, int blockSize, int compensation) {
        return convertToBinaryLocal(image, blockSize, compensation, false, 4);
    }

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
