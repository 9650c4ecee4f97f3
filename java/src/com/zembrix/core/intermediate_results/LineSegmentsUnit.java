package com.zembrix.core.intermediate_results;

import com.zembrix.core.basic_structures.LineSegment;
import com.zembrix.core.basic_structures.NativeObject;

/** A unit listing line segments. */
public final class LineSegmentsUnit extends IntermediateResultUnit {
    LineSegmentsUnit(long nativeResultUnit) {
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
     * A copy of the segment at {@code index}, to close.
     *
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

    public void removeAllLineSegments() {
        long h = acquire();
        try {
            nativeRemoveAllLineSegments(h);
        } finally {
            release();
        }
    }

    public void removeLineSegment(int index) {
        long h = acquire();
        try {
            nativeRemoveLineSegment(h, index);
        } finally {
            release();
        }
    }

    /** Adds a copy of the item, whose coordinates are those of the unit's original image. */
    public void addLineSegment(LineSegment lineSegment) {
        long h = acquire();
        NativeObject[] parts = acquireGeometry(new Object[] {lineSegment});
        try {
            nativeAddLineSegment(h, lineSegment, null, false);
        } finally {
            releaseAll(parts);
            release();
        }
    }

    /**
     * Adds a copy of the item, mapped into the original image by {@code matrixToOriginalImage} (nine
     * values, row by row).
     */
    public void addLineSegment(LineSegment lineSegment, double[] matrixToOriginalImage) {
        long h = acquire();
        NativeObject[] parts = acquireGeometry(new Object[] {lineSegment});
        try {
            nativeAddLineSegment(h, lineSegment, matrixToOriginalImage, true);
        } finally {
            releaseAll(parts);
            release();
        }
    }

    public void setLineSegment(int index, LineSegment lineSegment) {
        long h = acquire();
        NativeObject[] parts = acquireGeometry(new Object[] {lineSegment});
        try {
            nativeSetLineSegment(h, index, lineSegment, null, false);
        } finally {
            releaseAll(parts);
            release();
        }
    }

    public void setLineSegment(int index, LineSegment lineSegment, double[] matrixToOriginalImage) {
        long h = acquire();
        NativeObject[] parts = acquireGeometry(new Object[] {lineSegment});
        try {
            nativeSetLineSegment(h, index, lineSegment, matrixToOriginalImage, true);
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
