package com.zembrix.kex.intermediate_results;

import com.zembrix.core.intermediate_results.IntermediateResultUnit;

/** A unit holding the barcodes located in the image. */
public final class LocalizedBarcodesUnit extends IntermediateResultUnit {
    LocalizedBarcodesUnit(long nativeResultUnit) {
        super(nativeResultUnit);
    }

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

    public void removeAllLocalizedBarcodes() {
        long h = acquire();
        try {
            nativeRemoveAllLocalizedBarcodes(h);
        } finally {
            release();
        }
    }

    /** @throws com.zembrix.kex.BarcodeReaderException when the SDK refuses the index */
    public void removeLocalizedBarcode(int index) {
        long h = acquire();
        try {
            nativeRemoveLocalizedBarcode(h, index);
        } finally {
            release();
        }
    }

    /**
     * Adds a copy of the element, whose coordinates are those of the unit's original image.
     *
     * @throws NullPointerException when the element is null or closed
     */
    public void addLocalizedBarcode(LocalizedBarcodeElement element) {
        add(element, null, false);
    }

    /**
     * Adds a copy of the element, mapped into the original image by {@code matrixToOriginalImage}
     * (nine values, row by row).
     *
     * @throws NullPointerException when the element or the matrix is null
     * @throws IllegalArgumentException when the matrix holds fewer than nine values
     */
    public void addLocalizedBarcode(LocalizedBarcodeElement element, double[] matrixToOriginalImage) {
        add(element, matrixToOriginalImage, true);
    }

    public void setLocalizedBarcode(int index, LocalizedBarcodeElement element) {
        set(index, element, null, false);
    }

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
