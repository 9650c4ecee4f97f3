package com.zembrix.kex;

/** Details of a one-dimensional barcode. */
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

    public OneDCodeDetails() {
    }
}
