package com.zembrix.kex;

/** Details of a QR code. */
public class QRCodeDetails extends BarcodeDetails {
    public int rows;
    public int columns;
    public int errorCorrectionLevel;
    public int version;
    public int model;
    /** The first data encoding mode of the symbol. */
    public int mode;
    /** The symbol's position in a structured append sequence. */
    public int page;
    /** The number of symbols in its structured append sequence. */
    public int totalPage;
    /** The parity data of its structured append sequence. */
    public byte parityData;
    public int dataMaskPattern;
    public byte[] codewords;

    public QRCodeDetails() {
    }
}
