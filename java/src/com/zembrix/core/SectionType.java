package com.zembrix.core;

/**
 * The sections of a capture whose intermediate results a receiver gets, in the order they come:
 * the values of {@link IntermediateResultExtraInfo#sectionType}.
 *
 * <p>Holds constants only; safe to use from any thread.
 */
public final class SectionType {
    /** No section: an extra info made in Java. */
    public static final int ST_NULL = 0;
    /** The region pre-detection: colour, grayscale and binary images, contours, lines, regions. */
    public static final int ST_REGION_PREDETECTION = 1;
    /** The barcode localization: the scaled image, candidate zones and localized barcodes. */
    public static final int ST_BARCODE_LOCALIZATION = 2;
    /** The barcode decoding: deformation-resisted and complemented images, decoded barcodes. */
    public static final int ST_BARCODE_DECODING = 3;

    private SectionType() {
    }
}
