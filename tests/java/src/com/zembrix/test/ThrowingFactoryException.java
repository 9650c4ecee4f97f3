package com.zembrix.test;

/** An exception class whose factory fails, for the bridge's fallback path. */
public class ThrowingFactoryException extends RuntimeException {
    private static final long serialVersionUID = 1L;

    public static ThrowingFactoryException createException(int errorCode, String message) {
        throw new IllegalStateException("factory failed for " + errorCode);
    }
}
