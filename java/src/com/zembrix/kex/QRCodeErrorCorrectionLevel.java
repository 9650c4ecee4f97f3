package com.zembrix.kex;

/**
 * The error-correction levels of a QR code, as {@link QRCodeDetails#errorCorrectionLevel} holds
 * them.
 *
 * <p>Holds constants only; safe to use from any thread.
 */
public final class QRCodeErrorCorrectionLevel {
    /** Level L: about 7% of the codewords can be restored. */
    public static final int QRECL_L = 0;
    /** Level M: about 15%. */
    public static final int QRECL_M = 1;
    /** Level Q: about 25%. */
    public static final int QRECL_Q = 2;
    /** Level H: about 30%. */
    public static final int QRECL_H = 3;

    private QRCodeErrorCorrectionLevel() {
    }
}
