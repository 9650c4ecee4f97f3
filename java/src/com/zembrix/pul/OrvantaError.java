package com.zembrix.pul;

/** The outcome of a router call that reports warnings instead of raising them. */
public final class OrvantaError {
    private final int errorCode;
    private final String errorString;

    public OrvantaError(int errorCode, String errorString) {
        this.errorCode = errorCode;
        this.errorString = errorString;
    }

    /** Made by the bridge: code 0 and a null message for success, else the SDK's code and text. */
    public static OrvantaError createError(int errorCode, String errorString) {
        return new OrvantaError(errorCode, errorString);
    }

    public int getErrorCode() {
        return errorCode;
    }

    public String getErrorString() {
        return errorString;
    }

    @Override
    public String toString() {
        return "OrvantaError[" + errorCode + ", " + errorString + "]";
    }
}
