package com.zembrix.kex.intermediate_results;

/**
 * The kinds of reading of a decoded barcode, as
 * {@link ExtendedBarcodeResult#getExtendedBarcodeResultType()} answers them.
 *
 * <p>Holds constants only; safe to use from any thread.
 */
public final class ExtendedBarcodeResultType {
    /** A reading that decoded the whole barcode. */
    public static final int EBRT_STANDARD_RESULT = 0;
    /** A candidate that was not confirmed. */
    public static final int EBRT_CANDIDATE_RESULT = 1;
    /** A reading of part of the barcode. */
    public static final int EBRT_PARTIAL_RESULT = 2;

    private ExtendedBarcodeResultType() {
    }
}
