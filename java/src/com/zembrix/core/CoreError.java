package com.zembrix.core;

import com.zembrix.core.basic_structures.NativeLibrary;

/** The messages of the SDK's error codes. Stateless; safe to use from any thread. */
public final class CoreError {
    private CoreError() {
    }

    /**
     * The SDK's message for an error code.
     *
     * @param errorCode an {@link ErrorCode} value, or any other int
     * @return the message; a fixed text for a code the SDK does not know
     */
    public static String getErrorString(int errorCode) {
        NativeLibrary.load();
        return nativeGetErrorString(errorCode);
    }

    private static native String nativeGetErrorString(int errorCode);
}
