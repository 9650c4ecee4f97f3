package com.zembrix.utility;

/** Raised when the SDK's utility library reports an error code. */
public class UtilityException extends RuntimeException {
    private static final long serialVersionUID = 1L;

    private final int errorCode;

    public UtilityException(int errorCode, String message) {
        super(message);
        this.errorCode = errorCode;
    }

    /** Made by the bridge for an SDK error code and its message. */
    public static UtilityException createException(int errorCode, String message) {
        return new UtilityException(errorCode, message);
    }

    /** The SDK's error code. */
    public int getErrorCode() {
        return errorCode;
    }
}
