package com.zembrix.test;

import java.nio.charset.StandardCharsets;

/**
 * The stand-in barcode library's test control, in the same native library as
 * {@link StandInControl}: barcode images encoded at test time, the stand-in's decoder, items and
 * results of given values, reference counts and live objects. Addresses are raw native pointers;
 * each test gives back what it made.
 */
public final class BarcodeControl {
    static {
        StandInControl.load();
    }

    /** A grayscale image, one byte a pixel, rows without padding. */
    public static final class Image {
        public final byte[] pixels;
        public final int width;
        public final int height;

        Image(byte[] pixels, int width, int height) {
            this.pixels = pixels;
            this.width = width;
            this.height = height;
        }
    }

    private BarcodeControl() {
    }

    /** The symbol of the SDK format bit holding the text, UTF-8 encoded, with a quiet zone around it. */
    public static Image encodeText(long format, String text) {
        return encode(format, text.getBytes(StandardCharsets.UTF_8), false);
    }

    /** The symbol holding the bytes as they are. */
    public static Image encodeBytes(long format, byte[] bytes) {
        return encode(format, bytes, true);
    }

    /** The symbol holding the text, at least {@code width} by {@code height} pixels. */
    public static Image encodeText(long format, String text, int width, int height) {
        return encode(format, text.getBytes(StandardCharsets.UTF_8), false, width, height);
    }

    /**
     * Decodes an image with the stand-in's decoder: a new decoded-barcodes result carrying one
     * reference for the caller.
     */
    public static native long decode(byte[] bytes, int width, int height, int stride, int pixelFormat);

    /** A new barcode item of the given values, without details; one reference for the caller. */
    public static long makeItem(long format, String formatString, String text, byte[] bytes, int confidence) {
        return nativeMakeItem(format, utf8(formatString), utf8(text), bytes, confidence);
    }

    /** A new empty decoded-barcodes result; one reference for the caller. */
    public static long makeResult(String hashId) {
        return nativeMakeResult(utf8(hashId));
    }

    /** Adds an item as the SDK does; false when the result refuses it. */
    public static native boolean addItem(long result, long item);

    public static native void releaseItem(long item);

    public static native void releaseResult(long result);

    public static native int itemReferenceCount(long item);

    public static native int resultReferenceCount(long result);

    public static native long liveItems();

    public static native long liveResults();

    public static native long liveDetails();

    private static Image encode(long format, byte[] content, boolean binary) {
        return encode(format, content, binary, 0, 0);
    }

    private static Image encode(long format, byte[] content, boolean binary, int width, int height) {
        int[] size = {width, height};
        byte[] pixels = nativeEncode(format, content, binary, size);
        return new Image(pixels, size[0], size[1]);
    }

    private static byte[] utf8(String text) {
        return text.getBytes(StandardCharsets.UTF_8);
    }

    private static native byte[] nativeEncode(long format, byte[] content, boolean binary, int[] size);

    private static native long nativeMakeItem(long format, byte[] formatString, byte[] text, byte[] bytes,
            int confidence);

    private static native long nativeMakeResult(byte[] hashId);
}
