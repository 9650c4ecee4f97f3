package com.zembrix.utility;

import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.NativeLibrary;
import com.zembrix.core.basic_structures.NativeObject;

/**
 * Reads images from files, encoded bytes and Base64 text, and writes them back, through the SDK's
 * utility library. Images read here keep their pixels in native memory ({@code ImageDataForNative}).
 * The SDK's errors raise {@link UtilityException}; a closed object raises
 * {@link NullPointerException}.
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

    public ImageIO() {
        super(create(), ImageIO::nativeDestroyInstance, null);
    }

    private static long create() {
        NativeLibrary.load();
        return nativeCreateInstance();
    }

    /** Writes the image to a file whose extension names its format, replacing an existing file. */
    public void saveToFile(ImageData image, String filePath) {
        saveToFile(image, filePath, true);
    }

    /** Writes the image to a file whose extension names its format. */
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

    /** The first image of a PNG, JPEG, BMP or TIFF file. */
    public ImageData readFromFile(String filePath) {
        long h = acquire();
        try {
            return nativeReadFromFile(h, filePath);
        } finally {
            release();
        }
    }

    /** The first image of the bytes of a PNG, JPEG, BMP or TIFF file. */
    public ImageData readFromMemory(byte[] fileBytes) {
        long h = acquire();
        try {
            return nativeReadFromMemory(h, fileBytes);
        } finally {
            release();
        }
    }

    /** The image encoded in one of the {@code FORMAT_} formats. */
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

    /** The image of strict Base64 text (padded, without line breaks) of an image file's bytes. */
    public ImageData readFromBase64String(String base64String) {
        long h = acquire();
        try {
            return nativeReadFromBase64String(h, base64String);
        } finally {
            release();
        }
    }

    /** The Base64 text of the image encoded in one of the {@code FORMAT_} formats. */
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
