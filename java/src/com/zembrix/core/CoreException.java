package com.zembrix.core;

/** Raised when the SDK's core library reports an error code. */
public class CoreException extends RuntimeException {
    private static final long serialVersionUID = 1L;

    private final int errorCode;

    public CoreException(int errorCode, String message) {
        super(message);
        this.errorCode = errorCode;
    }

    /** Made by the bridge for an SDK error code and its message. */
    public static CoreException createException(int errorCode, String message) {
        return new CoreException(errorCode, message);
    }

    /** The SDK's error code. */
    public int getErrorCode() {
        return errorCode;
    }
}
