package com.zembrix.core;

import com.zembrix.core.basic_structures.NativeLibrary;

/** The core library's messages for its error codes. */
public final class CoreError {
    private CoreError() {
    }

    /** The SDK's message text for an error code. */
    public static String getErrorString(int errorCode) {
        NativeLibrary.load();
        return nativeGetErrorString(errorCode);
    }

    private static native String nativeGetErrorString(int errorCode);
}
