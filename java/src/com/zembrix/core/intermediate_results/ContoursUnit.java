package com.zembrix.core.intermediate_results;

import com.zembrix.core.basic_structures.Contour;
import com.zembrix.core.basic_structures.NativeObject;
import com.zembrix.core.basic_structures.Vector4;

/**
 * A unit holding contours and, per contour, its hierarchy: the next, previous, first child and
 * parent contour's index, -1 for none.
 */
public final class ContoursUnit extends IntermediateResultUnit {
    ContoursUnit(long nativeResultUnit) {
        super(nativeResultUnit);
    }

    /**
     * Copies of the contours, each to close.
     *
     * @return the contours, in the unit's order
     */
    public Contour[] getContours() {
        long h = acquire();
        try {
            return nativeGetContours(h);
        } finally {
            release();
        }
    }

    /**
     * The hierarchy of each contour, in the order of {@link #getContours()}.
     *
     * @return per contour: next, previous, first child and parent index, -1 for none
     */
    public Vector4[] getHierarchies() {
        long h = acquire();
        try {
            return nativeGetHierarchies(h);
        } finally {
            release();
        }
    }

    /**
     * Replaces the contours with copies of these, in the original image's coordinates.
     *
     * @param contours the contours; the caller keeps them
     * @param hierarchies per contour: next, previous, first child and parent index
     * @throws NullPointerException when an array is null
     * @throws IllegalArgumentException when there are fewer hierarchies than contours
     */
    public void setContours(Contour[] contours, Vector4[] hierarchies) {
        set(contours, hierarchies, null, false);
    }

    /**
     * As {@link #setContours(Contour[], Vector4[])}, the points mapped into the original image by
     * {@code matrixToOriginalImage}.
     *
     * @param contours the contours; the caller keeps them
     * @param hierarchies per contour: next, previous, first child and parent index
     * @param matrixToOriginalImage nine values, row by row
     * @throws NullPointerException when an array or the matrix is null
     * @throws IllegalArgumentException when there are fewer hierarchies than contours, or the
     *   matrix holds fewer than nine values
     */
    public void setContours(Contour[] contours, Vector4[] hierarchies, double[] matrixToOriginalImage) {
        set(contours, hierarchies, matrixToOriginalImage, true);
    }

    private void set(Contour[] contours, Vector4[] hierarchies, double[] matrix, boolean hasMatrix) {
        long h = acquire();
        NativeObject[] parts = acquireGeometry(contours);
        try {
            nativeSetContours(h, contours, hierarchies, matrix, hasMatrix);
        } finally {
            releaseAll(parts);
            release();
        }
    }

    @Override
    public ContoursUnit clone() {
        return cloneAs(ContoursUnit::new);
    }

    static native Contour[] nativeGetContours(long nativeResultUnit);

    static native Vector4[] nativeGetHierarchies(long nativeResultUnit);

    static native void nativeSetContours(long nativeResultUnit, Contour[] jContours, Vector4[] jVierarchies,
            double[] matrix, boolean hasMatrix);
}
