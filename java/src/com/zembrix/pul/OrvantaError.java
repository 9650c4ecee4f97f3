package com.zembrix.pul;

/**
 * The outcome of a router call that reports warnings instead of raising them: code
 * {@link com.zembrix.core.ErrorCode#EC_OK} for success, a {@code _WARNING} code when the call took
 * effect with a warning; such a call raises {@link OrvantaException} for an error. Its values never
 * change: safe to share between threads.
 */
public final class OrvantaError {
    private final int errorCode;
    private final String errorString;

    /**
     * An outcome of a code and its message.
     *
     * @param errorCode the SDK's code
     * @param errorString the SDK's message, or null
     */
    public OrvantaError(int errorCode, String errorString) {
        this.errorCode = errorCode;
        this.errorString = errorString;
    }

    /**
     * Made by the bridge: code 0 and a null message for success, else the SDK's code and text.
     *
     * @param errorCode the SDK's code
     * @param errorString the SDK's message, or null
     * @return the new outcome
     */
    public static OrvantaError createError(int errorCode, String errorString) {
        return new OrvantaError(errorCode, errorString);
    }

    /**
     * The SDK's code.
     *
     * @return one of {@link com.zembrix.core.ErrorCode}
     */
    public int getErrorCode() {
        return errorCode;
    }

    /**
     * The SDK's message.
     *
     * @return the message; null for success
     */
    public String getErrorString() {
        return errorString;
    }

    @Override
    public String toString() {
        return "OrvantaError[" + errorCode + ", " + errorString + "]";
    }
}
