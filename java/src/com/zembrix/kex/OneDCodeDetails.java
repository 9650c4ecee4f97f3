package com.zembrix.kex;

/**
 * Details of a linear barcode: the check digit of EAN and UPC codes; the other fields stay empty in
 * the SDK built here.
 */
public class OneDCodeDetails extends BarcodeDetails {
    /** The bytes of the start characters. */
    public byte[] startCharsBytes;
    /** The bytes of the stop characters. */
    public byte[] stopCharsBytes;
    /** The bytes of the check digit; empty when the symbol has none. */
    public byte[] checkDigitBytes;
    /** Where the start pattern lies along the symbol: two values, start and end. */
    public float[] startPatternRange;
    /** Where the middle pattern lies along the symbol: two values, start and end. */
    public float[] middlePatternRange;
    /** Where the end pattern lies along the symbol: two values, start and end. */
    public float[] endPatternRange;

    /** Details with no bytes and no ranges. */
    public OneDCodeDetails() {
    }
}
