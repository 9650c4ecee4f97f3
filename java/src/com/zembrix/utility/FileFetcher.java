package com.zembrix.utility;

import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.ImageSourceAdapter;
import com.zembrix.core.basic_structures.NativeLibrary;
import com.zembrix.core.basic_structures.PDFReadingParameter;

/**
 * An image source that feeds the pages of one file, given as a path, as its bytes or as an image,
 * one page an image. Each image carries a {@link com.zembrix.core.basic_structures.FileImageTag}
 * with the file's path (none for bytes), the page number and the number of pages. A page that
 * cannot be read is skipped and reported to the error listener, once and in the order of the pages,
 * on the thread that asked for it (a router's fetching thread) or, while another thread reading this
 * fetcher tells the reports before it, on that thread: two reports never run at once. The listener
 * may call any method of this fetcher, {@link #getImage()} and {@link #close()} included. Safe to
 * share between threads.
 *
 * <p>Called from Java, {@link #getImage()} reads the next page on the calling thread (a PDF page
 * rendered at the PDF reading parameter's dpi, 300 by default) and hands it out as an
 * {@link com.zembrix.core.basic_structures.ImageDataForNative}, to be closed once used; it answers
 * null once no page remains. A PDF document holds the pages its page tree names, at most 10,000; a
 * page missing from the file or damaged, and one past them, is a page that cannot be read: the
 * error listener hears it, and the next page follows. {@link #close()} and a new file end the page
 * being rendered at once.
 */
public class FileFetcher extends ImageSourceAdapter {
    /** True: a page that {@code getImage()} reads on another thread ends when the fetcher closes. */
    @Override
    protected boolean stopsFetchingOnClose() {
        return true;
    }

    /** A fetcher that reads PDF pages with the SDK's default parameter. */
    public FileFetcher() {
        this(null);
    }

    /**
     * A fetcher that reads PDF pages as the parameter says.
     *
     * @param parameter the parameter; null, or one whose dpi is below 1, for the SDK's default
     */
    public FileFetcher(PDFReadingParameter parameter) {
        NativeLibrary.load();
        long handle = own(() -> nativeCreateInstance(this, parameter), FileFetcher::nativeDestroyInstance, null);
        if (handle != 0) {
            mInstance = handle;
        }
    }

    /** Whether pages of the file remain to be fetched. */
    @Override
    public boolean hasNextImageToFetch() {
        long h = acquire();
        try {
            return nativeHasNextImageToFetch(h);
        } finally {
            release();
        }
    }

    /**
     * Reads the file at the path, from its first page; the whole file is read now.
     *
     * @param filePath the file: PNG, JPEG, BMP, TIFF, GIF or PDF
     * @throws UtilityException when it cannot be read
     *   ({@link com.zembrix.core.ErrorCode#EC_FILE_NOT_FOUND},
     *   {@link com.zembrix.core.ErrorCode#EC_FILE_TYPE_NOT_SUPPORTED},
     *   {@link com.zembrix.core.ErrorCode#EC_IMAGE_READ_FAILED}); the fetcher then holds no file
     */
    public void setFile(String filePath) {
        long h = acquire();
        try {
            nativeSetFileByPath(h, filePath);
        } finally {
            release();
        }
    }

    /**
     * Reads a copy of the file's bytes, from the first page.
     *
     * @param fileBytes the bytes of a file of the types {@link #setFile(String)} reads
     * @throws UtilityException as {@link #setFile(String)}
     */
    public void setFile(byte[] fileBytes) {
        long h = acquire();
        try {
            nativeSetFileByBytes(h, fileBytes);
        } finally {
            release();
        }
    }

    /**
     * Feeds a copy of the image, as a file of one page.
     *
     * @param image the image
     * @throws UtilityException {@link com.zembrix.core.ErrorCode#EC_PARAMETER_VALUE_INVALID} for an
     *   image whose sizes do not fit its bytes
     */
    public void setFile(ImageData image) {
        long h = acquire();
        acquire(image);
        try {
            nativeSetFileByImageData(h, image);
        } finally {
            release(image);
            release();
        }
    }

    /**
     * How the PDF pages fetched from now on are read.
     *
     * @param parameter the parameter
     * @throws UtilityException {@link com.zembrix.core.ErrorCode#EC_PARAMETER_VALUE_INVALID} for a
     *   dpi below 1
     * @throws NullPointerException when the parameter is null
     */
    public void setPDFReadingParameter(PDFReadingParameter parameter) {
        long h = acquire();
        try {
            nativeSetPDFReadingParameter(h, parameter);
        } finally {
            release();
        }
    }

    /**
     * The pages fetched from now on.
     *
     * @param pages page numbers from 0, in any order; null or empty for every page
     * @throws UtilityException {@link com.zembrix.core.ErrorCode#EC_PARAMETER_VALUE_INVALID} for a
     *   page below 0
     */
    public void setPages(int[] pages) {
        long h = acquire();
        try {
            nativeSetPages(h, pages);
        } finally {
            release();
        }
    }

    private static native long nativeCreateInstance(Object thiz, PDFReadingParameter parameter);

    private static native void nativeDestroyInstance(long instance);

    private static native void nativeSetFileByPath(long instance, String filePath);

    private static native void nativeSetFileByBytes(long instance, byte[] fileBytes);

    private static native void nativeSetFileByImageData(long instance, ImageData image);

    private static native void nativeSetPDFReadingParameter(long instance, PDFReadingParameter parameter);

    private static native boolean nativeHasNextImageToFetch(long instance);

    private static native void nativeSetPages(long instance, int[] pages);
}
