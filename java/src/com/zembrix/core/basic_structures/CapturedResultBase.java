package com.zembrix.core.basic_structures;

/**
 * Base of the results of a capture. The object owns or counts the native result at
 * {@code nativeResult} as its subclass decides; once closed it raises {@link NullPointerException}
 * on every further use.
 */
public abstract class CapturedResultBase extends NativeObject {
    // Address of the native result, read by the bridge; 0 once closed.
    private long nativeResult;

    /** Takes over {@code nativeResult}, which {@code releaser} gives back. */
    protected CapturedResultBase(long nativeResult, Releaser releaser, Generation generation) {
        super(nativeResult, releaser, generation);
        this.nativeResult = nativeResult;
    }

    /** Refers to a result that the SDK owns and lends: closing gives nothing back. */
    protected CapturedResultBase(long nativeResult) {
        this(nativeResult, handle -> { }, null);
    }

    @Override
    protected void onClose() {
        nativeResult = 0;
    }

    /** The hash id of the image the capture ran on. */
    public String getOriginalImageHashId() {
        long h = acquire();
        try {
            return nativeGetOriginalImageHashId(h);
        } finally {
            release();
        }
    }

    /** A new copy of the tag of the image the capture ran on, or null. */
    public ImageTag getOriginalImageTag() {
        long h = acquire();
        try {
            return nativeGetOriginalImageTag(h);
        } finally {
            release();
        }
    }

    /** The capture's rotation transform matrix: nine values, a 3x3 matrix row by row. */
    public double[] getRotationTransformMatrix() {
        long h = acquire();
        try {
            return nativeGetRotationTransformMatrix(h);
        } finally {
            release();
        }
    }

    /** The SDK's error code of the capture; 0 for success. */
    public int getErrorCode() {
        long h = acquire();
        try {
            return nativeGetErrorCode(h);
        } finally {
            release();
        }
    }

    /** The SDK's error message of the capture. */
    public String getErrorString() {
        long h = acquire();
        try {
            return nativeGetErrorString(h);
        } finally {
            release();
        }
    }

    static native String nativeGetOriginalImageHashId(long nativeResult);

    static native ImageTag nativeGetOriginalImageTag(long nativeResult);

    static native double[] nativeGetRotationTransformMatrix(long nativeResult);

    static native int nativeGetErrorCode(long nativeResult);

    static native String nativeGetErrorString(long nativeResult);
}
