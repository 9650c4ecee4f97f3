package com.zembrix.kex.intermediate_results;

import com.zembrix.core.intermediate_results.IntermediateResultUnit;

/** A unit listing the barcodes decoded from the image. Safe to use from several threads. */
public final class DecodedBarcodesUnit extends IntermediateResultUnit {
    DecodedBarcodesUnit(long nativeResultUnit) {
        super(nativeResultUnit);
    }

    /**
     * The number of barcodes.
     *
     * @return the count
     */
    public long getCount() {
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
    public DecodedBarcodeElement getDecodedBarcode(int index) {
        long h = acquire();
        try {
            return nativeGetDecodedBarcode(h, index);
        } finally {
            release();
        }
    }

    /** Removes every barcode. */
    public void removeAllDecodedBarcodes() {
        long h = acquire();
        try {
            nativeRemoveAllDecodedBarcodes(h);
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
    public void removeDecodedBarcode(int index) {
        long h = acquire();
        try {
            nativeRemoveDecodedBarcode(h, index);
        } finally {
            release();
        }
    }

    /**
     * Puts a copy of the element after the barcodes the unit holds; its coordinates are those of
     * the unit's original image.
     *
     * @param element the barcode; the caller keeps it
     * @throws NullPointerException when the element is null or closed
     */
    public void setDecodedBarcode(DecodedBarcodeElement element) {
        set(element, null, false);
    }

    /**
     * As {@link #setDecodedBarcode(DecodedBarcodeElement)}, the element mapped into the original
     * image by {@code matrixToOriginalImage}.
     *
     * @param element the barcode; the caller keeps it
     * @param matrixToOriginalImage nine values, row by row
     * @throws NullPointerException when the element or the matrix is null
     * @throws IllegalArgumentException when the matrix holds fewer than nine values
     */
    public void setDecodedBarcode(DecodedBarcodeElement element, double[] matrixToOriginalImage) {
        set(element, matrixToOriginalImage, true);
    }

    private void set(DecodedBarcodeElement element, double[] matrix, boolean hasMatrix) {
        long h = acquire();
        acquire(element);
        try {
            nativeSetDecodedBarcode(h, element, matrix, hasMatrix);
        } finally {
            release(element);
            release();
        }
    }

    @Override
    public DecodedBarcodesUnit clone() {
        return cloneAs(DecodedBarcodesUnit::new);
    }

    static native long nativeGetCount(long nativeResultUnit);

    static native DecodedBarcodeElement nativeGetDecodedBarcode(long nativeResultUnit, int index);

    static native void nativeRemoveAllDecodedBarcodes(long nativeResultUnit);

    static native void nativeRemoveDecodedBarcode(long nativeResultUnit, int index);

    static native void nativeSetDecodedBarcode(long nativeResultUnit, DecodedBarcodeElement element, double[] matrix,
            boolean hasMatrix);
}
