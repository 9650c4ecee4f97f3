package com.zembrix.pul;

/**
 * Raised when the SDK's router library answers an error code; the code is one of
 * {@link com.zembrix.core.ErrorCode}. Like any exception, safe to hand between threads once thrown.
 */
public class OrvantaException extends RuntimeException {
    /** Serial form version. */
    private static final long serialVersionUID = 1L;

    /** The SDK's error code. */
    private final int errorCode;

    /**
     * An exception of a code and its message.
     *
     * @param errorCode the SDK's error code
     * @param message the SDK's message for it
     */
    public OrvantaException(int errorCode, String message) {
        super(message);
        this.errorCode = errorCode;
    }

    /**
     * Made by the bridge for an SDK error code and its message.
     *
     * @param errorCode the SDK's error code
     * @param message the SDK's message for it
     * @return the new exception, which the bridge throws
     */
    public static OrvantaException createException(int errorCode, String message) {
        return new OrvantaException(errorCode, message);
    }

    /**
     * The SDK's error code.
     *
     * @return one of {@link com.zembrix.core.ErrorCode}
     */
    public int getErrorCode() {
        return errorCode;
    }
}
