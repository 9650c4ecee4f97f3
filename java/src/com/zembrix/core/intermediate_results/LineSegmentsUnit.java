package com.zembrix.core.intermediate_results;

import com.zembrix.core.basic_structures.LineSegment;
import com.zembrix.core.basic_structures.NativeObject;

/**
 * A unit listing line segments: the straight runs of the contours, 20 pixels long or more. Safe to
 * use from several threads.
 */
public final class LineSegmentsUnit extends IntermediateResultUnit {
    LineSegmentsUnit(long nativeResultUnit) {
        super(nativeResultUnit);
    }

    /**
     * The number of segments.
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
     * A copy of the segment at {@code index}, to close.
     *
     * @param index from 0 to {@link #getCount()} - 1
     * @return the new segment; null when another thread removed it after the index was checked
     * @throws ArrayIndexOutOfBoundsException when the index is out of range
     */
    public LineSegment getLineSegment(int index) {
        long h = acquire();
        try {
            return nativeGetLineSegment(h, index);
        } finally {
            release();
        }
    }

    /** Removes every segment. */
    public void removeAllLineSegments() {
        long h = acquire();
        try {
            nativeRemoveAllLineSegments(h);
        } finally {
            release();
        }
    }

    /**
     * Removes the segment at {@code index}; an index out of range removes nothing.
     *
     * @param index from 0 to {@link #getCount()} - 1
     */
    public void removeLineSegment(int index) {
        long h = acquire();
        try {
            nativeRemoveLineSegment(h, index);
        } finally {
            release();
        }
    }

    /**
     * Adds a copy of the segment, whose coordinates are those of the unit's original image.
     *
     * @param lineSegment the segment; the caller keeps it
     * @throws NullPointerException when it is null or closed
     */
    public void addLineSegment(LineSegment lineSegment) {
        add(lineSegment, null, false);
    }

    /**
     * Adds a copy of the segment, mapped into the original image by {@code matrixToOriginalImage}.
     *
     * @param lineSegment the segment; the caller keeps it
     * @param matrixToOriginalImage nine values, row by row
     * @throws NullPointerException when the segment or the matrix is null
     * @throws IllegalArgumentException when the matrix holds fewer than nine values
     */
    public void addLineSegment(LineSegment lineSegment, double[] matrixToOriginalImage) {
        add(lineSegment, matrixToOriginalImage, true);
    }

    /**
     * Replaces the segment at {@code index} with a copy of this one, whose coordinates are those of
     * the unit's original image.
     *
     * @param index from 0 to {@link #getCount()} - 1
     * @param lineSegment the segment; the caller keeps it
     * @throws NullPointerException when it is null or closed
     * @throws com.zembrix.core.CoreException when the SDK refuses the index
     */
    public void setLineSegment(int index, LineSegment lineSegment) {
        set(index, lineSegment, null, false);
    }

    /**
     * As {@link #setLineSegment(int, LineSegment)}, mapped into the original image by
     * {@code matrixToOriginalImage}.
     *
     * @param index from 0 to {@link #getCount()} - 1
     * @param lineSegment the segment; the caller keeps it
     * @param matrixToOriginalImage nine values, row by row
     * @throws NullPointerException when the segment or the matrix is null
     * @throws IllegalArgumentException when the matrix holds fewer than nine values
     * @throws com.zembrix.core.CoreException when the SDK refuses the index
     */
    public void setLineSegment(int index, LineSegment lineSegment, double[] matrixToOriginalImage) {
        set(index, lineSegment, matrixToOriginalImage, true);
    }

    private void add(LineSegment lineSegment, double[] matrix, boolean hasMatrix) {
        long h = acquire();
        NativeObject[] parts = acquireGeometry(new Object[] {lineSegment});
        try {
            nativeAddLineSegment(h, lineSegment, matrix, hasMatrix);
        } finally {
            releaseAll(parts);
            release();
        }
    }

    private void set(int index, LineSegment lineSegment, double[] matrix, boolean hasMatrix) {
        long h = acquire();
        NativeObject[] parts = acquireGeometry(new Object[] {lineSegment});
        try {
            nativeSetLineSegment(h, index, lineSegment, matrix, hasMatrix);
        } finally {
            releaseAll(parts);
            release();
        }
    }

    @Override
    public LineSegmentsUnit clone() {
        return cloneAs(LineSegmentsUnit::new);
    }

    static native int nativeGetCount(long nativeResultUnit);

    static native LineSegment nativeGetLineSegment(long nativeResultUnit, int index);

    static native void nativeRemoveAllLineSegments(long nativeResultUnit);

    static native void nativeRemoveLineSegment(long nativeResultUnit, int index);

    static native void nativeAddLineSegment(long nativeResultUnit, LineSegment jLineSegment, double[] matrix,
            boolean hasMatrix);

    static native void nativeSetLineSegment(long nativeResultUnit, int index, LineSegment jLineSegment,
            double[] matrix, boolean hasMatrix);
}
