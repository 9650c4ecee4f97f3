package com.zembrix.core.intermediate_results;


/** A unit listing pre-detected regions. */
public final class PredetectedRegionsUnit extends IntermediateResultUnit {
    PredetectedRegionsUnit(long nativeResultUnit) {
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
     * The region at {@code index}, as a new element to close.
     *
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

    public void removeAllPredetectedRegions() {
        long h = acquire();
        try {
            nativeRemoveAllPredetectedRegions(h);
        } finally {
            release();
        }
    }

    public void removePredetectedRegion(int index) {
        long h = acquire();
        try {
            nativeRemovePredetectedRegion(h, index);
        } finally {
            release();
        }
    }

    /** Adds a copy of the item, whose coordinates are those of the unit's original image. */
    public void addPredetectedRegion(PredetectedRegionElement element) {
        add(element, null, false);
    }

    /**
     * Adds a copy of the item, mapped into the original image by {@code matrixToOriginalImage} (nine
     * values, row by row).
     */
    public void addPredetectedRegion(PredetectedRegionElement element, double[] matrixToOriginalImage) {
        add(element, matrixToOriginalImage, true);
    }

    public void setPredetectedRegion(int index, PredetectedRegionElement element) {
        set(index, element, null, false);
    }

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
