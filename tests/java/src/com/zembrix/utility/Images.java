package com.zembrix.utility;

import static org.junit.jupiter.api.Assertions.assertInstanceOf;

import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.ImageDataForNative;
import com.zembrix.core.basic_structures.ImagePixelFormat;
import java.util.Random;

/** Test images in the SDK's pixel formats, and reading the images the SDK makes. */
final class Images {
    static final int BINARY = ImagePixelFormat.IPF_BINARY;
    static final int GRAYSCALED = ImagePixelFormat.IPF_GRAYSCALED;
    static final int RGB_888 = ImagePixelFormat.IPF_RGB_888;
    static final int ARGB_8888 = ImagePixelFormat.IPF_ARGB_8888;

    private Images() {
    }

    static int channels(int format) {
        return format == GRAYSCALED ? 1 : format == RGB_888 ? 3 : 4;
    }

    /** Random pixels, rows padded by two bytes so that strides matter. */
    static ImageData noise(int width, int height, int format, long seed) {
        int stride = width * channels(format) + 2;
        byte[] bytes = new byte[stride * height];
        new Random(seed).nextBytes(bytes);
        return new ImageData(bytes, width, height, stride, format, 0, null);
    }

    /** Every pixel the same: {@code value} in each channel (alpha 255). */
    static ImageData filled(int width, int height, int format, int value) {
        int channels = channels(format);
        byte[] bytes = new byte[width * height * channels];
        for (int i = 0; i < bytes.length; i++) {
            bytes[i] = (byte) (format == ARGB_8888 && i % 4 == 0 ? 255 : value);
        }
        return new ImageData(bytes, width, height, width * channels, format, 0, null);
    }

    /** A gray image of the given pixels, one byte a pixel. */
    static ImageData gray(int width, int height, int[] values) {
        byte[] bytes = new byte[width * height];
        for (int i = 0; i < bytes.length; i++) {
            bytes[i] = (byte) values[i];
        }
        return new ImageData(bytes, width, height, width, GRAYSCALED, 0, null);
    }

    /** The rows of an image without their padding. */
    static byte[] rows(ImageData image) {
        int rowBytes = image.getImagePixelFormat() == BINARY ? (image.getWidth() + 7) / 8
                : image.getWidth() * channels(image.getImagePixelFormat());
        byte[] all = image.getBytes();
        byte[] rows = new byte[rowBytes * image.getHeight()];
        for (int y = 0; y < image.getHeight(); y++) {
            System.arraycopy(all, y * image.getStride(), rows, y * rowBytes, rowBytes);
        }
        return rows;
    }

    /** The unsigned value of channel {@code c} of pixel (x, y). */
    static int sample(ImageData image, byte[] bytes, int x, int y, int c) {
        int channels = channels(image.getImagePixelFormat());
        return bytes[y * image.getStride() + x * channels + c] & 0xFF;
    }

    /** Whether pixel (x, y) of a binary image is white. */
    static boolean white(ImageData image, byte[] bytes, int x, int y) {
        return (bytes[y * image.getStride() + x / 8] >> (7 - x % 8) & 1) != 0;
    }

    /** An image the SDK made: its pixels stay in native memory. */
    static ImageDataForNative madeBySdk(ImageData image) {
        return assertInstanceOf(ImageDataForNative.class, image);
    }
}
