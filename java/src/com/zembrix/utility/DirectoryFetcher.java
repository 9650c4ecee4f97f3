package com.zembrix.utility;

import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.NativeLibrary;
import com.zembrix.core.basic_structures.PDFReadingParameter;

/**
 * An image source that feeds the pages of the image files and PDF documents of a directory, one
 * page an image, in the order of their paths. Each image carries a
 * {@link com.zembrix.core.basic_structures.FileImageTag} with the file's path, the page number and
 * the number of pages. A file or page that cannot be read is reported to the error listener and
 * skipped.
 */
public class DirectoryFetcher extends ProactiveImageSourceAdapter {
    /** The files read when no filter is given. */
    public static final String DEFAULT_FILTER = "*.bmp;*.jpg;*.jpeg;*.tif;*.png;*.tiff;*.gif;*.pdf";

    public DirectoryFetcher() {
        NativeLibrary.load();
        long handle = nativeCreateInstance(this);
        if (handle != 0) {
            mInstance = handle;
            own(handle, DirectoryFetcher::stopAndDestroy, null);
        }
    }

    private static void stopAndDestroy(long handle) {
        ProactiveImageSourceAdapter.nativeStopFetching(handle);
        nativeDestroyInstance(handle);
    }

    /** Never called: the SDK reads the files itself. */
    @Override
    protected ImageData fetchImage() {
        return null;
    }

    /**
     * Reads the files of the directory that the default filter matches, from the first.
     *
     * @throws UtilityException when there is no such directory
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
     */
    public void setDirectory(String directoryPath, String filter) {
        long h = acquire();
        try {
            nativeSetDirectoryWithFilter(h, directoryPath, filter);
        } finally {
            release();
        }
    }

    /** As {@link #setDirectory(String, String)}, with the folders below the directory when {@code recursive}. */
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

    /** The pages (numbers from 0) fetched of each file from now on; null or empty for every page. */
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
