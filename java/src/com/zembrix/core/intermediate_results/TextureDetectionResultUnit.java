package com.zembrix.core.intermediate_results;

/**
 * A unit holding the spacing of the texture that was detected, in pixels; 0 when none was found.
 * Safe to use from several threads.
 */
public final class TextureDetectionResultUnit extends IntermediateResultUnit {
    TextureDetectionResultUnit(long nativeResultUnit) {
        super(nativeResultUnit);
    }

    /**
     * The texture's horizontal spacing.
     *
     * @return pixels; 0 when no texture was found
     */
    public int getXSpacing() {
        long h = acquire();
        try {
            return nativeGetXSpacing(h);
        } finally {
            release();
        }
    }

    /**
     * The texture's vertical spacing.
     *
     * @return pixels; 0 when no texture was found
     */
    public int getYSpacing() {
        long h = acquire();
        try {
            return nativeGetYSpacing(h);
        } finally {
            release();
        }
    }

    /**
     * Sets the horizontal spacing.
     *
     * @param spacing pixels; a negative spacing changes nothing
     */
    public void setXSpacing(int spacing) {
        long h = acquire();
        try {
            nativeSetXSpacing(h, spacing);
        } finally {
            release();
        }
    }

    /**
     * Sets the vertical spacing.
     *
     * @param spacing pixels; a negative spacing changes nothing
     */
    public void setYSpacing(int spacing) {
        long h = acquire();
        try {
            nativeSetYSpacing(h, spacing);
        } finally {
            release();
        }
    }

    @Override
    public TextureDetectionResultUnit clone() {
        return cloneAs(TextureDetectionResultUnit::new);
    }

    static native int nativeGetXSpacing(long nativeResultUnit);

    static native int nativeGetYSpacing(long nativeResultUnit);

    static native void nativeSetXSpacing(long nativeResultUnit, int spacing);

    static native void nativeSetYSpacing(long nativeResultUnit, int spacing);
}
