package com.zembrix.core.intermediate_results;


/** A unit listing text zones. Safe to use from several threads. */
public final class TextZonesUnit extends IntermediateResultUnit {
    TextZonesUnit(long nativeResultUnit) {
        super(nativeResultUnit);
    }

    /**
     * The number of zones.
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
     * A copy of the zone at {@code index}, to close.
     *
     * @param index from 0 to {@link #getCount()} - 1
     * @return the new zone
     * @throws ArrayIndexOutOfBoundsException when the index is out of range
     */
    public TextZone getTextZone(int index) {
        long h = acquire();
        try {
            return nativeGetTextZone(h, index);
        } finally {
            release();
        }
    }

    /** Removes every zone. */
    public void removeAllTextZones() {
        long h = acquire();
        try {
            nativeRemoveAllTextZones(h);
        } finally {
            release();
        }
    }

    /**
     * Removes the zone at {@code index}.
     *
     * @param index from 0 to {@link #getCount()} - 1
     * @throws com.zembrix.core.CoreException when the SDK refuses the index
     */
    public void removeTextZone(int index) {
        long h = acquire();
        try {
            nativeRemoveTextZone(h, index);
        } finally {
            release();
        }
    }

    /**
     * Adds a copy of the zone, whose coordinates are those of the unit's original image.
     *
     * @param textZone the zone; the caller keeps it
     * @throws NullPointerException when it is null or closed
     */
    public void addTextZone(TextZone textZone) {
        add(textZone, null, false);
    }

    /**
     * Adds a copy of the zone, mapped into the original image by {@code matrixToOriginalImage}.
     *
     * @param textZone the zone; the caller keeps it
     * @param matrixToOriginalImage nine values, row by row
     * @throws NullPointerException when the zone or the matrix is null
     * @throws IllegalArgumentException when the matrix holds fewer than nine values
     */
    public void addTextZone(TextZone textZone, double[] matrixToOriginalImage) {
        add(textZone, matrixToOriginalImage, true);
    }

    /**
     * Replaces the zone at {@code index} with a copy of this one, whose coordinates are those of
     * the unit's original image.
     *
     * @param index from 0 to {@link #getCount()} - 1
     * @param textZone the zone; the caller keeps it
     * @throws NullPointerException when it is null or closed
     * @throws com.zembrix.core.CoreException when the SDK refuses the index
     */
    public void setTextZone(int index, TextZone textZone) {
        set(index, textZone, null, false);
    }

    /**
     * As {@link #setTextZone(int, TextZone)}, mapped into the original image by
     * {@code matrixToOriginalImage}.
     *
     * @param index from 0 to {@link #getCount()} - 1
     * @param textZone the zone; the caller keeps it
     * @param matrixToOriginalImage nine values, row by row
     * @throws NullPointerException when the zone or the matrix is null
     * @throws IllegalArgumentException when the matrix holds fewer than nine values
     * @throws com.zembrix.core.CoreException when the SDK refuses the index
     */
    public void setTextZone(int index, TextZone textZone, double[] matrixToOriginalImage) {
        set(index, textZone, matrixToOriginalImage, true);
    }

    private void add(TextZone textZone, double[] matrix, boolean hasMatrix) {
        long h = acquire();
        acquire(textZone);
        try {
            nativeAddTextZone(h, textZone, matrix, hasMatrix);
        } finally {
            release(textZone);
            release();
        }
    }

    private void set(int index, TextZone textZone, double[] matrix, boolean hasMatrix) {
        long h = acquire();
        acquire(textZone);
        try {
            nativeSetTextZone(h, index, textZone, matrix, hasMatrix);
        } finally {
            release(textZone);
            release();
        }
    }

    @Override
    public TextZonesUnit clone() {
        return cloneAs(TextZonesUnit::new);
    }

    static native int nativeGetCount(long nativeResultUnit);

    static native TextZone nativeGetTextZone(long nativeResultUnit, int index);

    static native void nativeRemoveAllTextZones(long nativeResultUnit);

    static native void nativeRemoveTextZone(long nativeResultUnit, int index);

    static native void nativeAddTextZone(long nativeResultUnit, TextZone jTextZone, double[] matrix,
            boolean hasMatrix);

    static native void nativeSetTextZone(long nativeResultUnit, int index, TextZone jTextZone,
            double[] matrix, boolean hasMatrix);
}
