package com.zembrix.core.intermediate_results;


/** A unit listing text zones. */
public final class TextZonesUnit extends IntermediateResultUnit {
    TextZonesUnit(long nativeResultUnit) {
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
     * A copy of the zone at {@code index}, to close.
     *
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

    public void removeAllTextZones() {
        long h = acquire();
        try {
            nativeRemoveAllTextZones(h);
        } finally {
            release();
        }
    }

    public void removeTextZone(int index) {
        long h = acquire();
        try {
            nativeRemoveTextZone(h, index);
        } finally {
            release();
        }
    }

    /** Adds a copy of the item, whose coordinates are those of the unit's original image. */
    public void addTextZone(TextZone textZone) {
        add(textZone, null, false);
    }

    /**
     * Adds a copy of the item, mapped into the original image by {@code matrixToOriginalImage} (nine
     * values, row by row).
     */
    public void addTextZone(TextZone textZone, double[] matrixToOriginalImage) {
        add(textZone, matrixToOriginalImage, true);
    }

    public void setTextZone(int index, TextZone textZone) {
        set(index, textZone, null, false);
    }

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
