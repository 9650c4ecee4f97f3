package com.zembrix.kex;

/** Details of a PDF417 symbol. */
public class PDF417Details extends BarcodeDetails {
    public int rows;
    public int columns;
    public int errorCorrectionLevel;
    /** 1 when the symbol has its left row indicator, 0 when not. */
    public int hasLeftRowIndicator;
    /** 1 when the symbol has its right row indicator, 0 when not. */
    public int hasRightRowIndicator;
    /** The codewords, unsigned 32-bit values kept bit for bit. */
    public int[] codewords;

    public PDF417Details() {
    }
}
