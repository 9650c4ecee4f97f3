package com.zembrix.kex;

/**
 * The barcode formats, one bit each of a 64-bit mask: a barcode's format
 * ({@link BarcodeResultItem#getFormat()}) is one of them, and the formats to read
 * ({@link SimplifiedBarcodeReaderSettings#barcodeFormatIds}) and the possible formats of a zone are
 * masks of them (bits joined with {@code |}).
 *
 * <p>Holds constants only; safe to use from any thread.
 */
public final class BarcodeFormat {
    /** No format; as a mask, none. */
    public static final long BF_NULL = 0L;
    /** Code 39. */
    public static final long BF_CODE_39 = 0x1L;
    /** Code 128. */
    public static final long BF_CODE_128 = 0x2L;
    /** Code 93. */
    public static final long BF_CODE_93 = 0x4L;
    /** Codabar. */
    public static final long BF_CODABAR = 0x8L;
    /** Interleaved 2 of 5. */
    public static final long BF_ITF = 0x10L;
    /** EAN-13. */
    public static final long BF_EAN_13 = 0x20L;
    /** EAN-8. */
    public static final long BF_EAN_8 = 0x40L;
    /** UPC-A. */
    public static final long BF_UPC_A = 0x80L;
    /** UPC-E. */
    public static final long BF_UPC_E = 0x100L;
    /** GS1 DataBar (omnidirectional and stacked). */
    public static final long BF_GS1_DATABAR = 0x800L;
    /** GS1 DataBar Expanded (and expanded stacked). */
    public static final long BF_GS1_DATABAR_EXPANDED = 0x1000L;
    /** PDF417. */
    public static final long BF_PDF417 = 0x2000000L;
    /** QR Code. */
    public static final long BF_QR_CODE = 0x4000000L;
    /** Data Matrix. */
    public static final long BF_DATAMATRIX = 0x8000000L;
    /** Aztec. */
    public static final long BF_AZTEC = 0x10000000L;
    /** MaxiCode. */
    public static final long BF_MAXICODE = 0x20000000L;
    /** Micro QR Code. */
    public static final long BF_MICRO_QR = 0x40000000L;
    /**
     * As a mask: the linear formats from {@link #BF_CODE_39} to {@link #BF_UPC_E}. GS1 DataBar is
     * not among them: add {@link #BF_GS1_DATABAR} and {@link #BF_GS1_DATABAR_EXPANDED} to read it.
     */
    public static final long BF_ONED = 0x1FFL;
    /** As a mask: every format. */
    public static final long BF_ALL = -1L;

    private BarcodeFormat() {
    }
}
