package com.zembrix.test;

import java.nio.charset.StandardCharsets;

/**
 * The stand-in core's test control, loaded from the path in the system property
 * {@code zembrix.test.control.library}: makes native items and results of given values and reports
 * reference counts and live objects. Addresses are raw native pointers; each test gives back what
 * it made.
 */
public final class StandInControl {
    static {
        String path = System.getProperty("zembrix.test.control.library");
        if (path == null || path.isEmpty()) {
            throw new IllegalStateException("zembrix.test.control.library is not set");
        }
        System.load(path);
    }

    private StandInControl() {
    }

    /** Loads the control library, once: the other control classes, whose natives it holds too, call it first. */
    static void load() {
        // The class's initialiser does the work.
    }

    /** A new item carrying one reference for the caller; it holds a reference on its reference item. */
    public static long makeItem(int type, long referenceItem, String targetROIDefName, String taskName) {
        return nativeMakeItem(type, referenceItem, utf8(targetROIDefName), utf8(taskName));
    }

    /** A new original-image item whose image owns a copy of the bytes; one reference for the caller. */
    public static native long makeOriginalImageItem(byte[] bytes, int width, int height, int stride, int format,
            int orientation);

    public static native long makeOriginalImageItemWithoutImage();

    /** Gives one reference back, as the SDK's owner of an item does. */
    public static native void releaseItem(long item);

    public static native int referenceCount(long item);

    public static native long liveItems();

    /** Pixel buffers of the control library's images that are not yet freed. */
    public static native long liveBuffers();

    /** Live image tags of the stand-in core. */
    public static native long liveImageTags();

    /** A result without a tag; {@code matrix} of nine values, or null for the identity. */
    public static long makeResult(String hashId, int errorCode, String errorString, double[] matrix) {
        return nativeMakeResult(utf8(hashId), errorCode, utf8(errorString), matrix);
    }

    public static long makeResultWithFileTag(String filePath, int pageNumber, int totalPages, int imageId,
            int mode) {
        return nativeMakeResultWithFileTag(utf8(filePath), pageNumber, totalPages, imageId, mode);
    }

    /** {@code crop}: left, top, right, bottom and id, or null for no crop region. */
    public static native long makeResultWithVideoFrameTag(int quality, boolean isCropped, int[] crop,
            int originalWidth, int originalHeight, int imageId, int mode);

    public static native void freeResult(long result);

    private static byte[] utf8(String text) {
        return text.getBytes(StandardCharsets.UTF_8);
    }

    private static native long nativeMakeItem(int type, long referenceItem, byte[] roi, byte[] task);

    private static native long nativeMakeResult(byte[] hashId, int errorCode, byte[] errorString, double[] matrix);

    private static native long nativeMakeResultWithFileTag(byte[] filePath, int pageNumber, int totalPages,
            int imageId, int mode);
}
