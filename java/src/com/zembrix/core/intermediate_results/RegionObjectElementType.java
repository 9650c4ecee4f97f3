package com.zembrix.core.intermediate_results;

/**
 * The kinds of region element, as {@link RegionObjectElement#getElementType()} answers them; each
 * tells the element's class.
 *
 * <p>Holds constants only; safe to use from any thread.
 */
public final class RegionObjectElementType {
    /** A {@link PredetectedRegionElement}. */
    public static final int ROET_PREDETECTED_REGION = 0;
    /** A localized barcode ({@code com.zembrix.kex.intermediate_results.LocalizedBarcodeElement}). */
    public static final int ROET_LOCALIZED_BARCODE = 1;
    /**
     * A decoded barcode ({@code com.zembrix.kex.intermediate_results.DecodedBarcodeElement}), or
     * one of its readings ({@code ExtendedBarcodeResult}).
     */
    public static final int ROET_DECODED_BARCODE = 2;
    /** A localized text line of the label recogniser. */
    public static final int ROET_LOCALIZED_TEXT_LINE = 3;
    /** A recognised text line of the label recogniser. */
    public static final int ROET_RECOGNIZED_TEXT_LINE = 4;
    /** A detected quadrilateral of the document normaliser. */
    public static final int ROET_DETECTED_QUAD = 5;
    /** A deskewed image of the document normaliser. */
    public static final int ROET_DESKEWED_IMAGE = 6;

    private RegionObjectElementType() {
    }
}
