package com.zembrix.core.intermediate_results;

/** Which way a unit's transform matrix maps. */
public final class TransformMatrixType {
    public static final int TMT_LOCAL_TO_ORIGINAL_IMAGE = 0;
    public static final int TMT_ORIGINAL_TO_LOCAL_IMAGE = 1;
    public static final int TMT_ROTATED_TO_ORIGINAL_IMAGE = 2;
    public static final int TMT_ORIGINAL_TO_ROTATED_IMAGE = 3;

    private TransformMatrixType() {
    }
}
