package com.zembrix.core.intermediate_results;

import com.zembrix.core.basic_structures.LineSegment;
import com.zembrix.core.basic_structures.NativeObject;

/** A unit listing short lines. */
public final class ShortLinesUnit extends IntermediateResultUnit {
    ShortLinesUnit(long nativeResultUnit) {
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
     * A copy of the line at {@code index}, to close.
     *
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

    public void removeAllShortLines() {
        long h = acquire();
        try {
            nativeRemoveAllShortLines(h);
        } finally {
            release();
        }
    }

    public void removeShortLine(int index) {
        long h = acquire();
        try {
            nativeRemoveShortLine(h, index);
        } finally {
            release();
        }
    }

    /** Adds a copy of the item, whose coordinates are those of the unit's original image. */
    public void addShortLine(LineSegment lineSegment) {
        long h = acquire();
        NativeObject[] parts = acquireGeometry(new Object[] {lineSegment});
        try {
            nativeAddShortLine(h, lineSegment, null, false);
        } finally {
            releaseAll(parts);
            release();
        }
    }

    /**
     * Adds a copy of the item, mapped into the original image by {@code matrixToOriginalImage} (nine
     * values, row by row).
     */
    public void addShortLine(LineSegment lineSegment, double[] matrixToOriginalImage) {
        long h = acquire();
        NativeObject[] parts = acquireGeometry(new Object[] {lineSegment});
        try {
            nativeAddShortLine(h, lineSegment, matrixToOriginalImage, true);
        } finally {
            releaseAll(parts);
            release();
        }
    }

    public void setShortLine(int index, LineSegment lineSegment) {
        long h = acquire();
        NativeObject[] parts = acquireGeometry(new Object[] {lineSegment});
        try {
            nativeSetShortLine(h, index, lineSegment, null, false);
        } finally {
            releaseAll(parts);
            release();
        }
    }

    public void setShortLine(int index, LineSegment lineSegment, double[] matrixToOriginalImage) {
        long h = acquire();
        NativeObject[] parts = acquireGeometry(new Object[] {lineSegment});
        try {
            nativeSetShortLine(h, index, lineSegment, matrixToOriginalImage, true);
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
