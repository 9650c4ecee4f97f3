package com.zembrix.core.intermediate_results;

/** The unit types of the core: each is one bit of a unit type mask. */
public final class IntermediateResultUnitType {
    public static final long IRUT_NULL = 0;
    public static final long IRUT_COLOUR_IMAGE = 1L;
    public static final long IRUT_SCALED_COLOUR_IMAGE = 1L << 1;
    public static final long IRUT_GRAYSCALE_IMAGE = 1L << 2;
    public static final long IRUT_TRANSFORMED_GRAYSCALE_IMAGE = 1L << 3;
    public static final long IRUT_ENHANCED_GRAYSCALE_IMAGE = 1L << 4;
    public static final long IRUT_PREDETECTED_REGIONS = 1L << 5;
    public static final long IRUT_BINARY_IMAGE = 1L << 6;
    public static final long IRUT_TEXTURE_DETECTION_RESULT = 1L << 7;
    public static final long IRUT_TEXTURE_REMOVED_GRAYSCALE_IMAGE = 1L << 8;
    public static final long IRUT_TEXTURE_REMOVED_BINARY_IMAGE = 1L << 9;
    public static final long IRUT_CONTOURS = 1L << 10;
    public static final long IRUT_LINE_SEGMENTS = 1L << 11;
    public static final long IRUT_TEXT_ZONES = 1L << 12;
    public static final long IRUT_TEXT_REMOVED_BINARY_IMAGE = 1L << 13;
    public static final long IRUT_SHORT_LINES = 1L << 27;
    public static final long IRUT_ALL = -1L;

    private IntermediateResultUnitType() {
    }
}
