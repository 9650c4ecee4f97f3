package com.zembrix.core;

/**
 * Raised when the SDK's core library answers an error code; the code is one of {@link ErrorCode}.
 * Like any exception, safe to hand between threads once thrown.
 */
public class CoreException extends RuntimeException {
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
    public CoreException(int errorCode, String message) {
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
    public static CoreException createException(int errorCode, String message) {
        return new CoreException(errorCode, message);
    }

    /**
     * The SDK's error code.
     *
     * @return one of {@link ErrorCode}
     */
    public int getErrorCode() {
        return errorCode;
    }
}
