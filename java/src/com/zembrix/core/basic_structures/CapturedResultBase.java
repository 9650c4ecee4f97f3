package com.zembrix.core.basic_structures;

/**
 * Base of the results of a capture. The native result at {@code nativeResult} is owned by the
 * SDK; whether a subclass holds a counted reference to it is up to the subclass.
 */
public abstract class CapturedResultBase {
    /** Address of the native result; 0 once the object no longer refers to one. */
    protected long nativeResult;

    protected CapturedResultBase(long nativeResult) {
        this.nativeResult = nativeResult;
    }

    /** The hash id of the image the capture ran on. */
    public String getOriginalImageHashId() {
        return nativeGetOriginalImageHashId(nativeResult);
    }

    /** A new copy of the tag of the image the capture ran on, or null. */
    public ImageTag getOriginalImageTag() {
        return nativeGetOriginalImageTag(nativeResult);
    }

    /** The capture's rotation transform matrix: nine values, a 3x3 matrix row by row. */
    public double[] getRotationTransformMatrix() {
        return nativeGetRotationTransformMatrix(nativeResult);
    }

    /** The SDK's error code of the capture; 0 for success. */
    public int getErrorCode() {
        return nativeGetErrorCode(nativeResult);
    }

    /** The SDK's error message of the capture. */
    public String getErrorString() {
        return nativeGetErrorString(nativeResult);
    }

    static native String nativeGetOriginalImageHashId(long nativeResult);

    static native ImageTag nativeGetOriginalImageTag(long nativeResult);

    static native double[] nativeGetRotationTransformMatrix(long nativeResult);

    static native int nativeGetErrorCode(long nativeResult);

    static native String nativeGetErrorString(long nativeResult);
}
