package com.zembrix.utility;

import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.NativeExit;
import com.zembrix.core.basic_structures.NativeLibrary;
import com.zembrix.core.basic_structures.PDFReadingParameter;

/**
 * An image source that feeds the pages of the image files and PDF documents of a directory, one
 * page an image, in the order of their paths. Each image carries a
 * {@link com.zembrix.core.basic_structures.FileImageTag} with the file's path, the page number and
 * the number of pages. Every file listed is read, whatever bytes its name holds; the tag's path of
 * a name that is no UTF-8 holds U+FFFD for the bytes that are not, and names no file (to open
 * such a file from Java, list the folder with {@link java.nio.file.Files#newDirectoryStream}). A
 * file or page that cannot be read is skipped and reported to the error listener, once and in the
 * order of the files and pages, on the fetching thread; the listener may call any method of this
 * fetcher there, {@link #close()} included. Give it to a router with
 * {@link com.zembrix.pul.OrvantaRouter#setInput}; once every page was fetched the router's input
 * is exhausted ({@link com.zembrix.pul.ImageSourceState#ISS_EXHAUSTED}) and capturing stops by
 * itself. Safe to share between threads.
 *
 * <p>Called from Java once fetching has started, {@link #getImage()} hands out the next page that
 * the fetching thread has read as an {@link com.zembrix.core.basic_structures.ImageDataForNative},
 * to be closed once used; it answers null while no page is ready.
 */
public class DirectoryFetcher extends ProactiveImageSourceAdapter {
    /** The files read when no filter is given. */
    public static final String DEFAULT_FILTER = "*.bmp;*.jpg;*.jpeg;*.tif;*.png;*.tiff;*.gif;*.pdf";

    /** A fetcher of no directory yet. */
    public DirectoryFetcher() {
        NativeLibrary.load();
        long handle = own(() -> nativeCreateInstance(this), DirectoryFetcher::stopAndDestroy, null);
        if (handle != 0) {
            mInstance = handle;
        }
    }

    private static void stopAndDestroy(long handle) {
        NativeExit.awaitBeginning();
        ProactiveImageSourceAdapter.nativeStopFetching(handle);
        nativeDestroyInstance(handle);
    }

    /**
     * Never called: the SDK reads the files itself.
     *
     * @return null
     */
    @Override
    protected ImageData fetchImage() {
        return null;
    }

    /**
     * Reads the files of the directory that {@link #DEFAULT_FILTER} matches, from the first.
     *
     * @param directoryPath the directory
     * @throws UtilityException {@link com.zembrix.core.ErrorCode#EC_FILE_NOT_FOUND} when there is
     *   no such directory; the fetcher then keeps what it had
     */
    public void setDirectory(String directoryPath) {
        long h = acquire();
        try {
            nativeSetDirectory(h, directoryPath);
        } finally {
            release();
        }
    }

    /**
     * Reads the files of the directory whose names match one of the patterns of {@code filter},
     * separated by {@code ;} ({@code *} any run of characters, {@code ?} one; letters of either case).
     *
     * @param directoryPath the directory
     * @param filter the patterns
     * @throws UtilityException {@link com.zembrix.core.ErrorCode#EC_FILE_NOT_FOUND} when there is
     *   no such directory, {@link com.zembrix.core.ErrorCode#EC_PARAMETER_VALUE_INVALID} for a
     *   filter holding no pattern; the fetcher then keeps what it had
     */
    public void setDirectory(String directoryPath, String filter) {
        long h = acquire();
        try {
            nativeSetDirectoryWithFilter(h, directoryPath, filter);
        } finally {
            release();
        }
    }

    /**
     * As {@link #setDirectory(String, String)}, with the folders below the directory when
     * {@code recursive} (symbolic links to folders are not followed).
     *
     * @param directoryPath the directory
     * @param filter the patterns
     * @param recursive true to read the folders below it too
     * @throws UtilityException as {@link #setDirectory(String, String)}
     */
    public void setDirectory(String directoryPath, String filter, boolean recursive) {
        long h = acquire();
        try {
            nativeSetDirectoryWithFilterAndRecursive(h, directoryPath, filter, recursive);
        } finally {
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
     * The pages fetched of each file from now on.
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

    private static native long nativeCreateInstance(Object thiz);

    private static native void nativeDestroyInstance(long instance);

    private static native void nativeSetDirectory(long instance, String directoryPath);

    private static native void nativeSetDirectoryWithFilter(long instance, String directoryPath, String filter);

    private static native void nativeSetDirectoryWithFilterAndRecursive(long instance, String directoryPath,
            String filter, boolean recursive);

    private static native void nativeSetPDFReadingParameter(long instance, PDFReadingParameter parameter);

    private static native void nativeSetPages(long instance, int[] pages);
}
