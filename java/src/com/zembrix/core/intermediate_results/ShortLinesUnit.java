package com.zembrix.core.intermediate_results;

import com.zembrix.core.basic_structures.LineSegment;
import com.zembrix.core.basic_structures.NativeObject;

/**
 * A unit listing short lines: the straight runs of the contours of 5 to 19 pixels. Safe to use from
 * several threads.
 */
public final class ShortLinesUnit extends IntermediateResultUnit {
    ShortLinesUnit(long nativeResultUnit) {
        super(nativeResultUnit);
    }

    /**
     * The number of lines.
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
     * A copy of the line at {@code index}, to close.
     *
     * @param index from 0 to {@link #getCount()} - 1
     * @return the new line; null when another thread removed it after the index was checked
     * @throws ArrayIndexOutOfBoundsException when the index is out of range
     */
    public LineSegment getShortLine(int index) {
        long h = acquire();
        try {
            return nativeGetShortLine(h, index);
        } finally {
            release();
        }
    }

    /** Removes every line. */
    public void removeAllShortLines() {
        long h = acquire();
        try {
            nativeRemoveAllShortLines(h);
        } finally {
            release();
        }
    }

    /**
     * Removes the line at {@code index}; an index out of range removes nothing.
     *
     * @param index from 0 to {@link #getCount()} - 1
     */
    public void removeShortLine(int index) {
        long h = acquire();
        try {
            nativeRemoveShortLine(h, index);
        } finally {
            release();
        }
    }

    /**
     * Adds a copy of the line, whose coordinates are those of the unit's original image.
     *
     * @param lineSegment the line; the caller keeps it
     * @throws NullPointerException when it is null or closed
     */
    public void addShortLine(LineSegment lineSegment) {
        add(lineSegment, null, false);
    }

    /**
     * Adds a copy of the line, mapped into the original image by {@code matrixToOriginalImage}.
     *
     * @param lineSegment the line; the caller keeps it
     * @param matrixToOriginalImage nine values, row by row
     * @throws NullPointerException when the line or the matrix is null
     * @throws IllegalArgumentException when the matrix holds fewer than nine values
     */
    public void addShortLine(LineSegment lineSegment, double[] matrixToOriginalImage) {
        add(lineSegment, matrixToOriginalImage, true);
    }

    /**
     * Replaces the line at {@code index} with a copy of this one, whose coordinates are those of
     * the unit's original image.
     *
     * @param index from 0 to {@link #getCount()} - 1
     * @param lineSegment the line; the caller keeps it
     * @throws NullPointerException when it is null or closed
     * @throws com.zembrix.core.CoreException when the SDK refuses the index
     */
    public void setShortLine(int index, LineSegment lineSegment) {
        set(index, lineSegment, null, false);
    }

    /**
     * As {@link #setShortLine(int, LineSegment)}, mapped into the original image by
     * {@code matrixToOriginalImage}.
     *
     * @param index from 0 to {@link #getCount()} - 1
     * @param lineSegment the line; the caller keeps it
     * @param matrixToOriginalImage nine values, row by row
     * @throws NullPointerException when the line or the matrix is null
     * @throws IllegalArgumentException when the matrix holds fewer than nine values
     * @throws com.zembrix.core.CoreException when the SDK refuses the index
     */
    public void setShortLine(int index, LineSegment lineSegment, double[] matrixToOriginalImage) {
        set(index, lineSegment, matrixToOriginalImage, true);
    }

    private void add(LineSegment lineSegment, double[] matrix, boolean hasMatrix) {
        long h = acquire();
        NativeObject[] parts = acquireGeometry(new Object[] {lineSegment});
        try {
            nativeAddShortLine(h, lineSegment, matrix, hasMatrix);
        } finally {
            releaseAll(parts);
            release();
        }
    }

    private void set(int index, LineSegment lineSegment, double[] matrix, boolean hasMatrix) {
        long h = acquire();
        NativeObject[] parts = acquireGeometry(new Object[] {lineSegment});
        try {
            nativeSetShortLine(h, index, lineSegment, matrix, hasMatrix);
        } finally {
            releaseAll(parts);
            release();
        }
    }

    @Override
    public ShortLinesUnit clone() {
        return cloneAs(ShortLinesUnit::new);
    }

    static native int nativeGetCount(long nativeResultUnit);

    static native LineSegment nativeGetShortLine(long nativeResultUnit, int index);

    static native void nativeRemoveAllShortLines(long nativeResultUnit);

    static native void nativeRemoveShortLine(long nativeResultUnit, int index);

    static native void nativeAddShortLine(long nativeResultUnit, LineSegment jLineSegment, double[] matrix,
            boolean hasMatrix);

    static native void nativeSetShortLine(long nativeResultUnit, int index, LineSegment jLineSegment,
            double[] matrix, boolean hasMatrix);
}
