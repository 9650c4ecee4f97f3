package com.zembrix.core.intermediate_results;


/** A unit listing pre-detected regions. Safe to use from several threads. */
public final class PredetectedRegionsUnit extends IntermediateResultUnit {
    PredetectedRegionsUnit(long nativeResultUnit) {
        super(nativeResultUnit);
    }

    /**
     * The number of regions.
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
     * The region at {@code index}, as a new element to close.
     *
     * @param index from 0 to {@link #getCount()} - 1
     * @return the new region; null when another thread removed it after the index was checked
     * @throws ArrayIndexOutOfBoundsException when the index is out of range
     */
    public PredetectedRegionElement getPredetectedRegion(int index) {
        long h = acquire();
        try {
            return nativeGetPredetectedRegion(h, index);
        } finally {
            release();
        }
    }

    /** Removes every region. */
    public void removeAllPredetectedRegions() {
        long h = acquire();
        try {
            nativeRemoveAllPredetectedRegions(h);
        } finally {
            release();
        }
    }

    /**
     * Removes the region at {@code index}.
     *
     * @param index from 0 to {@link #getCount()} - 1
     * @throws com.zembrix.core.CoreException when the SDK refuses the index
     */
    public void removePredetectedRegion(int index) {
        long h = acquire();
        try {
            nativeRemovePredetectedRegion(h, index);
        } finally {
            release();
        }
    }

    /**
     * Adds a copy of the region, whose coordinates are those of the unit's original image.
     *
     * @param element the region; the caller keeps it
     * @throws NullPointerException when it is null or closed
     */
    public void addPredetectedRegion(PredetectedRegionElement element) {
        add(element, null, false);
    }

    /**
     * Adds a copy of the region, mapped into the original image by {@code matrixToOriginalImage}.
     *
     * @param element the region; the caller keeps it
     * @param matrixToOriginalImage nine values, row by row
     * @throws NullPointerException when the region or the matrix is null
     * @throws IllegalArgumentException when the matrix holds fewer than nine values
     */
    public void addPredetectedRegion(PredetectedRegionElement element, double[] matrixToOriginalImage) {
        add(element, matrixToOriginalImage, true);
    }

    /**
     * Replaces the region at {@code index} with a copy of this one, whose coordinates are those of
     * the unit's original image.
     *
     * @param index from 0 to {@link #getCount()} - 1
     * @param element the region; the caller keeps it
     * @throws NullPointerException when it is null or closed
     * @throws com.zembrix.core.CoreException when the SDK refuses the index
     */
    public void setPredetectedRegion(int index, PredetectedRegionElement element) {
        set(index, element, null, false);
    }

    /**
     * As {@link #setPredetectedRegion(int, PredetectedRegionElement)}, mapped into the original
     * image by {@code matrixToOriginalImage}.
     *
     * @param index from 0 to {@link #getCount()} - 1
     * @param element the region; the caller keeps it
     * @param matrixToOriginalImage nine values, row by row
     * @throws NullPointerException when the region or the matrix is null
     * @throws IllegalArgumentException when the matrix holds fewer than nine values
     * @throws com.zembrix.core.CoreException when the SDK refuses the index
     */
    public void setPredetectedRegion(int index, PredetectedRegionElement element, double[] matrixToOriginalImage) {
        set(index, element, matrixToOriginalImage, true);
    }

    private void add(PredetectedRegionElement element, double[] matrix, boolean hasMatrix) {
        long h = acquire();
        acquire(element);
        try {
            nativeAddPredetectedRegion(h, element, matrix, hasMatrix);
        } finally {
            release(element);
            release();
        }
    }

    private void set(int index, PredetectedRegionElement element, double[] matrix, boolean hasMatrix) {
        long h = acquire();
        acquire(element);
        try {
            nativeSetPredetectedRegion(h, index, element, matrix, hasMatrix);
        } finally {
            release(element);
            release();
        }
    }

    @Override
    public PredetectedRegionsUnit clone() {
        return cloneAs(PredetectedRegionsUnit::new);
    }

    static native int nativeGetCount(long nativeResultUnit);

    static native PredetectedRegionElement nativeGetPredetectedRegion(long nativeResultUnit, int index);

    static native void nativeRemoveAllPredetectedRegions(long nativeResultUnit);

    static native void nativeRemovePredetectedRegion(long nativeResultUnit, int index);

    static native void nativeAddPredetectedRegion(long nativeResultUnit, PredetectedRegionElement jElement, double[] matrix,
            boolean hasMatrix);

    static native void nativeSetPredetectedRegion(long nativeResultUnit, int index, PredetectedRegionElement jElement,
            double[] matrix, boolean hasMatrix);
}
