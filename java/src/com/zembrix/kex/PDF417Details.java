package com.zembrix.kex;

/**
 * Details of a PDF417 symbol. The SDK built here fills the error-correction level; the others keep
 * their defaults (zero, both row indicators, no codewords).
 */
public class PDF417Details extends BarcodeDetails {
    /** The number of rows. */
    public int rows;
    /** The number of data columns. */
    public int columns;
    /** The error-correction level, 0 to 8. */
    public int errorCorrectionLevel;
    /** 1 when the symbol has its left row indicator, 0 when not. */
    public int hasLeftRowIndicator;
    /** 1 when the symbol has its right row indicator, 0 when not. */
    public int hasRightRowIndicator;
    /** The codewords, unsigned 32-bit values kept bit for bit. */
    public int[] codewords;

    /** Details with every field 0 or null. */
    public PDF417Details() {
    }
}
