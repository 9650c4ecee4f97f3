package com.zembrix.kex.intermediate_results;

import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.NativeObject;
import com.zembrix.core.basic_structures.Quadrilateral;
import com.zembrix.core.intermediate_results.IntermediateResultUnit;

/**
 * A unit holding one barcode's image with missing parts complemented, and where the barcode lies in
 * it. Safe to use from several threads.
 */
public final class ComplementedBarcodeImageUnit extends IntermediateResultUnit {
    ComplementedBarcodeImageUnit(long nativeResultUnit) {
        super(nativeResultUnit);
    }

    /**
     * The unit's image, shared without a copy: it stays valid while Java holds it, also after the
     * unit is closed.
     *
     * @return the image, or null when the unit has none
     */
    public ImageData getImageData() {
        long h = acquire();
        try {
            return nativeGetImageData(h, this);
        } finally {
            release();
        }
    }

    /**
     * Where the barcode lies, in the unit's image.
     *
     * @return a new quadrilateral, whose points the caller closes
     */
    public Quadrilateral getLocation() {
        long h = acquire();
        try {
            return nativeGetLocation(h);
        } finally {
            release();
        }
    }

    /**
     * Sets the location, whose coordinates are those of the unit's original image.
     *
     * @param location the location; the caller keeps it
     * @throws NullPointerException when the location is null
     */
    public void setLocation(Quadrilateral location) {
        set(location, null, false);
    }

    /**
     * Sets the location, mapped into the original image by {@code matrixToOriginalImage}.
     *
     * @param location the location; the caller keeps it
     * @param matrixToOriginalImage nine values, row by row
     * @throws NullPointerException when the location or the matrix is null
     * @throws IllegalArgumentException when the matrix holds fewer than nine values
     */
    public void setLocation(Quadrilateral location, double[] matrixToOriginalImage) {
        set(location, matrixToOriginalImage, true);
    }

    private void set(Quadrilateral location, double[] matrix, boolean hasMatrix) {
        long h = acquire();
        NativeObject[] points = location == null ? null : acquireAll(location.points);
        try {
            nativeSetLocation(h, location, matrix, hasMatrix);
        } finally {
            releaseAll(points);
            release();
        }
    }

    @Override
    public ComplementedBarcodeImageUnit clone() {
        return cloneAs(ComplementedBarcodeImageUnit::new);
    }

    static native ImageData nativeGetImageData(long nativeResultUnit, Object jImageData);

    static native Quadrilateral nativeGetLocation(long nativeResultUnit);

    static native void nativeSetLocation(long nativeResultUnit, Quadrilateral jLocation, double[] matrix,
            boolean hasMatrix);
}
