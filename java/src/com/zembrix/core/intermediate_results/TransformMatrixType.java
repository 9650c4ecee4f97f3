package com.zembrix.core.intermediate_results;

/**
 * Which way a unit's transform matrix maps, for
 * {@link IntermediateResultUnit#getTransformMatrix(int)} and
 * {@link IntermediateResultUnit#setTransformMatrix(int, double[])}. A unit made without matrices
 * holds the identity for each.
 *
 * <p>Holds constants only; safe to use from any thread.
 */
public final class TransformMatrixType {
    /** From the unit's own image to the original image. */
    public static final int TMT_LOCAL_TO_ORIGINAL_IMAGE = 0;
    /** From the original image to the unit's own image. */
    public static final int TMT_ORIGINAL_TO_LOCAL_IMAGE = 1;
    /** From the rotated image to the original image. */
    public static final int TMT_ROTATED_TO_ORIGINAL_IMAGE = 2;
    /** From the original image to the rotated image. */
    public static final int TMT_ORIGINAL_TO_ROTATED_IMAGE = 3;

    private TransformMatrixType() {
    }
}
