package com.zembrix.kex;

/**
 * Details of a QR code. The SDK built here fills the error-correction level and the
 * structured-append fields; the others keep their defaults (zero, model 2, no codewords).
 */
public class QRCodeDetails extends BarcodeDetails {
    /** The number of module rows. */
    public int rows;
    /** The number of module columns. */
    public int columns;
    /** The error-correction level, one of {@link QRCodeErrorCorrectionLevel}. */
    public int errorCorrectionLevel;
    /** The symbol's version; 0 when not known. */
    public int version;
    /** The QR model, 1 or 2. */
    public int model;
    /** The first data encoding mode of the symbol. */
    public int mode;
    /** The symbol's position in a structured append sequence. */
    public int page;
    /** The number of symbols in its structured append sequence. */
    public int totalPage;
    /** The parity data of its structured append sequence. */
    public byte parityData;
    /** The data mask pattern, 0 to 7. */
    public int dataMaskPattern;
    /** The symbol's codewords. */
    public byte[] codewords;

    /** Details with every field 0 or null. */
    public QRCodeDetails() {
    }
}
