package com.zembrix.pul;

/** Raised when the SDK's router library reports an error code. */
public class OrvantaException extends RuntimeException {
    private static final long serialVersionUID = 1L;

    private final int errorCode;

    public OrvantaException(int errorCode, String message) {
        super(message);
        this.errorCode = errorCode;
    }

    /** Made by the bridge for an SDK error code and its message. */
    public static OrvantaException createException(int errorCode, String message) {
        return new OrvantaException(errorCode, message);
    }

    /** The SDK's error code. */
    public int getErrorCode() {
        return errorCode;
    }
}
