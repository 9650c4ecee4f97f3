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

    /** Copies of the contours, each to close. */
    public Contour[] getContours() {
        long h = acquire();
        try {
            return nativeGetContours(h);
        } finally {
            release();
        }
    }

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
     * @throws NullPointerException when an array is null
     * @throws IllegalArgumentException when there are fewer hierarchies than contours
     */
    public void setContours(Contour[] contours, Vector4[] hierarchies) {
        long h = acquire();
        NativeObject[] parts = acquireGeometry(contours);
        try {
            nativeSetContours(h, contours, hierarchies, null, false);
        } finally {
            releaseAll(parts);
            release();
        }
    }

    /** As {@link #setContours(Contour[], Vector4[])}, mapped by {@code matrixToOriginalImage}. */
    public void setContours(Contour[] contours, Vector4[] hierarchies, double[] matrixToOriginalImage) {
        long h = acquire();
        NativeObject[] parts = acquireGeometry(contours);
        try {
            nativeSetContours(h, contours, hierarchies, matrixToOriginalImage, true);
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
