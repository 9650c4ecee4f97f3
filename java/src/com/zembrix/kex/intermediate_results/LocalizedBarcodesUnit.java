package com.zembrix.kex.intermediate_results;

import com.zembrix.core.intermediate_results.IntermediateResultUnit;

/**
 * A unit listing the barcodes located in the image, before they were decoded. Safe to use from
 * several threads.
 */
public final class LocalizedBarcodesUnit extends IntermediateResultUnit {
    LocalizedBarcodesUnit(long nativeResultUnit) {
        super(nativeResultUnit);
    }

    /**
     * The number of barcodes.
     *
     * @return the count
     */
    public int getCount() {
        long h = acquire();
        try {
            return nativeGetCount(h);
        } finally {
            release();
        }
    }

    /**
     * The barcode at {@code index}, as a new element to close.
     *
     * @param index from 0 to {@link #getCount()} - 1
     * @return the new barcode
     * @throws ArrayIndexOutOfBoundsException when the index is out of range
     */
    public LocalizedBarcodeElement getLocalizedBarcode(int index) {
        long h = acquire();
        try {
            return nativeGetLocalizedBarcode(h, index);
        } finally {
            release();
        }
    }

    /** Removes every barcode. */
    public void removeAllLocalizedBarcodes() {
        long h = acquire();
        try {
            nativeRemoveAllLocalizedBarcodes(h);
        } finally {
            release();
        }
    }

    /**
     * Removes the barcode at {@code index}.
     *
     * @param index from 0 to {@link #getCount()} - 1
     * @throws com.zembrix.kex.BarcodeReaderException when the SDK refuses the index
     */
    public void removeLocalizedBarcode(int index) {
        long h = acquire();
        try {
            nativeRemoveLocalizedBarcode(h, index);
        } finally {
            release();
        }
    }

    /**
     * Adds a copy of the barcode, whose coordinates are those of the unit's original image.
     *
     * @param element the barcode; the caller keeps it
     * @throws NullPointerException when it is null or closed
     */
    public void addLocalizedBarcode(LocalizedBarcodeElement element) {
        add(element, null, false);
    }

    /**
     * Adds a copy of the barcode, mapped into the original image by {@code matrixToOriginalImage}.
     *
     * @param element the barcode; the caller keeps it
     * @param matrixToOriginalImage nine values, row by row
     * @throws NullPointerException when the barcode or the matrix is null
     * @throws IllegalArgumentException when the matrix holds fewer than nine values
     */
    public void addLocalizedBarcode(LocalizedBarcodeElement element, double[] matrixToOriginalImage) {
        add(element, matrixToOriginalImage, true);
    }

    /**
     * Replaces the barcode at {@code index} with a copy of this one, whose coordinates are those of
     * the unit's original image.
     *
     * @param index from 0 to {@link #getCount()} - 1
     * @param element the barcode; the caller keeps it
     * @throws NullPointerException when it is null or closed
     * @throws com.zembrix.kex.BarcodeReaderException when the SDK refuses the index
     */
    public void setLocalizedBarcode(int index, LocalizedBarcodeElement element) {
        set(index, element, null, false);
    }

    /**
     * As {@link #setLocalizedBarcode(int, LocalizedBarcodeElement)}, mapped into the original image
     * by {@code matrixToOriginalImage}.
     *
     * @param index from 0 to {@link #getCount()} - 1
     * @param element the barcode; the caller keeps it
     * @param matrixToOriginalImage nine values, row by row
     * @throws NullPointerException when the barcode or the matrix is null
     * @throws IllegalArgumentException when the matrix holds fewer than nine values
     * @throws com.zembrix.kex.BarcodeReaderException when the SDK refuses the index
     */
    public void setLocalizedBarcode(int index, LocalizedBarcodeElement element, double[] matrixToOriginalImage) {
        set(index, element, matrixToOriginalImage, true);
    }

    private void add(LocalizedBarcodeElement element, double[] matrix, boolean hasMatrix) {
        long h = acquire();
        acquire(element);
        try {
            nativeAddLocalizedBarcode(h, element, matrix, hasMatrix);
        } finally {
            release(element);
            release();
        }
    }

    private void set(int index, LocalizedBarcodeElement element, double[] matrix, boolean hasMatrix) {
        long h = acquire();
        acquire(element);
        try {
            nativeSetLocalizedBarcode(h, index, element, matrix, hasMatrix);
        } finally {
            release(element);
            release();
        }
    }

    @Override
    public LocalizedBarcodesUnit clone() {
        return cloneAs(LocalizedBarcodesUnit::new);
    }

    static native int nativeGetCount(long nativeResultUnit);

    static native LocalizedBarcodeElement nativeGetLocalizedBarcode(long nativeResultUnit, int index);

    static native void nativeRemoveAllLocalizedBarcodes(long nativeResultUnit);

    static native void nativeRemoveLocalizedBarcode(long nativeResultUnit, int index);

    static native void nativeAddLocalizedBarcode(long nativeResultUnit, LocalizedBarcodeElement element,
            double[] matrix, boolean hasMatrix);

    static native void nativeSetLocalizedBarcode(long nativeResultUnit, int index, LocalizedBarcodeElement element,
            double[] matrix, boolean hasMatrix);
}
