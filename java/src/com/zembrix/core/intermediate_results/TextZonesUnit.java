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
        long h = acquire();
        try {
            if (textZone == null) {
                nativeAddTextZone(h, textZone, null, false);
                return;
            }
            textZone.enter();
            try {
                nativeAddTextZone(h, textZone, null, false);
            } finally {
                textZone.exit();
            }
        } finally {
            release();
        }
    }

    /**
     * Adds a copy of the item, mapped into the original image by {@code matrixToOriginalImage} (nine
     * values, row by row).
     */
    public void addTextZone(TextZone textZone, double[] matrixToOriginalImage) {
        long h = acquire();
        try {
            if (textZone == null) {
                nativeAddTextZone(h, textZone, matrixToOriginalImage, true);
                return;
            }
            textZone.enter();
            try {
                nativeAddTextZone(h, textZone, matrixToOriginalImage, true);
            } finally {
                textZone.exit();
            }
        } finally {
            release();
        }
    }

    public void setTextZone(int index, TextZone textZone) {
        long h = acquire();
        try {
            if (textZone == null) {
                nativeSetTextZone(h, index, textZone, null, false);
                return;
            }
            textZone.enter();
            try {
                nativeSetTextZone(h, index, textZone, null, false);
            } finally {
                textZone.exit();
            }
        } finally {
            release();
        }
    }

    public void setTextZone(int index, TextZone textZone, double[] matrixToOriginalImage) {
        long h = acquire();
        try {
            if (textZone == null) {
                nativeSetTextZone(h, index, textZone, matrixToOriginalImage, true);
                return;
            }
            textZone.enter();
            try {
                nativeSetTextZone(h, index, textZone, matrixToOriginalImage, true);
            } finally {
                textZone.exit();
            }
        } finally {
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
