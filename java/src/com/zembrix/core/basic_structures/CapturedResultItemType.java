package com.zembrix.core.basic_structures;

/**
 * The kinds of captured-result item, one bit each: {@link CapturedResultItem#getType()} answers
 * one of them, and the result filters and receivers take masks of them (bits joined with
 * {@code |}).
 *
 * <p>Holds constants only; safe to use from any thread.
 */
public final class CapturedResultItemType {
    /** An {@link OriginalImageResultItem}: the image the capture ran on. */
    public static final int CRIT_ORIGINAL_IMAGE = 0x1;
    /** A decoded barcode ({@code com.zembrix.kex.BarcodeResultItem}). */
    public static final int CRIT_BARCODE = 0x2;
    /** A recognised text line. */
    public static final int CRIT_TEXT_LINE = 0x4;
    /** A detected document quadrilateral. */
    public static final int CRIT_DETECTED_QUAD = 0x8;
    /** A deskewed document image. */
    public static final int CRIT_DESKEWED_IMAGE = 0x10;
    /** A parsed code. */
    public static final int CRIT_PARSED_RESULT = 0x20;
    /** An enhanced document image. */
    public static final int CRIT_ENHANCED_IMAGE = 0x40;

    private CapturedResultItemType() {
    }
}
