package com.zembrix.utility;

import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.NativeLibrary;
import com.zembrix.core.basic_structures.NativeObject;

/**
 * Reads images from files, encoded bytes and Base64 text, and writes them back, through the SDK's
 * utility library. PNG, JPEG, BMP, TIFF, GIF (its first frame) and PDF (its first page, at 300 dpi)
 * are read, told by their leading bytes; PNG, JPEG, BMP and TIFF are written
 * ({@link ImageFileFormat}). Images read here keep their pixels in native memory
 * ({@code ImageDataForNative}) and are {@code IPF_GRAYSCALED}, {@code IPF_RGB_888} or
 * {@code IPF_ARGB_8888} ({@link com.zembrix.core.basic_structures.ImagePixelFormat}).
 *
 * <p>The SDK's errors raise {@link UtilityException}; a closed object raises
 * {@link NullPointerException}. Stateless: safe to use from several threads.
 */
public final class ImageIO extends NativeObject {
    /** {@link ImageFileFormat#IFF_JPEG}. */
    public static final int FORMAT_JPEG = ImageFileFormat.IFF_JPEG;
    /** {@link ImageFileFormat#IFF_PNG}. */
    public static final int FORMAT_PNG = ImageFileFormat.IFF_PNG;
    /** {@link ImageFileFormat#IFF_BMP}. */
    public static final int FORMAT_BMP = ImageFileFormat.IFF_BMP;
    /** {@link ImageFileFormat#IFF_TIFF}. */
    public static final int FORMAT_TIFF = ImageFileFormat.IFF_TIFF;

    /** An object of the SDK's image reader and writer; close it when done. */
    public ImageIO() {
        own(ImageIO::create, ImageIO::nativeDestroyInstance, null);
    }

    private static long create() {
        NativeLibrary.load();
        return nativeCreateInstance();
    }

    /**
     * Writes the image to a file whose extension names its format (.png, .jpg or .jpeg, .bmp, .tif
     * or .tiff, in any case), replacing an existing file.
     *
     * @param image the image
     * @param filePath the file's path
     * @throws UtilityException when the SDK refuses it, with an {@link com.zembrix.core.ErrorCode}
     */
    public void saveToFile(ImageData image, String filePath) {
        saveToFile(image, filePath, true);
    }

    /**
     * Writes the image to a file whose extension names its format.
     *
     * @param image the image
     * @param filePath the file's path
     * @param overWrite whether an existing file is replaced; without it, an existing file is
     *   refused
     * @throws UtilityException when the SDK refuses it, with an {@link com.zembrix.core.ErrorCode}
     */
    public void saveToFile(ImageData image, String filePath, boolean overWrite) {
        long h = acquire();
        acquire(image);
        try {
            nativeSaveToFile(h, image, filePath, overWrite);
        } finally {
            release(image);
            release();
        }
    }

    /**
     * The image of a file: its first page or frame.
     *
     * @param filePath the file's path
     * @return the image, tagged with a {@link com.zembrix.core.basic_structures.FileImageTag} of
     *   the path, page 0 and the file's number of pages
     * @throws UtilityException when the file cannot be read, with an
     *   {@link com.zembrix.core.ErrorCode}
     */
    public ImageData readFromFile(String filePath) {
        long h = acquire();
        try {
            return nativeReadFromFile(h, filePath);
        } finally {
            release();
        }
    }

    /**
     * The image of a file's bytes: its first page or frame.
     *
     * @param fileBytes the bytes
     * @return the image
     * @throws UtilityException when the bytes cannot be read, with an
     *   {@link com.zembrix.core.ErrorCode}
     */
    public ImageData readFromMemory(byte[] fileBytes) {
        long h = acquire();
        try {
            return nativeReadFromMemory(h, fileBytes);
        } finally {
            release();
        }
    }

    /**
     * The image encoded.
     *
     * @param image the image
     * @param format one of {@link ImageFileFormat}
     * @return the encoded bytes
     * @throws UtilityException when the SDK refuses it, with an {@link com.zembrix.core.ErrorCode}
     */
    public byte[] saveToMemory(ImageData image, int format) {
        long h = acquire();
        acquire(image);
        try {
            return nativeSaveToMemory(h, image, format);
        } finally {
            release(image);
            release();
        }
    }

    /**
     * The image of strict Base64 text (padded, without line breaks) of a file's bytes.
     *
     * @param base64String the text
     * @return the image
     * @throws UtilityException when the text or its bytes cannot be read, with an
     *   {@link com.zembrix.core.ErrorCode}
     */
    public ImageData readFromBase64String(String base64String) {
        long h = acquire();
        try {
            return nativeReadFromBase64String(h, base64String);
        } finally {
            release();
        }
    }

    /**
     * The Base64 text of the image encoded.
     *
     * @param image the image
     * @param format one of {@link ImageFileFormat}
     * @return the text
     * @throws UtilityException when the SDK refuses it, with an {@link com.zembrix.core.ErrorCode}
     */
    public String saveToBase64String(ImageData image, int format) {
        long h = acquire();
        acquire(image);
        try {
            return nativeSaveToBase64String(h, image, format);
        } finally {
            release(image);
            release();
        }
    }

    private static native long nativeCreateInstance();

    private static native void nativeDestroyInstance(long instance);

    private static native void nativeSaveToFile(long instance, ImageData image, String filePath, boolean overWrite);

    private static native ImageData nativeReadFromFile(long instance, String filePath);

    private static native ImageData nativeReadFromMemory(long instance, byte[] fileBytes);

    private static native byte[] nativeSaveToMemory(long instance, ImageData image, int format);

    private static native ImageData nativeReadFromBase64String(long instance, String base64String);

    private static native String nativeSaveToBase64String(long instance, ImageData image, int format);
}
