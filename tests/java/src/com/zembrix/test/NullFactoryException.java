package com.zembrix.test;

/** An exception class whose factory yields null, for the bridge's fallback path. */
public class NullFactoryException extends RuntimeException {
    private static final long serialVersionUID = 1L;

    public static NullFactoryException createException(int errorCode, String message) {
        return null;
    }
}
