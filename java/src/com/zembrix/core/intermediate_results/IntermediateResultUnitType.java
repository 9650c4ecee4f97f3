package com.zembrix.core.intermediate_results;

/**
 * The types of intermediate-result unit, one bit each of a 64-bit mask:
 * {@link IntermediateResultUnit#getType()} answers one of them, and {@link ObservationParameters}
 * take masks of them (bits joined with {@code |}).
 *
 * <p>Holds constants only; safe to use from any thread.
 */
public final class IntermediateResultUnitType {
    /** No unit type; as a mask, none. */
    public static final long IRUT_NULL = 0;
    /** {@link ColourImageUnit}: the image the capture ran on. */
    public static final long IRUT_COLOUR_IMAGE = 1L;
    /** {@link ScaledColourImageUnit}: that image scaled down. */
    public static final long IRUT_SCALED_COLOUR_IMAGE = 1L << 1;
    /** {@link GrayscaleImageUnit}: its luminance. */
    public static final long IRUT_GRAYSCALE_IMAGE = 1L << 2;
    /** {@link TransformedGrayscaleImageUnit}: the grayscale image transformed. */
    public static final long IRUT_TRANSFORMED_GRAYSCALE_IMAGE = 1L << 3;
    /** {@link EnhancedGrayscaleImageUnit}: the grayscale image enhanced. */
    public static final long IRUT_ENHANCED_GRAYSCALE_IMAGE = 1L << 4;
    /** {@link PredetectedRegionsUnit}: the regions found before the tasks run. */
    public static final long IRUT_PREDETECTED_REGIONS = 1L << 5;
    /** {@link BinaryImageUnit}: the grayscale image in black and white. */
    public static final long IRUT_BINARY_IMAGE = 1L << 6;
    /** {@link TextureDetectionResultUnit}: the spacing of a texture found. */
    public static final long IRUT_TEXTURE_DETECTION_RESULT = 1L << 7;
    /** {@link TextureRemovedGrayscaleImageUnit}: the grayscale image without its texture. */
    public static final long IRUT_TEXTURE_REMOVED_GRAYSCALE_IMAGE = 1L << 8;
    /** {@link TextureRemovedBinaryImageUnit}: the binary image without its texture. */
    public static final long IRUT_TEXTURE_REMOVED_BINARY_IMAGE = 1L << 9;
    /** {@link ContoursUnit}: the contours of the binary image. */
    public static final long IRUT_CONTOURS = 1L << 10;
    /** {@link LineSegmentsUnit}: the long straight runs of the contours. */
    public static final long IRUT_LINE_SEGMENTS = 1L << 11;
    /** {@link TextZonesUnit}: the zones of text. */
    public static final long IRUT_TEXT_ZONES = 1L << 12;
    /** {@link TextRemovedBinaryImageUnit}: the binary image without its text. */
    public static final long IRUT_TEXT_REMOVED_BINARY_IMAGE = 1L << 13;
    /** The barcode reader's candidate zones ({@code CandidateBarcodeZonesUnit}). */
    public static final long IRUT_CANDIDATE_BARCODE_ZONES = 1L << 14;
    /** The barcode reader's localized barcodes ({@code LocalizedBarcodesUnit}). */
    public static final long IRUT_LOCALIZED_BARCODES = 1L << 15;
    /** The image the barcode reader read, scaled ({@code ScaledBarcodeImageUnit}). */
    public static final long IRUT_SCALED_BARCODE_IMAGE = 1L << 16;
    /** A barcode's deformation-resisted image ({@code DeformationResistedBarcodeImageUnit}). */
    public static final long IRUT_DEFORMATION_RESISTED_BARCODE_IMAGE = 1L << 17;
    /** A barcode's complemented image ({@code ComplementedBarcodeImageUnit}). */
    public static final long IRUT_COMPLEMENTED_BARCODE_IMAGE = 1L << 18;
    /** The barcode reader's decoded barcodes ({@code DecodedBarcodesUnit}). */
    public static final long IRUT_DECODED_BARCODES = 1L << 19;
    /** {@link ShortLinesUnit}: the short straight runs of the contours. */
    public static final long IRUT_SHORT_LINES = 1L << 27;
    /** Every unit type, as a mask. */
    public static final long IRUT_ALL = -1L;

    private IntermediateResultUnitType() {
    }
}
