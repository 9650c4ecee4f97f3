package com.zembrix.kex;

/** Raised when the SDK's barcode-reader library reports an error code. */
public class BarcodeReaderException extends RuntimeException {
    private static final long serialVersionUID = 1L;

    private final int errorCode;

    public BarcodeReaderException(int errorCode, String message) {
        super(message);
        this.errorCode = errorCode;
    }

    /** Made by the bridge for an SDK error code and its message. */
    public static BarcodeReaderException createException(int errorCode, String message) {
        return new BarcodeReaderException(errorCode, message);
    }

    /** The SDK's error code. */
    public int getErrorCode() {
        return errorCode;
    }
}
