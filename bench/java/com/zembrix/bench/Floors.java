package com.zembrix.bench;

import com.zembrix.pul.OrvantaRouter;
import java.lang.reflect.Field;

/**
 * The floors of the benchmarks, in the benchmarks' own native library: what plain hand-written JNI
 * does for the same work as the bridge, and the native fixtures the measures need.
 */
final class Floors {
    static {
        String path = System.getProperty("zembrix.bench.floors.library");
        if (path == null || path.isEmpty()) {
            throw new IllegalStateException("zembrix.bench.floors.library is not set");
        }
        System.load(path);
    }

    private Floors() {
    }

    /** A barcode item as one JNI call builds it. */
    static final class Item {
        final String text;
        final long format;
        final Point[] points;

        Item(String text, long format, Point[] points) {
            this.text = text;
            this.format = format;
            this.points = points;
        }
    }

    static final class Point {
        final int x;
        final int y;

        Point(int x, int y) {
            this.x = x;
            this.y = y;
        }
    }

    /** The native router behind a Java one. */
    static long routerOf(OrvantaRouter router) throws ReflectiveOperationException {
        Field field = OrvantaRouter.class.getDeclaredField("mInstance");
        field.setAccessible(true);
        return field.getLong(router);
    }

    /** The confidence of the native barcode item, read by a bare static native. */
    static native int confidence(long item);

    /** A native decoded-barcodes result of {@code count} QR items; one reference for the caller. */
    static native long makeResult(int count);

    static native void releaseResult(long result);

    /** The native item at the index of a native result. */
    static native long itemOf(long result, int index);

    /** Every item of the native result with its text, format and four points, in one call. */
    static native Item[] items(long result);

    /** A native buffer of {@code length} bytes. */
    static native long allocate(int length);

    static native void free(long buffer);

    /** A new Java array holding a copy of the native buffer: NewByteArray and SetByteArrayRegion. */
    static native byte[] copy(long buffer, int length);

    /**
     * The number of barcodes found in a PNG file's bytes by libpng and the stand-in barcode
     * library's own zxing-cpp reading, called directly.
     */
    static native int decode(byte[] png);

    /** A white grey PNG holding one QR code of {@code size} pixels in its middle. */
    static native byte[] qrPng(String text, int width, int height, int size);

    /**
     * Writes a PDF (or a TIFF) of {@code pages} white pages of the size in pixels at 300 dpi, each
     * holding a QR code of its page number.
     */
    static native void writeDocument(String path, boolean pdf, int width, int height, int pages);

    /**
     * The barcodes that the native router's capture of an image (default template) reads in the first
     * page of the PDF at the path, rendered by MuPDF in this process at 300 dpi, RGB; -1 when the
     * capture fails.
     */
    static native int renderedPdfPage(long router, String path);
}
