package com.zembrix.kex.intermediate_results;

import com.zembrix.core.intermediate_results.IntermediateResultUnit;

/**
 * A unit holding one barcode's image with its deformation resisted, with the barcode's location and
 * format. Safe to use from several threads.
 */
public final class DeformationResistedBarcodeImageUnit extends IntermediateResultUnit {
    DeformationResistedBarcodeImageUnit(long nativeResultUnit) {
        super(nativeResultUnit);
    }

    /**
     * A copy of the unit's barcode, to close.
     *
     * @return the new value
     */
    public DeformationResistedBarcode getDeformationResistedBarcode() {
        long h = acquire();
        try {
            return nativeGetDeformationResistedBarcode(h);
        } finally {
            release();
        }
    }

    /**
     * Gives the unit a copy of the barcode, whose coordinates are those of the unit's original
     * image.
     *
     * @param barcode the barcode; the caller keeps it
     * @throws NullPointerException when the barcode is null or closed
     */
    public void setDeformationResistedBarcode(DeformationResistedBarcode barcode) {
        set(barcode, null, false);
    }

    /**
     * As {@link #setDeformationResistedBarcode(DeformationResistedBarcode)}, the barcode's location
     * mapped into the original image by {@code matrixToOriginalImage}.
     *
     * @param barcode the barcode; the caller keeps it
     * @param matrixToOriginalImage nine values, row by row
     * @throws NullPointerException when the barcode or the matrix is null
     * @throws IllegalArgumentException when the matrix holds fewer than nine values
     */
    public void setDeformationResistedBarcode(DeformationResistedBarcode barcode, double[] matrixToOriginalImage) {
        set(barcode, matrixToOriginalImage, true);
    }

    private void set(DeformationResistedBarcode barcode, double[] matrix, boolean hasMatrix) {
        long h = acquire();
        acquire(barcode);
        try {
            if (barcode == null) {
                nativeSetDeformationResistedBarcode(h, null, matrix, hasMatrix);
                return;
            }
            // The value's image is read while nothing replaces it.
            synchronized (barcode) {
                nativeSetDeformationResistedBarcode(h, barcode, matrix, hasMatrix);
            }
        } finally {
            release(barcode);
            release();
        }
    }

    @Override
    public DeformationResistedBarcodeImageUnit clone() {
        return cloneAs(DeformationResistedBarcodeImageUnit::new);
    }

    static native DeformationResistedBarcode nativeGetDeformationResistedBarcode(long nativeResultUnit);

    static native void nativeSetDeformationResistedBarcode(long nativeResultUnit, DeformationResistedBarcode jBarcode,
            double[] matrix, boolean hasMatrix);
}
