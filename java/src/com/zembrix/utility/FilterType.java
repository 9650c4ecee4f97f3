package com.zembrix.utility;

/**
 * The 3x3 filters of {@link ImageProcessor#filterImage(com.zembrix.core.basic_structures.ImageData, int)}.
 * Borders are reflected; alpha is kept.
 *
 * <p>Holds constants only; safe to use from any thread.
 */
public final class FilterType {
    /** High pass: the Laplacian kernel, 8 in the middle and -1 around. */
    public static final int FT_HIGH_PASS = 0;
    /** Sharpen: 5 in the middle and -1 at the four sides. */
    public static final int FT_SHARPEN = 1;
    /** Smooth: the mean of the 3x3 neighbourhood. */
    public static final int FT_SMOOTH = 2;

    private FilterType() {
    }
}
